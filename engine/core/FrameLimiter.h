// Holds a windowed run to at most a given number of frames a second where the display's vsync
// does not (virtual X servers, some drivers), so a match does not burn every core. The clock is
// handed in: the game uses the steady clock, tests a scripted one.
#pragma once

namespace engine {

class FrameLimiter {
public:
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual double NowSeconds() = 0;
        virtual void SleepSeconds(double seconds) = 0;
    };
    // The system's monotonic clock and a real sleep.
    static Clock& SteadyClock();

    // `maxFramesPerSecond` 0 means no cap.
    FrameLimiter(int maxFramesPerSecond, Clock& clock);

    // Before each frame: waits until the frame's turn and returns the seconds waited. A frame
    // that ran late is not made up for by a burst of short ones; the next turn counts from now.
    double Wait();

    int maxFramesPerSecond() const { return maxFps_; }

private:
    int maxFps_;
    Clock& clock_;
    double period_;
    double due_ = 0;
    bool started_ = false;
};

}  // namespace engine
