// One direction of a simulated link. The reliable channel runs its own sequence numbers,
// cumulative acks and retransmission over the lossy pipe, so what it hands on arrives
// once and in order; the unreliable channel only drops what is older than the last delivered.
// Whether a transmission is lost, doubled or late is drawn from the pipe's seed and the
// frame's own identity (channel, sequence number, attempt), never from a stream shared with
// other frames or links: a frame meets the same fate however the traffic around it is ordered.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "netservice/protocol/MessageTable.h"
#include "netservice/transport/LinkConditions.h"

namespace netservice {

enum class FrameKind : uint8_t { Connect, Data, Disconnect, Ack };

struct Frame {
    uint64_t deliverAt = 0;
    uint64_t order = 0;  // ties broken by send order
    FrameKind kind = FrameKind::Data;
    Channel channel = Channel::Reliable;
    uint32_t seq = 0;
    std::vector<uint8_t> data;
};

// What comes out of a pipe at the far end, in order.
struct Delivery {
    FrameKind kind;
    Channel channel;
    std::vector<uint8_t> data;
};

class LoopbackPipe {
public:
    LoopbackPipe(LinkConditions conditions, uint64_t seed) : conditions(conditions), seed(seed) {}

    void SendReliable(FrameKind kind, std::vector<uint8_t> data, uint64_t now);
    void SendUnreliable(std::vector<uint8_t> data, uint64_t now);
    // Moves due frames: deliveries for the far end go to `out`; acks for our own sender come
    // through `reverse` (the other direction carries them back).
    void Pump(uint64_t now, LoopbackPipe& reverse, std::vector<Delivery>& out);
    bool AllAcked() const { return unacked.empty(); }
    size_t UnackedBytes() const { return unackedBytes; }
    size_t InFlight() const { return inFlight.size() + unacked.size() + outOfOrder.size(); }
    void SetConditions(LinkConditions c) { conditions = c; }

private:
    struct Pending {
        FrameKind kind;
        std::vector<uint8_t> data;
        uint64_t lastSent;
        uint32_t attempts = 1;
    };
    // `identity` names the transmission: the same frame sent the same time meets the same fate.
    void Transmit(Frame f, uint64_t now, uint64_t identity);
    void OnAck(uint32_t upTo);
    uint64_t RetransmitMicros() const;

    LinkConditions conditions;
    uint64_t seed;
    std::vector<Frame> inFlight;  // a heap on (deliverAt, order)
    uint64_t nextOrder = 0;
    // sender side
    uint32_t nextSeq = 1;
    std::map<uint32_t, Pending> unacked;
    size_t unackedBytes = 0;
    uint32_t nextUnreliableSeq = 1;
    // receiver side
    uint32_t expected = 1;
    std::map<uint32_t, Frame> outOfOrder;
    uint32_t lastUnreliable = 0;
    uint32_t lastAck = 0, ackRepeats = 0;  // how often the same ack has gone back
};

}  // namespace netservice
