// Where a moment falls in a buffer of received poses (oldest first, each with the network
// `time` it arrived at), for copies that show their object a little in the past. What a copy
// does before any pose is that old, and how it turns between two poses, is its own.
#pragma once
#include <vector>

namespace game {

struct PoseBufferSpot {
    int index = -1;        // the newest pose older than the moment; -1: none is that old yet
    bool between = false;  // a newer pose follows `index`, and the moment lies `u` of the way to it
    float u = 0;
};

template <class Pose>
PoseBufferSpot SpotInPoseBuffer(const std::vector<Pose>& buffer, double moment) {
    PoseBufferSpot spot;
    const int count = int(buffer.size());
    for (int i = 0; i < count; ++i)
        if (buffer[i].time < moment) spot.index = i;
    if (spot.index < 0 || spot.index == count - 1) return spot;
    const Pose& a = buffer[spot.index];
    const Pose& b = buffer[spot.index + 1];
    // Two poses of one arrival time have no span between them: the newer one is shown.
    const double span = b.time - a.time;
    spot.between = true;
    spot.u = span > 0 ? float((moment - a.time) / span) : 1.0f;
    return spot;
}

}  // namespace game
