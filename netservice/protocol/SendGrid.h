// Where in its send period a room's streams go out. Every member of a room sends on the same
// instants of the shared network clock; rooms differ by the phase their name gives them, so a
// worker's rooms come in spread over the period instead of all in one burst.
#pragma once
#include <cstdint>
#include <string_view>

namespace netservice {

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

}  // namespace netservice
