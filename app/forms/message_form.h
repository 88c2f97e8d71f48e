// MessageForm and YesNoQuestion: the program's only message and question windows (the platform's
// message box is never used). Both are modal and centred on the screen.
#pragma once

#include <string_view>

namespace tlv20 {

// Defines the two forms; once per program, before the first message.
void defineMessageForms();

// Shows `text` with an OK button and waits until it is closed.
void showMessage(std::string_view text);
// Asks `text` with "&Yes" and "&No"; true for Yes. Esc and closing the window answer No.
bool askYesNo(std::string_view text);

} // namespace tlv20
