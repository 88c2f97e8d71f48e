// A container window with one TestCtl control on it, TESTCTL.VBX attached for the test.
#pragma once

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/testdisplay.h"
#include "tests/host/testctl.h"

// Prepares a small control host for each test, in an order that matters: the module is attached
// and the container window made before the first control, because make() names a model and places
// the control in that window. Controls made through make() are listed, and teardown destroys them
// first, then the window, the event handlers and the module. Tests may switch to design mode, so
// the mode is set back to run at both ends.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("TESTCTL.VBX");
        container = host::createContainerWindow(400, 300, "Host test");
        ASSERT_TRUE(container);
        ctl = make("TestCtl", "", -1);
    }
    void TearDown() override {
        for (HCTL c : made) host::destroyControl(c);
        DestroyWindow(container);
        host::unbindEvents(kScope);
        host::unloadControlModule("TESTCTL.VBX");
        host::setMode(MODE_RUN);
    }
    HCTL make(const std::string& model, const std::string& name, int index,
              host::CreateReason reason = host::CreateReason::Loaded) {
        host::ControlSpec spec;
        spec.model = model;
        spec.name = name;
        spec.index = index;
        spec.parent = container;
        spec.scope = kScope;
        // These are twips, 15 to a pixel: 150 gives 10 pixels and 1500 gives 100.
        spec.left = 150;
        spec.top = 300;
        spec.width = 1500;
        spec.height = 450;
        spec.reason = reason;
        HCTL c = host::createControl(spec);
        made.push_back(c);
        return c;
    }
    testctl::Data* data(HCTL c) const { return static_cast<testctl::Data*>(VBDerefControl(c)); }
    testctl::Data* data() const { return data(ctl); }

    static constexpr const char* kScope = "TestForm";
    HWND container;
    HCTL ctl = nullptr;
    std::vector<HCTL> made;
};

// The error a call throws, or number 0 when it throws none.
template <class F> host::HostError errorOf(F&& f) {
    try {
        // Exceptions of other types pass through to the test.
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    return host::HostError(0, "");
}
