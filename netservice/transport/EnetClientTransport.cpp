/*
 * Runs the client end of one connection as an ENet host with a single peer slot. Connect opens the
 * host and starts a handshake; whether the server answers shows only in the events from Poll,
 * which also moves an unanswered handshake to the next port. Send and Disconnect hand work to
 * ENet, and later Poll or Flush calls put it on the wire. Close clears host and peer, so Connect
 * can run again.
 */
#include "netservice/transport/EnetClientTransport.h"

namespace netservice {

EnetClientTransport::~EnetClientTransport() { Close(); }

void EnetClientTransport::Close() {
    // Gone without a goodbye, the server would hold the slot until its timeout.
    if (peer && connected) enet_peer_disconnect_now(peer, 0);
    else if (peer) enet_peer_reset(peer);
    peer = nullptr;
    // The peer lives in the host's memory, so it is dealt with first.
    if (host) enet_host_destroy(host);
    host = nullptr;
    connected = false;
    disconnectRequested = false;
}

bool EnetClientTransport::Connect() {
    if (host || !EnsureEnetInitialized()) return false;
    host = enet_host_create(nullptr, 1, kEnetChannels, 0, 0);
    if (!host) return false;
    ApplyEnetLimits(host);
    entry = 0;
    if (!ConnectTo(port)) {
        Close();
        return false;
    }
    return true;
}

bool EnetClientTransport::ConnectTo(uint16_t to) {
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0) return false;
    address.port = to;
    peer = enet_host_connect(host, &address, kEnetChannels, 0);
    if (!peer) return false;
    enet_peer_timeout(peer, 32, 5000, 15000);
    triedAt = enet_time_get();
    return true;
}

void EnetClientTransport::Poll(std::vector<TransportEvent>& out) {
    if (!host) return;
    if (!connected && peer && !morePorts.empty() && enet_time_get() - triedAt > kEntryRetryMs) {
        // The host has one slot; unless the old try frees it, enet_host_connect finds none.
        enet_peer_reset(peer);
        peer = nullptr;
        // With port 7000 and morePorts {7001, 7002}, entry goes 0, 1, 2, 0, so 7000 is tried again
        // after 7002.
        entry = (entry + 1) % (morePorts.size() + 1);
        if (!ConnectTo(entry == 0 ? port : morePorts[entry - 1])) {
            Close();
            out.push_back({TransportEventKind::Disconnected, 0, Channel::Reliable, {}, true});
            return;
        }
    }
    ENetEvent ev;
    while (host && enet_host_service(host, &ev, 0) > 0) {
        switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected = true;
            out.push_back({TransportEventKind::Connected, 0, Channel::Reliable, {}, false});
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            TransportEvent e;
            e.kind = TransportEventKind::Disconnected;
            // Read before Close, which clears the flag.
            e.timedOut = !disconnectRequested;  // the server went quiet or never answered
            peer = nullptr;  // ENet has reset it
            Close();
            out.push_back(std::move(e));
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            if (ev.channelID < kChannelCount) {
                TransportEvent e;
                e.kind = TransportEventKind::Received;
                e.channel = Channel(ev.channelID);
                e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                out.push_back(std::move(e));
            }
            // A received packet belongs to the caller, so it is freed even when its channel was
            // not accepted.
            enet_packet_destroy(ev.packet);
            break;
        }
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

bool EnetClientTransport::Send(Channel channel, const uint8_t* data, size_t size) {
    if (!peer || !connected) return false;
    uint32_t flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, size, flags);
    if (!packet) return false;
    // ENet owns the packet only once this succeeds; after a failure it is still ours to free.
    if (enet_peer_send(peer, uint8_t(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetClientTransport::Disconnect() {
    if (!peer) return;
    disconnectRequested = true;
    // Lets queued packets go out first; connected stays true until Poll sees the disconnect event.
    enet_peer_disconnect_later(peer, 0);
}

void EnetClientTransport::Flush() {
    if (host) enet_host_flush(host);
}

}  // namespace netservice
