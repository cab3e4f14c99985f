// A client that speaks raw packets to the in-process service, to send what a well-behaved
// session never would and to see exactly what comes back.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ServiceHarness.h"
#include "netservice/protocol/PacketCodec.h"

namespace nettest {

struct RawClient {
    std::unique_ptr<ClientTransport> t;
    std::vector<Message> got;
    bool connected = false, disconnected = false;

    // Starts to connect; an empty address is one of its own.
    explicit RawClient(ServiceHarness& h, const std::string& address = {}) : t(h.hub.CreateClient({}, address)) {
        t->Connect();
    }
    bool WaitConnected(ServiceHarness& h) {
        return h.RunUntil([&] { Pump(); return connected; });
    }
    void Pump() {
        std::vector<TransportEvent> evs;
        t->Poll(evs);
        for (auto& e : evs) {
            if (e.kind == TransportEventKind::Connected) connected = true;
            if (e.kind == TransportEventKind::Disconnected) disconnected = true;
            if (e.kind == TransportEventKind::Received) {
                std::vector<Message> ms;
                DecodeError err;
                if (PacketCodec::Decode(e.data.data(), e.data.size(), {Direction::ToClient, e.channel}, ms, err))
                    for (auto& m : ms) got.push_back(std::move(m));
            }
        }
    }
    void SendBytes(const std::vector<uint8_t>& b, Channel c = Channel::Reliable) { t->Send(c, b.data(), b.size()); }
    void Send(const Message& m) {
        std::vector<uint8_t> b;
        ASSERT_TRUE(PacketCodec::Append(b, m));
        SendBytes(b, ChannelOf(m));
    }
    const Disconnecting* Goodbye() const {
        for (auto& m : got)
            if (auto* d = std::get_if<Disconnecting>(&m)) return d;
        return nullptr;
    }
    template <class T> size_t Count() const {
        return size_t(std::count_if(got.begin(), got.end(), [](const Message& m) { return std::holds_alternative<T>(m); }));
    }
    const OperationFailed* LastRefusal() const {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (auto* f = std::get_if<OperationFailed>(&*it)) return f;
        return nullptr;
    }
    // Waits for the server to drop it, and tells whether its goodbye gave `cause`.
    bool CutOffFor(ServiceHarness& h, DisconnectCause cause) {
        bool done = h.RunUntil([&] { Pump(); return disconnected; });
        return done && Goodbye() && Goodbye()->cause == cause;
    }
};

}  // namespace nettest
