// --script FILE: touches, mouse and keys at given times of a run, fed to the world's input
// and its canvas as a device's would be, so a headless or windowed run can be played by a
// script. One command a line, '#' starts a comment:
//
//   phone                                  pose as a phone (touch controls)
//   at 1.0 touch down 0 200 180            finger 0 down at (200, 180) pixels from the bottom-left
//   at 1.5 touch move 0 200 300
//   at 3.5 touch up 0 200 300
//   at 4.0 drag 1 60% 50% 75% 50% 0.5      finger 1 from, to, over 0.5 s (moves every 1/60 s)
//   at 5.0 mouse down 640 360 / mouse move X Y / mouse up X Y / mousedrag X1 Y1 X2 Y2 S
//   at 6.0 key down space / key up space / press c 0.1
//   at 7.0 type hello there                typed text (into an open text field: the chat's)
//
// Coordinates are pixels or percentages of the screen's width and height.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {
class World;
}

namespace app {

class InputScript final : public engine::InputSource {
public:
    // Null with "NAME:LINE: reason" for anything the script does not say clearly.
    static std::unique_ptr<InputScript> Parse(std::string_view text, const std::string& name, std::string& error);
    static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);

    bool posesAsPhone() const { return phone_; }
    std::size_t stepCount() const { return steps_.size(); }

    // Everything due by the world's time.
    void Poll(std::int64_t frame, std::vector<engine::InputEvent>& out) override;

private:
    struct Coord {
        float value = 0;
        bool percent = false;
    };
    struct Step {
        double time = 0;
        engine::InputEvent event;
        Coord x, y;
    };
    void Add(double time, engine::InputEvent e, Coord x, Coord y);
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool phone_ = false;
};

// Loads the script and feeds it to the world (posing as a phone if it says so); false with
// the reason when the file cannot be read or understood.
bool AttachInputScript(engine::World& world, const std::string& path, std::string& error);

}  // namespace app
