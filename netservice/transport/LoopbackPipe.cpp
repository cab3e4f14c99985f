/*
 * Simulates one direction of a link, with the sender's state and that of the receiver at the far
 * end. The send methods put frames on a heap ordered by due time; Pump takes off the due ones,
 * puts reliable frames back in order, acks through the opposite pipe and retransmits what is
 * overdue. Both pipes need pumping, since the acks for one are taken out by the other's Pump.
 */
#include "netservice/transport/LoopbackPipe.h"

#include <algorithm>

namespace netservice {

namespace {
// The standard heap functions keep the largest element in front, so comparing by later puts the
// earliest frame there.
bool Later(const Frame& a, const Frame& b) {
    return a.deliverAt != b.deliverAt ? a.deliverAt > b.deliverAt : a.order > b.order;
}
// A receiver keeps at most this many frames ahead of a gap; beyond that the sender retransmits.
constexpr uint32_t kReceiveWindow = 4096;

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// The `draw`-th number in [0, 1) of one transmission.
double Unit(uint64_t seed, uint64_t identity, uint64_t draw) {
    return double(Mix(Mix(seed ^ Mix(identity)) + draw) >> 11) * 0x1.0p-53;
}
enum Tag : uint64_t { kReliable = 1, kUnreliable = 2, kAck = 3 };
uint64_t Identity(Tag tag, uint32_t seq, uint32_t attempt) {
    // The tag takes the top 2 bits, the attempt 30 and seq the low 32: reliable seq 5, attempt 1
    // gives 0x4000000100000005.
    return (uint64_t(tag) << 62) | (uint64_t(attempt & 0x3fffffff) << 32) | seq;
}
}  // namespace

uint64_t LoopbackPipe::RetransmitMicros() const {
    // The slowest round trip plus 10 ms: delay 50 and jitter 10 give 130 ms, while a link with
    // neither gets the 20 ms floor.
    double ms = 2 * (conditions.delayMs + conditions.jitterMs) + 10;
    return uint64_t(std::max(ms, 20.0) * 1000);
}

void LoopbackPipe::Transmit(Frame f, uint64_t now, uint64_t identity) {
    if (conditions.lossRate > 0 && Unit(seed, identity, 0) < conditions.lossRate) return;
    int copies = (conditions.duplicateRate > 0 && Unit(seed, identity, 1) < conditions.duplicateRate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        Frame copy = (i + 1 < copies) ? f : std::move(f);
        double ms = conditions.delayMs + (conditions.jitterMs > 0 ? Unit(seed, identity, 2 + i) * conditions.jitterMs : 0);
        copy.deliverAt = now + uint64_t(ms * 1000);
        copy.order = nextOrder++;
        inFlight.push_back(std::move(copy));
        std::push_heap(inFlight.begin(), inFlight.end(), Later);
    }
}

void LoopbackPipe::SendReliable(FrameKind kind, std::vector<uint8_t> data, uint64_t now) {
    uint32_t seq = nextSeq++;
    Frame f;
    f.kind = kind;
    f.channel = Channel::Reliable;
    f.seq = seq;
    f.data = data;
    unackedBytes += data.size();
    unacked[seq] = Pending{kind, std::move(data), now};
    Transmit(std::move(f), now, Identity(kReliable, seq, 0));
}

void LoopbackPipe::SendUnreliable(std::vector<uint8_t> data, uint64_t now) {
    Frame f;
    f.kind = FrameKind::Data;
    f.channel = Channel::Unreliable;
    f.seq = nextUnreliableSeq++;
    f.data = std::move(data);
    Transmit(std::move(f), now, Identity(kUnreliable, f.seq, 0));
}

void LoopbackPipe::OnAck(uint32_t upTo) {
    // Acks are cumulative: with 3, 4 and 5 waiting, an ack of 4 leaves only 5, and an older ack
    // removes nothing.
    auto end = unacked.upper_bound(upTo);
    for (auto it = unacked.begin(); it != end; ++it) unackedBytes -= it->second.data.size();
    unacked.erase(unacked.begin(), end);
}

void LoopbackPipe::Pump(uint64_t now, LoopbackPipe& reverse, std::vector<Delivery>& out) {
    bool ackDue = false;
    while (!inFlight.empty() && inFlight.front().deliverAt <= now) {
        std::pop_heap(inFlight.begin(), inFlight.end(), Later);
        Frame f = std::move(inFlight.back());
        inFlight.pop_back();
        if (f.kind == FrameKind::Ack) {
            reverse.OnAck(f.seq);  // an ack travelling this way answers the other direction's sender
            continue;
        }
        if (f.channel == Channel::Unreliable) {
            if (f.seq > lastUnreliable) {
                lastUnreliable = f.seq;
                out.push_back({f.kind, f.channel, std::move(f.data)});
            }
            continue;
        }
        // Set for duplicates too: the earlier ack may have been lost, and without another the
        // sender would keep retransmitting.
        ackDue = true;
        if (f.seq < expected || f.seq >= expected + kReceiveWindow) continue;  // duplicate, or too far ahead
        outOfOrder.emplace(f.seq, std::move(f));
        // If 2 came before 1, it waited here; when 1 arrives both are handed on and expected
        // becomes 3.
        for (auto it = outOfOrder.find(expected); it != outOfOrder.end(); it = outOfOrder.find(expected)) {
            out.push_back({it->second.kind, Channel::Reliable, std::move(it->second.data)});
            outOfOrder.erase(it);
            ++expected;
        }
    }
    if (ackDue) {
        Frame ack;
        ack.kind = FrameKind::Ack;
        ack.seq = expected - 1;
        // Counting repeats gives a repeated ack draws of its own; with the same identity a lost
        // ack would be lost again.
        ackRepeats = ack.seq == lastAck ? ackRepeats + 1 : 0;
        lastAck = ack.seq;
        reverse.Transmit(std::move(ack), now, Identity(kAck, ack.seq, ackRepeats));
    }
    uint64_t rto = RetransmitMicros();
    for (auto& [seq, p] : unacked) {
        if (now - p.lastSent < rto) continue;
        p.lastSent = now;
        Frame f;
        f.kind = p.kind;
        f.channel = Channel::Reliable;
        f.seq = seq;
        f.data = p.data;
        // The first sending was attempt 0, so attempts starts at 1; without a new number a lost
        // frame would meet the same loss each time.
        Transmit(std::move(f), now, Identity(kReliable, seq, p.attempts++));
    }
}

}  // namespace netservice
