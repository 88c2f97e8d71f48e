// Printing a form through the windows, each figure against its floor in alternating runs in the
// same process:
//
//  - print_1000: 1,000 marked records, Record per Label, on a form of 30 labels (Letter 3 x 10)
//    with three field objects each, into a PDF file: Form Design's print through the Label
//    Design window's command channel, against drawing the same texts at the same positions
//    straight onto the printer device. Goal: at most 3 times.
//  - preview_first_page: the first page of that 34-page job as the preview shows it first (the
//    whole page in its window, 48 dots per inch), against printing one page of the same form
//    (30 marked records) into a PDF file. Goal: at most 1.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/database_file.h"
#include "app/core/label_print.h"
#include "app/core/label_stock.h"
#include "app/core/labels.h"
#include "app/forms/contact_book.h"
#include "app/forms/form_design.h"
#include "app/forms/tolvera_form.h"
#include "bench/app/large_database.h"
#include "bench/support/compare.h"
#include "host/printer_object.h"
#include "platform/gdi.h"
#include "platform/printing.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace {

constexpr int kRecords = 1000;

tlv::LabelObject field(const char* names, double top) {
    tlv::LabelObject o;
    o.Text = names;
    o.FontName = "Arial";
    o.fontSize = 10;
    o.left = 90;
    o.top = top;
    return o;
}

} // namespace

int main() {
    testdisplay::install(1024, 768);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tlv_form_print_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "desktop");
    setenv("TOLVERA_DESKTOP_DIR", (folder / "desktop/registry").c_str(), 1);
    setenv("TOLVERA_WINDIR", folder.c_str(), 1);
    const std::string pdf = (folder / "out.pdf").string();

    tlv::LabelDesign label;
    label.width = 2.625;
    label.height = 1;
    label.objects = {field("FirstName LastName", 90), field("Address", 330), field("City State ZipCode", 570)};
    tlv::saveLabelFile(label, (folder / "ADDR.VOF").string());
    const tlv::SheetLayout sheet = tlv::builtInSheetLayouts().front(); // Letter 3 x 10
    tlv::FormDesign form = tlv::formFromSheet(sheet, "ADDR.VOF", tlv20::kFileZoom);
    tlv::saveFormFile(form, (folder / "SHEET.FFO").string());

    tlv::Database db = benchdata::largeDatabase(kRecords);
    for (tlv::ContactRecord& r : db.records) r.Mark = "1";
    const std::string book = (folder / "BOOK.TDB").string();
    tlv::saveDatabase(db, book);

    host::PrintSetup setup;
    setup.printer = platform::printing::kPdfPrinterName;
    setup.outputPath = pdf;
    host::setPrintSetup(setup);

    bench::Report report("bench_form_print");
    HWND loader = host::createContainerWindow(10, 10, "loader");
    SetProp(GetDesktopWindow(), "TolveraHwnd", HANDLE(loader.value()));
    {
        tlv20::ContactBook contactBook({folder.string(), book});
        contactBook.start();
        testdisplay::pumpUntilIdle();
        tlv20::FormDesignWindow& designer = contactBook.formDesignWindow();
        designer.load((folder / "SHEET.FFO").string());
        const tlv::FormDesign design = designer.design();
        const tlv20::Session& session = contactBook.mainWindow().session();

        // The floor: the same texts, merged the same way, at the same places, one font.
        auto drawStraight = [&](int records) {
            DEVMODE mode;
            HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, pdf.c_str(), &mode);
            DOCINFO info;
            info.lpszOutput = pdf.c_str();
            StartDoc(dc, &info);
            LOGFONT lf;
            lf.lfHeight = -83; // 10 points at 600 dots per inch
            std::strcpy(lf.lfFaceName, "Arial");
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            for (int r = 1; r <= records; ++r) {
                const int place = (r - 1) % int(design.labels.size());
                if (place == 0 && r > 1) EndPage(dc);
                const tlv::PlacedLabel& at = design.labels[std::size_t(place)];
                const POINT origin = tlv::devicePoint(dc, tlv::printerPosition(at.left, tlv20::kFileZoom, 360),
                                                      tlv::printerPosition(at.top, tlv20::kFileZoom, 360));
                for (const tlv::LabelObject& o : label.objects) {
                    const std::string text = tlv::mergeFieldObjectText(o.Text, session.db.record(r));
                    const POINT p = tlv::devicePoint(dc, o.left, o.top);
                    TextOut(dc, origin.x + p.x, origin.y + p.y, text.c_str(), int(text.size()));
                }
            }
            SelectObject(dc, old);
            DeleteObject(font);
            EndDoc(dc);
            DeleteDC(dc);
        };

        report.compare({"print_1000: 1,000 records on 30-label pages through Form Design",
                        [&] { designer.printForm(design, tlv::MergeMethod::RecordPerLabel); }},
                       {"the same texts drawn straight onto the printer device", [&] { drawStraight(kRecords); }},
                       bench::AtMost{3}, bench::Options{5});

        int pages = 0;
        tlv::FormDesign onePage = design;
        report.compare({"preview_first_page: page 1 of the 34-page job in the preview",
                        [&] { DeleteObject(designer.previewPage(design, tlv::MergeMethod::RecordPerLabel, 1, 48, pages)); }},
                       {"printing one page of the form into a PDF file",
                        [&] {
                            // 30 marked records: one page.
                            tlv::Database& live = contactBook.mainWindow().session().db;
                            for (int r = 31; r <= kRecords; ++r) live.record(r).Mark = " ";
                            designer.printForm(onePage, tlv::MergeMethod::RecordPerLabel);
                            for (int r = 31; r <= kRecords; ++r) live.record(r).Mark = "1";
                        }},
                       bench::AtMost{1}, bench::Options{5});
        report.figure("pages of the preview's job", pages, "pages");
    }
    DestroyWindow(loader);
    std::filesystem::remove_all(folder);
    return report.finish();
}
