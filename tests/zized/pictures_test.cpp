// GetPicBitmap, SubclassMDIForm, VBXTextClassProc and the about box procedure.
#include <dlfcn.h>

#include <string>

#include "tests/zized/zized_fixture.h"

using PicturesTest = ZizedFixture;

// Null comes back for a null picture, an empty picture and an icon. Only the last block, with a
// real bitmap, expects a handle.
TEST_F(PicturesTest, GetPicBitmapGivesOnlyBitmaps) {
    EXPECT_FALSE(GetPicBitmap(HPIC()));

    PIC empty;
    HPIC none = VBAllocPic(&empty);
    EXPECT_FALSE(GetPicBitmap(none));
    VBFreePic(none);

    PIC icon;
    icon.picType = PICTYPE_ICON;
    icon.picData.icon.hicon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    HPIC iconPicture = VBAllocPic(&icon);
    ASSERT_TRUE(iconPicture);
    EXPECT_FALSE(GetPicBitmap(iconPicture));
    VBFreePic(iconPicture);

    PIC bitmap;
    bitmap.picType = PICTYPE_BITMAP;
    bitmap.picData.bmp.hbitmap = CreateBitmap(16, 16, 1, 1, nullptr);
    // Noted before the picture is allocated, so that the check proves GetPicBitmap returns the
    // very handle that was put in and not a copy.
    const HBITMAP inside = bitmap.picData.bmp.hbitmap;
    HPIC bitmapPicture = VBAllocPic(&bitmap);
    EXPECT_EQ(GetPicBitmap(bitmapPicture), inside);
    VBFreePic(bitmapPicture); // the picture owns the bitmap
}

// Calls it twice and with a null window as well; neither may alter the window procedure or the
// style.
TEST_F(PicturesTest, SubclassMDIFormChangesNothing) {
    const auto procedure = GetWindowLong(container, GWL_WNDPROC);
    const auto style = GetWindowLong(container, GWL_STYLE);
    SubclassMDIForm(container);
    SubclassMDIForm(container);
    SubclassMDIForm(HWND());
    EXPECT_EQ(GetWindowLong(container, GWL_WNDPROC), procedure);
    EXPECT_EQ(GetWindowLong(container, GWL_STYLE), style);
}

// Sets and measures the text through the procedure itself. "After" has 5 characters, which is the
// length expected back.
TEST_F(PicturesTest, TextClassProcIsTheDefault) {
    SetWindowText(container, "Before");
    EXPECT_TRUE(VBXTextClassProc(container, WM_SETTEXT, 0, LPARAM("After")));
    char text[16];
    GetWindowText(container, text, sizeof text);
    EXPECT_STREQ(text, "After");
    EXPECT_EQ(VBXTextClassProc(container, WM_GETTEXTLENGTH, 0, 0), 5);
}

// Both commands return 0, so visibility is what tells them apart. The procedure is called
// directly, and any top window can play the about box.
TEST_F(PicturesTest, AboutBoxHidesOnlyOnCommand100) {
    HWND about = host::createContainerWindow(200, 100, "About");
    ShowWindow(about, SW_SHOW);
    EXPECT_EQ(AboutZYRZizedProc(about, WM_COMMAND, 101, 0), 0);
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_EQ(AboutZYRZizedProc(about, WM_COMMAND, 100, 0), 0);
    EXPECT_FALSE(IsWindowVisible(about));
    DestroyWindow(about);
}

// HG_Duplicate is the framework's own export, not only REDEDU's reached through ZIZED, and
// copies the whole block as the platform reports its size.
TEST_F(PicturesTest, HgDuplicateIsExportedByZizedItself) {
    for (const char* name : {"HG_Duplicate", "HG_DUPLICATE"}) {
        void* function = host::moduleFunction("ZIZED.VBX", name);
        Dl_info info{};
        // dladdr finds the library that contains an address. This separates a function defined in
        // ZIZED.VBX from one merely reachable through it.
        ASSERT_NE(dladdr(function, &info), 0) << name;
        EXPECT_TRUE(std::string(info.dli_fname).ends_with("/ZIZED.VBX"))
            << name << " is in " << info.dli_fname;
        auto duplicate = reinterpret_cast<HGLOBAL (*)(HGLOBAL, UINT)>(function);
        HGLOBAL block = GlobalAlloc(GHND, 5);
        // GlobalAlloc may round 5 bytes up, so the real size is asked for. Byte i is set to i + 1,
        // so with a size of 16 the last byte would be 16; a copy of just 5 bytes would leave it 0
        // under GHND.
        const DWORD size = GlobalSize(block);
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        for (DWORD i = 0; i < size; ++i)
            bytes[i] = BYTE(i + 1);
        GlobalUnlock(block);
        HGLOBAL copy = duplicate(block, GHND);
        ASSERT_TRUE(copy);
        EXPECT_EQ(GlobalSize(copy), size);
        auto* copied = static_cast<BYTE*>(GlobalLock(copy));
        EXPECT_EQ(copied[size - 1], BYTE(size)) << "the padding past the 5 bytes asked for comes too";
        GlobalUnlock(copy);
        GlobalFree(copy);
        GlobalFree(block);
    }
}

// Looks each export up by the exact spelling in the list. HG_Duplicate stands there in mixed case.
TEST_F(PicturesTest, ExportedUnderUpperCaseNames) {
    for (const char* name : {"GETPICBITMAP", "SUBCLASSMDIFORM", "VBXTEXTCLASSPROC", "ABOUTZYRFRAMEPROC",
                             "TEXT3DCTLPROC", "ZIZED3DCTLPROC", "GROUP3DCTLPROC", "LINE3DCTLPROC", "VBZYRSTD",
                             "VBDEREFCSTD", "CSTD_ENABLE", "CSTD_DISABLE", "VBZYRREGISTERMODEL",
                             "CSTD_GETFRAME3DSTRUCT", "LIBMAIN", "VBINITCC", "VBTERMCC", "HG_Duplicate"})
        EXPECT_NE(host::moduleFunction("ZIZED.VBX", name), nullptr) << name;
    // The exported name differs from the function's name in the source, so the address is compared
    // as well.
    EXPECT_EQ(
        host::bindModuleFunction<LRESULT (*)(HWND, UINT, WPARAM, LPARAM)>("ZIZED.VBX", "ABOUTZYRFRAMEPROC"),
        &AboutZYRZizedProc);
}
