// Where in its send period a room's streams go out. Every member of a room sends on the same
// instants of the shared network clock; rooms differ by the phase their name gives them, so a
// worker's rooms come in spread over the period instead of all in one burst.
#pragma once
#include <cstdint>
#include <string_view>

namespace netservice {

// The game's grid unless it changes it: streams 8 times a second, calls on steps of about
// 31.25 ms (four to a stream period). The server gathers a room's arrivals on the same grid.
inline constexpr double kDefaultStreamRate = 8;
inline constexpr double kDefaultCallStepSeconds = 0.03125;

// Call instants a second for a stream rate and a wished step: the stream period cut into the
// whole number of steps nearest the wish, so every stream instant is a call instant.
inline double CallRate(double streamsPerSecond, double stepSeconds) {
    if (stepSeconds <= 0) return 0;
    if (streamsPerSecond <= 0) return 1.0 / stepSeconds;
    const double perStream = double(int64_t(1.0 / streamsPerSecond / stepSeconds + 0.5));
    return streamsPerSecond * (perStream < 1 ? 1 : perStream);
}

// A fraction of the period in [0, 1), the same on every client for one room name.
inline double StreamPhase(std::string_view roomName) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across builds and machines
    for (unsigned char ch : roomName) h = (h ^ ch) * 16777619u;
    // Mixed again: names that differ only in their last letter ("room-1", "room-2") would
    // otherwise land a fraction of a percent apart.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return double(h) / 4294967296.0;
}

// The number of the send slot `seconds` of network time falls in, at `ratePerSecond` slots a
// second shifted by the room's phase: a new number is a new send instant.
inline int64_t StreamSlot(double seconds, double ratePerSecond, double phase) {
    const double slots = seconds * ratePerSecond - phase + 1e-6;
    const auto whole = int64_t(slots);
    return double(whole) > slots ? whole - 1 : whole;  // floor, also below zero
}

// The slot of the call grid (`callRate` from CallRate) that `seconds` fall in, on the phase of
// the room's streams (`phase` as StreamPhase gives it for `streamsPerSecond`).
inline int64_t CallSlot(double seconds, double callRate, double streamsPerSecond, double phase) {
    const double perStream = streamsPerSecond > 0 ? callRate / streamsPerSecond : 1;
    return StreamSlot(seconds, callRate, phase * perStream);
}

// When call slot `slot` starts, in seconds of network time.
inline double CallSlotStart(int64_t slot, double callRate, double streamsPerSecond, double phase) {
    const double perStream = streamsPerSecond > 0 ? callRate / streamsPerSecond : 1;
    return (double(slot) + phase * perStream) / callRate;
}

}  // namespace netservice
