// The platform functions the contact book calls itself, as a program of the time declared them
// from KERNEL and USER: the desktop properties and the messages of the handshake with its loader
// (values only), a key's state, whether a form is disabled by a modal window, the main window
// answering a second start, and the toolbar pictures of the program's module. This is the one
// file of the windows that reaches the platform; everything else goes through the host.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/program.h"

namespace tlv20::system {

// Virtual keys the windows ask about.
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyTab = 0x09;

// The desktop window's properties, which every program of the user shares (a handle or a flag
// as a 16-bit value; 0 for none).
WORD desktopProperty(const char* name);
void setDesktopProperty(const char* name, WORD value);
void removeDesktopProperty(const char* name);
// Posts a message with both parameters 0 to a window, of this program or another.
void postMessage(WORD window, UINT message);

// The key as of the input message being handled; and as the keyboard has it right now.
bool keyIsDown(int virtualKey);
bool keyIsDownNow(int virtualKey);
// False while a modal window keeps the form from taking input.
bool acceptsInput(const host::Form& form);
// Whether a control sits right on the form (not inside a panel or frame).
bool isOnForm(HCTL control, const host::Form& form);

// The left button went down on a control of the form that stands for its caption: the window
// moves with the mouse as its caption would make it (WM_NCLBUTTONDOWN with HTCAPTION).
void dragByCaption(const host::Form& form);

// The form comes to the front when a second start of the program posts it "TolveraActivate".
void answerSecondStarts(host::Form& form);

// `closed` runs each time a menu the form shows (its menu bar's or a popup menu) goes away, chosen
// from or not. Once per loaded window: a form loaded again is watched again.
void whenMenusClose(host::Form& form, std::function<void()> closed);

// Fonts on the screen, for the label designer: the extent of a text (lines broken at LF or
// CR LF) in twips, whether the system has a face (or its stand-in), and the family the screen
// draws it with.
struct ScreenFont {
    std::string name;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
};
struct TextExtent {
    long width = 0; // twips
    long height = 0;
};
TextExtent screenTextExtent(const ScreenFont& font, std::string_view text);
bool fontAvailable(const std::string& name);
std::string shownFontFamily(const ScreenFont& font);
// ZIZED's dotted alignment grid over a control's window, every dx by dy pixels.
void drawGrid(HCTL area, int dx, int dy);

// A bitmap's size in twips; showing it on a picture box, which takes it (null clears the
// picture). Size the box first: a picture box keeps what it shows at the size it had.
TextExtent bitmapSize(HBITMAP bitmap);
void showBitmap(HCTL picture, HBITMAP bitmap);

// The pictures of the program's resources: registered once, then shown on picture buttons.
void registerProgramPictures();
void showPicture(HCTL button, WORD resource);

} // namespace tlv20::system
