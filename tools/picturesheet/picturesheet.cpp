// The contact book's pictures on one sheet: every picture on a toolbar button face as the
// program draws it (up, pressed and disabled at 1x, up at 4x), each with its constant, its button
// and what it shows. picturesheet [output.png] (default build/toolbar-pictures.png)
#include <cstdio>
#include <string>

#include "app/resources/pictures.h"
#include "bevkit/bevkit.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "tools/demo_output.h"

namespace {

constexpr int kFaceWidth = 24; // a toolbar button of the main window
constexpr int kFaceHeight = 22;
constexpr int kScale = 4;
constexpr int kColumns = 2;
constexpr int kCellWidth = 560;
constexpr int kCellHeight = kFaceHeight * kScale + 12;
constexpr int kMargin = 12;
constexpr int kHeadingHeight = 26;
constexpr COLORREF kBlack = RGB(0, 0, 0);

enum class Face { Up, Pressed, Disabled };

const char* sectionOf(WORD id) {
    if (id < 1100) return "Main window toolbar";
    if (id < 1200) return "Index window toolbar";
    if (id < 1300) return "Field Composer";
    if (id < 1400) return "Label Design";
    return "Form Design";
}

void text(HDC dc, int x, int y, const std::string& line) {
    TextOut(dc, x, y, line.c_str(), int(line.size()));
}

// A picture as the program shows it, at (x, y) of `dc`, one pixel per pixel.
void drawFace(HDC dc, int x, int y, HBITMAP picture, Face face) {
    RECT rc{SHORT(x), SHORT(y), SHORT(x + kFaceWidth), SHORT(y + kFaceHeight)};
    SHORT state = face == Face::Pressed ? 1 : 0;
    SHORT flags = face == Face::Disabled ? bevkit::kButtonDisabled : 0;
    // The picture sits right below the 1-pixel outline and the 2-pixel bevel.
    GLDrawButton3D(dc, rc, "", kBlack, 0, state, flags, picture, 0, 0, 3, 2, 1, bevkit::kBevelInset);
}

// The 1x drawing of `draw` (width x height from its origin) enlarged `scale` times at (x, y).
template <class Draw> void drawEnlarged(HDC dc, int x, int y, int width, int height, int scale, Draw draw) {
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP small = CreateBitmap(width, height, 1, 32, nullptr);
    HBITMAP previous = SelectObject(memory, small);
    RECT all{0, 0, SHORT(width), SHORT(height)};
    FillRect(memory, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    draw(memory);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, width * scale, height * scale, memory, 0, 0, width, height, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(small);
    DeleteDC(memory);
}

void drawEntry(HDC dc, int x, int y, const tlv20::PictureEntry& entry, HINSTANCE module) {
    HBITMAP picture = LoadBitmap(module, MAKEINTRESOURCE(entry.id));
    drawFace(dc, x, y, picture, Face::Up);
    drawFace(dc, x + kFaceWidth + 6, y, picture, Face::Pressed);
    drawFace(dc, x + 2 * (kFaceWidth + 6), y, picture, Face::Disabled);
    drawEnlarged(dc, x + 3 * (kFaceWidth + 6), y, kFaceWidth, kFaceHeight, kScale,
                 [&](HDC memory) { drawFace(memory, 0, 0, picture, Face::Up); });
    DeleteObject(picture);
    int textX = x + 3 * (kFaceWidth + 6) + kFaceWidth * kScale + 10;
    text(dc, textX, y + 4, std::string(entry.constant) + " = " + std::to_string(entry.id));
    text(dc, textX, y + 22, std::string(entry.button));
    text(dc, textX, y + 40, std::string(entry.shows));
}

// The two toolbars in the order the windows show them: the main window's from left to right,
// the index window's from top to bottom (drawn across here).
constexpr WORD kMainToolbarOrder[] = {
    tlv20::kPictureMainButton5,  tlv20::kPictureMainButton4,  tlv20::kPictureMainButton6,
    tlv20::kPictureMainButton1,  tlv20::kPictureMainButton3,  tlv20::kPictureMainButton8,
    tlv20::kPictureMainButton7,  tlv20::kPictureMainButton9,  tlv20::kPictureMainButton10,
    tlv20::kPictureMainButton19, tlv20::kPictureMainButton12, tlv20::kPictureMainButton13,
    tlv20::kPictureMainButton11, tlv20::kPictureMainButton18, tlv20::kPictureMainButton17,
    tlv20::kPictureMainButton14, tlv20::kPictureMainButton15, tlv20::kPictureMainButton16,
    tlv20::kPictureMainButton2};
constexpr WORD kIndexToolbarOrder[] = {tlv20::kPictureIndexButton1, tlv20::kPictureIndexButton2,
                                       tlv20::kPictureIndexButton3, tlv20::kPictureIndexButton4,
                                       tlv20::kPictureIndexButton5, tlv20::kPictureIndexButton6,
                                       tlv20::kPictureIndexButton7};
constexpr int kStripScale = 2;
constexpr int kStripHeight = kHeadingHeight + kFaceHeight * (1 + kStripScale) + 16;

// One toolbar at 1x, and below it at kStripScale times.
void drawStrip(HDC dc, int y, std::span<const WORD> order, HINSTANCE module) {
    const int width = int(order.size()) * kFaceWidth;
    auto draw = [&](HDC target, int left, int top) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            HBITMAP picture = LoadBitmap(module, MAKEINTRESOURCE(order[i]));
            drawFace(target, left + int(i) * kFaceWidth, top, picture, Face::Up);
            DeleteObject(picture);
        }
    };
    draw(dc, kMargin, y);
    drawEnlarged(dc, kMargin, y + kFaceHeight + 8, width, kFaceHeight, kStripScale,
                 [&](HDC memory) { draw(memory, 0, 0); });
}

// Lays the sheet out: a heading for each window, then its entries in rows of kColumns cells.
// Calls heading(y, title) and cell(x, y, entry); returns the height used.
template <class Heading, class Cell>
int layOut(std::span<const tlv20::PictureEntry> entries, Heading heading, Cell cell) {
    int y = kMargin + 2 * kStripHeight;
    int column = 0;
    const char* section = nullptr;
    for (const auto& entry : entries) {
        if (section != sectionOf(entry.id)) {
            section = sectionOf(entry.id);
            if (column != 0) y += kCellHeight;
            column = 0;
            heading(y, section);
            y += kHeadingHeight;
        }
        cell(kMargin + column * kCellWidth, y, entry);
        if (++column == kColumns) {
            column = 0;
            y += kCellHeight;
        }
    }
    if (column != 0) y += kCellHeight;
    return y + kMargin;
}

} // namespace

int main(int argc, char** argv) {
    const std::string outputName = argc > 1 ? argv[1] : demo::outputPath("toolbar-pictures.png");
    const char* output = outputName.c_str();
    HINSTANCE module = platform::programInstance();
    tlv20::registerPictures(module);
    GLEnable();

    auto entries = tlv20::pictureEntries();
    const int width = 2 * kMargin + kColumns * kCellWidth;
    const int height = layOut(
        entries, [](int, const char*) {}, [](int, int, const tlv20::PictureEntry&) {});
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP canvas = CreateBitmap(width, height, 1, 32, nullptr);
    HBITMAP previous = SelectObject(dc, canvas);
    HFONT font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                            PROOF_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    HFONT bold = CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                            PROOF_QUALITY, VARIABLE_PITCH, "MS Sans Serif");
    HFONT previousFont = SelectObject(dc, font);
    RECT all{0, 0, SHORT(width), SHORT(height)};
    FillRect(dc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    SetBkMode(dc, TRANSPARENT);

    const struct {
        const char* title;
        std::span<const WORD> order;
    } strips[] = {{"Main window toolbar, left to right", kMainToolbarOrder},
                  {"Index window toolbar, top to bottom", kIndexToolbarOrder}};
    for (int i = 0; i < 2; ++i) {
        int top = kMargin + i * kStripHeight;
        SelectObject(dc, bold);
        text(dc, kMargin, top + 6, strips[i].title);
        SelectObject(dc, font);
        drawStrip(dc, top + kHeadingHeight, strips[i].order, module);
    }
    layOut(
        entries,
        [&](int top, const char* title) {
            SelectObject(dc, bold);
            text(dc, kMargin, top + 6, title);
            SelectObject(dc, font);
        },
        [&](int left, int top, const tlv20::PictureEntry& entry) {
            drawEntry(dc, left, top, entry, module);
        });

    BOOL saved = SaveBitmapAsPng(canvas, output);
    SelectObject(dc, previousFont);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteObject(bold);
    DeleteObject(canvas);
    DeleteDC(dc);
    GLDisable();
    if (!saved) {
        std::fprintf(stderr, "picturesheet: cannot write %s\n", output);
        return 1;
    }
    std::printf("%s\n", output);
    return 0;
}
