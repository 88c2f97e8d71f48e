// The Cardfile reader: version, card count, index lines and card texts of Windows Cardfile 3.0
// ("MGC") and 3.1 ("RRG") files.
//
// Card files come from elsewhere, so every read is checked for the bytes it delivered: a file
// cut short inside the header, an index entry or a card's data, a card number outside the count,
// or an offset or length that points past the end gives -1 or "", never bytes that are not in
// the file. Each call opens the file, reads what it needs into fresh buffers and closes it on
// every path; nothing survives between calls.
#include <cstring>

#include "zized/record_helpers.h"

#include "platform/files.h"
#include "platform/memory.h"
#include "platform/module.h"

namespace {

constexpr LONG kIndexEntrySize = 52;
constexpr LONG kDataOffsetInEntry = 6;
constexpr LONG kIndexLineInEntry = 11;
constexpr std::size_t kIndexLineLength = 40;

enum class CardFormat { None, Cardfile30, Cardfile31 };

// One open card file, closed when it goes out of scope.
class CardFile {
public:
    explicit CardFile(LPCSTR fileName) {
        OFSTRUCT of;
        m_file = fileName ? OpenFile(fileName, &of, OF_READ) : HFILE_ERROR;
    }
    ~CardFile() {
        if (isOpen()) _lclose(m_file);
    }
    CardFile(const CardFile&) = delete;
    CardFile& operator=(const CardFile&) = delete;

    bool isOpen() const { return m_file != HFILE_ERROR; }

    // Reads exactly `bytes` bytes or fails.
    bool read(void* buffer, UINT bytes) { return _lread(m_file, buffer, bytes) == bytes; }
    bool readWord(WORD& value) {
        BYTE b[2];
        if (!read(b, sizeof b)) return false;
        value = WORD(b[0] | (b[1] << 8));
        return true;
    }
    bool readDword(DWORD& value) {
        BYTE b[4];
        if (!read(b, sizeof b)) return false;
        value = DWORD(b[0]) | (DWORD(b[1]) << 8) | (DWORD(b[2]) << 16) | (DWORD(b[3]) << 24);
        return true;
    }
    bool seek(LONG offset, int origin = 0) { return _llseek(m_file, offset, origin) != -1; }

    // The signature: reads the first three bytes.
    CardFormat format() {
        char signature[3];
        if (!read(signature, sizeof signature)) return CardFormat::None;
        if (std::memcmp(signature, "RRG", 3) == 0) return CardFormat::Cardfile31;
        if (std::memcmp(signature, "MGC", 3) == 0) return CardFormat::Cardfile30;
        return CardFormat::None;
    }

private:
    HFILE m_file = HFILE_ERROR;
};

LONG headerLength(CardFormat format) {
    return format == CardFormat::Cardfile31 ? 9 : 5;
}

// The card count from the header, read just after the signature; -1 for a header cut short.
LONG cardCount(CardFile& file, CardFormat format) {
    if (format == CardFormat::Cardfile31 && !file.seek(4, 1)) return -1; // last object's identifier
    WORD count;
    return file.readWord(count) ? LONG(count) : -1;
}

// Opens, classifies and checks the card number; positions the file at the start of the card's
// index entry. None when the card cannot be read.
CardFormat seekToEntry(CardFile& file, SHORT cn) {
    if (!file.isOpen()) return CardFormat::None;
    CardFormat format = file.format();
    if (format == CardFormat::None) return CardFormat::None;
    LONG count = cardCount(file, format);
    if (cn < 0 || cn >= count) return CardFormat::None;
    if (!file.seek(headerLength(format) + kIndexEntrySize * cn)) return CardFormat::None;
    return format;
}

HLSTR emptyString() {
    return VBCreateHlstr(nullptr, 0);
}

// Reads L bytes of text through a moveable block into a new host string; "" when the file holds
// fewer than L bytes from here.
HLSTR readText(CardFile& file, WORD length) {
    HGLOBAL block = GlobalAlloc(GHND, length);
    if (!block) return emptyString();
    void* text = GlobalLock(block);
    HLSTR result = text && file.read(text, length) ? VBCreateHlstr(text, length) : emptyString();
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

} // namespace

extern "C" {

SHORT CRD_Version(LPCSTR FileName) {
    CardFile file(FileName);
    if (!file.isOpen()) return -1;
    switch (file.format()) {
    case CardFormat::Cardfile30: return 30;
    case CardFormat::Cardfile31: return 31;
    case CardFormat::None: break;
    }
    return 0;
}

SHORT CRD_Number(LPCSTR FileName) {
    CardFile file(FileName);
    if (!file.isOpen()) return -1;
    CardFormat format = file.format();
    if (format == CardFormat::None) return -1;
    return SHORT(cardCount(file, format));
}

HLSTR CRD_Index(LPCSTR FileName, SHORT cn) {
    CardFile file(FileName);
    if (seekToEntry(file, cn) == CardFormat::None) return emptyString();
    BYTE entry[kIndexEntrySize] = {};
    if (!file.read(entry, sizeof entry)) return emptyString();
    const char* line = reinterpret_cast<const char*>(entry + kIndexLineInEntry);
    return VBCreateHlstr(line, USHORT(strnlen(line, kIndexLineLength)));
}

HLSTR CRD_Text(LPCSTR FileName, SHORT cn) {
    CardFile file(FileName);
    CardFormat format = seekToEntry(file, cn);
    if (format == CardFormat::None) return emptyString();
    DWORD dataOffset;
    if (!file.seek(kDataOffsetInEntry, 1) || !file.readDword(dataOffset)) return emptyString();
    if (dataOffset > 0x7FFFFFFF || !file.seek(LONG(dataOffset))) return emptyString();

    WORD word;
    if (!file.readWord(word)) return emptyString();
    if (format == CardFormat::Cardfile31) {
        if (word != 0) return emptyString(); // an embedded object: the text is not read
    } else if (word != 0) {
        // The card's bitmap: width, height, x and y, then its bits.
        if (!file.seek(8 + LONG(word), 1)) return emptyString();
    }
    WORD length;
    if (!file.readWord(length) || length == 0) return emptyString();
    return readText(file, length);
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(CRD_Version, CRD_VERSION);
TOLVERA_EXPORT_ALIAS(CRD_Number, CRD_NUMBER);
TOLVERA_EXPORT_ALIAS(CRD_Index, CRD_INDEX);
TOLVERA_EXPORT_ALIAS(CRD_Text, CRD_TEXT);
