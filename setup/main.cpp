// SETUP.EXE: the bootstrap the user starts from the distribution.
#include "platform/module.h"
#include "setup/setup_window.h"

int main() {
    const int result = setup::WinMain(platform::programInstance());
    platform::shutdownModules();
    return result;
}
