#include "netservice/transport/EnetServerTransport.h"

#include <algorithm>

namespace netservice {

namespace {
constexpr int kServerSocketBuffer = 4 * 1024 * 1024;  // the kernel caps it at net.core.rmem_max
PeerId IdOf(ENetPeer* p) { return PeerId(reinterpret_cast<uintptr_t>(p->data)); }

void Release(EnetServerTransport::Account* a) {
    if (--a->refs == 0) delete a;
}

void OnPacketFreed(ENetPacket* packet) {
    auto* a = static_cast<EnetServerTransport::Account*>(packet->userData);
    if (!a) return;
    a->bytes -= packet->dataLength;
    Release(a);
}

bool InHandshake(const ENetPeer& p) {
    return p.state >= ENET_PEER_STATE_CONNECTING && p.state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}
}  // namespace

EnetServerTransport::EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers,
                                         EnetHandshakeLimits limits)
    : limits(limits) {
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
    handshakes.resize(host->peerCount);
}

EnetServerTransport::~EnetServerTransport() {
    if (host) enet_host_destroy(host);  // frees the packets, which let go of their accounts
    for (auto& [id, k] : peers) Release(k.account);
}

void EnetServerTransport::Forget(PeerId id) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    it->second.peer->data = nullptr;
    Release(it->second.account);
    peers.erase(it);
}

void EnetServerTransport::Take(ENetEvent& ev, std::vector<TransportEvent>& out) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = nextPeer++;
        ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
        peers[id] = {ev.peer, new Account};
        // Notice a silent client within 5..15 s.
        enet_peer_timeout(ev.peer, 32, 5000, 15000);
        KeepUnreliableOpen(ev.peer);
        TransportEvent e{TransportEventKind::Connected, id, Channel::Reliable, {}, false, {}};
        char ip[64] = {};
        if (enet_address_get_host_ip(&ev.peer->address, ip, sizeof ip) == 0) e.address = ip;
        out.push_back(std::move(e));
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        PeerId id = IdOf(ev.peer);
        if (peers.count(id)) out.push_back({TransportEventKind::Disconnected, id, Channel::Reliable, {}, false, {}});
        Forget(id);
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

// ENet never tells the application about a handshake in progress, so its slots are looked
// at directly: a flood of CONNECTs that are never completed would otherwise hold every
// slot for ENet's full timeout while the server sees nothing.
void EnetServerTransport::CheckHandshakes() {
    uint32_t now = enet_time_get();  // wraps after 49 days: only differences are used
    struct Open {
        uint32_t age;
        size_t slot;
    };
    std::vector<Open> open;
    std::unordered_map<uint32_t, size_t> perAddress;
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& p = host->peers[i];
        Handshake& h = handshakes[i];
        if (!InHandshake(p)) {
            h.live = false;
            continue;
        }
        if (!h.live || h.connectId != p.connectID) h = {p.connectID, now, true};
        uint32_t age = now - h.since;
        if (age > limits.timeoutMs || ++perAddress[p.address.host] > limits.perAddress) {
            enet_peer_reset(&p);
            h.live = false;
            ++handshakesDropped;
            continue;
        }
        open.push_back({age, i});
    }
    if (open.size() > limits.total) {
        // The newest are kept: an honest handshake finishes within a round trip.
        std::sort(open.begin(), open.end(), [](const Open& a, const Open& b) { return a.age < b.age; });
        for (size_t k = limits.total; k < open.size(); ++k) {
            enet_peer_reset(&host->peers[open[k].slot]);
            handshakes[open[k].slot].live = false;
            ++handshakesDropped;
        }
        open.resize(limits.total);
    }
    handshaking = open.size();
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
    // Each enet_host_service passes twice over every peer slot (4095 of them on a full worker)
    // around reading at most 256 datagrams; what those datagrams queued is taken without
    // another pass, and the host is serviced again only while the socket may hold more.
    ENetEvent ev;
    for (;;) {
        const enet_uint32 before = host->totalReceivedPackets;
        const int got = enet_host_service(host, &ev, 0);
        if (got < 0) break;
        bool more = host->totalReceivedPackets - before >= 256;
        if (got > 0) {
            // A connect or disconnect ends ENet's read early, before the socket is empty.
            more = more || ev.type != ENET_EVENT_TYPE_RECEIVE;
            Take(ev, out);
            while (enet_host_check_events(host, &ev) > 0) {
                more = more || ev.type != ENET_EVENT_TYPE_RECEIVE;
                Take(ev, out);
            }
        }
        if (!more) break;
    }
    CheckHandshakes();
}

bool EnetServerTransport::Send(PeerId peer, Channel channel, const uint8_t* data, size_t size) {
    auto it = peers.find(peer);
    if (it == peers.end()) return false;
    uint32_t flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, size, flags);
    if (!packet) return false;
    Account* a = it->second.account;
    a->bytes += size;
    ++a->refs;
    packet->userData = a;
    packet->freeCallback = OnPacketFreed;
    if (enet_peer_send(it->second.peer, uint8_t(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void EnetServerTransport::Disconnect(PeerId peer) {
    auto it = peers.find(peer);
    if (it != peers.end()) enet_peer_disconnect_later(it->second.peer, 0);
}

void EnetServerTransport::DisconnectNow(PeerId peer) {
    auto it = peers.find(peer);
    if (it == peers.end()) return;
    // Drops the queues and sends one unreliable goodbye; the slot is free at once.
    enet_peer_disconnect_now(it->second.peer, 0);
    Forget(peer);
}

size_t EnetServerTransport::Backlog(PeerId peer) const {
    auto it = peers.find(peer);
    return it == peers.end() ? 0 : it->second.account->bytes;
}

void EnetServerTransport::Flush() {
    if (host) enet_host_flush(host);
}

}  // namespace netservice
