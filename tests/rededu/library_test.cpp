/*
 * Checks the library as a loaded module: its exported names, the two folder bitmaps it loads and
 * the table of file bitmaps. The tests look at the copy already loaded with the program and leave
 * it loaded. Unloading is checked by a global environment, whose TearDown GoogleTest runs after
 * the last test, because the library's functions and bitmaps are gone from then on.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "platform/module.h"
#include "tests/rededu/rededu_fixture.h"

namespace {

// Every exported function, by its own name; the upper-case export name is derived.
const char* const kExports[] = {
    "DT_Strlen",      "DT_StrCount",    "DT_ExtractStr",  "CI_New",          "CI_Fill",
    "CI_CreateItem",  "CI_SetBitmaps",  "CI_ItemType",    "CI_SetHidden",    "CI_GetHidden",
    "CI_SetReadOnly", "CI_GetReadOnly", "CI_SetTag",      "CI_GetTag",       "CI_SetStick",
    "CI_GetStick",    "CI_SetNextLink", "CI_GetNextLink", "CI_SetPrevLink",  "CI_GetPrevLink",
    "CI_Copy",        "CI_DuplicateItem", "CI_Clone",     "CI_Empty",        "CI_DestroyItem",
    "CI_Lock",        "CI_Unlock",      "HG_Duplicate",   "CL_New",          "CL_Destroy",
    "CL_Lock",        "CL_Unlock",      "CI_WriteItem",   "CI_ReadItem",     "CI_RegisterFileBitmap",
    "CI_WM_MEASUREITEM", "CI_WM_DRAWITEM", "CI_DrawCaptionBox", "CI_GetCaptionBoxHeight", "CI_DrawItem",
    "CI_EditItem",    "DefEditTextItemProc", "EditSubclassProc", "DefSelectionProc",
};

class RededuLibrary : public rededutest::RededuTest {};

// Unloads the library once every test has run, while the platform is still whole, and checks
// that its exit deleted the folder bitmaps.
class UnloadAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        // Repeats what the fixture does, for a run in which no test using that fixture has started
        // the libraries.
        rededutest::startLibraries();
        HINSTANCE instance = GetModuleHandle("REDEDU.DLL");
        ASSERT_TRUE(instance);
        // The handles are copied first because unloading clears the two globals, and the deleted
        // bitmaps could not be asked about afterwards.
        HBITMAP open = hbOpenFolder;
        HBITMAP closed = hbCloseFolder;
        FreeLibrary(instance);
        EXPECT_FALSE(hbOpenFolder);
        EXPECT_FALSE(hbCloseFolder);
        BITMAP info;
        // GetObject returns 0 for a handle that no longer names an object.
        EXPECT_EQ(GetObject(open, sizeof info, &info), 0) << "the open folder is deleted";
        EXPECT_EQ(GetObject(closed, sizeof info, &info), 0) << "the closed folder is deleted";
    }
};
// The initialiser registers the environment before main runs. GoogleTest takes ownership of the
// object, so it is not deleted here.
const ::testing::Environment* const unloadAtEnd = ::testing::AddGlobalTestEnvironment(new UnloadAtEnd);

std::string upper(std::string name) {
    // toupper is undefined for negative values other than EOF, hence the cast where char may be
    // signed.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

TEST_F(RededuLibrary, ExportsEveryFunctionUnderBothNames) {
    // RTLD_NOLOAD finds the library only if it is already loaded, so a null result means that it
    // is not.
    void* library = dlopen("REDEDU.DLL", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the library is loaded with the program";
    for (const char* name : kExports) {
        void* byName = dlsym(library, name);
        void* byExportName = dlsym(library, upper(name).c_str());
        EXPECT_NE(byName, nullptr) << name;
        EXPECT_EQ(byExportName, byName) << upper(name);
    }
    // Ties the export to the function this program is linked with, which rules out a second copy
    // of the library.
    EXPECT_EQ(dlsym(library, "CI_NEW"), reinterpret_cast<void*>(&CI_New));
    // dlopen takes a reference even with RTLD_NOLOAD; it is given back here.
    dlclose(library);
}

TEST_F(RededuLibrary, LoadsItsFolderBitmapsAt13By13) {
    // The lower-case name finds the same module as the upper-case one used at unloading.
    EXPECT_EQ(GetModuleHandle("rededu.dll"), lhInstance);
    for (HBITMAP folder : {hbOpenFolder, hbCloseFolder}) {
        ASSERT_TRUE(folder);
        BITMAP info;
        ASSERT_EQ(GetObject(folder, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, 13);
        EXPECT_EQ(info.bmHeight, 13);
        EXPECT_GE(info.bmBitsPixel, 4);
    }
    EXPECT_NE(hbOpenFolder, hbCloseFolder);
}

TEST_F(RededuLibrary, FolderBitmapsShowTheirArt) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP previous = SelectObject(dc, hbCloseFolder);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "background";
    EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 0, 0)) << "outline";
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(255, 255, 0)) << "manila";
    // This replaces the closed folder directly, so previous still holds the bitmap the DC began
    // with. Putting that back releases the folder, since a bitmap selected into a DC cannot be
    // deleted.
    SelectObject(dc, hbOpenFolder);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(255, 255, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
}

TEST_F(RededuLibrary, FileBitmapTableRefusesNumberZeroAndFillsUp) {
    EXPECT_FALSE(CI_RegisterFileBitmap(0, hbOpenFolder));
    WORD number = 2000;
    while (CI_RegisterFileBitmap(number, hbOpenFolder)) ++number;
    // The loop ends with number at the first one refused: if 2003 is refused, 2000 to 2002 are in
    // the table.
    EXPECT_GT(number, 2000) << "room for other libraries' bitmaps";
    // Registering a null bitmap withdraws the entry. The last call does the same, so the table is
    // left with none of the test's entries.
    for (WORD n = 2000; n < number; ++n) EXPECT_TRUE(CI_RegisterFileBitmap(n, HBITMAP()));
    EXPECT_TRUE(CI_RegisterFileBitmap(number, hbOpenFolder)) << "withdrawn entries free their place";
    CI_RegisterFileBitmap(number, HBITMAP());
}

} // namespace
