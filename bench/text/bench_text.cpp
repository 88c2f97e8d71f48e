// Text drawing speed: cached glyphs drawn by TextOut and DrawText into a 1024x768 colour bitmap,
// against the 1,000,000 glyphs per second the layer must reach, and against SRCCOPY of the same
// line, already drawn, from another bitmap.
#include <string>

#include "bench/support/compare.h"
#include "platform/gdi.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
const char kLine[] = "The quick brown fox jumps over the lazy dog. 0123456789 ABCDEFGHIJK";
constexpr int kLineLength = sizeof kLine - 1;

struct Surface {
    HDC dc;
    HBITMAP bitmap;
    HBITMAP old;
    HFONT font;
    HFONT oldFont;
    Surface(const char* face, int height) {
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        oldFont = SelectObject(dc, font);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 0, 0, kLine, kLineLength); // fills the glyph cache
    }
    ~Surface() {
        SelectObject(dc, oldFont);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        DeleteObject(bitmap);
    }
};

// Glyphs per second of TextOut of the line in this face.
double glyphsPerSecond(const char* face, int height) {
    Surface s(face, height);
    int y = 0;
    const double seconds = bench::secondsPerCall({"", [&] {
                                                      TextOut(s.dc, 4, y, kLine, kLineLength);
                                                      y = (y + 27) % (kHeight - 40);
                                                  }},
                                                 std::chrono::milliseconds(200));
    return kLineLength / seconds;
}

} // namespace

int main() {
    bench::Report report("bench_text");
    report.figureAtLeast("cached text, 13-pixel sans, in millions of glyphs per second",
                         glyphsPerSecond("MS Sans Serif", 13) / 1e6, "M/s", 1);
    report.figure("cached text, 24-pixel serif, in millions of glyphs per second",
                  glyphsPerSecond("Times New Roman", -24) / 1e6, "M/s");
    {
        Surface source("MS Sans Serif", 13), dest("MS Sans Serif", 13);
        const int width = LOWORD(GetTextExtent(source.dc, kLine, kLineLength));
        int y = 0, by = 0;
        report.compare({"TextOut of a 68-character line",
                        [&] {
                            TextOut(dest.dc, 4, y, kLine, kLineLength);
                            y = (y + 13) % (kHeight - 20);
                        }},
                       {"SRCCOPY of the same line's cell box, drawn",
                        [&] {
                            BitBlt(dest.dc, 4, by, width, 13, source.dc, 0, 0, SRCCOPY);
                            by = (by + 13) % (kHeight - 20);
                        }},
                       bench::AtMost{0});
    }
    {
        Surface s("Arial", 13);
        std::string paragraph;
        for (int i = 0; i < 8; ++i) paragraph += std::string(kLine) + " ";
        const double seconds = bench::secondsPerCall({"", [&] {
                                                          RECT r{10, 10, 400, kHeight};
                                                          DrawText(s.dc, paragraph.c_str(), -1, &r, DT_WORDBREAK);
                                                      }},
                                                     std::chrono::milliseconds(200));
        report.figure("DrawText of a word-wrapped paragraph, in millions of glyphs per second",
                      double(paragraph.size()) / seconds / 1e6, "M/s");
    }
    return report.finish();
}
