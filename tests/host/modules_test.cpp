// Loading custom-control modules: attach and detach counts, refusals, functions by export name.
#include <cstdlib>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/module.h"
#include "platform/testdisplay.h"

namespace {
using CountFunction = int (*)();

// The function is looked up by name on every call and the pointer is never kept, because an
// address inside the module would dangle once the module is unloaded. The module has to be loaded
// when this runs.
int hosts() { return host::bindModuleFunction<CountFunction>("TESTCTL.VBX", "TestCtl_Hosts")(); }
int inits() { return host::bindModuleFunction<CountFunction>("TESTCTL.VBX", "testctl_inits")(); }
} // namespace

TEST(HostModuleTest, AttachedTwiceAndDetachedOnceStaysAttached) {
    testdisplay::install();
    host::loadControlModule("TESTCTL.VBX");
    // The counts are read as a baseline, so the checks hold whatever an earlier test in the same
    // process left behind. From a baseline of n hosts, the second load gives n + 1 and one unload
    // gives n again.
    int hostsAfterFirst = hosts();
    int initsAfterFirst = inits();
    host::loadControlModule("testctl.vbx"); // found without regard to case
    EXPECT_EQ(inits(), initsAfterFirst + 1);
    EXPECT_EQ(hosts(), hostsAfterFirst + 1);

    host::unloadControlModule("TESTCTL.VBX"); // VBTERMCC once
    EXPECT_EQ(hosts(), hostsAfterFirst);
    EXPECT_TRUE(GetModuleHandle("TESTCTL.VBX"));
    ASSERT_NE(host::findModel("TestCtl"), nullptr); // its models stay registered and usable
    HWND parent = host::createContainerWindow(200, 100);
    host::ControlSpec spec;
    spec.model = "TestCtl";
    spec.parent = parent;
    // A registered model could still point to code that is gone, so a control is really created.
    // It is destroyed before the last unload, while the module's code is still there to run.
    HCTL c = host::createControl(spec);
    EXPECT_TRUE(VBGetControlHwnd(c));
    host::destroyControl(c);
    DestroyWindow(parent);

    // This balances the second load: two loads need two unloads before the models and the module
    // go.
    host::unloadControlModule("TESTCTL.VBX");
    EXPECT_EQ(host::findModel("TestCtl"), nullptr);
    EXPECT_FALSE(GetModuleHandle("TESTCTL.VBX"));
}

TEST(HostModuleTest, ModulesThatCannotBeLoadedOrRefuseAreReported) {
    // Number 0 marks "nothing thrown": if the load went through, the check for 48 below would
    // fail.
    host::HostError missing(0, "");
    try {
        host::loadControlModule("NOSUCH.VBX");
    } catch (const host::HostError& e) {
        missing = e;
    }
    EXPECT_EQ(missing.number, 48);
    EXPECT_NE(missing.text.find("NOSUCH.VBX"), std::string::npos);

    setenv("TESTCTL_REFUSE", "1", 1);
    host::HostError refused(0, "");
    try {
        host::loadControlModule("TESTCTL.VBX");
    } catch (const host::HostError& e) {
        refused = e;
    }
    // Cleared before the checks, since the environment belongs to the whole process and a later
    // test's load would be refused too.
    unsetenv("TESTCTL_REFUSE");
    EXPECT_EQ(refused.number, 48);
    EXPECT_NE(refused.text.find("TESTCTL.VBX"), std::string::npos);
    // A refused load has to leave nothing behind, neither a model nor a loaded module.
    EXPECT_EQ(host::findModel("TestCtl"), nullptr);
    EXPECT_FALSE(GetModuleHandle("TESTCTL.VBX"));
}

TEST(HostModuleTest, ModuleFunctionsAreBoundByUpperCaseExportNames) {
    host::loadControlModule("TESTCTL.VBX");
    EXPECT_NE(host::moduleFunction("TESTCTL.VBX", "TestCtl_Model"), nullptr);
    host::HostError e(0, "");
    try {
        host::moduleFunction("TESTCTL.VBX", "NoSuchFunction");
    } catch (const host::HostError& error) {
        e = error;
    }
    // An unknown export is reported by an error and not by a null pointer, so callers can call the
    // result of a binding directly.
    EXPECT_EQ(e.number, 453);
    host::unloadAllControlModules();
    EXPECT_FALSE(GetModuleHandle("TESTCTL.VBX"));
}
