// ZYRSETUP.EXE: started by SETUP with the distribution directory on its command line.
#include <string>

#include "installer/zyrsetup.h"
#include "platform/module.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    const int result = installer::runSetupProgram(commandLine);
    platform::shutdownModules();
    return result;
}
