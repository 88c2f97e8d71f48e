/*
 * Drives the in-memory display through injected input and reads the results back as text lines
 * from a RecordingSink or as pixels. Injected events wait in a queue until pumpEvents delivers
 * them, so the tests inject first, pump once and then compare the whole order. Window handling is
 * covered too: activation, stacking, partial presents and the removal of events for a destroyed
 * window. One test uses a second thread to end a wait.
 */
#include "platform/display/test_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/display/fake_sink.h"

using display::MouseButton;
using display::NativeKind;
using display::Press;
using display::TestBackend;
using testing::ElementsAre;
using testsupport::RecordingSink;

namespace {

std::string id(display::NativeId n) {
    return std::to_string(n);
}

} // namespace

TEST(TestBackend, DeliversInjectedInputInOrderWithAMoveBeforeAClickElsewhere) {
    TestBackend display;
    RecordingSink sink;
    display.injectMouseMove(10, 20);
    display.injectMouseButton(MouseButton::Left, Press::Down, 10, 20);
    display.injectMouseButton(MouseButton::Left, Press::Up, 10, 20);
    // The pointer was last at 10,20, so the back end puts "move 30,40" before this press. The
    // earlier clicks get no extra move, being where the pointer already is.
    display.injectMouseButton(MouseButton::Right, Press::Down, 30, 40);
    display.injectKey('A', Press::Down, false);
    display.injectText("a");
    display.injectKey('A', Press::Down, true);
    display.injectKey('A', Press::Up);
    display.injectMouseWheel(-120, 30, 40);
    EXPECT_TRUE(display.hasPendingEvents());
    display.pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(), ElementsAre("move 10,20", "left down 10,20", "left up 10,20", "move 30,40",
                                         "right down 30,40", "key 65 down", "text a", "key 65 down repeat",
                                         "key 65 up", "wheel -120 30,40"));
    EXPECT_FALSE(display.hasPendingEvents());
    EXPECT_TRUE(display.asyncKeyDown(0x02)); // the right button is still held
    // The key state follows the delivered events, and the last one for 'A' was a release.
    EXPECT_FALSE(display.asyncKeyDown('A'));
}

TEST(TestBackend, ShowingAndClickingFramedWindowsActivatesThemLikeAWindowManager) {
    TestBackend display;
    RecordingSink sink;
    const auto a = display.createNative(NativeKind::Framed, {10, 10, 210, 110}, "A");
    const auto b = display.createNative(NativeKind::Framed, {300, 10, 500, 110}, "B");
    const auto popup = display.createNative(NativeKind::Borderless, {50, 50, 100, 150}, "");
    display.showNative(a, true);
    display.showNative(b, true);
    display.showNative(popup, true); // popups never take the activation
    display.pumpEvents(sink, 0);
    // Showing B takes the activation from A, and the loss is reported before the gain.
    EXPECT_THAT(sink.take(), ElementsAre("activated " + id(a), "deactivated " + id(a), "activated " + id(b)));

    display.injectMouseButton(MouseButton::Left, Press::Down, 20, 20);
    display.injectMouseButton(MouseButton::Left, Press::Up, 20, 20);
    // 60,60 lies inside both the popup and A. The popup is on top and gets the click, yet A
    // remains the active window.
    display.injectMouseButton(MouseButton::Left, Press::Down, 60, 60); // on the popup, over A
    display.pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(),
                ElementsAre("move 20,20", "deactivated " + id(b), "activated " + id(a), "left down 20,20",
                            "left up 20,20", "move 60,60", "left down 60,60"));
    EXPECT_EQ(display.activeNative(), a);
    EXPECT_EQ(display.nativeAt(60, 60), popup);
    EXPECT_EQ(display.nativeAt(20, 20), a);
    // Between A's right edge at 210 and B's left edge at 300; 0 means no window.
    EXPECT_EQ(display.nativeAt(250, 20), 0u);

    display.showNative(a, false);
    display.pumpEvents(sink, 0);
    // Hiding the active window only deactivates it: B is still shown but does not take over.
    EXPECT_THAT(sink.take(), ElementsAre("deactivated " + id(a)));
    EXPECT_EQ(display.nativeAt(20, 20), 0u);
}

TEST(TestBackend, NothingArrivesAboutADestroyedWindow) {
    TestBackend display;
    RecordingSink sink;
    const auto a = display.createNative(NativeKind::Framed, {0, 0, 100, 100}, "A");
    display.showNative(a, true);
    display.injectUserMove(a, {5, 5, 105, 105});
    display.injectCloseRequest(a);
    display.injectKey(0x0D, Press::Down);
    // Destroyed before the pump, so the activation, move and close request still waiting are
    // dropped. The key press belongs to no window and survives.
    display.destroyNative(a);
    display.pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(), ElementsAre("key 13 down"));
    EXPECT_EQ(display.native(a), nullptr);
}

TEST(TestBackend, UserMovesAndCloseRequestsReachTheSink) {
    TestBackend display;
    RecordingSink sink;
    const auto a = display.createNative(NativeKind::Framed, {0, 0, 100, 100}, "A");
    display.injectUserMove(a, {5, 6, 205, 106});
    display.injectCloseRequest(a);
    display.injectQuit();
    display.pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(), ElementsAre("moved " + id(a) + " 5,6 205,106", "close " + id(a), "quit"));
    // A move by the user also updates the stored rectangle, not just the sink.
    EXPECT_EQ(display.native(a)->rect, (gdi::Rect{5, 6, 205, 106}));
}

TEST(TestBackend, PresentCopiesOnlyTheDirtyAreaAndTheScreenStacksWindows) {
    TestBackend display(40, 30);
    const auto below = display.createNative(NativeKind::Framed, {0, 0, 20, 10}, "below");
    // Covers 10 to 30 across and 5 to 15 down, so it overlaps the lower window from 10,5 to 20,10.
    const auto above = display.createNative(NativeKind::Borderless, {10, 5, 30, 15}, "");
    gdi::Surface red(20, 10, 32);
    std::fill(red.pixels.begin(), red.pixels.end(), 0xFF0000);
    display.present(below, red, gdi::Region(red.bounds()));
    gdi::Surface green(20, 10, 32);
    std::fill(green.pixels.begin(), green.pixels.end(), 0x00FF00);
    gdi::Region dirty(gdi::Rect{0, 0, 5, 5});
    // Only the columns 15 to 19 of this rectangle exist in the surface, which is 20 wide.
    dirty.unite(gdi::Rect{15, 5, 25, 10}); // reaches past the surface: clipped
    display.present(above, green, dirty);

    const display::TestNative* n = display.native(above);
    ASSERT_NE(n, nullptr);
    // One call counts once, even with two rectangles in its region.
    EXPECT_EQ(n->presentCount, 1);
    EXPECT_EQ(n->picture.row(0)[4], 0x00FF00u);
    EXPECT_EQ(n->picture.row(0)[5], 0x000000u); // never presented
    EXPECT_EQ(n->picture.row(9)[19], 0x00FF00u);

    display.showNative(below, true);
    display.showNative(above, true);
    // The argument is the colour wherever no window lies.
    gdi::Surface screen = display.screenPicture(0x123456);
    EXPECT_EQ(screen.width, 40);
    EXPECT_EQ(screen.row(0)[0], 0xFF0000u);   // below
    EXPECT_EQ(screen.row(5)[10], 0x00FF00u);  // above, presented
    // Screen 19,5 is pixel 9,0 of the upper window, outside both dirty rectangles. Its black hides
    // the red beneath, so an unpresented area is not transparent.
    EXPECT_EQ(screen.row(5)[19], 0x000000u);  // above, never presented, over below
    EXPECT_EQ(screen.row(20)[35], 0x123456u); // the desktop
    display.raiseNative(below);               // a popup stays above every framed window
    EXPECT_EQ(display.screenPicture().row(5)[10], 0x00FF00u);
    const auto cover = display.createNative(NativeKind::Framed, {0, 0, 20, 10}, "cover");
    display.showNative(cover, true); // never presented: black
    EXPECT_EQ(display.screenPicture().row(0)[0], 0x000000u);
    // Among framed windows raising does change the order, so the red returns above the black
    // cover.
    display.raiseNative(below);
    EXPECT_EQ(display.screenPicture().row(0)[0], 0xFF0000u);
}

TEST(TestBackend, WaitsForAWakeFromAnotherThreadUnlessTheClockIsVirtual) {
    TestBackend display;
    RecordingSink sink;
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display.wake();
    });
    const auto start = std::chrono::steady_clock::now();
    display.pumpEvents(sink, 10000);
    const auto waited = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_LT(waited, std::chrono::seconds(5));
    // wake() is counted, so a test can tell that it was called and how often.
    EXPECT_EQ(display.wakeCount(), 1);

    // From here on a pump returns at once when nothing is queued, whatever the timeout.
    display.setNeverSleep(true);
    const auto again = std::chrono::steady_clock::now();
    display.pumpEvents(sink, -1); // would wait forever on a real clock
    EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::seconds(5));
    EXPECT_TRUE(sink.events.empty());
}

TEST(TestBackend, KeepsClipboardCursorAndTones) {
    TestBackend display;
    display.setClipboardText("Grüße");
    EXPECT_EQ(display.clipboardText(), "Grüße");
    display.setCursor(display::CursorShape::IBeam);
    EXPECT_EQ(display.cursor(), display::CursorShape::IBeam);
    display.beep(440, 150);
    // Tones are recorded as pairs in the order of beep()'s arguments.
    EXPECT_THAT(display.tones(), ElementsAre(std::make_pair(440, 150)));
    // The Rect serves as four margins here, not as a place: 24 at the top and 4 on the other
    // sides.
    EXPECT_EQ(display.frameInsets(), (gdi::Rect{4, 24, 4, 4}));
}
