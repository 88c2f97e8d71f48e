// The source program of the DDE link tests: a form "PeerForm" with the text boxes Field and
// Other served as topic "Sheet" of the application named by its first argument. Commands, one a
// line on its input:
//   set NAME TEXT     sets a text box (its Change tells the linked clients)
//   get NAME          prints "value NAME TEXT"
//   quit
// It prints "ready" once it serves, and "execute COMMAND" for each execute it accepts.
#include <cstdio>
#include <iostream>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/dde_links.h"
#include "host/program.h"
#include "platform/dde.h"
#include "platform/testdisplay.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    testdisplay::install();
    host::setMode(MODE_RUN);
    host::App::setTitle(argv[1]);
    host::Form& form = host::defineForm(R"(Begin Form PeerForm
   Begin TextBox Field
      Text = "first"
   End
   Begin TextBox Other
      Top = 600
      Text = "other"
   End
End)");
    form.load();
    for (const char* name : {"Field", "Other"})
        form.on(name, "Change", [&form, name](host::EventArgs&) { host::dde::valueChanged(form.control(name)); });
    form.on("Form", "LinkExecute", [](host::EventArgs& args) {
        std::string command = host::hlstrText(args.string(0));
        std::printf("execute %s\n", command.c_str());
        std::fflush(stdout);
        args.integer(1) = command.rfind("refuse", 0) == 0 ? -1 : 0;
    });
    host::dde::setFormLinkTopic(form, "Sheet");
    host::dde::setFormLinkMode(form, host::dde::vbLinkSource);
    std::printf("ready\n");
    std::fflush(stdout);

    std::string pending;
    for (;;) {
        std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
        for (int fd : platform::dde::eventDescriptors()) fds.push_back({fd, POLLIN, 0});
        poll(fds.data(), fds.size(), 100);
        host::dde::pump(0);
        testdisplay::pumpUntilIdle();
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        char buffer[512];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, std::size_t(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "quit") return 0;
            std::size_t space = line.find(' '), second = line.find(' ', space + 1);
            std::string verb = line.substr(0, space);
            std::string name = space == std::string::npos ? "" : line.substr(space + 1, second - space - 1);
            if (verb == "set" && second != std::string::npos) {
                host::setProperty(form.control(name), "Text", line.substr(second + 1));
            } else if (verb == "get") {
                std::string text = std::get<std::string>(host::getProperty(form.control(name), "Text"));
                std::printf("value %s %s\n", name.c_str(), text.c_str());
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
