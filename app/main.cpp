// TLV20.EXE, the contact book. It is started by the loader tolvera.exe, which passes its command
// line on (a database to open) and waits to hear that the main window runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/settings.h"
#include "app/forms/contact_book.h"
#include "app/forms/message_form.h"
#include "host/host.h"
#include "host/program.h"
#include "platform/display/desktop_scale.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    // An error that escapes an event procedure is shown, and the program goes on.
    host::setUnhandledErrorHandler([](const host::HostError& e) {
        std::fprintf(stderr, "TLV20: error %d: %s\n", e.number, e.text.c_str());
        try {
            tlv20::showMessage("Error " + std::to_string(e.number) + ": " + e.text);
        } catch (const host::HostError&) {
        }
    });
    // The display scale of the global settings, unless TOLVERA_SCALE says another: the display
    // takes it as it starts, before the settings window could be asked.
    if (!display::givesScale(std::getenv("TOLVERA_SCALE")))
        if (std::optional<int> scale = tlv::storedDisplayScale(host::App::Path() + "/" + tlv::kGlobalSettingsFile))
            setenv("TOLVERA_SCALE", std::to_string(*scale).c_str(), 1);
    try {
        tlv20::ContactBook book({.programDirectory = {}, .commandLine = commandLine});
        if (!book.start()) return 1;
        return book.run();
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "TLV20: error %d: %s\n", e.number, e.text.c_str());
        return 1;
    }
}
