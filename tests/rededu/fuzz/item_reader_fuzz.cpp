// libFuzzer target: CI_ReadItem over a file of any bytes, read record after record to its end.
// Each item read is used the way the rest of the system uses items (strings measured, choice
// lists walked, fonts read, the item copied and written again); every block must be freed and
// every lock released afterwards.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/memory.h"
#include "rededu/rededu.h"

namespace {

std::string scratchPath(const char* name) {
    // On Linux /dev/shm lives in memory, so rewriting the input file on each run costs no disk
    // access; /tmp serves where it can't be written. The process id keeps fuzz processes running
    // side by side out of each other's files.
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/rededu-fuzz-" + std::to_string(getpid()) + "-" + name;
}

const std::string kInput = scratchPath("in");
const std::string kOutput = scratchPath("out");

// Declared after the two path strings, so at exit it is destroyed before them and can still read
// them. abort() runs no destructors: after a fault the scratch files stay.
struct ScratchCleanup {
    ~ScratchCleanup() {
        unlink(kInput.c_str());
        unlink(kOutput.c_str());
    }
} scratchCleanup;

// Aborts so that libFuzzer takes the input for a crash and saves it.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "item reader fault: %s\n", what);
    std::abort();
}

// A string at the start of a block ends inside the block.
void checkString(WORD handle) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    const char* text = static_cast<const char*>(GlobalLock(block));
    require(text != nullptr && size > 0, "string block missing");
    require(memchr(text, 0, size) != nullptr, "string without its NUL");
    GlobalUnlock(block);
}

void checkChoices(WORD handle, SHORT selected) {
    HGLOBAL block(handle);
    DWORD size = GlobalSize(block);
    const char* list = static_cast<const char*>(GlobalLock(block));
    require(list != nullptr && size >= 2, "choice block missing");
    // The cast reads a length that came back negative as unsigned 16-bit: -25536 becomes 40000.
    // Blocks above 32767 bytes, the largest signed 16-bit value, are let off the length and count
    // checks.
    require(DWORD(std::uint16_t(DT_Strlen(list))) <= size || size > 32767, "choice list beyond its block");
    int count = 0;
    // Index 0 gives the first string; index 1, asked of a string, gives the one after it, until
    // null ends the walk.
    for (LPSTR p = DT_ExtractStr(list, 0); p; p = DT_ExtractStr(p, 1)) {
        require(p >= list && p < list + size, "choice string outside its block");
        ++count;
    }
    require(count == DT_StrCount(list) || size > 32767, "choice count");
    // The index comes from the file and may be any SHORT, so null is an accepted answer.
    LPSTR chosen = DT_ExtractStr(list, selected);
    if (chosen) require(std::strlen(chosen) < size, "chosen string");
    GlobalUnlock(block);
}

void checkFont(WORD handle) {
    HGLOBAL block(handle);
    require(GlobalSize(block) >= sizeof(LOGFONT), "font block too small");
    auto* font = static_cast<const LOGFONT*>(GlobalLock(block));
    require(font != nullptr, "font block missing");
    require(strnlen(font->lfFaceName, LF_FACESIZE) < LF_FACESIZE, "face name without its NUL");
    GlobalUnlock(block);
}

void useItem(HGLOBAL hItem, HFILE out) {
    tagRededuItem record;
    // Works on a copy of the record so that the item isn't locked during the checks. The handles
    // in it still belong to the item.
    std::memcpy(&record, CI_Lock(hItem), sizeof record);
    CI_Unlock(hItem);
    require(strnlen(record.Caption, sizeof record.Caption) < sizeof record.Caption, "caption without its NUL");
    const tagRededuData& d = record.itemData;
    switch (record.itemType) {
    case CIT_TEXT: checkString(d.Text.hg); break;
    case CIT_FILENAME:
        checkString(d.FileName.hgFN);
        checkString(d.FileName.hgMS);
        break;
    case CIT_FONT: checkFont(d.Font.hgLogFont); break;
    case CIT_SELECTION: checkChoices(d.Selection.Options, d.Selection.Selected); break;
    default: break;
    }
    HGLOBAL copy = CI_DuplicateItem(hItem);
    CI_WriteItem(copy, out);
    CI_DestroyItem(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* in = std::fopen(kInput.c_str(), "wb");
    if (!in) return 0;
    if (size) std::fwrite(data, 1, size, in);
    std::fclose(in);

    const platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    HFILE file = _lopen(kInput.c_str(), READ);
    HFILE out = _lcreat(kOutput.c_str(), 0);
    require(file != HFILE_ERROR && out != HFILE_ERROR, "scratch files");
    for (int records = 0;; ++records) {
        // A full record takes at least sizeof(tagRededuItem) bytes. With 292-byte records, 584
        // bytes give reads 0 and 1, then read 2 at the end; the limit is 3.
        require(records <= int(size / sizeof(tagRededuItem)) + 1, "reader does not advance");
        LONG at = _llseek(file, 0, 1);
        HGLOBAL h = CI_ReadItem(file);
        require(bool(h), "no item");
        useItem(h, out);
        CI_DestroyItem(h);
        // The position was taken before the read, so one read always happens at or past the end,
        // and even that must return an item. An empty input gets just this one.
        if (at >= LONG(size)) break;
    }
    _lclose(out);
    _lclose(file);
    require(platform::testing::memoryCensus() == before, "blocks leaked or locks held");
    return 0;
}
