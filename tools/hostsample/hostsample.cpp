// hostsample: one form with every standard control of the host run time and a menu bar, each
// control driven by event procedures the way a program of the time drives them.
//
//   hostsample                     runs in a real window until the form is closed
//   hostsample --screenshot FILE   loads the form on the test display, writes it as a PNG, exits
//   hostsample --log FILE          also writes, one per line, "focus NAME" when a control takes
//                                  the focus and "status TEXT" when the status line changes (the
//                                  X server test reads them)
#include <cstdio>
#include <cstring>

#include "host/program.h"
#include "platform/gdi.h"
#include "platform/testdisplay.h"
#include "tools/demo_output.h"

namespace {

// The definition that main hands to defineForm. Positions and sizes are in twips, 15 to a pixel at
// 96 dpi. The handlers in bind find controls by the names given here, so a name must change in
// both places. The two KindOf buttons share one name and form a control array, told apart by
// Index. Colours written as &H8000000F& stand for the system's button face.
const char* const kSampleForm = R"(
Begin Form SampleForm
   Caption     = "Host Sample"
   Left        = 1200
   Top         = 900
   Width       = 7080
   Height      = 6480
   BorderStyle = 1
   MaxButton   = False
   Begin Label NameLabel
      BackColor = &H8000000F&
      Caption = "&Name:"
      Left    = 120
      Top     = 165
      Width   = 840
      Height  = 255
   End
   Begin TextBox NameText
      Left   = 960
      Top    = 120
      Width  = 2520
      Height = 330
      Text   = "Ada Lovelace"
   End
   Begin CheckBox Favourite
      BackColor = &H8000000F&
      Caption = "&Favourite"
      Left    = 120
      Top     = 570
      Width   = 1800
      Height  = 300
   End
   Begin Frame Kind
      BackColor = &H8000000F&
      Caption = "Kind"
      Left    = 120
      Top     = 960
      Width   = 3360
      Height  = 720
      Begin OptionButton KindOf
         BackColor = &H8000000F&
         Index   = 0
         Caption = "&Person"
         Left    = 150
         Top     = 300
         Width   = 1400
         Height  = 300
      End
      Begin OptionButton KindOf
         BackColor = &H8000000F&
         Index   = 1
         Caption = "&Company"
         Left    = 1700
         Top     = 300
         Width   = 1500
         Height  = 300
      End
   End
   Begin TextBox Notes
      MultiLine  = True
      ScrollBars = 2
      Left       = 120
      Top        = 1800
      Width      = 3360
      Height     = 1000
   End
   Begin PictureBox Sketch
      AutoRedraw = True
      BackColor  = &H00FFFFFF&
      Left       = 120
      Top        = 2920
      Width      = 3360
      Height     = 1260
   End
   Begin HScrollBar Zoom
      Min    = 0
      Max    = 100
      Value  = 40
      Left   = 120
      Top    = 4300
      Width  = 3360
      Height = 255
   End
   Begin Label ZoomLabel
      BackColor = &H8000000F&
      Caption = "Zoom: 40%"
      Left    = 120
      Top     = 4620
      Width   = 3360
      Height  = 255
   End
   Begin CommandButton AddButton
      Caption = "&Add"
      Default = True
      Left    = 120
      Top     = 5040
      Width   = 1560
      Height  = 420
   End
   Begin CommandButton ClearButton
      Caption = "C&lear"
      Cancel  = True
      Left    = 1920
      Top     = 5040
      Width   = 1560
      Height  = 420
   End
   Begin ListBox People
      Left   = 3660
      Top    = 120
      Width  = 2580
      Height = 1500
   End
   Begin ComboBox Country
      Style  = 0
      Left   = 3660
      Top    = 1740
      Width  = 2580
   End
   Begin ComboBox Category
      Style  = 2
      Left   = 3660
      Top    = 2200
      Width  = 2580
   End
   Begin FileListBox Topics
      Pattern = "*.html"
      Left    = 3660
      Top     = 2680
      Width   = 2580
      Height  = 1500
   End
   Begin VScrollBar Level
      Min    = 0
      Max    = 10
      Value  = 3
      Left   = 6360
      Top    = 120
      Width  = 255
      Height = 4060
   End
   Begin Label Status
      BackColor = &H8000000F&
      Caption     = "Ready"
      BorderStyle = 1
      Left        = 3660
      Top         = 4300
      Width       = 2955
      Height      = 300
   End
   Begin Label Ticks
      BackColor = &H8000000F&
      Caption = "Ticks: 0"
      Left    = 3660
      Top     = 4700
      Width   = 2955
      Height  = 255
   End
   Begin Image Banner
      Stretch = True
      BorderStyle = 1
      Left    = 3660
      Top     = 5040
      Width   = 2955
      Height  = 420
   End
   Begin Timer Ticker
      Interval = 1000
   End
   Begin Menu mnuFile
      Caption = "&File"
      Begin Menu mnuNew
         Caption  = "&New"
         Shortcut = ^N
      End
      Begin Menu mnuSep1
         Caption = "-"
      End
      Begin Menu mnuExit
         Caption = "E&xit"
      End
   End
   Begin Menu mnuEdit
      Caption = "&Edit"
      Begin Menu mnuCopy
         Caption  = "&Copy Text"
         Shortcut = ^{Insert}
      End
      Begin Menu mnuPaste
         Caption  = "&Paste Text"
         Shortcut = +{Insert}
      End
   End
   Begin Menu mnuView
      Caption = "&View"
      Begin Menu mnuFavourites
         Caption = "&Favourites Only"
      End
   End
   Begin Menu mnuHelp
      Caption = "&Help"
      Begin Menu mnuGettingStarted
         Caption = "&Getting Started..."
      End
   End
End
)";

int g_ticks = 0;
// Null unless --log was given; main opens it and closes it after the forms are unloaded.
std::FILE* g_log = nullptr;

// Does nothing without a log. Each line is flushed at once, so that another process can read it
// while the form is still open.
void logLine(const std::string& line) {
    if (!g_log) return;
    std::fprintf(g_log, "%s\n", line.c_str());
    std::fflush(g_log);
}

// Handlers report through here and do not set the caption themselves, so that the label and the
// log agree.
void status(host::Form& f, const std::string& text) {
    host::setProperty(f.control("Status"), "Caption", text);
    logLine("status " + text);
}

// Every control of the form says when it takes the focus.
void logFocus(host::Form& f) {
    for (HCTL c : f.controls()) {
        const std::string name = host::controlName(c);
        const int index = host::controlIndex(c);
        // A negative index marks a control that is not in an array. The second option button is
        // logged as KindOf(1), the text box simply as NameText.
        const std::string shown = index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
        f.on(
            name, "GotFocus", [shown](host::EventArgs&) { logLine("focus " + shown); }, index);
    }
}
// The property must hold a string; for another type std::get throws std::bad_variant_access.
std::string textOf(HCTL c, const char* property = "Text") { return std::get<std::string>(host::getProperty(c, property)); }
// The same rule for 32-bit integers, which also carry the Basic truth values -1 and 0.
int numberOf(HCTL c, const char* property) { return std::get<std::int32_t>(host::getProperty(c, property)); }

// Redraws the whole picture from the current scroll bar values. It runs on Load and whenever Zoom
// or Level changes.
void drawSketch(host::Form& f) {
    HCTL pic = f.control("Sketch");
    // Without clearing, a bar that has become shorter would still show its old top.
    host::pictureCls(pic);
    int zoom = numberOf(f.control("Zoom"), "Value");
    // A small bar chart: the zoom and the level, in twips.
    host::pictureLine(pic, 120, 1000, 3100, 1000, RGB(0, 0, 0));
    // All bars use a scale of 0 to 100, so Level, which runs from 0 to 10, is multiplied by ten.
    int bars[] = {zoom, numberOf(f.control("Level"), "Value") * 10, 70, 25};
    COLORREF colors[] = {RGB(0, 0, 160), RGB(160, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0)};
    for (int i = 0; i < 4; ++i) {
        int x = 300 + i * 700;
        for (int w = 0; w < 300; w += 15) host::pictureLine(pic, x + w, 1000, x + w, 1000 - bars[i] * 8, colors[i]);
    }
    for (int x = 120; x < 3100; x += 60) host::picturePSet(pic, x, 1080, RGB(128, 128, 128));
    // Printing starts at the current position, which the drawing above has moved, so it is set
    // just before the text.
    host::setProperty(pic, "CurrentX", std::int32_t(120));
    host::setProperty(pic, "CurrentY", std::int32_t(60));
    host::picturePrint(pic, "Zoom " + std::to_string(zoom) + "%");
}

// A small bitmap of colour bands for the Image, stretched to its size there.
void showBanner(host::Form& f) {
    HDC screen = GetDC(HWND());
    // Made compatible with the screen and not with the new memory DC, whose initial bitmap is
    // monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The factors keep each part within a byte: at x = 15, y = 3 the colour is RGB(240, 208, 15).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) SetPixel(dc, x, y, RGB(x * 16, 64 + y * 48, 255 - x * 16));
    // The bitmap leaves the DC before the picture takes it over.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(HWND(), screen);
    PIC pic;
    pic.picType = PICTYPE_BITMAP;
    pic.picData.bmp.hbitmap = bitmap;
    // From here the bitmap is reached through the picture handle, and this function does not
    // delete it.
    HPIC h = VBAllocPic(&pic);
    host::setProperty(f.control("Banner"), "Picture", std::int32_t(h.value()));
    VBFreePic(h); // the property keeps its own reference
}

// Must run before the form loads, or the Load handler would miss its event. The handlers keep a
// reference to the form, so the form has to outlive them.
void bind(host::Form& f) {
    f.on("Form", "Load", [&f](host::EventArgs&) {
        for (const char* name : {"Charles Babbage", "Grace Hopper", "Alan Turing"}) host::addItem(f.control("People"), name);
        for (const char* name : {"England", "France", "United States"}) host::addItem(f.control("Country"), name);
        host::setProperty(f.control("Country"), "Text", std::string("England"));
        for (const char* name : {"Business", "Family", "Friends"}) host::addItem(f.control("Category"), name);
        // Indexes count from 0 and need the items in place first: 1 selects Family here, and 0
        // below selects Charles Babbage.
        host::setProperty(f.control("Category"), "ListIndex", std::int32_t(1));
        host::setProperty(f.control("People"), "ListIndex", std::int32_t(0));
        // An option button is set with the Basic True, -1, while the check box in the next line
        // uses 1 for checked.
        host::setProperty(f.control("KindOf", 0), "Value", std::int32_t(-1));
        host::setProperty(f.control("Favourite"), "Value", std::int32_t(1));
        host::setProperty(f.control("Notes"), "Text",
                          std::string("First programmer.\r\nWrote the notes on the Analytical Engine.\r\nDrag a name "
                                      "from the list into the Name field."));
        std::string guide = host::helpGuidePath(host::App::HelpFile());
        if (!guide.empty()) host::setProperty(f.control("Topics"), "Path", guide.substr(0, guide.find_last_of('/')));
        // Zoom and Level hold their values from the form definition, 40 and 3, so the first two
        // bars start 320 and 240 twips high.
        drawSketch(f);
        showBanner(f);
    });
    f.on("Banner", "Click", [&f](host::EventArgs&) { status(f, "Banner clicked"); });
    f.on("AddButton", "Click", [&f](host::EventArgs&) {
        std::string name = textOf(f.control("NameText"));
        // NameText's Change handler disables the button for an empty field; the check here keeps
        // an empty entry out of the list even if a click arrives.
        if (name.empty()) return;
        host::addItem(f.control("People"), name);
        status(f, "Added " + name);
    });
    f.on("ClearButton", "Click", [&f](host::EventArgs&) {
        host::setProperty(f.control("NameText"), "Text", std::string());
        status(f, "Cleared");
    });
    f.on("NameText", "Change", [&f](host::EventArgs&) {
        // Enabled is a Basic truth value, so -1 switches the button on and 0 off.
        host::setProperty(f.control("AddButton"), "Enabled", std::int32_t(textOf(f.control("NameText")).empty() ? 0 : -1));
    });
    f.on("People", "Click", [&f](host::EventArgs&) { status(f, "Selected " + textOf(f.control("People"))); });
    // A name dragged from the list drops into the Name field.
    f.on("People", "MouseDown", [&f](host::EventArgs& a) {
        // The first argument is the mouse button, and 1 is the left one. Other buttons start no
        // drag.
        if (a.integer(0) == 1) host::drag(f.control("People"));
    });
    f.on("NameText", "DragDrop", [&f](host::EventArgs& a) {
        // The first argument is the control that was dragged. Only People starts a drag here, so
        // its text is the selected name.
        host::setProperty(f.control("NameText"), "Text", textOf(a.control(0)));
        status(f, "Dropped a name");
    });
    f.on("Zoom", "Change", [&f](host::EventArgs&) {
        host::setProperty(f.control("ZoomLabel"), "Caption", "Zoom: " + std::to_string(numberOf(f.control("Zoom"), "Value")) + "%");
        drawSketch(f);
    });
    f.on("Level", "Change", [&f](host::EventArgs&) { drawSketch(f); });
    // The check box holds the state, and the menu mark is copied from it here.
    f.on("Favourite", "Click", [&f](host::EventArgs&) {
        bool on = numberOf(f.control("Favourite"), "Value") == 1;
        host::setProperty(f.control("mnuFavourites"), "Checked", std::int32_t(on ? -1 : 0));
    });
    f.on("mnuFavourites", "Click", [&f](host::EventArgs&) {
        bool on = numberOf(f.control("mnuFavourites"), "Checked") != 0;
        // The menu item does not touch its own mark. It flips the check box and relies on that
        // raising Favourite's Click, which then sets the mark.
        host::setProperty(f.control("Favourite"), "Value", std::int32_t(on ? 0 : 1));
    });
    // One handler serves both buttons of the array; index 0 is the person, 1 the company.
    f.on("KindOf", "Click", [&f](host::EventArgs& a) { status(f, a.index() == 0 ? "A person" : "A company"); });
    f.on("Ticker", "Timer", [&f](host::EventArgs&) {
        // Counted up before it is shown, so the first tick, a second after the start, reads Ticks:
        // 1.
        host::setProperty(f.control("Ticks"), "Caption", "Ticks: " + std::to_string(++g_ticks));
    });
    f.on("mnuNew", "Click", [&f](host::EventArgs&) {
        host::clearList(f.control("People"));
        status(f, "New list");
    });
    f.on("mnuExit", "Click", [&f](host::EventArgs&) { f.unload(); });
    // Opening the Edit menu enables Paste only when the clipboard holds text.
    f.on("mnuEdit", "Click", [&f](host::EventArgs&) {
        host::setProperty(f.control("mnuPaste"), "Enabled",
                          std::int32_t(host::Clipboard::GetFormat(host::Clipboard::vbCFText) ? -1 : 0));
    });
    // Sent as a keystroke, so it acts on whichever control has the focus, not on one fixed field.
    f.on("mnuCopy", "Click", [](host::EventArgs&) { host::sendKeys("^{Insert}"); });
    f.on("mnuPaste", "Click", [](host::EventArgs&) { host::sendKeys("+{Insert}"); });
    f.on("mnuGettingStarted", "Click", [&f](host::EventArgs&) {
        // A failure to open the help lands in the status line and does not end the program through
        // the catch in main.
        host::guarded([] { host::showHelp(901); }, [&f](const host::HostError& e) { status(f, e.text); });
    });
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    // An option counts only if its argument follows, so a lone --log at the end gets the usage
    // text and exit status 2, like an unknown word.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            g_log = std::fopen(argv[++i], "w");
            if (!g_log) {
                std::fprintf(stderr, "hostsample: cannot write %s\n", argv[i]);
                return 1;
            }
        } else {
            std::fprintf(stderr, "usage: hostsample [--screenshot FILE] [--log FILE]\n");
            return 2;
        }
    }
    // Comes before the form is defined, so that its window is made on the test display and no real
    // one is needed.
    if (screenshot) testdisplay::install(1024, 768);
    host::setMode(MODE_RUN);
    // Set before the form loads, because the Load handler asks App for the help file to find the
    // guide.
    host::App::setHelpFile(host::App::Path() + "/hostsample.hlp");
    int result = 0;
    try {
        host::Form& f = host::defineForm(kSampleForm);
        bind(f);
        if (g_log) {
            f.load(); // the controls are there to bind to
            // Bound before the form is shown, so the first control to take the focus is logged
            // too.
            logFocus(f);
        }
        f.show();
        if (screenshot) {
            // Lets the pending messages, painting among them, be handled before the window is
            // saved.
            testdisplay::pumpUntilIdle();
            if (!testdisplay::saveWindowPng(f.hwnd(), screenshot, testdisplay::Area::Window)) {
                std::fprintf(stderr, "hostsample: cannot write %s\n", screenshot);
                result = 1;
            }
        } else {
            demo::sayWhatToTry("hostsample",
                               "Tab round the controls, Alt+N to the name, Alt+L clears, the arrows "
                               "choose the kind; drag a name from the list onto the Name field; close "
                               "the window to end");
            // Tells a reader of the log that the form is up and the message loop is about to
            // start.
            logLine("ready");
            result = host::runMessageLoop();
        }
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "hostsample: error %d: %s\n", e.number, e.text.c_str());
        result = 1;
    }
    // Runs after a HostError as well. The log is closed after it, since handlers that run during
    // unloading may still write lines.
    host::unloadAllForms();
    if (g_log) std::fclose(g_log);
    return result;
}
