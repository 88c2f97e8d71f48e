// _THREE.VBX and ZIZED.VBX in one program, as the contact book loads them. _THREE.VBX draws
// with a private copy of the 3D drawing code built into it; ZIZED.VBX draws with BEVKIT.DLL. So
// one process holds two use counts and two sets of drawing objects, and both copies add their
// references to the one system-wide marker atom. Whatever the order in which the two modules
// come and go, each must keep drawing with live objects of its own, the marker must stay while
// either holds an enable, and nothing may be left behind once both are gone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/atoms.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::testing::gdiCensus;
using platform::testing::GdiCensus;

constexpr char kMarker[] = "BEVKIT_ENABLED";
// The shadow colour both copies make for their frames.
constexpr COLORREF kShadow = RGB(100, 100, 100);

struct Module {
    const char* file;
    const char* model; // a control of the module that draws a raised 3D frame
};
const Module kModules[] = {{"ZIZED.VBX", "Zized3D"}, {"_THREE.VBX", "SSPanel"}};
enum Which { kZized, kThree };

std::string describe(const GdiCensus& c) {
    return std::to_string(c.objects) + " drawing objects, " + std::to_string(c.deviceContexts) +
           " device contexts, " + std::to_string(c.deletedHoldingObjects) + " deleted holding an object";
}

class DrawingCopies : public ::testing::Test {
protected:
    void SetUp() override {
        // A desktop registry of its own: no other program's marker references count here.
        ::chmod(m_desktop.path().c_str(), 0700);
        setenv("TOLVERA_DESKTOP_DIR", m_desktop.path().c_str(), 1);
        testdisplay::install();
        host::setMode(MODE_RUN);
        m_window = host::createContainerWindow(360, 100, "Two drawing copies");
        ShowWindow(m_window, SW_SHOW);
        testdisplay::pumpUntilIdle();
        m_nothingLoaded = gdiCensus();
    }
    void TearDown() override {
        for (Which w : {kThree, kZized})
            if (m_loaded[w]) host::unloadControlModule(kModules[w].file);
        DestroyWindow(m_window);
        host::unbindEvents(kScope);
    }

    void load(Which w) {
        ASSERT_TRUE(host::loadControlModule(kModules[w].file));
        m_loaded[w] = true;
    }
    void unload(Which w) {
        host::unloadControlModule(kModules[w].file);
        m_loaded[w] = false;
    }

    // Each loaded module draws a frame; the number of shadow pixels it shows (0 when its
    // drawing objects are gone).
    std::map<Which, int> drawWithLoaded() {
        std::map<Which, int> shadows;
        int x = 10;
        for (Which w : {kZized, kThree}) {
            if (!m_loaded[w]) continue;
            host::ControlSpec spec;
            spec.model = kModules[w].model;
            spec.parent = m_window;
            spec.scope = kScope;
            spec.left = x * 15;
            spec.top = 10 * 15;
            spec.width = 150 * 15;
            spec.height = 60 * 15;
            x += 170;
            HCTL control = host::createControl(spec);
            testdisplay::pumpUntilIdle();
            HWND hwnd = VBGetControlHwnd(control);
            int count = 0;
            for (int py = 0; py < 60; ++py)
                for (int px = 0; px < 150; ++px)
                    count += testdisplay::windowPixel(hwnd, px, py) == kShadow;
            shadows[w] = count;
            host::destroyControl(control);
        }
        testdisplay::pumpUntilIdle();
        return shadows;
    }

    // What the drawing objects of this set of loaded modules must be, every time it recurs.
    void checkState(const std::string& step) {
        SCOPED_TRACE(step);
        for (auto [which, shadow] : drawWithLoaded())
            EXPECT_GT(shadow, 20) << kModules[which].file << " draws no shadow";
        EXPECT_EQ(GlobalFindAtom(kMarker) != 0, m_loaded[kZized] || m_loaded[kThree]);
        const int state = (m_loaded[kZized] ? 1 : 0) | (m_loaded[kThree] ? 2 : 0);
        const GdiCensus now = gdiCensus();
        if (state == 0) {
            EXPECT_EQ(now, m_nothingLoaded) << describe(now) << " instead of " << describe(m_nothingLoaded);
        } else if (auto seen = m_census.find(state); seen == m_census.end()) {
            m_census[state] = now;
        } else {
            EXPECT_EQ(now, seen->second) << describe(now) << " instead of " << describe(seen->second);
        }
    }

    static constexpr const char* kScope = "DrawingCopies";
    testsupport::TempDir m_desktop;
    HWND m_window;
    bool m_loaded[2] = {false, false};
    GdiCensus m_nothingLoaded;
    std::map<int, GdiCensus> m_census;
};

TEST_F(DrawingCopies, BothModulesDrawInEveryOrderOfComingAndGoingAndLeaveNothingBehind) {
    struct Step {
        bool loads;
        Which which;
    };
    const std::vector<std::vector<Step>> orders = {
        {{true, kZized}, {true, kThree}, {false, kZized}, {false, kThree}},
        {{true, kZized}, {true, kThree}, {false, kThree}, {false, kZized}},
        {{true, kThree}, {true, kZized}, {false, kZized}, {false, kThree}},
        {{true, kThree}, {true, kZized}, {false, kThree}, {false, kZized}},
        {{true, kZized}, {false, kZized}, {true, kThree}, {false, kThree}},
        {{true, kThree}, {false, kThree}, {true, kZized}, {false, kZized}},
    };
    // Twice over: a module loaded again after it went must find its objects made afresh.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t order = 0; order < orders.size(); ++order) {
            std::string trace = "round " + std::to_string(round) + ":";
            for (const Step& step : orders[order]) {
                trace += std::string(step.loads ? " +" : " -") + kModules[step.which].file;
                if (step.loads)
                    load(step.which);
                else
                    unload(step.which);
                checkState(trace);
            }
        }
    }
}

TEST_F(DrawingCopies, ADisableTooManyInOneCopyLeavesTheOtherCopyAndItsMarkerReference) {
    load(kZized);
    load(kThree);
    checkState("both loaded");
    const HINSTANCE bevkit = GetModuleHandle("BEVKIT.DLL");
    ASSERT_TRUE(bevkit);
    auto disable = reinterpret_cast<SHORT (*)()>(GetProcAddress(bevkit, "GLDISABLE"));
    auto enable = reinterpret_cast<SHORT (*)()>(GetProcAddress(bevkit, "GLENABLE"));
    ASSERT_TRUE(disable && enable);
    // A client of BEVKIT.DLL gives back more than it took: BEVKIT.DLL's count reaches 0 and stays.
    disable();
    disable();
    EXPECT_NE(GlobalFindAtom(kMarker), 0) << "the private copy's reference went too";
    EXPECT_GT(drawWithLoaded()[kThree], 20) << "_THREE.VBX lost its drawing objects";
    enable(); // ZIZED.VBX's enable again, for its detach
    checkState("both loaded again");
    unload(kThree);
    unload(kZized);
    checkState("both gone");
}

} // namespace
