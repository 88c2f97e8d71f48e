// The library entry: the models in registration order with their lists, default properties,
// attach counting and the module's bitmaps.
#include <vector>

#include "platform/resources.h"
#include "rededu/rededu.h"
#include "tests/zized/zized_fixture.h"

using zizedtest::Pixels;

namespace {

// Keeps the order in which the host lists the properties, because a position in that list is what
// nDefProp and nValueProp hold. Sorting the names here would hide a shifted index.
std::vector<std::string> propertyNames(const char* model) {
    std::vector<std::string> names;
    for (const host::PropertyInfo& p : host::modelProperties(host::findModel(model)))
        names.push_back(p.name);
    return names;
}

// The event list has no length of its own and ends at a null entry. VBListCode turns each entry
// into the number that the STDEVENT_ constants are compared with.
std::vector<unsigned> eventCodes(const char* model) {
    std::vector<unsigned> codes;
    for (PEVENTINFO* e = host::findModel(model)->npeventlist; *e; ++e)
        codes.push_back(unsigned(VBListCode(*e)));
    return codes;
}

} // namespace

using LibraryTest = ZizedFixture;

// The position in this array is the expected registration number, so the array has to follow the
// order in which the module registers its models.
TEST_F(LibraryTest, ModelsInRegistrationOrder) {
    const char* order[] = {"Button3D", "Group3D", "Text3D", "Zized3D", "Edit3D", "Check3D", "Line3D"};
    for (int k = 0; k < 7; ++k) {
        LPMODEL m = host::findModel(order[k]);
        ASSERT_NE(m, nullptr) << order[k];
        // The byte at offset 49 lies behind the terminator of the class name in the same buffer
        // and holds the registration number as a raw value: 0 for Button3D, 6 for Line3D. The
        // string check on the next line does not see it, since "Button3D1" ends at offset 9.
        EXPECT_EQ(m->npszClassName[49], k) << order[k];
        EXPECT_EQ(std::string(m->npszClassName), std::string(order[k]) + "1");
        EXPECT_EQ(m->usVersion, 0x200);
        EXPECT_EQ(m->fsClassStyle, UINT(CS_HREDRAW | CS_VREDRAW));
        EXPECT_EQ(m->cbCtlExtra, sizeof(tagCSTD)); // no instance data of their own
    }
}

// Pins the fields that differ between four of the models. defProp and valueProp are positions in
// the model's property list and defEvent is a position in its event list, so they have to change
// together with those lists.
TEST_F(LibraryTest, StaticModelRecords) {
    struct Expect {
        const char* name;
        FLONG fl;
        DWORD style;
        USHORT bitmap;
        BYTE defProp, valueProp, defEvent;
        USHORT version;
    };
    // Position 14 of Text3D's property list is Caption, as are 18 for Group3D and 12 for Zized3D;
    // 11 for Line3D is ForeColor. Default event 2 of Zized3D is DragDrop, after Click and
    // DblClick, while 0 is DragDrop for Group3D and Click for the other two.
    for (Expect e : {Expect{"Group3D", MODEL_fChildrenOk, WS_CLIPCHILDREN, 300, 18, 18, 0, 18},
                     Expect{"Text3D", MODEL_fInitMsg, 0, 200, 14, 14, 0, 0},
                     Expect{"Zized3D", MODEL_fChildrenOk, WS_CLIPCHILDREN, 100, 12, 12, 2, 0},
                     Expect{"Line3D", 0, 0, 800, 11, kNoValueProperty, 0, 0}}) {
        LPMODEL m = host::findModel(e.name);
        EXPECT_EQ(m->fl, e.fl) << e.name;
        EXPECT_EQ(m->flWndStyle, e.style) << e.name;
        EXPECT_EQ(m->idBmpPalette, e.bitmap) << e.name;
        EXPECT_EQ(m->nDefProp, e.defProp) << e.name;
        EXPECT_EQ(m->nValueProp, e.valueProp) << e.name;
        EXPECT_EQ(m->nDefEvent, e.defEvent) << e.name;
        EXPECT_EQ(m->usCtlVersion, e.version) << e.name;
        EXPECT_EQ(m->npszParentClassName, nullptr) << e.name;
        // The default control name is the bare model name, whereas the class name checked in the
        // registration test has a "1" appended.
        EXPECT_STREQ(m->npszDefCtlName, e.name);
    }
}

// Compares whole lists, order included. A property inserted in the middle moves those behind it,
// and with them the meaning of the default positions in the model record: one new name ahead of
// Text3D's Caption would make 14 point at ForeColor.
TEST_F(LibraryTest, PropertyListsAsTheHostSeesThem) {
    const std::vector<std::string> text3d = {
        "CtlName",        "Index",     "BackColor",  "Left",       "Top",      "Width",
        "Height",         "Visible",   "Parent",     "DragMode",   "DragIcon", "Tag",
        "BorderStyle",    "ForeColor", "Caption",    "FontName",   "FontSize", "FontUnderline",
        "FontStrikethru", "FontBold",  "FontItalic", "Enabled",    "AlignVer", "AlignHor",
        "hwnd",           "Font3D",    "HFont",      "_NOBKERASE", "LinkItem", "LinkMode",
        "LinkTimeout",    "LinkTopic", "_DDE"};
    EXPECT_EQ(propertyNames("Text3D"), text3d);
    const std::vector<std::string> zized3d = {"CtlName",
                                              "Index",
                                              "Left",
                                              "Top",
                                              "Width",
                                              "Height",
                                              "Visible",
                                              "Parent",
                                              "DragMode",
                                              "DragIcon",
                                              "Tag",
                                              "ForeColor",
                                              "Caption",
                                              "Font3D",
                                              "FontName",
                                              "FontSize",
                                              "FontUnderline",
                                              "FontStrikethru",
                                              "FontBold",
                                              "FontItalic",
                                              "AlignVer",
                                              "AlignHor",
                                              "hwnd",
                                              "Enabled",
                                              "HFont",
                                              "InteriorBevelWidth",
                                              "InteriorBevelEffect",
                                              "ExteriorBevelEffect",
                                              "ExteriorBevelWidth",
                                              "Outline",
                                              "BevelInterval",
                                              "IgnoreZized",
                                              "_NOBKERASE",
                                              "LeftMargin",
                                              "RightMargin",
                                              "TopMargin",
                                              "BottomMargin",
                                              "LinkItem",
                                              "LinkMode",
                                              "LinkTimeout",
                                              "LinkTopic",
                                              "_DDE"};
    EXPECT_EQ(propertyNames("Zized3D"), zized3d);
    const std::vector<std::string> group3d = {
        "CtlName",      "Index",       "Left",          "Top",
        "Width",        "Height",      "Visible",       "Parent",
        "DragMode",     "DragIcon",    "Tag",           "ForeColor",
        "FontName",     "FontSize",    "FontUnderline", "FontStrikethru",
        "FontBold",     "FontItalic",  "Caption",       "Enabled",
        "MousePointer", "Font3D",      "Zized",         "AlignHor",
        "HFont",        "_NOBKERASE",  "hwnd",          "LinkItem",
        "LinkMode",     "LinkTimeout", "LinkTopic",     "_DDE"};
    EXPECT_EQ(propertyNames("Group3D"), group3d);
    // Line3D has no caption, font or link properties, which agrees with its event list, where the
    // link events are missing too.
    const std::vector<std::string> line3d = {
        "CtlName", "Index",        "Left",     "Top",       "Width",        "Height",
        "Visible", "Parent",       "DragMode", "DragIcon",  "Tag",          "ForeColor",
        "Enabled", "MousePointer", "hwnd",     "BackColor", "TopLineWidth", "BottomLineWidth"};
    EXPECT_EQ(propertyNames("Line3D"), line3d);
    // Text3D's BorderStyle is the variant without a border by default.
    EXPECT_EQ(host::findModel("Text3D")->npproplist[12], PPROPINFO_STD_BORDERSTYLEOFF);
}

// Order counts here as well, because nDefEvent is a position in the list. Text3D and Zized3D are
// expected to offer the same eleven events and differ just in which one is the default.
TEST_F(LibraryTest, EventLists) {
    const std::vector<unsigned> clickable = {STDEVENT_CLICK,      STDEVENT_DBLCLICK,  STDEVENT_DRAGDROP,
                                             STDEVENT_DRAGOVER,   STDEVENT_MOUSEDOWN, STDEVENT_MOUSEMOVE,
                                             STDEVENT_MOUSEUP,    STDEVENT_LINKCLOSE, STDEVENT_LINKERROR,
                                             STDEVENT_LINKNOTIFY, STDEVENT_LINKOPEN};
    EXPECT_EQ(eventCodes("Text3D"), clickable);
    EXPECT_EQ(eventCodes("Zized3D"), clickable);
    // Group3D raises no click or mouse events, so its list starts with DragDrop, and that is what
    // its default event 0 means.
    EXPECT_EQ(eventCodes("Group3D"),
              (std::vector<unsigned>{STDEVENT_DRAGDROP, STDEVENT_DRAGOVER, STDEVENT_LINKCLOSE,
                                     STDEVENT_LINKERROR, STDEVENT_LINKNOTIFY, STDEVENT_LINKOPEN}));
    EXPECT_EQ(eventCodes("Line3D"),
              (std::vector<unsigned>{STDEVENT_CLICK, STDEVENT_DRAGDROP, STDEVENT_DRAGOVER, STDEVENT_MOUSEDOWN,
                                     STDEVENT_MOUSEMOVE, STDEVENT_MOUSEUP}));
}

// setValue and getValue name no property: the host picks it from the model record. Writing through
// them and reading Caption by name shows that the recorded position leads to the right property.
TEST_F(LibraryTest, DefaultProperties) {
    HCTL text3d = make("Text3D");
    host::setValue(text3d, std::string("Label"));
    EXPECT_EQ(text(text3d, "Caption"), "Label");
    HCTL zized3d = make("Zized3D");
    host::setValue(zized3d, std::string("Panel"));
    EXPECT_EQ(text(zized3d, "Caption"), "Panel");
    HCTL group = make("Group3D");
    host::setValue(group, std::string("Group"));
    EXPECT_EQ(std::get<std::string>(host::getValue(group)), "Group");
    HCTL line = make("Line3D", 100, 2);
    // Line3D is registered with kNoValueProperty, yet a read without a property name gives
    // ForeColor, which is its default property 11. The expected white is therefore the colour a
    // new line starts with.
    EXPECT_EQ(std::get<std::int32_t>(host::getValue(line)), std::int32_t(RGB(255, 255, 255))); // ForeColor
    // The lists of these models are not spelled out in this file, so the default position is
    // looked up in the host's own list and checked by name.
    for (const char* name : {"Button3D", "Check3D"})
        EXPECT_EQ(host::modelProperties(host::findModel(name))[host::findModel(name)->nDefProp].name,
                  "Caption")
            << name;
    EXPECT_EQ(host::modelProperties(host::findModel("Edit3D"))[host::findModel("Edit3D")->nDefProp].name,
              "Text");
}

// Follows the attach count from 1 to 2, back to 1, to 0 and up to 1 again. The drawing library is
// enabled by the first host and released by the last, so its count moves just at the steps to and
// from 0.
TEST_F(LibraryTest, TwoHostsEnableTheDrawingLibraryOnce) {
    // Taken while the fixture's own attach is in force, so it already includes the one use made by
    // this module. Later values are compared with it, not with fixed numbers, because others may
    // use the library too.
    const SHORT enabled = bevkit::usingCount();
    ASSERT_EQ(zized::hosts(), 1);
    host::loadControlModule("ZIZED.VBX"); // a second program attaches
    EXPECT_EQ(zized::hosts(), 2);
    EXPECT_EQ(bevkit::usingCount(), enabled);
    ASSERT_NE(host::findModel("Text3D"), nullptr);
    HCTL c = make("Text3D");
    // 14 is the position of Caption in Text3D's property list, so the second registration must
    // have given the slot the same value as the first.
    EXPECT_EQ(block(c)->CAPTIONINDEX, 14); // the slots registered again work the same
    // The control has to go before the module is unloaded. Clearing made then keeps the fixture
    // from destroying the same control a second time.
    host::destroyControl(c);
    made.clear();
    host::unloadControlModule("ZIZED.VBX");
    EXPECT_EQ(zized::hosts(), 1);
    EXPECT_EQ(bevkit::usingCount(), enabled);
    // One host is left at this point, so the shared bitmaps must still exist. They are released
    // below, when the count reaches 0.
    EXPECT_TRUE(zized::bitmaps().hbCHECKMARK);
    host::unloadControlModule("ZIZED.VBX");
    EXPECT_EQ(zized::hosts(), 0);
    EXPECT_EQ(bevkit::usingCount(), enabled - 1);
    EXPECT_FALSE(zized::bitmaps().hbCHECKMARK);
    EXPECT_FALSE(zized::bitmaps().hbCHECKUP);
    host::loadControlModule("ZIZED.VBX"); // attached again, for the fixture to detach
    EXPECT_EQ(bevkit::usingCount(), enabled);
}

// Checks one face pixel by pixel against a drawn table and the three others at chosen points.
TEST_F(LibraryTest, CheckBoxFacesFromThePixelTables) {
    const char* checked[13] = {"DDDDDDDDDDDDD", "DKKKKKKKKKKKW", "DKWWWWWWWWWLW", "DKWKKWWWKKWLW",
                               "DKWKKKDKKKWLW", "DKWWKKKKKWWLW", "DKWWDKKKDWWLW", "DKWWKKKKKWWLW",
                               "DKWKKKDKKKWLW", "DKWKKWWWKKWLW", "DKWWWWWWWWWLW", "DKLLLLLLLLLLW",
                               "WWWWWWWWWWWWW"};
    // D is dark grey, K black and W white. The letter L has no case of its own and falls to the
    // default, light grey; a mistyped letter in the table would also be taken as light grey.
    auto colour = [](char c) {
        switch (c) {
        case 'D': return RGB(128, 128, 128);
        case 'K': return RGB(0, 0, 0);
        case 'W': return RGB(255, 255, 255);
        default: return RGB(192, 192, 192);
        }
    };
    const Pixels face = zizedtest::pixelsOf(zized::bitmaps().hbCHECKUP);
    ASSERT_EQ(face.width, 13);
    ASSERT_EQ(face.height, 13);
    // The table is indexed by row and then column, while the pixel is read by x and then y, so the
    // two subscripts are swapped on purpose.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(face.at(x, y), colour(checked[y][x])) << x << ", " << y;
    // All faces share the frame: dark grey at the top left corner and white at the bottom right,
    // as in the first and last rows of the table.
    for (HBITMAP b :
         {zized::bitmaps().hbCHECKDOWN, zized::bitmaps().hbCHECKUPc, zized::bitmaps().hbCHECKDOWNc}) {
        const Pixels p = zizedtest::pixelsOf(b);
        EXPECT_EQ(p.width, 13);
        EXPECT_EQ(p.at(0, 0), RGB(128, 128, 128));
        EXPECT_EQ(p.at(12, 12), RGB(255, 255, 255));
    }
    // The table has K at column 3 of row 3 and at column 6 of row 6. White and dark grey at these
    // points show that these two bitmaps do not carry the black mark there.
    EXPECT_EQ(zizedtest::pixelsOf(zized::bitmaps().hbCHECKUPc).at(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(zizedtest::pixelsOf(zized::bitmaps().hbCHECKDOWNc).at(6, 6), RGB(128, 128, 128));
}

// The mark has 8 x 7 = 56 pixels, each of which must be dark red or white.
TEST_F(LibraryTest, ItemMarksAreDarkRedOnWhite) {
    const Pixels mark = zizedtest::pixelsOf(zized::bitmaps().hbCHECKMARK);
    ASSERT_EQ(mark.width, 8);
    ASSERT_EQ(mark.height, 7);
    int red = 0;
    for (COLORREF c : mark.colors) {
        EXPECT_TRUE(c == RGB(128, 0, 0) || c == RGB(255, 255, 255));
        // The comparison counts as 1 or 0, so red ends up as the number of dark red pixels.
        red += c == RGB(128, 0, 0);
    }
    // Without a lower bound an all-white bitmap would pass the colour check. Ten pixels prove that
    // something is drawn without fixing the shape.
    EXPECT_GE(red, 10);
    for (COLORREF c : zizedtest::pixelsOf(zized::bitmaps().hbCHECKBLANK).colors)
        EXPECT_EQ(c, RGB(255, 255, 255));
}

// Eight groups of four resources are loaded, 100 to 103 up to 800 to 803. The first number of a
// group is what a model gives as idBmpPalette, for instance 200 for Text3D.
TEST_F(LibraryTest, ToolboxPictures) {
    // Adding to a WORD gives an int, so the sum is narrowed explicitly here and again for the
    // resource number.
    for (WORD group = 100; group <= 800; group = WORD(group + 100))
        for (WORD k = 0; k < 4; ++k) {
            HBITMAP b = LoadBitmap(zized::instance(), MAKEINTRESOURCE(WORD(group + k)));
            ASSERT_TRUE(b) << group + k;
            const Pixels p = zizedtest::pixelsOf(b);
            EXPECT_EQ(p.width, 28);
            EXPECT_EQ(p.height, 28);
            // LoadBitmap hands over a new handle each time, so the test has to delete it.
            DeleteObject(b);
        }
}

// Compares memory with a state in which the module is not attached at all, so anything an attach
// leaves behind shows up as a difference.
TEST_F(LibraryTest, AttachCyclesReleaseThePropertyListCopies) {
    // Undoes the fixture's attach. Otherwise the count would not reach 0 inside the loop and the
    // baseline would contain the module's own blocks.
    host::unloadControlModule("ZIZED.VBX");
    const auto detached = platform::testing::memoryCensus();
    // Each round attaches twice, since the second attach registers the models again and what it
    // allocates must be released too. Repeating the round catches leftovers that appear after the
    // first cycle.
    for (int round = 0; round < 3; ++round) {
        host::loadControlModule("ZIZED.VBX");
        host::loadControlModule("ZIZED.VBX");
        EXPECT_GT(platform::testing::memoryCensus().localBlocks, detached.localBlocks);
        host::unloadControlModule("ZIZED.VBX");
        host::unloadControlModule("ZIZED.VBX");
        EXPECT_EQ(platform::testing::memoryCensus(), detached) << round;
    }
    // Gives back the attach taken away at the start, because the fixture detaches once at its end.
    host::loadControlModule("ZIZED.VBX");
}
