/*
 * Looks each export up by both its names with dlsym and once more with GetProcAddress, and expects
 * the same address from all three.
 */
#include "tests/support/exports.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/module.h"

namespace testsupport {

void expectExports(const char* moduleName, std::span<const Export> exports) {
    platform::programInstance();
    HMODULE module = GetModuleHandle(moduleName);
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_TRUE(module) << moduleName << " is not loaded";
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        void* byName = dlsym(RTLD_DEFAULT, e.name);
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(dlsym(RTLD_DEFAULT, e.exportName), byName) << e.exportName;
        EXPECT_EQ(GetProcAddress(module, e.exportName), byName) << e.exportName;
    }
}

} // namespace testsupport
