// The drawing surface's size in pixels and the keep-awake wish. The window sets the size;
// headless worlds keep a size of their own (1280x720 unless set), so projections still work.
#pragma once
#include "engine/core/WorldLocal.h"

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    // The window after a resize, or a test choosing the headless size.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);

    // SleepTimeout::NeverSleep keeps the screen awake; the window applies it.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

private:
    struct State {
        int width = 1280;
        int height = 720;
        float dpi = 96;
        int sleepTimeout = SleepTimeout::SystemSetting;
    };
    static inline WorldLocal<State> state_{};
};

}  // namespace engine
