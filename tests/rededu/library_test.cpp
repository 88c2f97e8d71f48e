#include <gtest/gtest.h>

#include "platform/module.h"
#include "tests/rededu/rededu_fixture.h"
#include "tests/support/exports.h"

namespace {

// Every exported function of REDEDU, under its own name and its export name.
const testsupport::Export kExports[] = {
    {"DT_Strlen", "DT_STRLEN"},
    {"DT_StrCount", "DT_STRCOUNT"},
    {"DT_ExtractStr", "DT_EXTRACTSTR"},
    {"CI_New", "CI_NEW"},
    {"CI_Fill", "CI_FILL"},
    {"CI_CreateItem", "CI_CREATEITEM"},
    {"CI_SetBitmaps", "CI_SETBITMAPS"},
    {"CI_ItemType", "CI_ITEMTYPE"},
    {"CI_SetHidden", "CI_SETHIDDEN"},
    {"CI_GetHidden", "CI_GETHIDDEN"},
    {"CI_SetReadOnly", "CI_SETREADONLY"},
    {"CI_GetReadOnly", "CI_GETREADONLY"},
    {"CI_SetTag", "CI_SETTAG"},
    {"CI_GetTag", "CI_GETTAG"},
    {"CI_SetStick", "CI_SETSTICK"},
    {"CI_GetStick", "CI_GETSTICK"},
    {"CI_SetNextLink", "CI_SETNEXTLINK"},
    {"CI_GetNextLink", "CI_GETNEXTLINK"},
    {"CI_SetPrevLink", "CI_SETPREVLINK"},
    {"CI_GetPrevLink", "CI_GETPREVLINK"},
    {"CI_Copy", "CI_COPY"},
    {"CI_DuplicateItem", "CI_DUPLICATEITEM"},
    {"CI_Clone", "CI_CLONE"},
    {"CI_Empty", "CI_EMPTY"},
    {"CI_DestroyItem", "CI_DESTROYITEM"},
    {"CI_Lock", "CI_LOCK"},
    {"CI_Unlock", "CI_UNLOCK"},
    {"HG_Duplicate", "HG_DUPLICATE"},
    {"CL_New", "CL_NEW"},
    {"CL_Destroy", "CL_DESTROY"},
    {"CL_Lock", "CL_LOCK"},
    {"CL_Unlock", "CL_UNLOCK"},
    {"CI_WriteItem", "CI_WRITEITEM"},
    {"CI_ReadItem", "CI_READITEM"},
    {"CI_RegisterFileBitmap", "CI_REGISTERFILEBITMAP"},
    {"CI_WM_MEASUREITEM", "CI_WM_MEASUREITEM"},
    {"CI_WM_DRAWITEM", "CI_WM_DRAWITEM"},
    {"CI_DrawCaptionBox", "CI_DRAWCAPTIONBOX"},
    {"CI_GetCaptionBoxHeight", "CI_GETCAPTIONBOXHEIGHT"},
    {"CI_DrawItem", "CI_DRAWITEM"},
    {"CI_EditItem", "CI_EDITITEM"},
    {"DefEditTextItemProc", "DEFEDITTEXTITEMPROC"},
    {"EditSubclassProc", "EDITSUBCLASSPROC"},
    {"DefSelectionProc", "DEFSELECTIONPROC"},
};

class RededuLibrary : public rededutest::RededuTest {};

// Unloads the library once every test has run, while the platform is still whole, and checks
// that its exit deleted the folder bitmaps.
class UnloadAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        rededutest::startLibraries();
        HINSTANCE instance = GetModuleHandle("REDEDU.DLL");
        ASSERT_TRUE(instance);
        HBITMAP open = hbOpenFolder;
        HBITMAP closed = hbCloseFolder;
        FreeLibrary(instance);
        EXPECT_FALSE(hbOpenFolder);
        EXPECT_FALSE(hbCloseFolder);
        BITMAP info;
        EXPECT_EQ(GetObject(open, sizeof info, &info), 0) << "the open folder is deleted";
        EXPECT_EQ(GetObject(closed, sizeof info, &info), 0) << "the closed folder is deleted";
    }
};
const ::testing::Environment* const unloadAtEnd = ::testing::AddGlobalTestEnvironment(new UnloadAtEnd);

TEST_F(RededuLibrary, ExportsEveryFunctionUnderBothNames) {
    testsupport::expectExports("REDEDU.DLL", kExports);
}

TEST_F(RededuLibrary, LoadsItsFolderBitmapsAt13By13) {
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
    EXPECT_GT(number, 2000) << "room for other libraries' bitmaps";
    for (WORD n = 2000; n < number; ++n) EXPECT_TRUE(CI_RegisterFileBitmap(n, HBITMAP()));
    EXPECT_TRUE(CI_RegisterFileBitmap(number, hbOpenFolder)) << "withdrawn entries free their place";
    CI_RegisterFileBitmap(number, HBITMAP());
}

} // namespace
