/*
 * Reads a text script of timed touches, mouse moves and keys and plays it into a world as input
 * events. Parse splits each line into words, which a Reader checks and hands out in order, and
 * turns the line into one or more steps that are sorted by time at the end. Poll walks that sorted
 * list once, giving out the steps whose time has come. Percentages stay fractions until Poll,
 * where the screen's size is known. AttachInputScript loads a script, sets the phone platform if
 * asked and hands the script to the world's input feed.
 */
#include "apps/game/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/device/Application.h"
#include "engine/platform/device/Screen.h"
#include "game/controls/CanvasInputFeed.h"

namespace app {

using engine::InputEvent;
using engine::InputEventType;

namespace {
// Spaces the moves of a drag, and is also the shortest hold of a pressed key and the wait before a
// drag lifts. It matches one frame of a fixed-step run.
constexpr double MoveInterval = 1.0 / 60;
constexpr double LongestScript = 24 * 3600;  // seconds
constexpr int MaxFinger = 9;
// Counted after each line, not per step, because one drag line adds many steps.
constexpr std::size_t MaxSteps = 1'000'000;

// Overflow needs no errno here: strtod then returns infinity, which isfinite refuses. Negative
// numbers pass, so each caller sets its own range.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// One line's words and the place reached in them. Each read takes the next word or stores a
// message and returns false, so reads chained with || stop at the first failure and error
// describes that one.
struct Reader {
    std::vector<std::string> words;
    std::size_t at = 0;
    std::string error;

    bool Word(std::string& out) {
        if (at >= words.size()) return Fail("missing a word");
        out = words[at++];
        return true;
    }
    bool Time(double& out) {
        std::string w;
        if (!Word(w)) return false;
        if (!Number(w, out) || out < 0 || out > LongestScript) return Fail("\"" + w + "\" is not a time in seconds");
        return true;
    }
    bool Finger(int& out) {
        std::string w;
        double d;
        if (!Word(w)) return false;
        // Numbers are read as doubles, so the floor test is what refuses "1.5"; "2.0" passes as
        // finger 2.
        if (!Number(w, d) || d != std::floor(d) || d < 0 || d > MaxFinger)
            return Fail("\"" + w + "\" is not a finger number 0 to 9");
        out = static_cast<int>(d);
        return true;
    }
    bool Coordinate(float& value, bool& percent) {
        std::string w;
        if (!Word(w)) return false;
        // "50%" is stored as 0.5 with percent set, "50" as 50 pixels. A lone "%" becomes an empty
        // text, which Number refuses.
        percent = !w.empty() && w.back() == '%';
        if (percent) w.pop_back();
        double d;
        if (!Number(w, d) || std::fabs(d) > 100000) return Fail("\"" + w + "\" is not a coordinate");
        value = static_cast<float>(percent ? d / 100 : d);
        return true;
    }
    // The comparison comes first so that words[at] is read only when a word is left over.
    bool Done() { return at == words.size() || Fail("unexpected \"" + words[at] + "\""); }
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};
}  // namespace

void InputScript::Add(double time, InputEvent e, Coord x, Coord y) { steps_.push_back({time, std::move(e), x, y}); }

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, const std::string& name, std::string& error) {
    auto script = std::unique_ptr<InputScript>(new InputScript());
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // lineNo is captured by reference, so the message names the line being read, as in "tap.txt:3:
    // ...". The half-built script is freed on return.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut comes before the line is split, so a # ends typed text too: "at 2 type a#b"
        // types "a".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        Reader r;
        std::istringstream words(line);
        // Splitting at whitespace also drops the carriage return of Windows line ends, which stays
        // in the text because Load opens the file in binary mode.
        for (std::string w; words >> w;) r.words.push_back(w);
        if (r.words.empty()) continue;
        if (r.words[0] == "phone") {
            if (r.words.size() != 1) return fail("\"phone\" takes nothing after it");
            script->phone_ = true;
            continue;
        }
        double t = 0;
        std::string kind, phase;
        if (r.words[0] != "at") return fail("a line is \"phone\" or starts with \"at SECONDS\"");
        r.at = 1;
        if (!r.Time(t) || !r.Word(kind)) return fail(r.error);
        Coord x, y, x2, y2;
        if (kind == "touch" || kind == "mouse") {
            if (!r.Word(phase)) return fail(r.error);
            int finger = 0;
            // Only a touch names a finger: "at 1 touch down 0 50% 50%" but "at 1 mouse down 50%
            // 50%".
            if (kind == "touch" && !r.Finger(finger)) return fail(r.error);
            if (!r.Coordinate(x.value, x.percent) || !r.Coordinate(y.value, y.percent) || !r.Done()) return fail(r.error);
            InputEvent e;
            if (kind == "touch") {
                if (phase == "down") e = InputEvent::Finger(InputEventType::TouchDown, finger, {});
                else if (phase == "move") e = InputEvent::Finger(InputEventType::TouchMove, finger, {});
                else if (phase == "up") e = InputEvent::Finger(InputEventType::TouchUp, finger, {});
                else return fail("a touch goes down, move or up, not \"" + phase + "\"");
            } else {
                if (phase == "down") e = InputEvent::MouseButton(0, true, {});
                else if (phase == "up") e = InputEvent::MouseButton(0, false, {});
                else if (phase == "move") e = InputEvent::MouseMove({});
                else return fail("the mouse goes down, move or up, not \"" + phase + "\"");
            }
            script->Add(t, e, x, y);
        } else if (kind == "drag" || kind == "mousedrag") {
            int finger = 0;
            double duration = 0;
            if (kind == "drag" && !r.Finger(finger)) return fail(r.error);
            if (!r.Coordinate(x.value, x.percent) || !r.Coordinate(y.value, y.percent) ||
                !r.Coordinate(x2.value, x2.percent) || !r.Coordinate(y2.value, y2.percent) || !r.Time(duration) ||
                !r.Done())
                return fail(r.error);
            // The points between are interpolated number by number, which has no meaning between a
            // fraction such as 0.5 and a pixel such as 300.
            if (x.percent != x2.percent || y.percent != y2.percent)
                return fail("a drag's ends are both pixels or both percentages");
            const bool touch = kind == "drag";
            auto at = [&](InputEventType type, float f, double when) {
                Coord cx{x.value + (x2.value - x.value) * f, x.percent}, cy{y.value + (y2.value - y.value) * f, y.percent};
                InputEvent e = touch ? InputEvent::Finger(type, finger, {})
                               : type == InputEventType::TouchDown ? InputEvent::MouseButton(0, true, {})
                               : type == InputEventType::TouchUp   ? InputEvent::MouseButton(0, false, {})
                                                                   : InputEvent::MouseMove({});
                script->Add(when, e, cx, cy);
            };
            if (!touch) at(InputEventType::TouchMove, 0, t);  // the pointer is there before it presses
            at(InputEventType::TouchDown, 0, t);
            // At least one move, so a drag of 0 s still reaches its end. 0.04 s gives ceil(2.4) =
            // 3 moves, at about 0.013, 0.027 and 0.04 s after t.
            const int moves = std::max(1, static_cast<int>(std::ceil(duration / MoveInterval)));
            for (int i = 1; i <= moves; ++i)
                at(InputEventType::TouchMove, float(i) / moves, t + duration * i / moves);
            // Lifting one interval after the last move lets the pointer rest at the end point for
            // a frame of 1/60 s.
            at(InputEventType::TouchUp, 1, t + duration + MoveInterval);
        } else if (kind == "key" || kind == "press") {
            std::string keyName;
            double duration = 0;
            if (kind == "key" && !r.Word(phase)) return fail(r.error);
            if (kind == "key" && phase != "down" && phase != "up") return fail("a key goes down or up, not \"" + phase + "\"");
            if (!r.Word(keyName)) return fail(r.error);
            // Key names of two words ("left shift").
            if (r.at < r.words.size() && engine::KeyCodeFromName(keyName + " " + r.words[r.at]) != engine::KeyCode::None)
                keyName += " " + r.words[r.at++];
            const engine::KeyCode key = engine::KeyCodeFromName(keyName);
            if (key == engine::KeyCode::None) return fail("no key is called \"" + keyName + "\"");
            if (kind == "press" && !r.Time(duration)) return fail(r.error);
            if (!r.Done()) return fail(r.error);
            if (kind == "key") {
                script->Add(t, InputEvent::Key(key, phase == "down"), Coord{}, Coord{});
            } else {
                script->Add(t, InputEvent::Key(key, true), Coord{}, Coord{});
                // A press of 0 s is still held for one interval, so at 1/60 s frames its down and
                // up fall in different frames.
                script->Add(t + std::max(duration, MoveInterval), InputEvent::Key(key, false), Coord{}, Coord{});
            }
        } else if (kind == "type") {
            // The rest of the line, its words one space apart, as typed text.
            if (r.at >= r.words.size()) return fail("\"type\" needs the text to type");
            std::string typed;
            for (; r.at < r.words.size(); ++r.at) typed += (typed.empty() ? "" : " ") + r.words[r.at];
            script->Add(t, InputEvent::Typed(typed), Coord{}, Coord{});
        } else {
            return fail("\"" + kind + "\" is not touch, mouse, drag, mousedrag, key, press or type");
        }
        if (script->steps_.size() > MaxSteps) return fail("the script has too many steps");
    }
    // Lines may stand in any order in the file. The sort must be stable: a mousedrag adds its
    // first move and its button press at the same time, and the move has to stay in front.
    std::stable_sort(script->steps_.begin(), script->steps_.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// The time passed in is unused; the world's clock decides. Without a current world nothing is
// lost, since next_ stays where it is.
void InputScript::Poll(std::int64_t, std::vector<InputEvent>& out) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const double now = world->clock().unscaledTime;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // Steps that fell due since the last call all go out now, in order and once each. The small
    // slack is for frame times that add up to just under a step's time, which would otherwise play
    // it a frame late.
    for (; next_ < steps_.size() && steps_[next_].time <= now + 1e-9; ++next_) {
        Step& s = steps_[next_];
        InputEvent e = s.event;
        // The size is read on each call, so a percentage follows the window: 50% of a width of
        // 1280 is 640.
        e.position = {s.x.percent ? s.x.value * w : s.x.value, s.y.percent ? s.y.value * h : s.y.value};
        out.push_back(std::move(e));
    }
}

bool AttachInputScript(engine::World& world, const std::string& path, std::string& error) {
    std::unique_ptr<InputScript> script = InputScript::Load(path, error);
    if (!script) return false;
    if (script->posesAsPhone()) {
        // overrides() takes no world, so the scope makes this one current for the call.
        engine::WorldScope scope(world);
        engine::Application::overrides().platform = engine::RuntimePlatform::Android;
    }
    // The feed takes ownership of the script, which is empty here afterwards.
    game::CanvasInputFeed::AttachFeed(world, std::move(script));
    return true;
}

}  // namespace app
