// Test entry point: points tests at the source tree's assets and fixtures unless the
// environment already does, so a test binary runs the same from ctest and by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("GAME_ASSETS", GAME_ASSETS_DIR, 0);
    setenv("GAME_TEST_DATA", GAME_TEST_DATA_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
