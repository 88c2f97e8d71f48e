// The App, Screen and Clipboard objects, DoEvents, Beep, Shell, and the helper that lets
// program code catch the errors of one operation and report them once.
#include <cstring>

#include "host/forms_internal.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/module.h"

namespace host {

namespace {

// Backs the program's App, Screen and Clipboard calls with platform calls and keeps the little
// state they need in function-local statics: the title, the help file and the pointer number. App
// falls back on the program's file name while no title is set. The clipboard functions that read
// or write data share two helpers, each of which opens and closes the clipboard within one call.
// Failures leave as HostError, which guarded() turns into one report and a false result.
std::string& title() {
    static std::string t;
    return t;
}
std::string& helpFile() {
    static std::string h;
    return h;
}
int& screenPointer() {
    static int p = 0;
    return p;
}

// A null instance asks for the running program itself; "/opt/book.exe" gives "book.exe".
std::string programFile() {
    char buffer[1024] = {};
    GetModuleFileName(HINSTANCE(), buffer, sizeof buffer);
    std::string path = buffer;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int doEvents() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        // The quit message is already off the queue, so it is posted again for the outer message
        // loop; without the break this loop would fetch it again and again.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

void beep() { MessageBeep(0); }

UINT shell(const std::string& commandLine, int windowStyle) {
    UINT result = WinExec(commandLine.c_str(), UINT(windowStyle));
    // WinExec signals failure by a value below 32; whatever the cause, the program sees error 53.
    if (result < 32) throw HostError(53, "File not found: " + commandLine);
    return result;
}

// An exception that is not a HostError is wrapped as error 5 with its text; one outside both types
// passes through to the caller.
bool guarded(const std::function<void()>& operation, const std::function<void(const HostError&)>& report) {
    try {
        operation();
        return true;
    } catch (const HostError& e) {
        if (report) report(e);
    } catch (const std::exception& e) {
        if (report) report(HostError(5, e.what()));
    }
    return false;
}

namespace App {
std::string Path() {
    std::string dir = platform::programDirectory();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
std::string EXEName() {
    std::string name = programFile();
    // Just the last dot counts: "book.v2.exe" gives "book.v2".
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
// Setting an empty title brings the file name back.
std::string Title() { return title().empty() ? EXEName() : title(); }
void setTitle(std::string_view t) { title() = std::string(t); }
bool PrevInstance() {
    // The first copy of a program marks the desktop; the mark goes with the program that made it.
    static int answer = -1;
    // Decided once per run: after the first call the mark may be this program's own, and a second
    // look would find it and answer true.
    if (answer < 0) {
        std::string key = "ThunderInstance " + EXEName();
        HWND desktop = GetDesktopWindow();
        answer = GetProp(desktop, key.c_str()) ? 1 : 0;
        if (!answer) SetProp(desktop, key.c_str(), HANDLE(platform::programInstance().value()));
    }
    return answer == 1;
}
std::string HelpFile() { return helpFile(); }
void setHelpFile(std::string_view path) { helpFile() = std::string(path); }
} // namespace App

namespace Screen {
// 1440 twips to the inch at 96 pixels make 15, so 640 pixels are 9600 twips.
LONG Width() { return LONG(GetSystemMetrics(SM_CXSCREEN)) * 15; }
LONG Height() { return LONG(GetSystemMetrics(SM_CYSCREEN)) * 15; }
int TwipsPerPixelX() { return 15; }
int TwipsPerPixelY() { return 15; }
int MousePointer() { return screenPointer(); }
void setMousePointer(int pointer) {
    // The number is checked before anything changes, so a refused one leaves the old pointer in
    // place.
    if (pointer < 0 || pointer > 12) throw HostError(380, "Invalid property value");
    screenPointer() = pointer;
    SetCursor(LoadCursor(HINSTANCE(), pointer == 11 ? IDC_WAIT : IDC_ARROW));
}
Form* ActiveForm() { return forms::formOfWindow(GetActiveWindow()); }
HCTL ActiveControl() {
    // The focus may be on a window inside a control, so the search climbs the parents until one
    // belongs to a control.
    for (HWND w = GetFocus(); w; w = GetParent(w))
        if (HCTL c = VBGetHwndControl(w)) return c;
    return nullptr;
}
} // namespace Screen

namespace Clipboard {
namespace {
// Closes the clipboard on every way out, exceptions included, but only if this object managed to
// open it.
struct Open {
    Open() : ok(OpenClipboard(HWND()) != FALSE) {}
    ~Open() {
        if (ok) CloseClipboard();
    }
    bool ok;
};
void setBytes(UINT format, std::string_view bytes, bool terminate) {
    Open open;
    if (!open.ok) throw HostError(521, "Can't open Clipboard");
    // The block is zero-filled, so the extra byte is the text's terminator: "abc" takes 4 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(bytes.size() + (terminate ? 1 : 0)));
    if (!block) throw HostError(7, "Out of memory");
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    // Once this succeeds the clipboard owns the block; it is freed here only on failure.
    if (!SetClipboardData(format, HANDLE(block.value()))) {
        GlobalFree(block);
        throw HostError(521, "Can't open Clipboard");
    }
}
std::string getBytes(UINT format, bool text) {
    Open open;
    if (!open.ok) throw HostError(521, "Can't open Clipboard");
    HANDLE data = GetClipboardData(format);
    if (!data) return "";
    // The block still belongs to the clipboard, so its bytes are copied out before it closes and
    // it is not freed.
    HGLOBAL block(data.value());
    auto* p = static_cast<const char*>(GlobalLock(block));
    std::string out;
    if (p) out.assign(p, GlobalSize(block));
    GlobalUnlock(block);
    // Text ends at its first NUL; whatever follows in the block is cut off.
    if (text) out.resize(std::strlen(out.c_str()));
    return out;
}
} // namespace
void Clear() {
    Open open;
    if (!open.ok) throw HostError(521, "Can't open Clipboard");
    EmptyClipboard();
}
void SetText(std::string_view text, int format) {
    {
        // The inner scope closes the clipboard before setBytes opens it for itself.
        Open open;
        if (!open.ok) throw HostError(521, "Can't open Clipboard");
        EmptyClipboard();
    }
    setBytes(format == vbCFText ? CF_TEXT : UINT(format), text, true);
}
std::string GetText(int format) { return getBytes(format == vbCFText ? CF_TEXT : UINT(format), true); }
bool GetFormat(int format) { return IsClipboardFormatAvailable(UINT(format)) != FALSE; }
// Does not empty the clipboard first, so data can be added beside text set just before.
void SetData(UINT format, std::string_view bytes) { setBytes(format, bytes, false); }
std::string GetData(UINT format) { return getBytes(format, false); }
} // namespace Clipboard

} // namespace host
