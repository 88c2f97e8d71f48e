// The second program of the desktop tests. It runs its arguments as a list of commands and
// prints one line per result:
//   set NAME VALUE        a desktop property
//   get NAME              prints the property's value, or "none"
//   atom NAME             adds a global atom, prints it
//   endpoint PATH         publishes an endpoint
//   winini SECTION KEY VALUE / getini SECTION KEY      WIN.INI
//   winini-many SECTION PREFIX N                       N keys PREFIX0..PREFIXn-1
//   hold                  prints "ready" and waits until its input ends
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/atoms.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
    using namespace platform::desktop;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::string command = argv[i];
        auto arg = [&](int k) { return i + k < argc ? std::string(argv[i + k]) : std::string(); };
        if (command == "set") {
            ok &= setProperty(arg(1), DWORD(std::strtoul(arg(2).c_str(), nullptr, 10)));
            i += 2;
        } else if (command == "get") {
            auto value = getProperty(arg(1));
            std::printf("%s\n", value ? std::to_string(*value).c_str() : "none");
            i += 1;
        } else if (command == "atom") {
            ATOM atom = GlobalAddAtom(arg(1).c_str());
            ok &= atom != 0;
            std::printf("%u\n", unsigned(atom));
            i += 1;
        } else if (command == "endpoint") {
            ok &= registerEndpoint(arg(1));
            i += 1;
        } else if (command == "winini") {
            ok &= WriteProfileString(arg(1).c_str(), arg(2).c_str(), arg(3).c_str()) != 0;
            i += 3;
        } else if (command == "getini") {
            char buffer[256];
            GetProfileString(arg(1).c_str(), arg(2).c_str(), "none", buffer, sizeof buffer);
            std::printf("%s\n", buffer);
            i += 2;
        } else if (command == "winini-many") {
            int n = std::atoi(arg(3).c_str());
            for (int k = 0; k < n; ++k)
                ok &= WriteProfileString(arg(1).c_str(), (arg(2) + std::to_string(k)).c_str(), "x") != 0;
            i += 3;
        } else if (command == "hold") {
            std::printf("ready\n");
            std::fflush(stdout);
            char c;
            while (::read(0, &c, 1) > 0) {
            }
        } else {
            std::fprintf(stderr, "unknown command %s\n", command.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
