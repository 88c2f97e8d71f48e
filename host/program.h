// The program side of the host form run time: forms made from their text descriptions, the
// standard controls, menus, and the objects and statements a program of the time uses (App,
// Screen, Clipboard, SendKeys, DoEvents, Beep, Shell).
//
// A form description is text compiled into the program:
//
//     Begin Form MainForm
//        Caption     = "Tolvera Book"
//        Width       = 6000              ' twips, 15 to the pixel
//        KeyPreview  = True
//        Begin TextBox FirstName
//           Left = 120
//           Text = "a ""quoted"" word"
//        End
//        Begin Label FL
//           Index   = 0                  ' a control array: FL(0), FL(1), ...
//           Caption = "Last Name"
//        End
//        Begin Menu mnuFile
//           Caption = "&File"
//           Begin Menu mnuOpen
//              Caption  = "&Open..."
//              Shortcut = ^O             ' ^ CONTROL, + SHIFT, % ALT; {F2}, {DEL}, {INSERT}...
//           End
//           Begin Menu mnuSep
//              Caption = "-"             ' a separator
//           End
//        End
//     End
//
// A control's type is a standard control (Label, TextBox, CommandButton, CheckBox, OptionButton,
// Frame, PictureBox, Image, ListBox, ComboBox, FileListBox, HScrollBar, VScrollBar, Timer, Menu) or a
// model of a loaded custom-control module, by default name or class name. Controls nested in a
// Frame or PictureBox are its children. A top-level menu with Visible = False is not on the menu
// bar; the program shows it with popupMenu. Comments start with "'".
//
// DDE: a form's LinkTopic and LinkMode (1: the form is a source) and a control's LinkTopic
// ("application|topic"), LinkItem and LinkMode (1 automatic, 2 manual, 3 notify) may be written in
// the description; a source form serves from its Load on, and the controls' links open after
// Load. The link methods (LinkRequest, LinkExecute, LinkPoke, LinkSend) and the control link
// properties at run time are in host/dde_links.h.
//
// Event procedures are bound with host::bindEvent (host.h) in the form's scope, which is the
// form's name; the form's own events use the control name "Form" (Form_Load, Form_Unload...).
// Form events and their parameters: Load, Unload (Cancel), QueryUnload (Cancel, UnloadMode),
// Activate, Deactivate, Resize, Paint, KeyDown (KeyCode, Shift), KeyPress (KeyAscii), KeyUp
// (KeyCode, Shift), Click, DblClick, DragOver (Source, X, Y, State), DragDrop (Source, X, Y).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// UnloadMode of QueryUnload.
constexpr SHORT vbFormControlMenu = 0; // the user closed the window
constexpr SHORT vbFormCode = 1;        // the program unloaded it

// ---- form descriptions --------------------------------------------------------------------

struct PropertyText {
    std::string name;
    Value value;
};
struct ControlDescription {
    std::string type; // "TextBox", "Menu", a custom model's name
    std::string name;
    int index = -1;
    std::vector<PropertyText> properties; // in the order written (Index taken out)
    std::vector<ControlDescription> children;
    int line = 0;
};
// The form itself is the root (type "Form").
// Throws HostError 380 naming the line when the text is malformed.
ControlDescription parseFormDescription(std::string_view text);

// A menu shortcut as written ("^O", "{F2}", "+{F3}", "^{Insert}"): the virtual key in the low
// byte, 0x100 SHIFT, 0x200 CONTROL, 0x400 ALT; 0 for none. Throws HostError 380.
int parseShortcut(std::string_view text);
// The text shown beside a menu entry ("Ctrl+O", "F2", "Shift+F3").
std::string shortcutText(int shortcut);

// ---- forms -----------------------------------------------------------------------------------

class Form {
public:
    explicit Form(ControlDescription description);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const;
    bool loaded() const;
    // Creates the window and the controls (hidden) and raises Load. Loading a loaded form does
    // nothing.
    void load();
    // QueryUnload, then Unload; false when an event procedure cancelled. The controls and the
    // window go; the description stays, so the form can be loaded again.
    bool unload(SHORT unloadMode = vbFormCode);
    // Loads when needed and shows. Modal: the other forms are disabled and a loop of its own runs
    // until the form is hidden or unloaded. Throws HostError 400 for a modal show of a form
    // that is visible already.
    void show(int modal = vbModeless);
    void hide();
    bool visible() const;
    bool modal() const;
    HWND hwnd() const;

    // A control by name (and index in a control array). Throws HostError 730 when it has none.
    HCTL control(std::string_view name, int index = -1) const;
    HCTL findControl(std::string_view name, int index = -1) const; // null when none
    // The Controls collection: every control and menu, in the order of the description.
    std::vector<HCTL> controls() const;
    // Load and Unload of a control-array element while the form runs: the new element gets the
    // properties the description gives the array's first element, hidden, in the same container
    // (Visible, Left and Top are the program's to set). Loading an element that exists is error
    // 360; a name that is no array of the form's, or a menu, is 343. Only elements loaded this way
    // can be unloaded (362 for one of the description).
    HCTL loadElement(std::string_view name, int index);
    void unloadElement(std::string_view name, int index);

    // Form properties: Caption, BorderStyle (0 none, 1 fixed single, 2 sizable, 3 fixed double),
    // ControlBox, MaxButton, MinButton, WindowState (0 normal, 1 minimised, 2 maximised),
    // Left/Top/Width/Height (twips), ScaleMode (1 twips, 3 pixels), ScaleWidth/ScaleHeight
    // (read-only, the client area in the scale), KeyPreview, BackColor, Enabled, Visible,
    // MousePointer, Tag, hWnd. Throws HostError 422 for an unknown name.
    Value get(std::string_view property) const;
    void set(std::string_view property, const Value& value);

    // Shows a menu (with its entries as a popup) at a position in the form's scale, relative to
    // its client area; the choice raises the entry's Click.
    void popupMenu(HCTL menu, int x, int y);
    void move(LONG left, LONG top, LONG width = -1, LONG height = -1); // twips, -1 keeps
    void refresh();
    void zorder(int position = 0); // 0 the front, 1 the back
    void setFocus();

    // Binds an event procedure of this form (control "Form" for the form's own).
    void on(std::string_view control, std::string_view event, EventProcedure procedure, int index = -1);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Forms of the program, by name; each is made once from its description.
Form& defineForm(std::string_view descriptionText);
Form* findForm(std::string_view name);
Form& form(std::string_view name); // throws HostError 730
// The form a control belongs to, null for none.
Form* formOf(HCTL hctl);
// Unloads every form (the end of the program) and forgets them with their event procedures.
void unloadAllForms();
// For tests: called when a modal form's loop has nothing to do.
void setModalIdleHook(std::function<void(Form&)> hook);
// The start-up form: the first form the program loads, unless set. Its unloading ends the
// program (see runMessageLoop).
void setStartupForm(Form& form);
Form* startupForm();
// The program's message loop, and the rule for the program's end: it runs until no form is
// loaded, or until the start-up form unloads (a main window closed while hidden forms stay
// loaded); the forms still loaded then are unloaded with their events, and nothing may cancel.
// A WM_QUIT ends it too. Returns the exit code (WM_QUIT's, else 0).
int runMessageLoop();

// ---- methods of the standard controls ----------------------------------------------------------

// ListBox, ComboBox: AddItem, RemoveItem, Clear. Throws HostError 5 for a bad index.
void addItem(HCTL list, std::string_view text, int index = -1);
void removeItem(HCTL list, int index);
void clearList(HCTL list);
// FileListBox: reads the directory again.
void refreshFileList(HCTL fileList);
// PictureBox methods, in its scale.
void pictureCls(HCTL picture);
void picturePrint(HCTL picture, std::string_view text); // at CurrentX/CurrentY, then the next line
void pictureLine(HCTL picture, int x1, int y1, int x2, int y2, COLORREF color);
void picturePSet(HCTL picture, int x, int y, COLORREF color);
COLORREF picturePoint(HCTL picture, int x, int y);

// Methods of every control.
void moveControl(HCTL hctl, LONG left, LONG top, LONG width = -1, LONG height = -1);
void setFocusTo(HCTL hctl); // throws HostError 5 when the control cannot take the focus
void zorderControl(HCTL hctl, int position = 0);
void refreshControl(HCTL hctl);

// ---- drag and drop ---------------------------------------------------------------------------

// The Drag method: vbBeginDrag starts dragging the control (the pointer shows the drag cursor;
// the drag ends, with DragDrop on what is under the pointer, when a mouse button is released),
// vbEndDrag drops it where the pointer is, vbCancel stops without a drop. A control whose
// DragMode is 1 (automatic) starts dragging itself when the left button goes down on it.
// While it lasts, the control or form under the pointer gets DragOver (Source, X, Y, State)
// with State vbEnter, vbOver or vbLeave; the drop raises DragDrop (Source, X, Y). X and Y are
// in the target's coordinates: twips for a control, its scale for a form. Throws HostError 5
// for a bad action or a control without a window.
constexpr int vbCancel = 0;
constexpr int vbBeginDrag = 1;
constexpr int vbEndDrag = 2;
constexpr SHORT vbEnter = 0;
constexpr SHORT vbLeave = 1;
constexpr SHORT vbOver = 2;
void drag(HCTL source, int action = vbBeginDrag);
// The control being dragged, null when none.
HCTL draggedControl();

// ---- statements and objects ------------------------------------------------------------------

// Handles every message waiting, then returns (the number of forms loaded, as classic).
int doEvents();
void beep();
// Starts a program; its task handle (>= 32). Throws HostError 53 when it cannot be started.
UINT shell(const std::string& commandLine, int windowStyle = 1);
// Keystrokes to the window with the focus: "abc", "{ENTER}", "+{Delete}", "^{Insert}", "%F",
// "{F2}", "{TAB 3}", "+(ab)", "{{}". They are queued: DoEvents (or the message loop) delivers
// them; wait = true handles them before returning. Throws HostError 5 for a bad text.
void sendKeys(std::string_view keys, bool wait = false);

namespace App {
std::string Path();    // the program directory, without a trailing separator
std::string EXEName(); // the program's file name without its extension
std::string Title();
void setTitle(std::string_view title);
bool PrevInstance();   // another copy of this program runs on the desktop
std::string HelpFile();
void setHelpFile(std::string_view path);
} // namespace App

// The help call: opens the user guide that stands for the help file (App.HelpFile unless told)
// at the topic of a context number (0: its contents) in the desktop's browser, through xdg-open
// started without a shell. The guide is an HTML file with an anchor per context number (see
// help.cpp for where it is looked for). Throws HostError 5 when no help file is set or there is
// no desktop, 53 when the guide or xdg-open cannot be found or started; the texts are short
// enough for a one-line status label.
void showHelp(LONG context, std::string_view helpFile = {});
// The guide's absolute path for a help file, empty when there is none.
std::string helpGuidePath(const std::string& helpFile);

namespace Screen {
LONG Width();  // twips
LONG Height();
int TwipsPerPixelX();
int TwipsPerPixelY();
int MousePointer(); // 0 default, 11 the hourglass
void setMousePointer(int pointer);
Form* ActiveForm();
HCTL ActiveControl(); // the control with the focus, null when none
} // namespace Screen

namespace Clipboard {
constexpr int vbCFText = 1;
constexpr int vbCFBitmap = 2;
constexpr int vbCFLink = 0xBF00;
void Clear();
void SetText(std::string_view text, int format = vbCFText);
std::string GetText(int format = vbCFText);
bool GetFormat(int format);
// Private formats registered by name (RegisterClipboardFormat) hold bytes.
void SetData(UINT format, std::string_view bytes);
std::string GetData(UINT format);
} // namespace Clipboard

// Runs one file or platform operation: an error (HostError or a standard exception) is caught,
// handed to `report` once, and false returned; the operation's own state is the caller's to
// leave untouched.
bool guarded(const std::function<void()>& operation, const std::function<void(const HostError&)>& report);

} // namespace host
