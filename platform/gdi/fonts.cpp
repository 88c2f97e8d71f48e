// Logical fonts: CreateFont, CreateFontIndirect, and the way a LOGFONT becomes a face file.
//
// Face names of the classic system pass through a substitution table to metric-compatible
// families (Liberation), which fontconfig locates; a face that is not in the table is used when
// fontconfig has that very family, otherwise the pitch and family bits choose a sans, a serif or
// a mono. DejaVu Sans is the last resort. Bold and italic take the real bold and italic faces
// when the family has them, and emboldened or slanted outlines when it has not.
//
// The faces that were bitmap fonts ("MS Sans Serif", "System", "Courier"...) were crisp: their
// stand-ins are drawn hinted and without antialiasing, TrueType faces antialiased. WIN.INI's
// [Desktop] FontSmoothing changes that: 0 no face is smoothed, 1 (the default) TrueType faces
// only, 2 every face. A font's lfQuality of NONANTIALIASED_QUALITY or ANTIALIASED_QUALITY wins.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/common/debug_log.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/objects.h"
#include "platform/profile.h"

namespace gdi {

namespace {

enum class Category : std::uint8_t { Sans, Serif, Mono };

enum class Kind : std::uint8_t { Outline, Bitmap }; // what the face was on the classic system

struct Substitution {
    const char* face;
    Category category;
    Kind kind;
};

constexpr Substitution kSubstitutions[] = {
    {"MS Sans Serif", Category::Sans, Kind::Bitmap},
    {"Helv", Category::Sans, Kind::Bitmap},
    {"System", Category::Sans, Kind::Bitmap},
    {"Small Fonts", Category::Sans, Kind::Bitmap},
    {"Arial", Category::Sans, Kind::Outline},
    {"Helvetica", Category::Sans, Kind::Outline},
    {"MS Serif", Category::Serif, Kind::Bitmap},
    {"Tms Rmn", Category::Serif, Kind::Bitmap},
    {"Times New Roman", Category::Serif, Kind::Outline},
    {"Times", Category::Serif, Kind::Outline},
    {"Courier", Category::Mono, Kind::Bitmap},
    {"Fixedsys", Category::Mono, Kind::Bitmap},
    {"Terminal", Category::Mono, Kind::Bitmap},
    {"Courier New", Category::Mono, Kind::Outline},
};

// Families tried for each category, best first.
const std::vector<std::string>& preferredFamilies(Category category) {
    static const std::vector<std::string> sans{"Liberation Sans", "DejaVu Sans"};
    static const std::vector<std::string> serif{"Liberation Serif", "DejaVu Serif"};
    static const std::vector<std::string> mono{"Liberation Mono", "DejaVu Sans Mono"};
    switch (category) {
    case Category::Serif: return serif;
    case Category::Mono: return mono;
    default: return sans;
    }
}

BYTE familyBits(Category category) {
    switch (category) {
    case Category::Serif: return FF_ROMAN;
    case Category::Mono: return FF_MODERN;
    default: return FF_SWISS;
    }
}

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

const Substitution* substitutionOf(const std::string& face) {
    for (const Substitution& s : kSubstitutions)
        if (sameName(face, s.face)) return &s;
    return nullptr;
}

// Whether text in this font is drawn without antialiasing, as the setting and the font say.
bool drawnCrisp(const LOGFONT& logFont, const Substitution* substitution) {
    if (logFont.lfQuality == NONANTIALIASED_QUALITY) return true;
    if (logFont.lfQuality == ANTIALIASED_QUALITY) return false;
    enum : UINT { kSmoothNothing = 0, kSmoothOutlines = 1, kSmoothEverything = 2 };
    switch (GetProfileInt("Desktop", "FontSmoothing", kSmoothOutlines)) {
    case kSmoothNothing: return true;
    case kSmoothEverything: return false;
    default: return substitution && substitution->kind == Kind::Bitmap;
    }
}

Category categoryFromPitchAndFamily(BYTE pitchAndFamily) {
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return Category::Mono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return Category::Serif;
    return Category::Sans;
}

struct FaceFile {
    std::string file;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Asks fontconfig for the family in the style. With `exact`, only a font of that very family is
// accepted (fontconfig otherwise answers with its nearest match).
std::optional<FaceFile> matchFamily(const std::string& family, bool bold, bool italic, bool exact) {
    using Key = std::tuple<std::string, bool, bool, bool>;
    static std::map<Key, std::optional<FaceFile>> cache;
    std::string lowered = family;
    for (char& c : lowered)
        c = char(std::tolower((unsigned char)c));
    Key key{lowered, bold, italic, exact};
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    std::optional<FaceFile> result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcPatternDestroy(pattern);
    if (match) {
        bool familyMatches = !exact;
        FcChar8* matchedFamily = nullptr;
        for (int i = 0;
             !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
            familyMatches = sameName(reinterpret_cast<const char*>(matchedFamily), family);
        FcChar8* file = nullptr;
        if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FaceFile face;
            face.file = reinterpret_cast<const char*>(file);
            int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            face.index = index;
            face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
            face.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
            result = face;
        }
        FcPatternDestroy(match);
    }
    cache.emplace(key, result);
    return result;
}

std::string faceNameOf(const LOGFONT& logFont) {
    std::size_t length = strnlen(logFont.lfFaceName, LF_FACESIZE);
    std::string face(logFont.lfFaceName, length);
    while (!face.empty() && face.back() == ' ')
        face.pop_back();
    while (!face.empty() && face.front() == ' ')
        face.erase(face.begin());
    return face;
}

// "MS Sans Serif" was a bitmap font with a few sizes: a request between two of them got the
// smaller, and one below the smallest got the smallest (8 points). Programs of the time ask for
// heights such as 5 or 9 and expect that readable 8-point text; the outline font that stands in
// for it takes the same sizes. Pairs of cell height and character (em) height, in pixels.
struct RasterSize {
    int cell;
    int em;
};
constexpr RasterSize kSansSerifSizes[] = {{13, 11}, {16, 13}, {20, 16}, {24, 19}, {29, 24}, {37, 32}};

bool isRasterSansSerif(const std::string& face) { return sameName(face, "MS Sans Serif") || sameName(face, "Helv"); }

int snapToRasterSize(int height, bool emHeight) {
    const RasterSize* chosen = &kSansSerifSizes[0];
    for (const RasterSize& size : kSansSerifSizes)
        if ((emHeight ? size.em : size.cell) <= height) chosen = &size;
    return emHeight ? chosen->em : chosen->cell;
}

std::unique_ptr<FontRealization> realize(const LOGFONT& logFont) {
    const std::string face = faceNameOf(logFont);
    const bool bold = logFont.lfWeight >= FW_SEMIBOLD;
    const bool italic = logFont.lfItalic != 0;

    std::vector<std::string> candidates;
    Category category = categoryFromPitchAndFamily(logFont.lfPitchAndFamily);
    const Substitution* substitution = substitutionOf(face);
    if (substitution) {
        category = substitution->category;
    } else if (!face.empty()) {
        candidates.push_back(face);
    }
    for (const std::string& family : preferredFamilies(category))
        candidates.push_back(family);
    candidates.push_back("DejaVu Sans");

    std::optional<FaceFile> file;
    for (const std::string& family : candidates)
        if ((file = matchFamily(family, bold, italic, true))) break;
    if (!file) file = matchFamily("sans-serif", bold, italic, false);
    if (!file) {
        platform::debugLog("no font file for face \"%s\"", face.c_str());
        return nullptr;
    }

    FaceRequest request;
    request.file = file->file;
    request.index = file->index;
    // Heights beyond what any screen or page shows would only make enormous glyph bitmaps.
    constexpr int kLargestHeight = 1000;
    if (logFont.lfHeight > 0) {
        request.heightKind = HeightKind::Cell;
        request.height = std::min<int>(logFont.lfHeight, kLargestHeight);
    } else if (logFont.lfHeight < 0) {
        request.heightKind = HeightKind::Em;
        request.height = std::min(-int(logFont.lfHeight), kLargestHeight);
    } else {
        request.heightKind = HeightKind::Cell;
        request.height = 13; // the classic default: the cell of the 8-point dialog font
    }
    if (isRasterSansSerif(face)) request.height = snapToRasterSize(request.height, request.heightKind == HeightKind::Em);
    // FIXME: lfWidth (condensed or widened glyphs) and lfEscapement (rotated text) are not
    // realized; the font keeps its natural width and draws horizontally. A transform on the face
    // (FT_Set_Transform) and rotated placement in drawTextLine would add them.
    request.syntheticBold = file->syntheticBold;
    request.syntheticItalic = file->syntheticItalic;

    auto realization = std::make_unique<FontRealization>();
    realization->face = RealizedFont::open(request);
    if (!realization->face) return nullptr;
    realization->family = familyBits(category);
    realization->logFont = logFont;
    realization->crisp = drawnCrisp(logFont, substitution);
    return realization;
}

} // namespace

FontRealization* realizeFont(FontObject& font) {
    if (!font.realized) {
        std::unique_ptr<FontRealization> made = realize(font.logFont);
        if (!made) return nullptr;
        font.realized = std::shared_ptr<FontRealization>(std::move(made));
    }
    return static_cast<FontRealization*>(font.realized.get());
}

FontRealization* selectedFont(const DeviceContext& dc) {
    if (FontObject* font = findFont(dc.state.font)) return realizeFont(*font);
    // A DC always has a font selected; this is only reached with a stale one.
    static FontObject fallback = [] {
        FontObject object;
        object.logFont.lfHeight = 16;
        object.logFont.lfWeight = FW_BOLD;
        std::strcpy(object.logFont.lfFaceName, "System");
        return object;
    }();
    return realizeFont(fallback);
}

} // namespace gdi

namespace platform::fonts {

std::string shownFamily(const LOGFONT& font) {
    std::unique_ptr<gdi::FontRealization> made = gdi::realize(font);
    return made ? made->face->familyName() : std::string();
}

bool faceAvailable(const std::string& faceName) {
    LOGFONT font;
    std::strncpy(font.lfFaceName, faceName.c_str(), LF_FACESIZE - 1);
    const std::string face = gdi::faceNameOf(font);
    return !face.empty() && (gdi::substitutionOf(face) || gdi::matchFamily(face, false, false, true));
}

} // namespace platform::fonts

// fontconfig loses a block or two while it parses its configuration (FcInit), which
// LeakSanitizer reports in every sanitizer run of a program that draws text. The blocks are
// fontconfig's own and freed by nobody; FcFini at exit would free them but asserts while other
// users (Cairo) still hold its patterns. LeakSanitizer reads this list when it is linked in.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return HFONT();
    auto object = std::make_unique<gdi::FontObject>();
    object->logFont = *font;
    object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return HFONT(WORD(gdi::objects().add(std::move(object))));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                 BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT font;
    font.lfHeight = SHORT(height);
    font.lfWidth = SHORT(width);
    font.lfEscapement = SHORT(escapement);
    font.lfOrientation = SHORT(orientation);
    font.lfWeight = SHORT(weight);
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outputPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}
