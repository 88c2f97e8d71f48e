// The printer device: printer DCs, their page geometry, documents and pages (StartDoc ...
// EndDoc and the older escapes), and the hand-over of finished documents to CUPS.
//
// A document is written as PDF into a working file while it is drawn: beside the chosen file
// when it goes to a file (renamed into place by EndDoc, so an aborted or failed document never
// destroys what the file held before), or in the temporary directory when it goes to CUPS
// (removed once lp has taken it). The CUPS tools are started without a shell, found on PATH.
#include "platform/gdi/printer.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/codepage.h"
#include "platform/common/debug_log.h"
#include "platform/printing.h"

// Keeps one PrinterDevice per printer DC and carries it through the states Idle, Open and InPage.
// StartDoc, EndPage, EndDoc, AbortDoc and the matching escapes find the device from the handle and
// end in the same few helpers, while drawing code enters through pageContext, which starts a page
// on first use. Cairo's output flows through writeToSink into the working file, which endDocument
// then renames or hands to submitDocument. A preview takes the same path but draws on an image and
// yields a bitmap per page. Failures leave their text in one shared message that lastError
// returns.
extern char** environ;

namespace gdi::printer {

namespace {

// Holds the latest failure until a later success clears it: making a DC, starting or ending a
// document, or a submission that lp accepts.
std::string g_lastError;

// The text is logged before it is moved into g_lastError, because the string may be empty after
// the move.
void fail(std::string message) {
    platform::debugLog("printing: %s", message.c_str());
    g_lastError = std::move(message);
}

bool sameNameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

struct ToolResult {
    bool started = false;
    int exitCode = -1;
    // Because both streams land here, an error text from lp is available to submitDocument, and
    // printers() has to filter messages out of the names.
    std::string output; // stdout and stderr together
};

// Runs a CUPS tool found on PATH, without a shell, in the C locale so that its answers parse,
// and collects what it prints. A tool that does not finish within the time limit is killed.
ToolResult runTool(const std::vector<std::string>& args) {
    ToolResult result;
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the tool. The dup2 actions below give it copies as
    // descriptors 1 and 2, which do stay open across the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input, a tool that asks a question reads end of file instead of
    // waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

    std::vector<std::string> environment;
    // The inherited locale settings are dropped first so that the LC_ALL=C added below is the only
    // one. defaultPrinter compares against an English phrase and depends on this.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANG=", 5) != 0 &&
            std::strncmp(*e, "LANGUAGE=", 9) != 0)
            environment.emplace_back(*e);
    environment.emplace_back("LC_ALL=C");
    // These arrays point into the strings of environment and argsCopy, so each is filled only once
    // its strings are complete. A later push into either vector could move the strings and leave
    // the pointers dangling. Both lists must end in a null pointer.
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (std::string& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While it stayed open, read would never report
    // end of file and every call would run to the time limit.
    close(pipeFds[1]);
    // The spawn call returns its error instead of setting errno. No child exists in this case, so
    // there is nothing to wait for, and started stays false for the callers to see.
    if (status != 0) {
        close(pipeFds[0]);
        return result;
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    for (;;) {
        // The remaining time is worked out anew on each round, so output that trickles in, or an
        // interrupted poll, cannot extend the 30 seconds.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            result.output += "(no answer in time)";
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that timed out goes back to the top, where the deadline test kills the tool.
        if (ready <= 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Beyond 64 KiB the output is still read but dropped, since a tool facing a full pipe
        // would block and never exit.
        if (result.output.size() < 65536) result.output.append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal gets 128 plus the signal number, as shells report it: SIGKILL gives
    // 137. That is never 0, so callers testing for 0 treat it as a failure.
    result.exitCode = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    return result;
}

// Without a newline, find returns npos and substr takes the whole text. Trailing carriage returns
// and spaces go too, so the result can be compared with a printer name.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The paper of the system (/etc/papersize, as libpaper has it), Letter when it says nothing else.
PageGeometry systemPaper() {
    PageGeometry page;
    std::ifstream in("/etc/papersize");
    std::string name;
    while (in >> name) {
        if (name.empty() || name[0] == '#') {
            // The first word of a comment line has been read already; this skips the rest of that
            // line. The first word outside a comment decides, and later ones are not looked at.
            std::getline(in, name);
            continue;
        }
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (name == "a4") {
            page.physicalWidth = 4961; // 210 mm
            page.physicalHeight = 7016; // 297 mm
        }
        break;
    }
    return page;
}

int tenthsOfMillimetreToDots(int tenths) {
    // Adding 127, half of 254, rounds to the nearest dot. For 2100 tenths (210 mm) at 600 dots per
    // inch: (1260000 + 127) / 254 = 4961, the same width as the A4 entry.
    return int(((long long)tenths * kDotsPerInch + 127) / 254);
}

// The order matters: a named size is set first, an explicit width or length then replaces it, and
// landscape swaps whatever resulted. A4 with landscape thus becomes 7016 x 4961. Fields whose
// dmFields bit is clear are ignored. The page may already be changed when the result is false, so
// the caller must drop it.
bool applyDevMode(PageGeometry& page, int& copies, const DEVMODE& mode) {
    if (mode.dmFields & DM_PAPERSIZE) {
        switch (mode.dmPaperSize) {
        case DMPAPER_LETTER: page.physicalWidth = 5100; page.physicalHeight = 6600; break;
        case DMPAPER_LEGAL: page.physicalWidth = 5100; page.physicalHeight = 8400; break;
        case DMPAPER_A4: page.physicalWidth = 4961; page.physicalHeight = 7016; break;
        default: break; // unknown sizes keep the system paper
        }
    }
    if (mode.dmFields & DM_PAPERWIDTH) page.physicalWidth = tenthsOfMillimetreToDots(mode.dmPaperWidth);
    if (mode.dmFields & DM_PAPERLENGTH) page.physicalHeight = tenthsOfMillimetreToDots(mode.dmPaperLength);
    if ((mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(page.physicalWidth, page.physicalHeight);
    // Copies stay within 1 to 999. submitDocument later passes the number to lp, and only when it
    // is above 1.
    if (mode.dmFields & DM_COPIES) copies = std::clamp<int>(mode.dmCopies, 1, 999);
    // Device units are 16-bit: pages up to about 54 inches; smaller than one inch makes no page.
    return page.physicalWidth > kDotsPerInch && page.physicalHeight > kDotsPerInch && page.physicalWidth < 32767 &&
           page.physicalHeight < 32767;
}

// Owns the devices, keyed by DC handle value. Each lives in its own allocation, so its address
// holds while entries come and go; the DC's owner pointer and the sink pointer given to Cairo both
// rely on that.
std::map<WORD, std::unique_ptr<PrinterDevice>>& devices() {
    static std::map<WORD, std::unique_ptr<PrinterDevice>> all;
    return all;
}

cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    PdfSink* sink = static_cast<PdfSink*>(closure);
    // write may take only part of the data, so the loop advances until all of it is out. Once
    // failed is set, later calls write nothing and report the error again, which keeps the first
    // errno for closeDocument.
    while (length > 0 && !sink->failed) {
        const ssize_t n = write(sink->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            sink->failed = true;
            // A write that takes nothing yet reports no error is recorded as a full disk, so the
            // sink always has an error number to show.
            sink->error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        length -= unsigned(n);
    }
    return sink->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

double toPoints(int dots) {
    // PDF surfaces are measured in points, 72 to the inch: 5100 dots at 600 per inch give 612
    // points.
    return dots * 72.0 / kDotsPerInch;
}

// Closes the Cairo side of a document. False when the PDF could not be written whole.
bool closeDocument(PrinterDevice& device, int* errorNumber) {
    bool ok = true;
    if (device.cairo) {
        cairo_destroy(device.cairo);
        device.cairo = nullptr;
    }
    if (device.surface) {
        // Finishing makes Cairo write the rest of the PDF through writeToSink, so the descriptor
        // must still be open here. The status is read afterwards because a failure may show up
        // only in this last write.
        cairo_surface_finish(device.surface);
        ok = cairo_surface_status(device.surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(device.surface);
        device.surface = nullptr;
    }
    if (device.sink.fd >= 0) {
        if (device.sink.failed) {
            ok = false;
            if (errorNumber) *errorNumber = device.sink.error;
        }
        // close can report a write error that was held back, so it counts as a failure too. No
        // error number is passed on in that case, and endDocument's message then ends without a
        // reason.
        if (close(device.sink.fd) != 0) ok = false;
        device.sink = PdfSink{};
    }
    device.state = DocumentState::Idle;
    return ok;
}

// Drops a document in whatever state it is. The file name is cleared after the unlink, so a second
// call, or one on an idle device, does not remove anything again.
void discardDocument(PrinterDevice& device) {
    closeDocument(device, nullptr);
    if (!device.workingPath.empty()) unlink(device.workingPath.c_str());
    device.workingPath.clear();
}

// Shared by previews and real documents, and advanced only when a start succeeds. Numbers begin at
// 1, so a positive result means success, which the STARTDOC escape relies on.
int g_nextJob = 1;

} // namespace

// The kind is tested before the cast, since owner is a PrinterDevice only on printer DCs. Other
// kinds give null, which callers take as "not a printer".
PrinterDevice* deviceOf(const DeviceContext& dc) {
    return dc.kind == DcKind::Printer ? static_cast<PrinterDevice*>(dc.owner) : nullptr;
}

HDC createPrinterDC(LPCSTR deviceName, LPCSTR output, const void* devMode, bool informationOnly) {
    const std::string wanted = deviceName ? deviceName : "";
    std::string found;
    // The PDF printer is recognised before the list is asked for, so using it never starts lpstat.
    // Names match without regard to case, but the device keeps the spelling of the list, which is
    // what lp receives.
    if (sameNameNoCase(wanted, platform::printing::kPdfPrinterName)) {
        found = platform::printing::kPdfPrinterName;
    } else if (!wanted.empty()) {
        for (const std::string& name : platform::printing::printers())
            if (sameNameNoCase(name, wanted)) found = name;
    }
    if (found.empty()) {
        fail(wanted.empty() ? "No printer was named." : "The printer \"" + wanted + "\" is not installed.");
        return nullptr;
    }
    auto device = std::make_unique<PrinterDevice>();
    device->printerName = found;
    device->toFileOnly = found == platform::printing::kPdfPrinterName;
    device->informationOnly = informationOnly;
    device->defaultOutput = output ? output : "";
    device->page = systemPaper();
    // A PDF file is no sheet in a printer's rollers: the whole page is printable, so labels and
    // forms that reach into the edge (a label sheet starting 0.19 in from the top) are not cut.
    if (device->toFileOnly) device->page.offsetX = device->page.offsetY = 0;
    if (devMode && !applyDevMode(device->page, device->copies, *static_cast<const DEVMODE*>(devMode))) {
        fail("The paper size asked for is not usable.");
        return nullptr;
    }
    // The DC covers only the printable area, with its origin at that area's corner. beginPage adds
    // the offset that puts it in place on the physical page.
    const Rect printable{0, 0, device->page.printableWidth(), device->page.printableHeight()};
    HDC h = createSurfaceDC(DcKind::Printer, nullptr, 0, 0, Region(printable), nullptr);
    DeviceContext* dc = findDC(h);
    if (!dc) {
        fail("Too many device contexts.");
        return nullptr;
    }
    // The DC gets a plain pointer while the map takes ownership. The two must end together, which
    // destroyPrinterDC sees to.
    dc->owner = device.get();
    dc->deviceCaps = &deviceCaps;
    devices()[h.value()] = std::move(device);
    g_lastError.clear();
    return h;
}

void destroyPrinterDC(DeviceContext& dc) {
    PrinterDevice* device = deviceOf(dc);
    if (!device) return;
    // A document still open is dropped, working file included, rather than printed. A preview page
    // nobody took is deleted next, and the map entry goes last because erasing it frees the
    // device.
    discardDocument(*device);
    if (device->previewPage) DeleteObject(device->previewPage);
    dc.owner = nullptr;
    std::erase_if(devices(), [&](const auto& entry) { return entry.second.get() == device; });
}

int deviceCaps(const DeviceContext& dc, int index) {
    const PrinterDevice* device = deviceOf(dc);
    if (!device) return 0;
    const PageGeometry& page = device->page;
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASPRINTER;
    // Dots to whole millimetres, rounded to nearest. With 4961 dots: (4961 * 254 + 3000) / 6000 =
    // 210.
    case HORZSIZE: return (page.printableWidth() * 254 + kDotsPerInch * 5) / (kDotsPerInch * 10);
    case VERTSIZE: return (page.printableHeight() * 254 + kDotsPerInch * 5) / (kDotsPerInch * 10);
    case HORZRES: return page.printableWidth();
    case VERTRES: return page.printableHeight();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case LOGPIXELSX: return kDotsPerInch;
    case LOGPIXELSY: return kDotsPerInch;
    case SIZEPALETTE: return 0;
    // The physical sizes cover the whole sheet, while HORZRES and VERTRES cover the printable
    // part. Both are in dots.
    case PHYSICALWIDTH: return page.physicalWidth;
    case PHYSICALHEIGHT: return page.physicalHeight;
    case PHYSICALOFFSETX: return page.offsetX;
    case PHYSICALOFFSETY: return page.offsetY;
    default: return 0;
    }
}

void beginPage(PrinterDevice& device) {
    device.state = DocumentState::InPage;
    // Cairo keeps matrix and clip from page to page, so both are reset first; otherwise each page
    // would be scaled on top of the one before.
    cairo_identity_matrix(device.cairo);
    cairo_reset_clip(device.cairo);
    if (device.previewDotsPerInch) {
        cairo_set_source_rgb(device.cairo, 1, 1, 1); // a fresh sheet
        cairo_paint(device.cairo);
    }
    // From here on, callers draw in printer dots. A PDF page scales by 72 / 600 = 0.12, a preview
    // at 96 dots per inch by 96 / 600 = 0.16. The scale comes before the translation because the
    // offsets are in dots as well.
    const double scale = (device.previewDotsPerInch ? device.previewDotsPerInch : 72.0) / kDotsPerInch;
    cairo_scale(device.cairo, scale, scale);
    cairo_translate(device.cairo, device.page.offsetX, device.page.offsetY);
}

// The way drawing calls reach the page. The first call after StartDoc or EndPage begins the page,
// so a program that never calls StartPage still gets correct output. Null means that no document
// is open.
cairo_t* pageContext(DeviceContext& dc) {
    PrinterDevice* device = deviceOf(dc);
    if (!device || !device->cairo) return nullptr;
    if (device->state == DocumentState::Open) beginPage(*device);
    return device->cairo;
}

// Limits drawing to the visible region and, if one is set, the program's clip region. An empty
// region leaves an empty path, and clipping to that hides everything. Cairo can only narrow a
// clip, so the caller must save the context before and restore it afterwards.
void applyClip(DeviceContext& dc, cairo_t* cr) {
    Region region = dc.visible;
    if (dc.state.clip) region.intersect(*dc.state.clip);
    cairo_new_path(cr);
    for (const Rect& r : region.rects())
        cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
}

void setColor(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

} // namespace gdi::printer

namespace gdi::printer {

PrinterDevice* printerOf(HDC h) {
    DeviceContext* dc = findDC(h);
    return dc ? deviceOf(*dc) : nullptr;
}

namespace {

// A preview's document: one image of the physical page, drawn again for every page.
int startPreview(PrinterDevice& device) {
    // The image size follows the physical page: Letter, 5100 x 6600 dots, at 96 dots per inch
    // becomes 816 x 1056 pixels.
    const int dpi = device.previewDotsPerInch;
    device.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, device.page.physicalWidth * dpi / kDotsPerInch,
                                                device.page.physicalHeight * dpi / kDotsPerInch);
    device.cairo = cairo_create(device.surface);
    // A context made on a failed surface carries the error itself, so this one test covers both
    // calls above.
    if (cairo_status(device.cairo) != CAIRO_STATUS_SUCCESS) {
        discardDocument(device);
        fail("The preview page cannot be made.");
        return SP_OUTOFMEMORY;
    }
    device.state = DocumentState::Open;
    device.pagesDone = 0;
    device.jobNumber = g_nextJob++;
    g_lastError.clear();
    return device.jobNumber;
}

// The preview's page as a bitmap of the caller's.
HBITMAP pageBitmap(PrinterDevice& device) {
    // Drawing that Cairo still holds back must reach the image before its pixels are read
    // directly.
    cairo_surface_flush(device.surface);
    const int width = cairo_image_surface_get_width(device.surface);
    const int height = cairo_image_surface_get_height(device.surface);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    BitmapObject* object = findBitmap(bitmap);
    if (!object) return HBITMAP();
    const unsigned char* data = cairo_image_surface_get_data(device.surface);
    const int stride = cairo_image_surface_get_stride(device.surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by Cairo's stride, which may be larger than four bytes per pixel times
        // the width.
        const auto* from = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        Pixel* to = object->surface.row(y);
        // In RGB24 the top byte of a pixel is undefined, so it is masked away.
        for (int x = 0; x < width; ++x) to[x] = from[x] & 0xFFFFFFu;
    }
    return bitmap;
}

int startDocument(HDC h, const std::string& title, const char* output) {
    PrinterDevice* device = printerOf(h);
    if (!device || device->informationOnly) {
        fail("This device context cannot print.");
        return SP_ERROR;
    }
    if (device->state != DocumentState::Idle) {
        fail("A document is already open on this printer.");
        return SP_ERROR;
    }
    device->title = title;
    // A preview branches off before any file is chosen, so even the PDF printer needs no output
    // name for it.
    if (device->previewDotsPerInch) return startPreview(*device);
    // A name given to StartDoc wins, and then even a real printer's document goes to that file
    // instead of lp. The default from the DC's creation serves only the PDF printer, which cannot
    // start without a name.
    device->finalPath = output && *output ? output : "";
    if (device->finalPath.empty() && device->toFileOnly) device->finalPath = device->defaultOutput;
    if (device->finalPath.empty() && device->toFileOnly) {
        fail("No file was chosen for the PDF document.");
        return SP_ERROR;
    }

    std::string pattern;
    if (!device->finalPath.empty()) {
        // Keeping the working file in the target's directory keeps it on the same file system,
        // which rename requires. The six X are replaced with a unique ending inside the name
        // buffer.
        pattern = device->finalPath + ".XXXXXX";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvera-print-XXXXXX";
    }
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const std::string target = device->finalPath.empty() ? "a temporary file" : device->finalPath;
        fail("Cannot write " + target + ": " + std::strerror(errno));
        return SP_ERROR;
    }
    if (!device->finalPath.empty()) {
        // mkstemp makes the file private; the finished document gets the usual permissions.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    device->workingPath = name.data();
    device->sink = PdfSink{};
    device->sink.fd = fd;
    const PageGeometry& page = device->page;
    // The page takes the full physical size, margins included. Cairo keeps the address of
    // device->sink, so the sink must stay put until closeDocument has finished the surface.
    device->surface = cairo_pdf_surface_create_for_stream(writeToSink, &device->sink, toPoints(page.physicalWidth),
                                                          toPoints(page.physicalHeight));
    if (cairo_surface_status(device->surface) != CAIRO_STATUS_SUCCESS) {
        discardDocument(*device);
        fail("The PDF document cannot be made.");
        return SP_OUTOFMEMORY;
    }
    if (!title.empty())
        cairo_pdf_surface_set_metadata(device->surface, CAIRO_PDF_METADATA_TITLE,
                                       platform::cp1252ToUtf8(title).c_str());
    cairo_pdf_surface_set_metadata(device->surface, CAIRO_PDF_METADATA_CREATOR, "Tolvera");
    device->cairo = cairo_create(device->surface);
    device->state = DocumentState::Open;
    device->pagesDone = 0;
    device->jobNumber = g_nextJob++;
    g_lastError.clear();
    return device->jobNumber;
}

int endPage(PrinterDevice& device) {
    if (device.state == DocumentState::Idle) return SP_ERROR;
    if (device.previewDotsPerInch) {
        // Without this, the bitmap of an undrawn page would still show the page before, because
        // all pages share one image.
        if (device.state == DocumentState::Open) beginPage(device); // a page without drawing: blank
        // A page that was not collected with takePreviewPage is replaced here, so the device holds
        // at most one.
        if (device.previewPage) DeleteObject(device.previewPage);
        device.previewPage = pageBitmap(device);
        ++device.pagesDone;
        device.state = DocumentState::Open;
        return 1;
    }
    // A page without drawing still comes out, blank, as a form feed does.
    cairo_show_page(device.cairo);
    ++device.pagesDone;
    // Going back to Open makes the next drawing call begin a new page with a fresh matrix and
    // clip.
    device.state = DocumentState::Open;
    return 1;
}

int endDocument(PrinterDevice& device) {
    if (device.state == DocumentState::Idle) {
        fail("No document is open on this printer.");
        return SP_ERROR;
    }
    // Ends a page the program left open, and gives a document without pages one blank page. If the
    // last page was ended properly, nothing is added.
    if (device.state == DocumentState::InPage || device.pagesDone == 0) endPage(device);
    if (device.previewDotsPerInch) {
        closeDocument(device, nullptr);
        g_lastError.clear();
        return 1;
    }
    int errorNumber = 0;
    if (!closeDocument(device, &errorNumber)) {
        // A used-up quota is reported like a full disk. The number stays 0 when the sink recorded
        // no error.
        const bool full = errorNumber == ENOSPC || errorNumber == EDQUOT;
        fail(std::string("The document could not be written") +
             (errorNumber ? std::string(": ") + std::strerror(errorNumber) : std::string(".")));
        unlink(device.workingPath.c_str());
        device.workingPath.clear();
        return full ? SP_OUTOFDISK : SP_ERROR;
    }
    const std::string working = std::move(device.workingPath);
    device.workingPath.clear();
    if (!device.finalPath.empty()) {
        if (rename(working.c_str(), device.finalPath.c_str()) != 0) {
            fail("Cannot write " + device.finalPath + ": " + std::strerror(errno));
            unlink(working.c_str());
            return SP_ERROR;
        }
        g_lastError.clear();
        return 1;
    }
    // Only a document without a target file gets here, so the PDF printer never does. The copies
    // are left to lp, the PDF holding the pages once. submitDocument has set the error text
    // itself, and the working file goes whether or not lp accepted it.
    const bool printed = platform::printing::submitDocument(device.printerName, working, device.title, device.copies);
    unlink(working.c_str());
    return printed ? 1 : SP_ERROR;
}

} // namespace

} // namespace gdi::printer

using gdi::DeviceContext;
using gdi::findDC;
using gdi::printer::DocumentState;
using gdi::printer::PrinterDevice;

int StartDoc(HDC dc, const DOCINFO* info) {
    return gdi::printer::startDocument(dc, info && info->lpszDocName ? info->lpszDocName : "",
                                       info ? info->lpszOutput : nullptr);
}

int StartPage(HDC h) {
    DeviceContext* dc = findDC(h);
    PrinterDevice* device = dc ? gdi::printer::deviceOf(*dc) : nullptr;
    if (!device || device->state == DocumentState::Idle) return SP_ERROR;
    // Begins the page if the document is between pages; inside a page it changes nothing.
    gdi::printer::pageContext(*dc);
    return 1;
}

int EndPage(HDC h) {
    PrinterDevice* device = gdi::printer::printerOf(h);
    return device ? gdi::printer::endPage(*device) : SP_ERROR;
}

int EndDoc(HDC h) {
    PrinterDevice* device = gdi::printer::printerOf(h);
    if (!device) {
        gdi::printer::fail("This device context cannot print.");
        return SP_ERROR;
    }
    return gdi::printer::endDocument(*device);
}

int AbortDoc(HDC h) {
    PrinterDevice* device = gdi::printer::printerOf(h);
    if (!device || device->state == DocumentState::Idle) return SP_ERROR;
    // The state returns to Idle, so the same DC can start another document afterwards.
    gdi::printer::discardDocument(*device);
    return 1;
}

int Escape(HDC h, int escape, int inCount, LPCSTR inData, void* outData) {
    PrinterDevice* device = gdi::printer::printerOf(h);
    if (!device) return 0;
    switch (escape) {
    case QUERYESCSUPPORT: {
        if (!inData) return 0;
        SHORT asked = 0;
        // Copied bytewise because the caller's buffer need not be aligned for a SHORT.
        std::memcpy(&asked, inData, sizeof asked);
        switch (asked) {
        case NEWFRAME: case ABORTDOC: case QUERYESCSUPPORT: case SETABORTPROC: case STARTDOC: case ENDDOC:
        case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: return 1;
        default: return 0;
        }
    }
    case STARTDOC: {
        std::string title;
        // The title may lack its terminating zero, so a count of 0 or more bounds the search for
        // it. A negative count means the text has to be terminated.
        if (inData) title.assign(inData, inCount >= 0 ? strnlen(inData, std::size_t(inCount)) : std::strlen(inData));
        const int job = gdi::printer::startDocument(h, title, nullptr);
        // The escape answers 1 instead of the job number; error codes pass through unchanged.
        return job > 0 ? 1 : job;
    }
    case NEWFRAME: return gdi::printer::endPage(*device);
    case ENDDOC: return EndDoc(h);
    case ABORTDOC: return AbortDoc(h);
    case SETABORTPROC: return 1;
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!outData) return SP_ERROR;
        POINT p;
        if (escape == GETPHYSPAGESIZE) {
            // The values fit a SHORT, since applyDevMode refuses pages of 32767 dots or more.
            p.x = SHORT(device->page.physicalWidth);
            p.y = SHORT(device->page.physicalHeight);
        } else {
            p.x = SHORT(device->page.offsetX);
            p.y = SHORT(device->page.offsetY);
        }
        std::memcpy(outData, &p, sizeof p);
        return 1;
    }
    default: return 0;
    }
}

namespace platform::printing {

HDC createPreviewDC(LPCSTR device, const DEVMODE* mode, int dotsPerInch) {
    if (dotsPerInch < 1 || dotsPerInch > gdi::printer::kDotsPerInch) {
        gdi::printer::fail("A preview's resolution is 1 to 600 dots per inch.");
        return HDC();
    }
    HDC h = gdi::printer::createPrinterDC(device, nullptr, mode, false);
    // Set after the DC is made but before any StartDoc, which reads it to choose between preview
    // and real output.
    if (PrinterDevice* printer = gdi::printer::printerOf(h)) printer->previewDotsPerInch = dotsPerInch;
    return h;
}

HBITMAP takePreviewPage(HDC dc) {
    PrinterDevice* device = gdi::printer::printerOf(dc);
    if (!device) return HBITMAP();
    HBITMAP page = device->previewPage;
    // The bitmap now belongs to the caller, who must delete it. A second call gives null until
    // another page has ended.
    device->previewPage = HBITMAP();
    return page;
}

std::vector<std::string> printers() {
    std::vector<std::string> names;
    gdi::printer::ToolResult listed = gdi::printer::runTool({"lpstat", "-e"});
    if (listed.started && listed.exitCode == 0) {
        std::size_t start = 0;
        const std::string& out = listed.output;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            std::string name = out.substr(start, end - start);
            while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
                name.pop_back();
            // A destination name is one word; anything else is a message, not a printer.
            if (!name.empty() && name.find(' ') == std::string::npos && name.find(':') == std::string::npos)
                names.push_back(name);
            start = end + 1;
        }
    }
    // Added last and in every case, so the list is never empty, and its first entry is a CUPS
    // printer whenever lpstat named one.
    names.emplace_back(kPdfPrinterName);
    return names;
}

std::string defaultPrinter() {
    const std::vector<std::string> all = printers();
    gdi::printer::ToolResult asked = gdi::printer::runTool({"lpstat", "-d"});
    const std::string prefix = "system default destination: ";
    if (asked.started && asked.exitCode == 0 && asked.output.rfind(prefix, 0) == 0) {
        const std::string name = gdi::printer::firstLine(asked.output.substr(prefix.size()));
        // The default counts only if the list has it too, spelled exactly the same. Otherwise the
        // first entry is used, which is the PDF printer when there is no other.
        for (const std::string& known : all)
            if (known == name) return name;
    }
    return all.front();
}

const std::string& lastError() {
    return gdi::printer::g_lastError;
}

bool submitDocument(const std::string& printer, const std::string& file, const std::string& title, int copies) {
    std::vector<std::string> args{"lp", "-d", printer};
    if (copies > 1) {
        args.emplace_back("-n");
        args.push_back(std::to_string(copies));
    }
    if (!title.empty()) {
        args.emplace_back("-t");
        args.push_back(platform::cp1252ToUtf8(title));
    }
    // Ends the options, so a file name that begins with a dash is not taken for one.
    args.emplace_back("--");
    args.push_back(file);
    gdi::printer::ToolResult result = gdi::printer::runTool(args);
    if (!result.started) {
        gdi::printer::fail("The printing system (lp) is not installed.");
        return false;
    }
    if (result.exitCode != 0) {
        std::string reason = gdi::printer::firstLine(result.output);
        gdi::printer::fail("The printer \"" + printer + "\" did not take the document" +
                           (reason.empty() ? std::string(".") : ": " + reason));
        return false;
    }
    gdi::printer::g_lastError.clear();
    return true;
}

} // namespace platform::printing
