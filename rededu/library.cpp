// The library's entry and exit, its folder bitmaps and the table of bitmaps that item files name
// by number.
#include <array>

#include "platform/module.h"
#include "platform/resources.h"
#include "rededu/rededu_internal.h"

HINSTANCE lhInstance;
// Set by LibMain and cleared by WEP. CI_Fill copies these two handles into each new Label, and
// CI_ReadItem falls back on them for numbers it cannot resolve.
HBITMAP hbOpenFolder;
HBITMAP hbCloseFolder;

namespace {

// 13 x 13, 16 colours: a manila folder as the file manager of the time drew it.
constexpr std::string_view kFolderLegend = "W=FFFFFF K=000000 Y=FFFF00 O=808000 G=808080";

// One string is a row and one letter a pixel; each letter used needs its colour in the legend.
const platform::resources::PixelTable kOpenFolder{
    4,
    kFolderLegend,
    {
        "WWWWWWWWWWWWW",
        "WWKKKKWWWWWWW",
        "WKWYYYKWWWWWW",
        "KWYYYYYKKKKWW",
        "KWYYYYYYYYKWW",
        "KWYYKKKKKKKKK",
        "KWYKYYYYYYYYK",
        "KYKYYYYYYYYKG",
        "KYKYYYYYYYYKG",
        "KKYYYYYYYYKGW",
        "KKOOOOOOOOKGW",
        "KKKKKKKKKKGWW",
        "WWWWWWWWWWWWW",
    },
};

const platform::resources::PixelTable kClosedFolder{
    4,
    kFolderLegend,
    {
        "WWWWWWWWWWWWW",
        "WWKKKKWWWWWWW",
        "WKWYYYKWWWWWW",
        "KKKKKKKKKKKKW",
        "KWWWWWWWWWWKG",
        "KWYYYYYYYYOKG",
        "KWYYYYYYYYOKG",
        "KWYYYYYYYYOKG",
        "KWYYYYYYYYOKG",
        "KWYYYYYYYYOKG",
        "KOOOOOOOOOOKG",
        "KKKKKKKKKKKKG",
        "WGGGGGGGGGGGG",
    },
};

// Bitmaps named in item files by a number of their own. Few: the two folders and the two check
// marks of the choice list.
struct FileBitmap {
    // 0 marks a free slot, which is why 0 cannot be registered as a number.
    WORD number = 0;
    WORD handle = 0;
};
std::array<FileBitmap, 8> fileBitmaps;

// The order matters: the pictures must be added as resources before LoadBitmap can find them, and
// loaded before their handles can be registered.
int LibMain(HINSTANCE instance) {
    lhInstance = instance;
    platform::resources::addBitmap(instance, IDB_OPENFOLDER, kOpenFolder);
    platform::resources::addBitmap(instance, IDB_CLOSEFOLDER, kClosedFolder);
    hbOpenFolder = LoadBitmap(instance, MAKEINTRESOURCE(IDB_OPENFOLDER));
    hbCloseFolder = LoadBitmap(instance, MAKEINTRESOURCE(IDB_CLOSEFOLDER));
    CI_RegisterFileBitmap(IDB_OPENFOLDER, hbOpenFolder);
    CI_RegisterFileBitmap(IDB_CLOSEFOLDER, hbCloseFolder);
    rededu::registerEditorDialogs(instance);
    return 1;
}

// Undoes LibMain. The numbers are withdrawn before the bitmaps are deleted, so the table never
// hands out a dead handle.
int WEP(int) {
    CI_RegisterFileBitmap(IDB_OPENFOLDER, HBITMAP());
    CI_RegisterFileBitmap(IDB_CLOSEFOLDER, HBITMAP());
    DeleteObject(hbOpenFolder);
    DeleteObject(hbCloseFolder);
    hbOpenFolder = HBITMAP();
    hbCloseFolder = HBITMAP();
    platform::resources::removeAll(lhInstance);
    return 1;
}

} // namespace

TOLVERA_MODULE("REDEDU.DLL", LibMain, WEP);

// One call adds, replaces or, with a null hb, withdraws an entry. The whole table is searched for
// the number before a free slot is used, because a withdrawal can leave a gap ahead of an existing
// entry; filling the gap at once would list that number twice.
extern "C" BOOL CI_RegisterFileBitmap(WORD fileNumber, HBITMAP hb) {
    if (fileNumber == 0) return FALSE;
    FileBitmap* freeSlot = nullptr;
    for (FileBitmap& entry : fileBitmaps) {
        if (entry.number == fileNumber) {
            entry.handle = hb.value();
            if (!hb) entry.number = 0;
            return TRUE;
        }
        if (entry.number == 0 && !freeSlot) freeSlot = &entry;
    }
    // Withdrawing a number that is not registered counts as success.
    if (!hb) return TRUE;
    if (!freeSlot) return FALSE;
    *freeSlot = {fileNumber, hb.value()};
    return TRUE;
}

namespace rededu {

// A handle that is not registered comes back unchanged and is written to the file as it is.
WORD fileNumberOfBitmap(WORD handle) {
    if (handle == 0) return 0;
    for (const FileBitmap& entry : fileBitmaps)
        if (entry.number != 0 && entry.handle == handle) return entry.number;
    return handle;
}

// 0 means not found, and bitmapFromFile then uses the folder bitmap; 1000 gives the open folder
// while the library is loaded.
WORD bitmapOfFileNumber(WORD number) {
    if (number == 0) return 0;
    for (const FileBitmap& entry : fileBitmaps)
        if (entry.number == number) return entry.handle;
    return 0;
}

} // namespace rededu

TOLVERA_EXPORT_ALIAS(CI_RegisterFileBitmap, CI_REGISTERFILEBITMAP);
