// Writes the seed corpus of the item-reader fuzz run: files of records as the library writes
// them, one per item type, a stream of every type, and a list file of settings.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "rededu/rededu.h"

namespace {

LPARAM text(const char* s) {
    return reinterpret_cast<LPARAM>(s);
}

std::vector<HGLOBAL> everyType() {
    // Fields not set here hold the same values on each run, so the seed files don't vary.
    static LOGFONT font;
    font.lfHeight = -11;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    HGLOBAL folder = CI_CreateItem("Folder", CIT_LABEL, RGB(0, 0, 128), 0);
    // The folder mark is a flag in the record, set under the lock after the item is created as a
    // plain label.
    CI_Lock(folder)->Flags = CIF_FOLDER;
    CI_Unlock(folder);
    // The order decides the seed file names: the text item becomes type0, the folder type9. The
    // number is the list position, not the type code.
    return {
        CI_CreateItem("Name", CIT_TEXT, text("Tolvera user"), 0),
        CI_CreateItem("Color", CIT_COLOR, RGB(192, 192, 192), 1),
        CI_CreateItem("Autoload File", CIT_FILENAME, text("C:\\TLV\\HOME.TDB"), text("*.TDB")),
        CI_CreateItem("Save Layout", CIT_BOOLEAN, 1, 0),
        CI_CreateItem("Font", CIT_FONT, reinterpret_cast<LPARAM>(&font), 1),
        CI_CreateItem("Port", CIT_SELECTION, text("COM1\0COM2\0COM3\0COM4\0\0"), 1),
        CI_CreateItem("Ratio", CIT_FLOAT, 3, 0),
        CI_CreateItem("Count", CIT_INTEGER, 42, 0),
        CI_CreateItem("", CIT_LABEL, RGB(128, 0, 0), 0),
        folder,
    };
}

// The optional count is a 16-bit word ahead of the records; ten items give 0A 00. The fuzz target
// reads from offset 0, so in such a file it sees the records shifted by two bytes.
void writeFile(const std::string& path, const std::vector<HGLOBAL>& items, bool withCount) {
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    if (withCount) {
        WORD count = WORD(items.size());
        _lwrite(file, &count, sizeof count);
    }
    for (HGLOBAL h : items) CI_WriteItem(h, file);
    _lclose(file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<HGLOBAL> items = everyType();
    for (std::size_t i = 0; i < items.size(); ++i) writeFile(dir + "/type" + std::to_string(i), {items[i]}, false);
    writeFile(dir + "/stream", items, false);
    writeFile(dir + "/listfile", items, true);
    // Writing leaves the items alive, so the same handles serve all the files and are freed once,
    // here.
    for (HGLOBAL h : items) CI_DestroyItem(h);
    return 0;
}
