// Item file records: the 292-byte item record as it lies in memory, then one entry per value
// block (a 4-byte length and the block's bytes).
//
// Files come from anywhere, so the reader trusts nothing it reads: it never reads past the data
// the file gives, never allocates more than the file still holds, ends a record cut short as an
// empty item (as at the end of the file), and closes every string it hands on inside its block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/module.h"
#include "rededu/rededu_internal.h"

using rededu::LockedItem;

namespace {

constexpr UINT kRecordSize = sizeof(tagRededuItem);
constexpr LONG kChunk = 64 * 1024;

enum class BlockKind { String, Delimited, Font };

BlockKind blockKind(SHORT itemType) {
    switch (itemType) {
    case CIT_FONT: return BlockKind::Font;
    case CIT_SELECTION: return BlockKind::Delimited;
    default: return BlockKind::String;
    }
}

// Bytes left in the file after the current position, or -1 when the file cannot tell.
LONG bytesLeft(HFILE file) {
    LONG here = _llseek(file, 0, 1);
    if (here < 0) return -1;
    LONG end = _llseek(file, 0, 2);
    _llseek(file, here, 0);
    return end < here ? -1 : end - here;
}

// After a record cut short nothing further in the file can be trusted to start a record.
void skipToEnd(HFILE file) {
    _llseek(file, 0, 2);
}

// Gives the bytes what later readers of the block rely on: a string its NUL, a choice list its
// closing pair of NULs, a font the full LOGFONT with a terminated face name.
void mendBlock(std::vector<BYTE>& bytes, BlockKind kind) {
    switch (kind) {
    case BlockKind::String:
        if (std::find(bytes.begin(), bytes.end(), BYTE(0)) == bytes.end()) bytes.push_back(0);
        break;
    case BlockKind::Delimited: {
        static constexpr BYTE kPair[2] = {0, 0};
        if (std::search(bytes.begin(), bytes.end(), kPair, kPair + 2) != bytes.end()) break;
        if (bytes.empty() || bytes.back() != 0) bytes.push_back(0);
        bytes.push_back(0);
        break;
    }
    case BlockKind::Font: {
        if (bytes.size() < sizeof(LOGFONT)) bytes.resize(sizeof(LOGFONT), 0);
        constexpr std::size_t kFace = offsetof(LOGFONT, lfFaceName);
        auto face = bytes.begin() + kFace;
        if (std::find(face, face + LF_FACESIZE, BYTE(0)) == face + LF_FACESIZE) face[LF_FACESIZE - 1] = 0;
        break;
    }
    }
}

// Reads one block entry: its length, then its bytes into a new block. Null when the file ends
// first. Memory grows with the bytes actually read, so a false length costs nothing.
HGLOBAL readBlock(HFILE file, BlockKind kind) {
    DWORD length = 0;
    if (_lread(file, &length, sizeof length) != sizeof length) return HGLOBAL();
    LONG left = bytesLeft(file);
    if (left >= 0 && DWORD(left) < length) return HGLOBAL();
    std::vector<BYTE> bytes;
    while (bytes.size() < length) {
        LONG want = LONG(std::min<DWORD>(DWORD(kChunk), length - DWORD(bytes.size())));
        std::size_t at = bytes.size();
        bytes.resize(at + std::size_t(want));
        if (_hread(file, bytes.data() + at, want) != want) return HGLOBAL();
    }
    mendBlock(bytes, kind);
    return rededu::blockFromBytes(bytes.data(), bytes.size());
}

// A Label's bitmap as this run knows it: a registered number maps back to its bitmap, any other
// number (a file from elsewhere) to the folder bitmap of that state.
WORD bitmapFromFile(WORD number, HBITMAP folder) {
    if (number == 0) return 0;
    WORD handle = rededu::bitmapOfFileNumber(number);
    return handle ? handle : folder.value();
}

} // namespace

extern "C" DWORD CI_WriteItem(HGLOBAL hItem, HFILE FileHandle) {
    LockedItem item(hItem);
    if (!item) return 0;
    tagRededuItem record;
    std::memcpy(&record, item.get(), kRecordSize);
    if (record.itemType == CIT_LABEL) {
        // This run's bitmap handles mean nothing in another run: files carry stable numbers.
        record.itemData.Label.hbOpen = rededu::fileNumberOfBitmap(record.itemData.Label.hbOpen);
        record.itemData.Label.hbClose = rededu::fileNumberOfBitmap(record.itemData.Label.hbClose);
    }
    _lwrite(FileHandle, &record, kRecordSize);
    DWORD total = kRecordSize;
    rededu::OwnedBlocks blocks = rededu::ownedBlocks(record.itemType);
    for (int i = 0; i < blocks.count; ++i) {
        HGLOBAL block(rededu::wordAt(record, blocks.offsets[i]));
        DWORD length = GlobalSize(block);
        _lwrite(FileHandle, &length, sizeof length);
        rededu::Locked<BYTE> data(block);
        if (data && length) _hwrite(FileHandle, data.get(), LONG(length)); // 0 bytes would truncate
        total += length + sizeof length;
    }
    return total;
}

extern "C" HGLOBAL CI_ReadItem(HFILE FileHandle) {
    HGLOBAL hItem = CI_New("");
    LockedItem item(hItem);
    if (!item) return hItem;
    tagRededuItem record{};
    if (_lread(FileHandle, &record, kRecordSize) != kRecordSize) {
        skipToEnd(FileHandle);
        return hItem; // the end of the file, or a record cut short: an empty item
    }
    record.Caption[CI_CAPTIONSIZE - 1] = '\0';
    rededu::OwnedBlocks blocks = rededu::ownedBlocks(record.itemType);
    HGLOBAL read[2];
    for (int i = 0; i < blocks.count; ++i) {
        read[i] = readBlock(FileHandle, blockKind(record.itemType));
        if (!read[i]) {
            for (int j = 0; j < i; ++j) GlobalFree(read[j]);
            skipToEnd(FileHandle);
            return hItem;
        }
        rededu::setWordAt(record, blocks.offsets[i], read[i].value());
    }
    if (record.itemType == CIT_LABEL) {
        record.itemData.Label.hbOpen = bitmapFromFile(record.itemData.Label.hbOpen, hbOpenFolder);
        record.itemData.Label.hbClose = bitmapFromFile(record.itemData.Label.hbClose, hbCloseFolder);
    }
    std::memcpy(item.get(), &record, kRecordSize);
    return hItem;
}

TOLVERA_EXPORT_ALIAS(CI_WriteItem, CI_WRITEITEM);
TOLVERA_EXPORT_ALIAS(CI_ReadItem, CI_READITEM);
