// Forms under the test display: every form defined in a test is unloaded and forgotten after it.
#pragma once

#include <gtest/gtest.h>

#include "host/program.h"
#include "platform/testdisplay.h"

// Installs the test display, sets run mode and offers helpers to define forms, click controls and
// read properties. Forms go through define(), which notes their names so that TearDown can unbind
// their procedures before it unloads them. raisedBy turns a thrown host error into a value that a
// test can compare.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
    }
    void TearDown() override {
        host::setModalIdleHook(nullptr);
        // Comes before the unloading, which could otherwise run procedures that refer to locals of
        // the finished test body.
        for (const std::string& name : defined) host::unbindEvents(name);
        host::unloadAllForms();
        testdisplay::pumpUntilIdle();
    }
    host::Form& define(const std::string& text) {
        host::Form& f = host::defineForm(text);
        defined.push_back(f.name());
        return f;
    }
    // The centre of a control's window, in its own client coordinates.
    static POINT centre(HCTL hctl) {
        RECT rc;
        GetClientRect(VBGetControlHwnd(hctl), &rc);
        return POINT{SHORT(rc.right / 2), SHORT(rc.bottom / 2)};
    }
    static void click(HCTL hctl) {
        POINT c = centre(hctl);
        testdisplay::clickWindow(VBGetControlHwnd(hctl), c.x, c.y);
    }
    static std::string text(HCTL hctl, const char* property = "Text") {
        return std::get<std::string>(host::getProperty(hctl, property));
    }
    static int number(HCTL hctl, const char* property) { return std::get<std::int32_t>(host::getProperty(hctl, property)); }
    std::vector<std::string> defined;
};

template <class F> host::HostError raisedBy(F&& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    // Number 0 means nothing was thrown, so a check for 380 then fails.
    return host::HostError(0, "");
}
