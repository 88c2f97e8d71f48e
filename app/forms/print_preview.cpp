/*
 * Shows one page of a form print at a time in a modal window, and prints afterwards if asked to. A
 * single Preview holds the design, method, page and zoom; the buttons and keys change it and have
 * showPage() draw the page again. showPage() also sets the scroll range, the page caption and
 * which buttons are enabled. "Print" only leaves a mark in the form's Tag, which
 * showPrintPreview() acts on once the window has closed.
 */
#include "app/forms/print_preview.h"

#include <algorithm>
#include <cmath>

#include "app/forms/form_design.h"
#include "app/forms/form_support.h"
#include "app/forms/print_preview.frm.h"
#include "app/forms/system_calls.h"
#include "host/printer_object.h"

namespace tlv20 {

namespace {

// 0 stands for the whole page in the window; then the screen's size and half as big again.
constexpr int kZoomSteps[] = {0, 96, 144};
constexpr int kKeyPageUp = 0x21, kKeyPageDown = 0x22;

struct Preview {
    FormDesignWindow* designer = nullptr;
    tlv::FormDesign form;
    tlv::MergeMethod method = tlv::MergeMethod::RecordPerLabel;
    int page = 1;
    int pages = 0;
    std::size_t zoom = 0;
};

Preview& preview() {
    static Preview p;
    return p;
}

host::Form& window() {
    return host::form("PreviewForm");
}

// The dots per inch that show the whole page in the sheet area.
int wholePageDots() {
    host::Form& f = window();
    // Letter size, 8.5 by 11 inches at 1440 to the inch, stands in when the printer cannot be
    // asked.
    LONG width = 12240, height = 15840;
    host::guarded([&] { width = host::Printer().width(), height = host::Printer().height(); },
                  [](const host::HostError&) {});
    HCTL sheet = f.control("Sheet");
    // The sheet less 150 on either side, in pixels of 15 units, over the paper's inches. A sheet
    // 9300 wide and 8100 high gives 600 / 8.5 = 70.6 across and 520 / 11 = 47.3 down; the smaller,
    // rounded down to 47, lets the page fit both ways. The result never goes below 12.
    const double across = (numberOf(sheet, "Width") - 300) / 15.0 / (width / 1440.0);
    const double down = (numberOf(sheet, "Height") - 300) / 15.0 / (height / 1440.0);
    return std::max(12, int(std::floor(std::min(across, down))));
}

void scroll() {
    host::Form& f = window();
    host::moveControl(f.control("PagePicture"), 150 - numberOf(f.control("HScroll"), "Value"),
                      150 - numberOf(f.control("VScroll"), "Value"));
}

void showPage() {
    Preview& p = preview();
    host::Form& f = window();
    const int dots = kZoomSteps[p.zoom] ? kZoomSteps[p.zoom] : wholePageDots();
    HBITMAP page;
    {
        Hourglass hourglass;
        // Must come before the caption and buttons below: the page count starts at 0 and is filled
        // in through the last argument.
        page = p.designer->previewPage(p.form, p.method, p.page, dots, p.pages);
    }
    HCTL picture = f.control("PagePicture");
    const system::TextExtent size = system::bitmapSize(page);
    host::moveControl(picture, 150, 150, size.width + 30, size.height + 30);
    system::showBitmap(picture, page);
    HCTL sheet = f.control("Sheet");
    // The range is what sticks out of the sheet, with 150 on either side: a bitmap 12000 wide in a
    // sheet of 9000 gives 12000 + 330 - 9000 = 3330. A page that fits gives 0, and 32767 is the
    // most a scroll bar takes.
    setNumber(f.control("HScroll"), "Max", std::int32_t(std::clamp<long>(size.width + 330 - numberOf(sheet, "Width"), 0, 32767)));
    setNumber(f.control("VScroll"), "Max", std::int32_t(std::clamp<long>(size.height + 330 - numberOf(sheet, "Height"), 0, 32767)));
    setNumber(f.control("HScroll"), "Value", 0);
    setNumber(f.control("VScroll"), "Value", 0);
    setText(f.control("PageL"), "Caption",
            p.pages ? "Page " + std::to_string(p.page) + " of " + std::to_string(p.pages) : "Nothing to print");
    setEnabled(f.control("PrevB"), p.page > 1);
    setEnabled(f.control("NextB"), p.page < p.pages);
    setEnabled(f.control("PrintB"), p.pages > 0);
}

void turn(int step) {
    Preview& p = preview();
    // std::clamp needs its upper bound not below the lower, so no pages counts as 1 here. At
    // either end the page stays the same and nothing is drawn again.
    const int to = std::clamp(p.page + step, 1, std::max(p.pages, 1));
    if (to == p.page) return;
    p.page = to;
    showPage();
}

} // namespace

void definePrintPreview() {
    host::Form& f = host::defineForm(frm::print_preview);
    f.on("PrevB", "Click", [](host::EventArgs&) { turn(-1); });
    f.on("NextB", "Click", [](host::EventArgs&) { turn(+1); });
    f.on("ZoomB", "Click", [](host::EventArgs&) {
        preview().zoom = (preview().zoom + 1) % std::size(kZoomSteps);
        showPage();
    });
    f.on("CloseB", "Click", [&f](host::EventArgs&) { f.hide(); });
    f.on("PrintB", "Click", [&f](host::EventArgs&) {
        f.set("Tag", std::string("print"));
        f.hide();
    });
    f.on("Form", "KeyDown", [](host::EventArgs& a) {
        if (a.integer(0) == kKeyPageUp) turn(-1);
        if (a.integer(0) == kKeyPageDown) turn(+1);
    });
    f.on("HScroll", "Change", [](host::EventArgs&) { scroll(); });
    f.on("VScroll", "Change", [](host::EventArgs&) { scroll(); });
}

void showPrintPreview(FormDesignWindow& designer, const tlv::FormDesign& form, tlv::MergeMethod method) {
    Preview& p = preview();
    // Each preview starts at page 1 with the whole page shown, whatever the last one left. The
    // design is copied, but the designer is only pointed to and must live until this function
    // returns.
    p = Preview{&designer, form, method, 1, 0, 0};
    host::Form& f = window();
    f.load();
    // Cleared so that a "print" left by an earlier preview does not start a print when this one is
    // just closed.
    f.set("Tag", std::string());
    f.set("Caption", std::string("Print Preview - ") + tlv::printingCaption(method));
    centreOnScreen(f);
    showPage();
    f.show(host::vbModal);
    system::showBitmap(f.control("PagePicture"), HBITMAP());
    const bool print = std::get<std::string>(f.get("Tag")) == "print";
    if (print) designer.printForm(p.form, p.method);
}

} // namespace tlv20
