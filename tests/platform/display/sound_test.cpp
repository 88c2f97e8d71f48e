#include "platform/display/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Sound, TonesPlayWhenThereIsADeviceAndAreSilentWhenThereIsNone) {
    setenv("SDL_AUDIODRIVER", "dummy", 1); // SDL's device that plays into nothing
    display::closeSound();
    EXPECT_TRUE(display::playTone(440, 30));
    EXPECT_TRUE(display::playTone(50000, 1000000)); // out of range: clamped, still played
    display::closeSound();

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(display::playTone(440, 30));
    display::closeSound();
    unsetenv("SDL_AUDIODRIVER");
}
