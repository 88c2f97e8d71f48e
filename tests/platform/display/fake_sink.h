// An event sink that writes down what a back end delivers, one line per event.
#pragma once

#include <string>
#include <vector>

#include "platform/display/backend.h"

namespace testsupport {

class RecordingSink final : public display::EventSink {
public:
    // Public, so that a test can look without emptying it; take() is the way to start afresh
    // between two steps.
    std::vector<std::string> events;

    void mouseMove(int x, int y) override { add("move " + xy(x, y)); }
    void mouseButton(display::MouseButton button, display::Press press, int x, int y) override {
        // Indexed by the enumerator's value, so the order here must follow that of MouseButton.
        static const char* const kNames[] = {"left", "right", "middle"};
        add(std::string(kNames[int(button)]) + (press == display::Press::Down ? " down " : " up ") +
            xy(x, y));
    }
    void mouseWheel(int delta, int x, int y) override {
        add("wheel " + std::to_string(delta) + " " + xy(x, y));
    }
    void key(int virtualKey, display::Press press, bool repeat) override {
        // The key appears as a decimal number, so 'A' held down reads "key 65 down repeat".
        add("key " + std::to_string(virtualKey) + (press == display::Press::Down ? " down" : " up") +
            (repeat ? " repeat" : ""));
    }
    void text(const std::string& utf8) override { add("text " + utf8); }
    void nativeMoved(display::NativeId id, const gdi::Rect& r) override {
        // Writes the edges, not the size: left,top and then right,bottom. A window 200 wide and
        // 100 high at 5,6 ends in "5,6 205,106".
        add("moved " + std::to_string(id) + " " + xy(r.left, r.top) + " " + xy(r.right, r.bottom));
    }
    void nativeCloseRequested(display::NativeId id) override { add("close " + std::to_string(id)); }
    void nativeActivated(display::NativeId id, bool active) override {
        add((active ? "activated " : "deactivated ") + std::to_string(id));
    }
    void nativeExposed(display::NativeId id) override { add("exposed " + std::to_string(id)); }
    void quitRequested() override { add("quit"); }

    // The events since the last take, and forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> result;
        // The swap hands over the lines without copying them and leaves the member empty for the
        // next step.
        result.swap(events);
        return result;
    }

private:
    static std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void add(std::string line) { events.push_back(std::move(line)); }
};

} // namespace testsupport
