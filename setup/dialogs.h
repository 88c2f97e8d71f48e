// SETUP's dialogs: the progress box (dialog resource 100) and the failure box, both run by
// WaitProc.
#pragma once

#include <string>

#include "platform/types.h"

namespace setup {

constexpr WORD kProgressDialog = 100;
constexpr int kStatusLine = 99;
constexpr int kCloseCommand = 988;

// Registers dialog resource 100 with the module.
void registerDialogs(HINSTANCE instance);

// Centres the dialog when it starts; ends it on command 988.
BOOL WaitProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The modal failure box with the text, owned by `owner`; returns when the user closes it.
void showFailure(HINSTANCE instance, HWND owner, const std::string& text);

} // namespace setup
