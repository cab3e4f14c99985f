#include "netservice/transport/EnetServerTransport.h"

namespace netservice {

namespace {
constexpr int kServerSocketBuffer = 4 * 1024 * 1024;  // the kernel caps it at net.core.rmem_max
PeerId IdOf(ENetPeer* p) { return PeerId(reinterpret_cast<uintptr_t>(p->data)); }
}

EnetServerTransport::EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers) {
    if (!EnsureEnetInitialized()) {
        error = "enet_initialize failed";
        return;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
        error = "not an IP address: " + bindAddress;
        return;
    }
    address.port = port;
    if (maxPeers > ENET_PROTOCOL_MAXIMUM_PEER_ID) maxPeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    host = enet_host_create(&address, maxPeers, kEnetChannels, 0, 0);
    if (!host) {
        error = "cannot listen on " + bindAddress + ":" + std::to_string(port);
        return;
    }
    ApplyEnetLimits(host);
    // The server reads its socket once a tick; thousands of clients fill ENet's 256 KB
    // receive buffer within one, and what does not fit is dropped by the kernel.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBuffer);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBuffer);
    ENetAddress bound{};
    boundPort = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : port;
}

EnetServerTransport::~EnetServerTransport() {
    if (host) enet_host_destroy(host);
}

void EnetServerTransport::Take(ENetEvent& ev, std::vector<TransportEvent>& out) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = nextPeer++;
        ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
        peers[id] = ev.peer;
        // Notice a silent client within 5..15 s.
        enet_peer_timeout(ev.peer, 32, 5000, 15000);
        out.push_back({TransportEventKind::Connected, id, Channel::Reliable, {}, false});
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        PeerId id = IdOf(ev.peer);
        if (peers.erase(id)) out.push_back({TransportEventKind::Disconnected, id, Channel::Reliable, {}, false});
        ev.peer->data = nullptr;
        break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
        PeerId id = IdOf(ev.peer);
        if (id != 0 && ev.channelID < kChannelCount) {
            TransportEvent e;
            e.kind = TransportEventKind::Received;
            e.peer = id;
            e.channel = Channel(ev.channelID);
            e.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
            out.push_back(std::move(e));
        }
        enet_packet_destroy(ev.packet);
        break;
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
}

void EnetServerTransport::Wait(uint32_t timeoutMs) {
    if (!host) return;
    ENetEvent ev;
    if (enet_host_service(host, &ev, timeoutMs) > 0) Take(ev, waiting);
}

void EnetServerTransport::Poll(std::vector<TransportEvent>& out) {
    for (auto& e : waiting) out.push_back(std::move(e));
    waiting.clear();
    if (!host) return;
    ENetEvent ev;
    while (enet_host_service(host, &ev, 0) > 0) Take(ev, out);
}

bool EnetServerTransport::Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) {
    auto it = peers.find(peer);
    if (it == peers.end()) return false;
    uint32_t flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, size, flags);
    if (!packet) return false;
    if (enet_peer_send(it->second, uint8_t(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetServerTransport::Disconnect(PeerId peer) {
    auto it = peers.find(peer);
    if (it != peers.end()) enet_peer_disconnect_later(it->second, 0);
}

void EnetServerTransport::Flush() {
    if (host) enet_host_flush(host);
}

}  // namespace netservice
