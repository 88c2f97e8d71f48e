/*
 * Loads a small window without showing it, then fills its title and text on request; the title
 * caption itself is the record of what is shown.
 */
#include "app/forms/tutorial_form.h"

#include "app/forms/form_support.h"
#include "app/forms/tutorial_form.frm.h"

namespace tlv20 {

namespace {
host::Form& tform() {
    return host::form("TForm");
}
} // namespace

TutorialForm::TutorialForm() {
    host::Form& f = host::defineForm(frm::tutorial_form);
    // Set before load(), which raises this event.
    f.on("Form", "Load", [&f](host::EventArgs&) { fitClientToControls(f, 10 * 15); });
    f.load();
    // Bottom right of the screen, out of the main window's way.
    placeOnScreen(f, host::Screen::Width(), host::Screen::Height());
}

void TutorialForm::show() {
    tform().show();
}

void TutorialForm::explain(const HoverHelp& help) {
    host::Form& f = tform();
    // Only titles are compared, so a different text under the same title is not shown.
    if (!f.loaded() || shownTitle() == help.title) return;
    setText(f.control("Topic"), "Caption", help.title);
    setText(f.control("TT"), "Caption", help.text);
}

std::string TutorialForm::shownTitle() const {
    return textOf(tform().control("Topic"), "Caption");
}

} // namespace tlv20
