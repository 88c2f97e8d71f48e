// ImpressForm: the splash, four seconds, then after one more the name window.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/pictures.h"
#include "installer/session.h"
#include "installer/window_helpers.h"

namespace installer {

// Shows the splash picture and uses one timer for two waits. The first tick hides the window and
// sets the interval to 1000; the next one stops the timer and runs the name window modally.
// SourceForm follows unless the session ended there.
void bindImpressForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        fitPanel(f);
        centreOnScreen(f, 400);
        HCTL panel = f.control("Panel");
        RECT client;
        GetClientRect(f.hwnd(), &client);
        HPIC picture = splashPicture(client.right - 16, client.bottom - 16);
        host::setProperty(panel, "Picture", std::int32_t(picture.value()));
        VBFreePic(picture);
    });
    onCloseBox(f, nullptr);
    f.on("SplashTimer", "Timer", [&f](host::EventArgs&) {
        HCTL timer = f.control("SplashTimer");
        // The interval doubles as the phase marker, so the timer must start with a value other
        // than 1000.
        if (std::get<std::int32_t>(host::getProperty(timer, "Interval")) != 1000) {
            f.hide();
            host::setProperty(timer, "Interval", std::int32_t(1000));
            return;
        }
        // Stopped before the modal window opens, since further ticks during it would run this
        // procedure again.
        host::setProperty(timer, "Enabled", std::int32_t(0));
        host::form("NameF").show(host::vbModal);
        if (session().ended) return; // left from the name window
        host::form("SourceForm").show();
        f.unload();
    });
}

} // namespace installer
