/*
 * Runs the message and the question on two forms that are defined once and looked up by name at
 * each call. The button handlers only set the answer and hide the window: that ends the modal
 * wait, and the waiting function goes on from there. A question hands its answer back through the
 * form's Tag, "1" for Yes and empty for No.
 */
#include "app/forms/message_form.h"

#include "app/forms/form_support.h"
#include "app/forms/message_form.frm.h"
#include "app/forms/yes_no_question.frm.h"

namespace tlv20 {

namespace {

constexpr const char* kYes = "1";

// The question's answer is kept in the form's Tag while it is shown.
void answer(host::Form& question, const char* tag) {
    question.set("Tag", std::string(tag));
    question.hide();
}

void showModal(host::Form& form) {
    centreOnScreen(form);
    form.show(host::vbModal);
}

constexpr long kMargin = 10 * 15;

} // namespace

void defineMessageForms() {
    host::Form& message = host::defineForm(frm::message_form);
    message.on("Form", "Load", [&message](host::EventArgs&) { fitClientToControls(message, kMargin); });
    message.on("OK", "Click", [&message](host::EventArgs&) { message.hide(); });

    host::Form& question = host::defineForm(frm::yes_no_question);
    question.on("Form", "Load", [&question](host::EventArgs&) { fitClientToControls(question, kMargin); });
    question.on("Yes", "Click", [&question](host::EventArgs&) { answer(question, kYes); });
    question.on("No", "Click", [&question](host::EventArgs&) { answer(question, ""); });
}

void showMessage(std::string_view text) {
    host::Form& message = host::form("MessageForm");
    message.load();
    setText(message.control("Message"), "Caption", text);
    showModal(message);
}

bool askYesNo(std::string_view text) {
    host::Form& question = host::form("YesNoQuestion");
    question.load();
    // Emptied before showing, so a question ended without a click on Yes reads as No, even when
    // the one before it was answered Yes.
    question.set("Tag", std::string());
    setText(question.control("Prompt"), "Caption", text);
    showModal(question);
    return std::get<std::string>(question.get("Tag")) == kYes;
}

} // namespace tlv20
