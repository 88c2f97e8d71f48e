// Printing labels with a picture:
//
//  - 1,000 labels, each with the same 64x64 photo-like logo and two lines of text, into a PDF:
//    the bytes each label adds, against a document of one label (the logo is stored once);
//  - a page of 30 such labels previewed at 96 dpi (the screen's): against the same page drawn at
//    600 dpi (the printer's), and the memory of the previewed page.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/support/compare.h"
#include "platform/gdi.h"
#include "platform/printing.h"

namespace {

constexpr int kLabelsPerPage = 30;

struct Logo {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Logo() {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) SetPixel(dc, x, y, RGB(x * 4, y * 4, (x * y * 7) & 0xFF));
    }
    ~Logo() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Label n of a page of three columns and ten rows, in 600-dpi units.
void drawLabel(HDC dc, const Logo& logo, int n) {
    const int x = 60 + (n % 3) * 2700, y = 60 + (n % kLabelsPerPage / 3) * 630;
    StretchBlt(dc, x, y, 400, 400, logo.dc, 0, 0, 64, 64, SRCCOPY);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "Contact number %d", n + 1);
    TextOut(dc, x + 450, y + 50, line, length);
    TextOut(dc, x + 450, y + 250, "1 Main Street, Springfield", 26);
}

void printLabels(const std::string& pdf, const Logo& logo, int labels) {
    HDC dc = CreateDC(nullptr, platform::printing::kPdfPrinterName, pdf.c_str(), nullptr);
    DOCINFO info;
    StartDoc(dc, &info);
    for (int n = 0; n < labels; ++n) {
        if (n > 0 && n % kLabelsPerPage == 0) EndPage(dc);
        drawLabel(dc, logo, n);
    }
    EndDoc(dc);
    DeleteDC(dc);
}

long fileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// One page of labels on a preview of `dotsPerInch`; the page's bitmap is handed back.
HBITMAP previewPage(const Logo& logo, int dotsPerInch) {
    HDC dc = platform::printing::createPreviewDC(platform::printing::kPdfPrinterName, nullptr, dotsPerInch);
    DOCINFO info;
    StartDoc(dc, &info);
    for (int n = 0; n < kLabelsPerPage; ++n) drawLabel(dc, logo, n);
    EndDoc(dc);
    HBITMAP page = platform::printing::takePreviewPage(dc);
    DeleteDC(dc);
    return page;
}

} // namespace

int main() {
    bench::Report report("bench_printing");
    Logo logo;
    char folder[] = "/tmp/bench_printing_XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::string one = std::string(folder) + "/one.pdf", many = std::string(folder) + "/many.pdf";
    printLabels(one, logo, 1);
    printLabels(many, logo, 1000);
    const long oneBytes = fileSize(one), manyBytes = fileSize(many);
    report.note("PDF of one label: " + std::to_string(oneBytes) + " bytes; of 1,000 labels: " +
                std::to_string(manyBytes) + " bytes");
    // Two lines of text and the drawing of the logo; a second copy of the logo's pixels alone
    // would be 12 KB.
    report.figure("PDF bytes each further label adds", double(manyBytes - oneBytes) / 999, "bytes", 1024);
    std::remove(one.c_str());
    std::remove(many.c_str());
    ::rmdir(folder);

    report.compare({"a page of 30 labels previewed at 96 dpi", [&] { DeleteObject(previewPage(logo, 96)); }},
                   {"the same page drawn at 600 dpi", [&] { DeleteObject(previewPage(logo, 600)); }},
                   bench::AtMost{0.2});
    HBITMAP page = previewPage(logo, 96);
    BITMAP bm{};
    GetObject(page, sizeof bm, &bm);
    report.figure("memory of a previewed Letter page at 96 dpi", double(bm.bmWidth) * bm.bmHeight * 4 / 1048576.0,
                  "MB", 4);
    DeleteObject(page);
    return report.finish();
}
