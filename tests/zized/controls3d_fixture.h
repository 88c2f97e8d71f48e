// ZIZED.VBX attached through the host, a container window and controls made on it.
#pragma once
#include <gtest/gtest.h>
#include "host/host.h"
#include "platform/testdisplay.h"

// Gives each test a run-mode host with the control module loaded and one container window, then
// takes these down in reverse: controls, their parent window, the scope's event handlers and last
// the module.
class ZizedTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("ZIZED.VBX");
        container = host::createContainerWindow(400, 300, "Zized test");
        ASSERT_TRUE(container);
    }
    void TearDown() override {
        // A test that destroys a control itself must also take it out of made, or it is destroyed
        // twice here.
        for (HCTL c : made) host::destroyControl(c);
        DestroyWindow(container);
        host::unbindEvents(kScope);
        host::unloadControlModule("ZIZED.VBX");
    }
    // A control at (10, 10) of the container, width x height pixels.
    HCTL make(const std::string& model, int width = 100, int height = 30) {
        host::ControlSpec spec;
        spec.model = model;
        spec.parent = container;
        spec.scope = kScope;
        // The spec counts 15 units to the pixel, so 10 pixels become 150.
        spec.left = 10 * 15;
        spec.top = 10 * 15;
        spec.width = width * 15;
        spec.height = height * 15;
        HCTL c = host::createControl(spec);
        made.push_back(c);
        testdisplay::pumpUntilIdle();
        return c;
    }
    static constexpr const char* kScope = "ZizedForm";
    HWND container;
    std::vector<HCTL> made;
};
// Error 0 with an empty text means that f threw nothing.
template <class F> host::HostError errorOf(F&& f) {
    try { f(); } catch (const host::HostError& e) { return e; }
    return host::HostError(0, "");
}
