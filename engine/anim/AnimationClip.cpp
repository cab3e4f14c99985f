/*
 * Parses clips from JSON, samples their curves and finds the events passed between two playback
 * times. Parse checks the text and establishes what the other methods rely on, such as keys in
 * time order and a positive length. Playback time grows without wrapping: ClipTime folds it into
 * the clip for sampling, while EventsBetween works on the unfolded times so that it can count
 * whole loops.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

Vector3 AnimationCurve3::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // This finds the first key later than t. The two returns above guarantee that it exists and
    // has a key before it. Where inner keys share a time, the last of them wins, which makes a
    // jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 0;
    return a.value + (b.value - a.value) * u;
}

float AnimationClip::ClipTime(double t, bool looping) const {
    if (length <= 0) return 0;
    if (!looping) return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(length)));
    // With length 2, time 5 gives 1 and time 2 gives 0. fmod keeps the sign, so -0.5 needs the
    // length added and becomes 1.5.
    double w = std::fmod(t, static_cast<double>(length));
    if (w < 0) w += length;
    return static_cast<float>(w);
}

void AnimationClip::EventsBetween(double from, double to, bool looping,
                                  const std::function<void(const AnimationEvent&)>& fn) const {
    // Written as a negation so that a NaN time is turned away too.
    if (!(to > from) || events.empty()) return;
    // Events fire in list order, with all passes of one event together, not sorted by time across
    // events.
    for (const AnimationEvent& e : events) {
        if (looping && length > 0) {
            // Passes of e.time + k * length (k >= 0) inside (from, to].
            const double L = length;
            // Counts the passes at or before t, with 0 before the first. For length 0.5 and an
            // event at 0.2, going from 0.1 to 0.8 counts 2 - 0, the passes at 0.2 and 0.7.
            auto passesUpTo = [&](double t) {
                return std::max(0LL, static_cast<long long>(std::floor((t - e.time) / L)) + 1);
            };
            const long long passes = passesUpTo(to) - passesUpTo(from);
            // The cap of 1000 calls per event bounds the work when a time step covers a huge
            // number of loops.
            for (long long i = 0; i < passes && i < 1000; ++i) fn(e);
        } else if (from < e.time && e.time <= to) {
            fn(e);
        }
    }
}

namespace {
bool Fail(std::string& error, const std::string& file, const std::string& where, const std::string& what) {
    error = file + ": " + where + ": " + what;
    return false;
}

bool ReadVector(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (auto& x : v)
        if (!x.is_number() || !std::isfinite(x.get<double>())) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}
}  // namespace

// Everything is built in a local clip and moved to out at the end, so a refused file leaves out
// unchanged. The first problem found ends the parse.
bool AnimationClip::Parse(const std::string& text, const std::string& file, AnimationClip& out, std::string& error) {
    json doc;
    try {
        // The flags turn exceptions on and let the text contain comments.
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // also numbers out of range, such as 1e400
        return Fail(error, file, "root", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return Fail(error, file, "root", "a clip is a JSON object");
    // A misspelt top-level key is refused instead of silently leaving its default. Extra keys
    // inside curves and events are not checked.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "name" && it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events")
            return Fail(error, file, "root", "unknown key \"" + it.key() + "\"");
    AnimationClip c;
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) return Fail(error, file, "name", "expected text");
        c.name = doc["name"].get<std::string>();
    }
    if (doc.contains("length")) {
        const json& l = doc["length"];
        // Lengths above 3600 seconds are refused as well. Length is read before the events because
        // their times are checked against it; without one the default of 1 applies.
        if (!l.is_number() || !(l.get<double>() > 0) || l.get<double>() > 3600)
            return Fail(error, file, "length", "expected a number of seconds above 0");
        c.length = l.get<float>();
    }
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) return Fail(error, file, "loop", "expected true or false");
        c.loop = doc["loop"].get<bool>();
    }
    if (doc.contains("curves")) {
        const json& cs = doc["curves"];
        if (!cs.is_array()) return Fail(error, file, "curves", "expected a list");
        for (std::size_t i = 0; i < cs.size(); ++i) {
            const std::string at = "curves[" + std::to_string(i) + "]";
            const json& cv = cs[i];
            if (!cv.is_object() || !cv.contains("property") || !cv["property"].is_string() || !cv.contains("keys") ||
                !cv["keys"].is_array())
                return Fail(error, file, at, "a curve needs a \"property\" and \"keys\"");
            AnimationCurve3 curve;
            if (cv.contains("path")) {
                if (!cv["path"].is_string()) return Fail(error, file, at + ".path", "expected text");
                curve.path = cv["path"].get<std::string>();
            }
            const std::string prop = cv["property"].get<std::string>();
            if (prop == "localPosition") curve.property = CurveProperty::LocalPosition;
            else if (prop == "localEulerAngles") curve.property = CurveProperty::LocalEulerAngles;
            else if (prop == "localScale") curve.property = CurveProperty::LocalScale;
            else return Fail(error, file, at + ".property", "unknown property \"" + prop + "\"");
            for (std::size_t k = 0; k < cv["keys"].size(); ++k) {
                const json& key = cv["keys"][k];
                Keyframe kf;
                if (!key.is_object() || !key.contains("t") || !key["t"].is_number() || !key.contains("v") ||
                    !ReadVector(key["v"], kf.value))
                    return Fail(error, file, at + ".keys[" + std::to_string(k) + "]", "expected {\"t\": time, \"v\": [x, y, z]}");
                kf.time = key["t"].get<float>();
                // Equal times are accepted; a step backwards would break the binary search in
                // Evaluate.
                if (!curve.keys.empty() && kf.time < curve.keys.back().time)
                    return Fail(error, file, at + ".keys[" + std::to_string(k) + "]", "keys must be in time order");
                curve.keys.push_back(kf);
            }
            c.curves.push_back(std::move(curve));
        }
    }
    if (doc.contains("events")) {
        const json& es = doc["events"];
        if (!es.is_array()) return Fail(error, file, "events", "expected a list");
        for (std::size_t i = 0; i < es.size(); ++i) {
            const std::string at = "events[" + std::to_string(i) + "]";
            const json& ev = es[i];
            if (!ev.is_object() || !ev.contains("time") || !ev["time"].is_number() || !ev.contains("function") ||
                !ev["function"].is_string())
                return Fail(error, file, at, "an event needs a \"time\" and a \"function\"");
            AnimationEvent e;
            e.time = ev["time"].get<float>();
            if (e.time < 0 || e.time > c.length) return Fail(error, file, at + ".time", "outside the clip");
            e.function = ev["function"].get<std::string>();
            // The first of int, float and string with a matching type wins. An "int" of 1.5 is
            // passed over and the next kind is tried; with no match the argument keeps its
            // default.
            if (ev.contains("int") && ev["int"].is_number_integer()) e.argument = ev["int"].get<int>();
            else if (ev.contains("float") && ev["float"].is_number()) e.argument = ev["float"].get<float>();
            else if (ev.contains("string") && ev["string"].is_string()) e.argument = ev["string"].get<std::string>();
            c.events.push_back(std::move(e));
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace engine
