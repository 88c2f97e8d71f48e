/*
 * Checks the tick count, the beeps and the keyboard state. All three rest on state shared by the
 * whole program: an installed clock, a beep sink with its counter, and a key table. Each test
 * therefore sets its starting state and clears up at the end, so that the order of the tests does
 * not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace {

using platform::testing::VirtualClock;

TEST(Clock, VirtualClockDrivesTheTickCount) {
    VirtualClock clock(1000);
    clock.install();
    EXPECT_TRUE(platform::clockIsVirtual());
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetCurrentTime(), 1000u);
    clock.advance(250);
    EXPECT_EQ(GetTickCount(), 1250u);
    EXPECT_EQ(platform::clockNowMs(), 1250u);
    // The 32-bit count wraps as classic; the 64-bit clock does not.
    clock.set(0x100000005ull);
    // 0x100000005 is 2^32 + 5, so the low 32 bits leave 5.
    EXPECT_EQ(GetTickCount(), 5u);
    EXPECT_EQ(platform::clockNowMs(), 0x100000005ull);
    clock.uninstall();
    EXPECT_FALSE(platform::clockIsVirtual());
}

TEST(Clock, RealClockIsMonotonicAndBackAfterTheVirtualOne) {
    {
        VirtualClock clock(5);
        clock.install();
    } // the destructor uninstalls
    EXPECT_FALSE(platform::clockIsVirtual());
    std::uint64_t first = platform::clockNowMs();
    std::uint64_t second = platform::clockNowMs();
    EXPECT_LE(first, second);
    // A value above 5 shows that the time no longer comes from the virtual clock.
    EXPECT_GT(first, 5u);
}

TEST(Beeps, AreCountedAndSentToTheSink) {
    std::vector<std::pair<int, int>> tones;
    platform::setBeepSink([&tones](int hz, int ms) { tones.emplace_back(hz, ms); });
    platform::resetBeepCount();
    MessageBeep(0);
    MessageBeep(0xFFFFFFFF);
    EXPECT_TRUE(Beep(440, 200));
    EXPECT_FALSE(Beep(10, 200)); // below the audible range: refused, not counted
    EXPECT_EQ(platform::beepCount(), 3u);
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[2], std::make_pair(440, 200));
    // The sink holds a reference to the local vector, so it must be removed before the test
    // returns. Beeps are still counted without it: 3 + 1 = 4.
    platform::setBeepSink(nullptr);
    MessageBeep(0);
    EXPECT_EQ(platform::beepCount(), 4u);
    platform::resetBeepCount();
    EXPECT_EQ(platform::beepCount(), 0u);
}

TEST(KeyState, DownBitToggleAndAsyncPress) {
    platform::keystate::reset();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    platform::keystate::setKeyDown(VK_SHIFT, true);
    // The down state is the top bit of a signed 16-bit value, which makes the result negative; the
    // low bit is the toggle.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1);
    platform::keystate::setKeyDown(VK_SHIFT, true); // auto-repeat: no second toggle
    platform::keystate::setKeyDown(VK_SHIFT, false);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 1); // up, toggled once

    // The async low bit reports a press since the previous asking, once.
    platform::keystate::setKeyDown('A', true);
    platform::keystate::setKeyDown('A', false);
    EXPECT_EQ(GetAsyncKeyState('A'), 1);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);

    platform::keystate::setToggled(VK_CAPITAL, true);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    EXPECT_EQ(GetKeyState(0), 0);
    // Codes outside the key table give 0.
    EXPECT_EQ(GetKeyState(300), 0);
    platform::keystate::reset();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
}

} // namespace
