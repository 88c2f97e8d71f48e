// peripheralsdemo: the host's peripherals in one program.
//
//   peripheralsdemo [--pdf FILE] [--modem DEVICE] [--screenshot FILE]
//
// --pdf prints a two-page document through the Printer object into FILE.
// --modem sets COM4 to DEVICE in WIN.INI's [Ports] (run with TOLVERA_WINDIR set to keep your own
//   WIN.INI untouched), opens it through the serial port control, sends an init string and a
//   dial and prints what the modem answered (try it with the path that tools/fakemodem prints).
// --screenshot shows a form with SSPanel, SSOption and SetupGauge on the test display and saves
//   it as a PNG file. Without it the form is shown on the screen until it is closed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "host/printer_object.h"
#include "host/program.h"
#include "platform/profile.h"
#include "platform/testdisplay.h"
#include "tools/demo_output.h"

namespace {

// Takes the current setup and changes just the printer and the path, so other settings stay. It
// must be stored before the first use of the Printer object, which prints to wherever the setup
// points. A HostError from the first lambda is handed to the second, which prints it.
bool printDocument(const std::string& path) {
    host::PrintSetup setup = host::printSetup();
    setup.printer = "PDF file";
    setup.outputPath = path;
    host::setPrintSetup(setup);
    return host::guarded(
        [] {
            using host::Continuation;
            host::PrinterObject& p = host::Printer();
            p.setFontName("Arial");
            p.setFontSize(18);
            p.setFontBold(true);
            p.print("Peripherals demo: page ", p.page());
            p.setFontBold(false);
            p.setFontSize(11);
            p.print("");
            // The comma continuation moves to the next print column, which lines up the heading
            // with the two rows below.
            p.print("Name", Continuation::Comma, "City", Continuation::Comma, "Phone");
            p.print("Ada Lovelace", Continuation::Comma, "London", Continuation::Comma, "555-0100");
            p.print("Grace Hopper", Continuation::Comma, "Arlington", Continuation::Comma, "555-0199");
            p.setFontItalic(true);
            // The trailing semicolon keeps the position on this line, so the underlined text
            // follows directly although the font changes in between.
            p.print("Italic text; ", Continuation::Semicolon);
            p.setFontItalic(false);
            p.setFontUnderline(true);
            p.print("underlined text");
            p.setFontUnderline(false);
            // Positions are in twips, 1440 to the inch. The box starts 240 below the text and is
            // one inch high.
            const double top = p.currentY() + 240;
            p.line(0, top, p.scaleWidth(), top + 1440, host::LineKind::Box);
            // The same two corners without Box give the diagonal of the rectangle.
            p.line(0, top, p.scaleWidth(), top + 1440);
            // Drawing moves the current position, so it is set again here: 1680 is the box height
            // of 1440 plus a gap of 240.
            p.setCurrentX(240);
            p.setCurrentY(top + 1680);
            p.print("Box width ", p.scaleWidth(), " twips, page offset ", p.pageOffsetX(), ",", p.pageOffsetY());
            p.newPage();
            p.setFontSize(18);
            p.setFontBold(true);
            // Asked for after newPage, so this heading shows the second page's number.
            p.print("Peripherals demo: page ", p.page());
            p.setFontBold(false);
            p.setFontSize(11);
            for (int i = 1; i <= 10; ++i) p.print("Line ", i, " of the second page");
            // Finishes the document; printing is not complete before this.
            p.endDoc();
        },
        [](const host::HostError& e) { std::fprintf(stderr, "peripheralsdemo: print: %d %s\n", e.number, e.text.c_str()); });
}

// Polls for a fixed time and does not stop early when an answer arrives: 600 milliseconds make 30
// reads, 20 apart. A time below 20 makes none and returns an empty string. Reading Input takes the
// characters out of the receive buffer, so the pieces can simply be joined.
std::string readFor(HCTL comm, int milliseconds) {
    std::string got;
    for (int i = 0; i < milliseconds / 20; ++i) {
        got += std::get<std::string>(host::getProperty(comm, "Input"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return got;
}

bool talkToModem(const std::string& device) {
    // The control is given only a port number, so the profile entry is what links COM4 to the
    // device. It has to be written before the port is opened.
    if (!WriteProfileString("Ports", "COM4", device.c_str())) {
        std::fprintf(stderr, "peripheralsdemo: cannot set COM4 in WIN.INI\n");
        return false;
    }
    HWND container = host::createContainerWindow(200, 100, "Comm");
    return host::guarded(
        [&] {
            host::ControlSpec spec;
            spec.model = "MSComm";
            spec.parent = container;
            spec.scope = "Demo";
            HCTL comm = host::createControl(spec);
            host::setProperty(comm, "CommPort", std::int32_t(4));
            host::setProperty(comm, "Settings", std::string("9600,n,8,1"));
            // Port and settings come first because opening uses them: 9600 baud, no parity, 8 data
            // bits, 1 stop bit. -1 is the host's True.
            host::setProperty(comm, "PortOpen", std::int32_t(-1));
            // A modem acts on a command at the carriage return. ATZ resets it, ATDT dials with
            // tones.
            for (const char* command : {"ATZ\r", "ATDT5551234\r"}) {
                host::setProperty(comm, "Output", std::string(command));
                std::string answer = readFor(comm, 600);
                // Modem answers are framed by line ends; as spaces they keep the report on one
                // line.
                for (char& c : answer)
                    if (c == '\r' || c == '\n') c = ' ';
                std::printf("sent %-14s answer: %s\n", command, answer.c_str());
            }
            // The port is closed while the control still exists, then the control goes.
            host::setProperty(comm, "PortOpen", std::int32_t(0));
            host::destroyControl(comm);
        },
        [](const host::HostError& e) { std::fprintf(stderr, "peripheralsdemo: modem: %d %s\n", e.number, e.text.c_str()); });
}

// Sizes are in twips. The gauge stands at 130 of 0 to 200, that is 65 percent, and the first
// option starts chosen with -1 for True. The control classes come from modules, so main must load
// those before defineForm reads this text.
constexpr const char* kForm = R"(Begin Form DemoForm
   Caption = "Peripherals demo"
   Width = 5400
   Height = 3600
   Begin SSPanel Panel
      Left = 240
      Top = 240
      Width = 4800
      Height = 975
      Caption = "A raised 3D panel"
      BevelWidth = 2
      BorderWidth = 3
      BevelInner = 1
   End
   Begin SSOption First
      Left = 240
      Top = 1380
      Width = 2175
      Height = 375
      Caption = "3D option one"
      Value = -1
   End
   Begin SSOption Second
      Left = 2640
      Top = 1380
      Width = 2175
      Height = 375
      Caption = "3D option two"
   End
   Begin SetupGauge Progress
      Left = 240
      Top = 2040
      Width = 4800
      Height = 495
      Min = 0
      Max = 200
      Value = 130
   End
End)";

} // namespace

int main(int argc, char** argv) {
    std::string pdf, modem, screenshot;
    for (int i = 1; i < argc; ++i) {
        // Steps i past the value it takes, so the loop does not read it as an option. At the end
        // of the line it gives an empty string, which the code below treats like an option that
        // was not given.
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (std::strcmp(argv[i], "--pdf") == 0) pdf = value();
        else if (std::strcmp(argv[i], "--modem") == 0) modem = value();
        else if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = value();
        else {
            std::fprintf(stderr, "usage: peripheralsdemo [--pdf FILE] [--modem DEVICE] [--screenshot FILE]\n");
            return 2;
        }
    }
    // Needed before any window exists, including the container that talkToModem creates.
    if (!screenshot.empty()) testdisplay::install();
    host::setMode(MODE_RUN);
    bool ok = true;
    try {
        // These supply the classes that kForm and talkToModem name. If one fails to load, nothing
        // is printed, dialled or shown.
        host::loadControlModule("_THREE.VBX");
        host::loadControlModule("_GAUG.VBX");
        host::loadControlModule("__MSCOM.VBX");
    } catch (const host::HostError& e) {
        std::fprintf(stderr, "peripheralsdemo: %s\n", e.text.c_str());
        return 1;
    }
    if (!pdf.empty()) {
        ok &= printDocument(pdf);
        if (ok) std::printf("printed two pages into %s\n", pdf.c_str());
    }
    // &= does not short-circuit, so the modem is tried even after a failed print, and either
    // failure gives exit status 1.
    if (!modem.empty()) ok &= talkToModem(modem);

    int rc = ok ? 0 : 1;
    if (!screenshot.empty()) {
        host::Form& form = host::defineForm(kForm);
        form.show();
        // Lets the form handle its paint messages first; otherwise the picture could miss controls
        // not yet drawn.
        testdisplay::pumpUntilIdle();
        if (!testdisplay::saveWindowPng(form.hwnd(), screenshot.c_str(), testdisplay::Area::Client)) {
            std::fprintf(stderr, "peripheralsdemo: cannot write %s\n", screenshot.c_str());
            rc = 1;
        }
        host::unloadAllForms();
    } else if (pdf.empty() && modem.empty()) {
        // Reached only with no option given; --pdf or --modem alone ends without showing a form.
        // The exit status is then the message loop's result.
        host::defineForm(kForm).show();
        demo::sayWhatToTry("peripheralsdemo",
                           "choose a 3D option button with the mouse or the arrow keys; close the "
                           "window to end (--pdf FILE prints, --modem DEVICE dials)");
        rc = host::runMessageLoop();
    }
    // Comes after the forms are gone, since their controls run code from these modules.
    host::unloadAllControlModules();
    return rc;
}
