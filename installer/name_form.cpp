// NameF: the user's name and company, confirmed with a question.
#include "host/program.h"
#include "installer/forms.h"
#include "installer/messages.h"
#include "installer/session.h"
#include "installer/window_helpers.h"

namespace installer {

void bindNameForm(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) { prepareWindow(f); });
    onCloseBox(f, confirmAbort);
    // Runs at each change, so clearing the name disables the button again. The company plays no
    // part, as it may stay empty.
    f.on("FName", "Change", [&f](host::EventArgs&) { setEnabled(f.control("OkButton"), !textOf(f.control("FName")).empty()); });
    f.on("OkButton", "Click", [&f](host::EventArgs&) {
        const std::string name = textOf(f.control("FName"));
        const std::string company = textOf(f.control("Company"));
        if (name.empty()) return; // Enter while the button is disabled
        std::string question = text::kNameQuestionStart + name;
        if (!company.empty()) question += text::kCompanyPart + company;
        // On No the window stays open with its text, ready to be corrected, and the session is
        // untouched.
        if (!askQuestion(question + text::kNameQuestionEnd)) return;
        // Stored only after the Yes, exactly as the question showed them.
        session().name = name;
        session().company = company;
        f.unload();
    });
}

} // namespace installer
