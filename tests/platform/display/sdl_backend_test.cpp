// The SDL back end under SDL's offscreen driver: real SDL windows and frame buffers, no screen.
#include "platform/display/sdl_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/display/test_backend.h"
#include "platform/gdi.h"
#include "platform/keys.h"
#include "platform/user.h"
#include "platform/user/window_internal.h"
#include "tests/platform/display/fake_sink.h"

using display::NativeKind;
using display::SdlBackend;
using testing::ElementsAre;
using testsupport::RecordingSink;

namespace {

class SdlBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its driver when video starts, so this must come before a SdlBackend is made.
        // With the scale unset, a test begins without a scale forced by the caller's environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("TOLVERA_SCALE");
    }
    void TearDown() override { unsetenv("TOLVERA_SCALE"); }

    // Gives null when SDL video cannot start, which the tests catch with an ASSERT. The events of
    // the start itself go into a throwaway sink, so a test sees only what it causes.
    static std::unique_ptr<SdlBackend> start() {
        auto display = std::make_unique<SdlBackend>();
        if (!display->usable()) return nullptr;
        RecordingSink drain;
        display->pumpEvents(drain, 0);
        return display;
    }

    static Uint32 frameBufferPixel(SdlBackend& display, display::NativeId id, int x, int y) {
        SDL_Surface* frame = SDL_GetWindowSurface(display.sdlWindow(id));
        // EXPECT and an explicit return, because gtest's ASSERT works only in functions that
        // return void.
        EXPECT_NE(frame, nullptr);
        if (!frame) return 0;
        EXPECT_EQ(frame->format->format, Uint32(SDL_PIXELFORMAT_RGB888));
        // The pitch is the length of a row in bytes and may include padding, so it is divided by 4
        // to count pixels. The mask removes the top byte, which carries no colour in this format.
        return static_cast<const Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] & 0xFFFFFF;
    }

    // SDL copies the event into its queue, so the local may go afterwards. SDL_PushEvent returns 1
    // only when the event was queued; 0 means that a filter dropped it.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }

    // The window's id is how an event names its window, so the window must be alive when this is
    // called.
    static SDL_Event windowEvent(SDL_Window* window, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window);
        return e;
    }
};

} // namespace

TEST_F(SdlBackendTest, PresentPutsTheDirtyPixelsIntoTheFrameBuffer) {
    auto display = start();
    ASSERT_TRUE(display) << "SDL offscreen video is not available";
    EXPECT_STREQ(display->videoDriver(), "offscreen");
    EXPECT_GT(display->screenWidth(), 0);
    // The rectangle holds edges: 164 - 100 = 64 and 98 - 50 = 48, the size of the surface below.
    const auto id = display->createNative(NativeKind::Framed, {100, 50, 164, 98}, "Test");
    ASSERT_NE(id, 0u);
    display->showNative(id, true);
    gdi::Surface surface(64, 48, 32);
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0x3366CC);
    display->present(id, surface, gdi::Region(surface.bounds()));
    EXPECT_EQ(frameBufferPixel(*display, id, 0, 0), 0x3366CCu);
    // The last pixel of the last row, which shows that the copy reaches the far edges.
    EXPECT_EQ(frameBufferPixel(*display, id, 63, 47), 0x3366CCu);

    surface.row(10)[20] = 0xFF0000;
    surface.row(30)[40] = 0x00FF00; // changed, but outside the dirty area
    // Right and bottom are exclusive, so this region is the single pixel 20,10.
    display->present(id, surface, gdi::Region(gdi::Rect{20, 10, 21, 11}));
    EXPECT_EQ(frameBufferPixel(*display, id, 20, 10), 0xFF0000u);
    EXPECT_EQ(frameBufferPixel(*display, id, 40, 30), 0x3366CCu);
}

TEST_F(SdlBackendTest, TheDisplayScaleEnlargesWindowsAndDividesInputBack) {
    // Set before start(), since the back end is created there.
    setenv("TOLVERA_SCALE", "2", 1);
    auto display = start();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->scale(), 2);
    // 20 by 10 logical pixels at 100,50; with scale 2 both size and position double.
    const auto id = display->createNative(NativeKind::Framed, {100, 50, 120, 60}, "Scaled");
    SDL_Window* window = display->sdlWindow(id);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);

    gdi::Surface surface(20, 10, 32);
    // Logical pixel 5,3 must fill the native block from 10,6 to 11,7. Native 12,6 already belongs
    // to its neighbour and stays 0.
    surface.row(3)[5] = 0xABCDEF;
    display->present(id, surface, gdi::Region(surface.bounds()));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            EXPECT_EQ(frameBufferPixel(*display, id, 10 + dx, 6 + dy), 0xABCDEFu);
    EXPECT_EQ(frameBufferPixel(*display, id, 12, 6), 0u);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(window);
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.state = SDL_PRESSED;
    click.button.x = 11; // native pixel 11 is logical pixel 5
    click.button.y = 7;
    push(click);
    RecordingSink sink;
    display->pumpEvents(sink, 0);
    // The click is divided back, 11 / 2 = 5 and 7 / 2 = 3, and added to the window's logical
    // origin 100,50. The move comes first although no motion event was pushed.
    EXPECT_THAT(sink.take(), ElementsAre("move 105,53", "right down 105,53"));
}

TEST_F(SdlBackendTest, KeysBecomeVirtualKeysAndTextStaysUtf8) {
    auto display = start();
    ASSERT_TRUE(display);
    push(keyEvent(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, 0));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    push(text);
    push(keyEvent(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, 1));
    push(keyEvent(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, 0));
    push(keyEvent(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5, 0));
    push(keyEvent(SDL_KEYDOWN, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0)); // no classic key
    RecordingSink sink;
    display->pumpEvents(sink, 0);
    // The match is exact, so it also proves that the application key left no line. 81 is 'Q', and
    // the text keeps its place between the key events.
    EXPECT_THAT(sink.take(), ElementsAre("key 81 down", "text é", "key 81 down repeat", "key 81 up",
                                         "key " + std::to_string(VK_F5) + " down"));
}

TEST_F(SdlBackendTest, WindowManagerEventsReachTheSinkButEchoesOfOurOwnMovesDoNot) {
    auto display = start();
    ASSERT_TRUE(display);
    const auto id = display->createNative(NativeKind::Framed, {10, 20, 110, 120}, "Moved");
    SDL_Window* window = display->sdlWindow(id);
    RecordingSink sink;

    // The program's own move: the two events pushed next only report what the back end already
    // knows.
    display->setNativeRect(id, {30, 40, 230, 140});
    push(windowEvent(window, SDL_WINDOWEVENT_MOVED));
    push(windowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED));
    display->pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(), ElementsAre());

    // Goes past the back end, straight to SDL, so the new position is news to it. The size stays
    // 200 by 100, which puts the far corner at 500,300.
    SDL_SetWindowPosition(window, 300, 200); // the user drags the window
    push(windowEvent(window, SDL_WINDOWEVENT_MOVED));
    push(windowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED));
    push(windowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(window, SDL_WINDOWEVENT_CLOSE));
    push(windowEvent(window, SDL_WINDOWEVENT_EXPOSED));
    // Quitting concerns the whole program, so this event carries no window id.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    display->pumpEvents(sink, 0);
    const std::string n = std::to_string(id);
    EXPECT_THAT(sink.take(), ElementsAre("moved " + n + " 300,200 500,300", "activated " + n,
                                         "deactivated " + n, "close " + n, "exposed " + n, "quit"));

    display->destroyNative(id);
    push(windowEvent(window, SDL_WINDOWEVENT_CLOSE)); // a late event of a window that is gone
    display->pumpEvents(sink, 0);
    EXPECT_THAT(sink.take(), ElementsAre());
}

TEST_F(SdlBackendTest, WakeEndsAWaitFromAnotherThread) {
    auto display = start();
    ASSERT_TRUE(display);
    RecordingSink sink;
    std::thread waker([&] {
        // Gives the main thread time to enter its wait first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display->wake();
    });
    const auto start = std::chrono::steady_clock::now();
    // The limit of ten seconds is twice the bound checked below, so a wait that merely timed out
    // fails the test.
    display->pumpEvents(sink, 10000);
    // The thread uses display by reference and must end before it is destroyed.
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The wake-up itself must not show up as an event.
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(SdlBackendTest, ClipboardTextRoundTrips) {
    auto display = start();
    ASSERT_TRUE(display);
    display->setClipboardText("Müller & Söhne");
    EXPECT_EQ(display->clipboardText(), "Müller & Söhne");
}

TEST_F(SdlBackendTest, TheEnvironmentChoosesTheTestDisplay) {
    setenv("TOLVERA_DISPLAY", "test", 1);
    // Dropping the current back end makes the next backend() call choose again from the
    // environment.
    display::setBackend(nullptr);
    // The cast of a pointer yields null for any other type, so this checks the kind of back end.
    EXPECT_NE(dynamic_cast<display::TestBackend*>(&display::backend()), nullptr);
    unsetenv("TOLVERA_DISPLAY");
    display::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<display::SdlBackend*>(&display::backend()), nullptr);
    // Leaves no back end of this test behind for the next one.
    display::setBackend(nullptr);
}

TEST_F(SdlBackendTest, WindowsOfUserReachTheFrameBuffer) {
    display::setBackend(std::make_unique<SdlBackend>());
    // The global setting owns the back end; this pointer is good only until setBackend(nullptr) at
    // the end.
    auto* display = dynamic_cast<SdlBackend*>(&display::backend());
    ASSERT_TRUE(display && display->usable());
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = CreateSolidBrush(RGB(10, 200, 30));
    wc.lpszClassName = "SdlBackendTestPopup";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND popup = CreateWindow("SdlBackendTestPopup", "", WS_POPUP | WS_VISIBLE, 30, 40, 60, 50, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(popup);
    MSG msg;
    // The window procedure runs as messages are dispatched, so the queue is emptied before the
    // pixels are read.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    const display::NativeId id = user::nativeOf(popup);
    ASSERT_NE(display->sdlWindow(id), nullptr);
    int x = 0, y = 0;
    SDL_GetWindowPosition(display->sdlWindow(id), &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // The brush's red 10, green 200 and blue 30 are 0A, C8 and 1E, with red in the high byte here.
    // RGB() itself keeps red in the low byte, so the order must have been turned round on the way.
    EXPECT_EQ(frameBufferPixel(*display, id, 0, 0), 0x0AC81Eu);
    EXPECT_EQ(frameBufferPixel(*display, id, 59, 49), 0x0AC81Eu);
    // Taken down in order of use: the window before its class, the class before its brush, and the
    // back end last.
    DestroyWindow(popup);
    UnregisterClass("SdlBackendTestPopup", HINSTANCE());
    DeleteObject(HGDIOBJ(wc.hbrBackground));
    display::setBackend(nullptr);
}
