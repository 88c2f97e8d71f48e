// The control framework: registration, the common block and the common message handling, driven
// through the host with ZIZED's own controls.
#include <cstring>

#include "tests/zized/zized_fixture.h"

using zizedtest::shownPixels;

namespace {

// Exercises the layer that the controls share: what registration does to a model, where the common
// block lies, and how messages for text, fonts, erasing, frames and links are answered. Most tests
// make a control through the fixture, change it by a host property or a window message, and then
// read the block, the window or its pixels. Some call a control procedure directly, because its
// raw return value is what matters. The registration slots are shared state, so the test that
// fills them resets them before and after.
LRESULT probeProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    return VBZYRStd(hctl, hwnd, msg, wParam, lParam);
}

// A null-terminated list with one standard entry and one common-property code. The slot test looks
// at index 1 to see the code turned into a catalogue pointer.
PPROPINFO probeProperties[] = {PPROPINFO_STD_CTLNAME, PPROPINFO_CSTD_CODE(IPROP_CSTD_OUTLINE), nullptr};

} // namespace

using CstdTest = ZizedFixture;

TEST_F(CstdTest, RegistrationCopiesTheModelIntoItsSlot) {
    LPMODEL text3d = host::findModel("Text3D");
    ASSERT_NE(text3d, nullptr);
    EXPECT_NE(text3d, &Text3DModel); // the host holds the private copy
    // The copy asks for the model's own data plus the common block, so the block has room directly
    // behind that data.
    EXPECT_EQ(text3d->cbCtlExtra, Text3DModel.cbCtlExtra + sizeof(tagCSTD));
    EXPECT_STREQ(text3d->npszClassName, "Text3D1");
    // Offset 49 lies past the terminator of the seven-character name, so the slot number kept
    // there does not disturb string comparisons.
    EXPECT_EQ(text3d->npszClassName[49], 2); // third in the registration order
    // The copy's list holds catalogue entries; the model as written keeps its codes.
    EXPECT_EQ(text3d->npproplist[22], &PPROPINFO_CSTD[IPROP_CSTD_ALIGNVER]);
    EXPECT_EQ(CSTD_CodeIndex(Text3DModel.npproplist[22]), IPROP_CSTD_ALIGNVER);
    EXPECT_EQ(text3d->npproplist[14], PPROPINFO_STD_CAPTION);
    EXPECT_EQ(text3d->npeventlist, Text3DModel.npeventlist);
}

TEST_F(CstdTest, TheFiftyFirstRegistrationIsRefused) {
    // Slot numbers start again at CSTD_Enable; the 50 probes fill every slot.
    CSTD_Enable(zized::instance());
    std::vector<std::string> names;
    std::vector<MODEL> models(51);
    for (int k = 0; k < 51; ++k)
        names.push_back("CstdProbe" + std::to_string(k));
    // This loop must stay separate from the one that fills names: a growing vector moves its
    // strings, which would leave the c_str pointers taken earlier dangling.
    for (int k = 0; k < 51; ++k) {
        MODEL& m = models[std::size_t(k)];
        m.pctlproc = probeProc;
        m.npszDefCtlName = names[std::size_t(k)].c_str();
        m.npszClassName = names[std::size_t(k)].c_str();
        m.npproplist = probeProperties;
        m.nValueProp = kNoValueProperty;
    }
    for (int k = 0; k < 50; ++k)
        EXPECT_TRUE(VBZYRRegisterModel(zized::instance(), &models[std::size_t(k)])) << k;
    EXPECT_EQ(cstd::modelCount(), 50);
    // The table is full at 50, so this call must fail and leave the host without a model of that
    // name.
    EXPECT_FALSE(VBZYRRegisterModel(zized::instance(), &models[50]));
    EXPECT_EQ(host::findModel("CstdProbe50"), nullptr);
    LPMODEL last = host::findModel("CstdProbe49");
    ASSERT_NE(last, nullptr);
    // Slot numbers count from 0, so the fiftieth probe, CstdProbe49, sits in slot 49.
    EXPECT_EQ(last->npszClassName[49], 49);
    EXPECT_EQ(last->npproplist[1], &PPROPINFO_CSTD[IPROP_CSTD_OUTLINE]);
    // Empties the table while the names and models that the probes were registered from still
    // exist.
    CSTD_Disable();
    EXPECT_EQ(cstd::modelCount(), 0);
}

TEST_F(CstdTest, BlockLiesBehindTheInstanceDataAndNullHasNone) {
    HCTL c = make("Text3D");
    // The offset comes from the model as written. The registered copy's cbCtlExtra already
    // includes the block, so using it here would point just past the block's end.
    EXPECT_EQ(reinterpret_cast<BYTE*>(block(c)),
              static_cast<BYTE*>(VBDerefControl(c)) + Text3DModel.cbCtlExtra);
    EXPECT_EQ(VBDerefCSTD(nullptr), nullptr);
    EXPECT_EQ(block(c)->ADULT, 1);
}

TEST_F(CstdTest, CaptionIndexIsTheCaptionOrTextPosition) {
    // The index is a position in the model's property list: 14 is where the registration test
    // finds PPROPINFO_STD_CAPTION in Text3D's list.
    EXPECT_EQ(block(make("Text3D"))->CAPTIONINDEX, 14);
    EXPECT_EQ(block(make("Zized3D"))->CAPTIONINDEX, 12);
    EXPECT_EQ(block(make("Group3D"))->CAPTIONINDEX, 18);
    EXPECT_EQ(block(make("Line3D", 100, 2))->CAPTIONINDEX, 0); // neither Caption nor Text
}

TEST_F(CstdTest, WindowTextIsTheCaption) {
    HCTL c = make("Text3D");
    HWND hwnd = hwndOf(c);
    // Clears the update region, so the GetUpdateRect check below can only see an invalidation made
    // by the new text.
    ValidateRect(hwnd, nullptr);
    SetWindowText(hwnd, "Hello");
    EXPECT_EQ(text(c, "Caption"), "Hello");
    EXPECT_TRUE(GetUpdateRect(hwnd, nullptr, FALSE)); // repainted
    {
        // The inner scope ends the CaptionLock before the later lines read the caption again and
        // replace it.
        cstd::CaptionLock caption(block(c));
        EXPECT_STREQ(caption.text(), "Hello");
    }
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The size passed includes the terminator: four bytes hold "Hel" and a NUL, and the result 3
    // counts only the characters. WM_GETTEXTLENGTH still reports all 5.
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 3);
    EXPECT_STREQ(buffer, "Hel");
    EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 5);

    host::setProperty(c, "Caption", std::string("Replaced"));
    char whole[32];
    EXPECT_EQ(GetWindowText(hwnd, whole, sizeof whole), 8);
    EXPECT_STREQ(whole, "Replaced");
}

TEST_F(CstdTest, NoCaptionReadsEmpty) {
    HCTL c = make("Text3D");
    // Filled beforehand, so that an empty string written by the control can be told from a buffer
    // it never touched.
    char buffer[8] = "junk";
    EXPECT_EQ(SendMessage(hwndOf(c), WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SendMessage(hwndOf(c), WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(CstdTest, WindowTextOfAControlWithoutCaptionLeavesItsPropertiesAlone) {
    HCTL c = make("Line3D", 100, 2, 10, 10, "Separator");
    // Line3D's caption index is 0, which stands for no caption. Used as a list position, 0 would
    // name the first property, so the control's name is what a missing check would overwrite.
    SetWindowText(hwndOf(c), "Renamed");
    EXPECT_EQ(text(c, "CtlName"), "Separator");
}

TEST_F(CstdTest, FontRequestsNeedHFontInTheList) {
    HCTL text3d = make("Text3D");
    // The host gave Text3D its font; the block answers for it.
    ASSERT_TRUE(block(text3d)->HFONT);
    EXPECT_EQ(SendMessage(hwndOf(text3d), WM_GETFONT, 0, 0), LRESULT(block(text3d)->HFONT.value()));

    // Line3D lists no HFont: the request goes to the default processing, not to the block.
    HCTL line = make("Line3D", 100, 2, 10, 60);
    // An invented handle that is never drawn with. If the block answered the request, this value
    // would come back and give it away.
    const HFONT marker(WORD(0x7777));
    block(line)->HFONT = marker;
    const LRESULT answered = SendMessage(hwndOf(line), WM_GETFONT, 0, 0);
    EXPECT_NE(answered, LRESULT(marker.value()));
    EXPECT_EQ(answered, DefWindowProc(hwndOf(line), WM_GETFONT, 0, 0));
    HFONT other = CreateFont(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    SendMessage(hwndOf(line), WM_SETFONT, WPARAM(other.value()), TRUE);
    EXPECT_EQ(block(line)->HFONT, marker);
    EXPECT_EQ(DefWindowProc(hwndOf(line), WM_GETFONT, 0, 0), LRESULT(other.value())); // the default took it
    // Puts back the font the window had before, so it does not keep a handle to the font deleted
    // at the end of the test.
    SendMessage(hwndOf(line), WM_SETFONT, WPARAM(answered), FALSE);

    ValidateRect(hwndOf(text3d), nullptr);
    // The last argument is the redraw flag. FALSE stores the font and leaves the window valid;
    // TRUE below stores it and invalidates the window too.
    SendMessage(hwndOf(text3d), WM_SETFONT, WPARAM(other.value()), FALSE);
    EXPECT_EQ(block(text3d)->HFONT, other);
    EXPECT_FALSE(GetUpdateRect(hwndOf(text3d), nullptr, FALSE));
    SendMessage(hwndOf(text3d), WM_SETFONT, WPARAM(other.value()), TRUE);
    EXPECT_TRUE(GetUpdateRect(hwndOf(text3d), nullptr, FALSE));
    paint();
    host::destroyControl(text3d); // before the font goes
    // The list keeps the order of creation, so its first entry is text3d. A destroyed control must
    // not stay in it.
    made.erase(made.begin());
    DeleteObject(other);
}

TEST_F(CstdTest, NoBkEraseSkipsErasing) {
    HCTL c = make("Text3D");
    ASSERT_TRUE(block(c)->NOBKERASE);
    HDC dc = GetDC(hwndOf(c));
    // Zero tells Windows that the background was not erased, so the painting code has to cover the
    // whole client area.
    EXPECT_EQ(SendMessage(hwndOf(c), WM_ERASEBKGND, WPARAM(dc.value()), 0), 0);
    ReleaseDC(hwndOf(c), dc);
}

TEST_F(CstdTest, HwndPropertyAndChecks) {
    HCTL c = make("Zized3D");
    EXPECT_EQ(number(c, "hwnd"), std::int32_t(hwndOf(c).value()));
    // Common properties are accepted by the check; the host stores and the control repaints.
    host::setProperty(c, "Outline", 3);
    EXPECT_EQ(block(c)->OUTLINE, 3);
    host::setProperty(c, "LeftMargin", 4);
    EXPECT_EQ(block(c)->LEFTMARGIN, 4);
    // The procedure is called directly to see the reply itself: 0 accepts the value and lets the
    // host store it.
    EXPECT_EQ(Zized3DCtlProc(c, hwndOf(c), VBM_CHECKPROPERTY, 29, 7), 0); // Outline
    // A common property without an action of its own repaints the control.
    paint();
    ValidateRect(hwndOf(c), nullptr);
    host::setProperty(c, "AlignHor", 1);
    EXPECT_TRUE(GetUpdateRect(hwndOf(c), nullptr, FALSE));
    EXPECT_EQ(block(c)->HALIGN, 1);
}

TEST_F(CstdTest, FrameDescriptionFromTheBevelProperties) {
    HCTL c = make("Zized3D", 120, 60);
    host::setProperty(c, "InteriorBevelEffect", 1);
    host::setProperty(c, "ExteriorBevelEffect", 0);
    host::setProperty(c, "ExteriorBevelWidth", 3);
    host::setProperty(c, "InteriorBevelWidth", 2);
    host::setProperty(c, "BevelInterval", 4);
    host::setProperty(c, "Outline", 2);
    _Zized3D fd;
    EXPECT_EQ(CSTD_GETFRAME3DSTRUCT(hwndOf(c), block(c), &fd), 0);
    EXPECT_EQ(fd.Outline, 2);
    EXPECT_EQ(fd.BevelWidth, 3);
    EXPECT_EQ(fd.BorderWidth, 4);
    // The effects are translated, not copied: interior effect 1 becomes 4 with bit 0x20 set, while
    // exterior effect 0 becomes 1 below. The widths and the interval pass through unchanged.
    EXPECT_EQ(fd.BevelInner, 4 | 0x20);
    EXPECT_EQ(fd.InnerBevelWidth, 2);
    EXPECT_EQ(fd.BevelOuter, 1);
    // The frame rectangle starts at the window's own origin, so right and bottom are the 120 x 60
    // pixels given to make.
    EXPECT_EQ(fd.frc.left, 0);
    EXPECT_EQ(fd.frc.right, 120);
    EXPECT_EQ(fd.frc.bottom, 60);
}

// The non-client frame: tried on a Zized3D whose block asks for it.
class NonclientTest : public ZizedFixture {
protected:
    // Makes a 100 x 50 control that draws its frame outside the client area. Bits in extraStyle
    // are added to the window style first, so the frame calculation already sees them.
    HCTL framed(DWORD extraStyle) {
        HCTL c = make("Zized3D", 100, 50);
        HWND hwnd = hwndOf(c);
        SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | LONG_PTR(extraStyle));
        // Must be set before SetWindowPos: SWP_FRAMECHANGED makes Windows ask for the client area
        // again, and the answer depends on this field. The other flags keep size, place and order
        // as they are.
        block(c)->NCFRAME = kNonclientFrame;
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        paint();
        return c;
    }
    // A client rectangle starts at (0, 0), so right and bottom are its width and height.
    static RECT client(HCTL c) {
        RECT rc;
        GetClientRect(hwndOf(c), &rc);
        return rc;
    }
};

TEST_F(NonclientTest, FrameInTheNonclientArea) {
    HCTL c = framed(0);
    // The defaults' margin of 8 on every side.
    EXPECT_EQ(client(c).right, 100 - 16);
    EXPECT_EQ(client(c).bottom, 50 - 16);
    // Area::Window counts from the window's corner, so (0, 0) lies in the frame and not in the
    // client area. The next pixel inward is already the white of the bevel.
    EXPECT_EQ(testdisplay::windowPixel(hwndOf(c), 0, 0, testdisplay::Area::Window), RGB(0, 0, 0)); // outline
    EXPECT_EQ(testdisplay::windowPixel(hwndOf(c), 1, 1, testdisplay::Area::Window), RGB(255, 255, 255));
}

TEST_F(NonclientTest, ScrollBarsMeanNoFrame) {
    // The reference: same size, same scroll bar and same recalculation, but no NCFRAME. Equal
    // client sizes and equal pixels then show that the frame was left out.
    HCTL plain = make("Zized3D", 100, 50, 10, 10);
    SetWindowLong(hwndOf(plain), GWL_STYLE, GetWindowLong(hwndOf(plain), GWL_STYLE) | LONG_PTR(WS_VSCROLL));
    SetWindowPos(hwndOf(plain), HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    HCTL c = framed(WS_VSCROLL);
    EXPECT_EQ(client(c).right, client(plain).right);
    EXPECT_EQ(client(c).bottom, client(plain).bottom);
    paint();
    EXPECT_EQ(zizedtest::firstDifference(shownPixels(hwndOf(c), testdisplay::Area::Window),
                                         shownPixels(hwndOf(plain), testdisplay::Area::Window)),
              "");
}

TEST_F(NonclientTest, BevelChangeRelaysTheFrameAtOnce) {
    HCTL c = framed(0);
    ASSERT_EQ(client(c).right, 84);
    host::setProperty(c, "ExteriorBevelWidth", 3); // margin 8 -> 10
    // Read straight after the property is set, without a paint or SetWindowPos by the test. The
    // new margin of 10 counts on both sides, hence 20.
    EXPECT_EQ(client(c).right, 100 - 20);
    EXPECT_EQ(client(c).bottom, 50 - 20);
    RECT window;
    GetWindowRect(hwndOf(c), &window);
    EXPECT_EQ(window.right - window.left, 100); // back to its size
    EXPECT_TRUE(IsWindowVisible(hwndOf(c)));
}

TEST_F(NonclientTest, HiddenControlStaysHidden) {
    HCTL c = framed(0);
    host::setProperty(c, "Visible", 0);
    host::setProperty(c, "Outline", 2);
    EXPECT_FALSE(IsWindowVisible(hwndOf(c)));
    // Outline 2 raises the margin from 8 to 9 a side, so the new frame is laid out even while the
    // window is hidden.
    EXPECT_EQ(client(c).right, 100 - 18);
}

// Link requests: the record's size at offset 2 and block handle at offset 6.
struct LinkRecord {
    // Starts zeroed, so a handle that nobody fills in reads as null; the test without DDE depends
    // on that.
    BYTE bytes[16] = {};
    DWORD size() const {
        DWORD v;
        // Copied bytewise, because a DWORD at offset 2 is not aligned.
        std::memcpy(&v, bytes + 2, sizeof v);
        return v;
    }
    HGLOBAL handle() const {
        WORD v;
        std::memcpy(&v, bytes + 6, sizeof v);
        return HGLOBAL(v);
    }
    void setHandle(HGLOBAL h) {
        WORD v = h.value();
        std::memcpy(bytes + 6, &v, sizeof v);
    }
};

TEST_F(CstdTest, LinkRequestsAnswerWithTheCaption) {
    HCTL c = make("Text3D");
    ASSERT_TRUE(block(c)->DDE); // Text3D's default
    host::setProperty(c, "Caption", std::string("Linked"));
    HWND hwnd = hwndOf(c);
    // The last argument is the index of the format asked for. Index 0 gives 1, which is CF_TEXT;
    // index 1 gives 0, which ends the list.
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKENUMFORMATS, 0, 0), 1);
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKENUMFORMATS, 0, 1), 0);

    LinkRecord get;
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKGETDATA, 1, LPARAM(get.bytes)), 0);
    // Six characters of "Linked" and the terminator.
    EXPECT_EQ(get.size(), 7u);
    ASSERT_TRUE(get.handle());
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(get.handle())), "Linked");
    GlobalUnlock(get.handle());
    // The block filled in by the get request belongs to the caller, who has to free it.
    GlobalFree(get.handle());

    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::strcpy(static_cast<char*>(GlobalLock(data)), "Poked");
    GlobalUnlock(data);
    LinkRecord set;
    set.setHandle(data);
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKSETDATA, 1, LPARAM(set.bytes)), 0);
    EXPECT_EQ(text(c, "Caption"), "Poked");
    // The control copies the text and leaves the block with the sender, so it must have released
    // its lock before the sender frees it.
    EXPECT_EQ(GlobalFlags(data) & GMEM_LOCKCOUNT, 0u);
    GlobalFree(data);
}

TEST_F(CstdTest, WithoutDdeLinkRequestsGoToTheDefault) {
    HCTL c = make("Text3D");
    host::setProperty(c, "_DDE", 0);
    host::setProperty(c, "Caption", std::string("Quiet"));
    HWND hwnd = hwndOf(c);
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKENUMFORMATS, 0, 0), 0);
    LinkRecord get;
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKGETDATA, 1, LPARAM(get.bytes)), 0);
    // The return value is 0 whether or not the request was served, so only the null handle shows
    // that nothing was supplied. For the set request below, the unchanged caption is the proof.
    EXPECT_FALSE(get.handle());
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::strcpy(static_cast<char*>(GlobalLock(data)), "Poked");
    GlobalUnlock(data);
    LinkRecord set;
    set.setHandle(data);
    EXPECT_EQ(Text3DCtlProc(c, hwnd, VBM_LINKSETDATA, 1, LPARAM(set.bytes)), 0);
    EXPECT_EQ(text(c, "Caption"), "Quiet");
    GlobalFree(data);
}

TEST_F(CstdTest, DestructionFreesTheCaptionAndPicture) {
    // Taken before the control exists, so the comparison covers every global block that the
    // control and its caption add.
    platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    HCTL c = make("Text3D");
    host::setProperty(c, "Caption", std::string("Goes away"));
    host::destroyControl(c);
    made.clear();
    EXPECT_EQ(platform::testing::memoryCensus().globalBlocks, before.globalBlocks);
}
