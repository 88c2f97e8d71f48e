// Model registration and the property paths of a control's own and standard properties.
#include <cstring>

#include "tests/host/host_fixture.h"

using namespace testctl;
using host::Value;

// Drives one test control through both sides of the host: the calls a program makes, which report
// failure by throwing HostError, and the VB calls a control module makes, which return an error
// number. Most checks set a property and then look at the control's instance data, where counters
// record the messages the control received. That shows whether a value was stored, whether the
// control was asked or told, and in which cases the host decided alone. Window checks compare
// twips set with pixels measured, 15 to one.
TEST_F(HostTest, ModelIsRegisteredWithItsListsInOrder) {
    LPMODEL model = host::findModel("TestCtl");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(host::findModel("testctl1"), model); // by class name too, without regard to case
    EXPECT_EQ(VBGetControlModel(ctl), model);
    auto props = host::modelProperties(model);
    ASSERT_EQ(props.size(), std::size_t(kPropertyCount));
    EXPECT_EQ(props[kCaption].name, "Caption");
    EXPECT_EQ(props[kCaption].standardNumber, 12);
    EXPECT_EQ(props[kLeft].standardNumber, STDPROP_LEFT);
    EXPECT_EQ(props[kShortValue].name, "ShortValue");
    // A property of the control's own has no standard number, which is shown as -1.
    EXPECT_EQ(props[kShortValue].standardNumber, -1);
    // Flags without run-time behaviour in the host are kept for the form and property browser.
    EXPECT_TRUE(props[kShortValue].fl & PF_fSaveData);
    EXPECT_TRUE(props[kHidden].fl & PF_fNoShow);
    EXPECT_TRUE(props[kEdited].fl & PF_fUpdateOnEdit);
    EXPECT_EQ(VBListCode(PPROPINFO_STD_CAPTION), 12u);
    // A standard property is a list entry that is no real pointer but the complement of its
    // number, so 12 is stored as ~12 and VBListCode turns it back.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(PPROPINFO_STD_CAPTION), ~std::uintptr_t(12));
}

TEST_F(HostTest, BadModelsAreRefused) {
    // Each attempt alters a copy, so the registered model stays as it is for the other checks.
    MODEL copy = *host::findModel("TestCtl");
    // An unused class name makes sure that the refusals below come from the version or the
    // property list, not from a name already taken.
    copy.npszClassName = "Other1";
    copy.usVersion = 0x100;
    EXPECT_FALSE(VBRegisterModel(HINSTANCE(), &copy));
    // The version is made good again, leaving the property list as the only reason to refuse.
    copy.usVersion = VB_MODEL_VERSION;
    PPROPINFO unknownStandard[] = {PPROPINFO_STD(40), nullptr};
    copy.npproplist = unknownStandard;
    EXPECT_FALSE(VBRegisterModel(HINSTANCE(), &copy));
    // The field starts two bytes before the end of the instance data but a long needs four, so
    // storing it would write past the end.
    PROPINFO outside{"Outside", DT_LONG | PF_fSetData, USHORT(sizeof(Data) - 2)};
    PPROPINFO fieldOutside[] = {&outside, nullptr};
    copy.npproplist = fieldOutside;
    EXPECT_FALSE(VBRegisterModel(HINSTANCE(), &copy));
    // None of the refused attempts may leave an entry behind.
    EXPECT_EQ(host::findModel("Other1"), nullptr);
    // Another module cannot take a registered class name.
    MODEL taken = *host::findModel("TestCtl");
    EXPECT_FALSE(VBRegisterModel(HINSTANCE(WORD(7)), &taken));
}

TEST_F(HostTest, InstanceIsNamedZeroFilledAndGetsItsDefaults) {
    // The fixture gave an empty name, so the host made one from the model's name and a number,
    // which counts up for the next control.
    EXPECT_EQ(host::controlName(ctl), "TestCtl1");
    HCTL second = make("TestCtl", "", -1);
    char name[16];
    ASSERT_EQ(VBGetControlName(second, name, sizeof name), 0);
    EXPECT_STREQ(name, "TestCtl2");
    EXPECT_EQ(data()->shortValue, 7); // the description's default
    EXPECT_EQ(data()->longValue, 0);
    EXPECT_FALSE(data()->text);
    EXPECT_EQ(data()->created, 1);
    EXPECT_EQ(data()->initialized, 0); // loaded, not drawn new at design time
    // The link holds in both directions: control to window and window to control.
    EXPECT_EQ(VBGetHwndControl(VBGetControlHwnd(ctl)), ctl);
}

TEST_F(HostTest, InitialiseRequestOnlyForNewControlsAtDesignTime) {
    host::setMode(MODE_DESIGN);
    EXPECT_EQ(VBGetMode(), MODE_DESIGN);
    HCTL drawn = make("TestCtl", "", -1, host::CreateReason::NewAtDesignTime);
    EXPECT_EQ(data(drawn)->initialized, 1);
    HCTL loaded = make("TestCtl", "", -1);
    // make() uses the reason Loaded unless told otherwise, so even in design mode this control
    // gets no initialise request.
    EXPECT_EQ(data(loaded)->initialized, 0);
    // Creating a control does not tell it that loading is over; that is a separate call.
    host::notifyLoaded(loaded);
    EXPECT_EQ(data(loaded)->loaded, 1);
}

TEST_F(HostTest, StoredAndReadPropertiesOfEveryType) {
    struct Case {
        const char* name;
        Value set;
        Value expected;
    };
    const Case cases[] = {
        {"ShortValue", std::int32_t(-12), std::int32_t(-12)},
        {"LongValue", std::int32_t(100000), std::int32_t(100000)},
        {"BoolValue", std::int32_t(5), std::int32_t(-1)}, // true is stored as -1
        {"EnumValue", std::int32_t(2), std::int32_t(2)},
        {"TextValue", std::string("hello"), std::string("hello")},
        {"Counted", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"Color", std::int32_t(0x00FF8040), std::int32_t(0x00FF8040)},
        {"Real", 1.5, 1.5},
        {"Hidden", std::int32_t(3), std::int32_t(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::setProperty(ctl, c.name, c.set);
        // Each value is read back through the host, so both directions are covered. Counted has a
        // zero byte inside and would come back as one character if either way stopped at it.
        EXPECT_EQ(host::getProperty(ctl, c.name), c.expected);
    }
    // S stores into the instance data at the field's offset.
    EXPECT_EQ(data()->shortValue, -12);
    EXPECT_EQ(data()->boolValue, -1);
    EXPECT_EQ(data()->enumValue, 2);
    EXPECT_STREQ(VBDerefHsz(data()->text), "hello");
    EXPECT_EQ(VBGetHlstrLen(data()->counted), 3);
    // 1.5 is exact in single precision, so the comparison needs no tolerance.
    EXPECT_EQ(data()->real, 1.5f);
}

TEST_F(HostTest, NotifiedCheckedAndAskedProperties) {
    host::setProperty(ctl, "LongValue", std::int32_t(21)); // N
    EXPECT_EQ(data()->longNotified, 1);
    EXPECT_EQ(host::getProperty(ctl, "Computed"), Value(std::int32_t(42))); // Q
    host::setProperty(ctl, "ShortValue", std::int32_t(1)); // S G only: no message
    // The counter still stands at 1, from LongValue: storing ShortValue sent the control nothing.
    EXPECT_EQ(data()->longNotified, 1);

    host::setProperty(ctl, "Checked", std::int32_t(5)); // C accepts
    EXPECT_EQ(data()->checked, 5);
    // The control refuses with a number and text of its own, and the host has to pass both on
    // unchanged.
    host::HostError refused = errorOf([&] { host::setProperty(ctl, "Checked", std::int32_t(-1)); });
    EXPECT_EQ(refused.number, 20001);
    EXPECT_EQ(refused.text, "Checked values cannot be negative.");
    EXPECT_EQ(data()->checked, 5); // not stored
}

TEST_F(HostTest, HostEnforcesTheEnumerationMaximumBeforeAskingTheControl) {
    // Creation and earlier steps may already have asked the control, so only the difference from
    // this count matters.
    int asked = data()->checkRequests;
    EXPECT_EQ(errorOf([&] { host::setProperty(ctl, "EnumValue", std::int32_t(3)); }).number, 380);
    EXPECT_EQ(errorOf([&] { host::setProperty(ctl, "EnumValue", std::int32_t(-1)); }).number, 380);
    // Both 3 and -1 are outside the range, and the host refuses them before the control sees a
    // request.
    EXPECT_EQ(data()->checkRequests, asked);
    host::setProperty(ctl, "EnumValue", std::int32_t(1));
    // A value in range does reach the control, once.
    EXPECT_EQ(data()->checkRequests, asked + 1);
}

TEST_F(HostTest, ReadOnlyAtRunTimeAndWriteOnly) {
    // Writing a read-only property gives 383, reading a write-only one 394, and an unknown name
    // 422.
    EXPECT_EQ(errorOf([&] { host::setProperty(ctl, "ReadOnlyValue", std::int32_t(1)); }).number, 383);
    EXPECT_EQ(errorOf([&] { host::setProperty(ctl, "CtlName", std::string("X")); }).number, 383);
    EXPECT_EQ(errorOf([&] { host::getProperty(ctl, "Command"); }).number, 394);
    EXPECT_EQ(errorOf([&] { host::getProperty(ctl, "NoSuchProperty"); }).number, 422);
    // The control itself may set it while the program runs (its creation defaults, say).
    EXPECT_EQ(VBSetControlProperty(ctl, kReadOnly, 7), 0);
    EXPECT_EQ(data()->readOnly, 7);
    // The same property that was refused in run mode can be set in design mode. Teardown puts the
    // mode back.
    host::setMode(MODE_DESIGN);
    host::setProperty(ctl, "ReadOnlyValue", std::int32_t(4));
    EXPECT_EQ(data()->readOnly, 4);
}

TEST_F(HostTest, ArrayPropertiesAndTheControlsIndexError) {
    host::setProperty(ctl, "Items", 2, std::int32_t(55));
    EXPECT_EQ(data()->items[2], 55);
    EXPECT_EQ(host::getProperty(ctl, "Items", 2), Value(std::int32_t(55)));
    // Index 4 lies outside the array, and the error arrives with its standard text as well as its
    // number.
    host::HostError e = errorOf([&] { host::getProperty(ctl, "Items", 4); });
    EXPECT_EQ(e.number, 381);
    EXPECT_EQ(e.text, "Invalid property array index");
    EXPECT_EQ(errorOf([&] { host::setProperty(ctl, "Items", -1, std::int32_t(1)); }).number, 381);
    EXPECT_EQ(errorOf([&] { host::getProperty(ctl, "Items"); }).number, 381); // an array needs its index
}

TEST_F(HostTest, ControlErrorsWithTheirMessageAndPropertiesByPosition) {
    // Command acts as a trigger: the value written selects what the control does. Here 3 makes it
    // fail with its own error.
    host::HostError e = errorOf([&] { host::setProperty(ctl, "Command", std::int32_t(3)); });
    EXPECT_EQ(e.number, 1000);
    EXPECT_EQ(e.text, "Command failed.");
    // The control sets its own property by position: stored and notified as from the program.
    host::setProperty(ctl, "Command", std::int32_t(4));
    EXPECT_EQ(data()->longValue, 99);
    // Exactly one notification shows that the value set from inside took the same path as one set
    // by the program.
    EXPECT_EQ(data()->longNotified, 1);
    // From a module errors are results, never exceptions.
    EXPECT_EQ(VBSetControlProperty(ctl, kEnumValue, 9), 380);
    // A text travels as a pointer inside the integer argument.
    EXPECT_EQ(VBSetControlProperty(ctl, kTextValue, LONG_PTR("by position")), 0);
    LONG_PTR got = 0;
    ASSERT_EQ(VBGetControlProperty(ctl, kTextValue, &got), 0);
    HSZ text{DWORD(got)}; // a new text for the caller
    EXPECT_STREQ(VBDerefHsz(text), "by position");
    // The caller owns the text it was given and must release it.
    VBDestroyHsz(text);
    EXPECT_EQ(VBGetControlPropertyIndex(ctl, kItems, 7, &got), 381);
}

TEST_F(HostTest, StandardPropertiesReachTheWindow) {
    HWND hwnd = VBGetControlHwnd(ctl);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    POINT origin{0, 0};
    // GetWindowRect gives screen coordinates, so the container's client origin is subtracted to
    // get the position within it.
    ClientToScreen(container, &origin);
    EXPECT_EQ(rc.left - origin.x, 10); // 150 twips
    EXPECT_EQ(rc.right - rc.left, 100);
    host::setProperty(ctl, "Left", std::int32_t(300));
    host::setProperty(ctl, "Width", std::int32_t(750));
    GetWindowRect(hwnd, &rc);
    // 300 twips are 20 pixels, and the 750 twips of width are 50.
    EXPECT_EQ(rc.left - origin.x, 20);
    EXPECT_EQ(rc.right - rc.left, 50);
    EXPECT_EQ(host::getProperty(ctl, "Left"), Value(std::int32_t(300)));

    host::setProperty(ctl, "Caption", std::string("Hello"));
    char text[16];
    GetWindowText(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "Hello");
    EXPECT_EQ(host::getProperty(ctl, "Caption"), Value(std::string("Hello")));
    EXPECT_EQ(host::getValue(ctl), Value(std::string("Hello"))); // the default property

    host::setProperty(ctl, "Visible", std::int32_t(0));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(host::getProperty(ctl, "Visible"), Value(std::int32_t(0)));
    host::setProperty(ctl, "Enabled", std::int32_t(0));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    host::setProperty(ctl, "Tag", std::string("note"));
    EXPECT_EQ(host::getProperty(ctl, "Tag"), Value(std::string("note")));
    // Nothing here has set BackColor, so this is the value the control starts with.
    EXPECT_EQ(host::getProperty(ctl, "BackColor"), Value(std::int32_t(0x80000005)));
}

TEST_F(HostTest, RecreatedWindowKeepsInstanceDataAndCaption) {
    host::setProperty(ctl, "Caption", std::string("Kept"));
    host::setProperty(ctl, "LongValue", std::int32_t(8));
    // The old handle is kept to show that Command 2 really replaces the window.
    HWND before = VBGetControlHwnd(ctl);
    host::setProperty(ctl, "Command", std::int32_t(2));
    HWND after = VBGetControlHwnd(ctl);
    EXPECT_TRUE(after);
    EXPECT_FALSE(IsWindow(before));
    // The new window must be tied to the same control, or its messages would not find the instance
    // data.
    EXPECT_EQ(VBGetHwndControl(after), ctl);
    EXPECT_EQ(data()->longValue, 8);
    EXPECT_EQ(data()->windowsDestroyed, 1);
    // The caption has to be carried over to the new window, since the old one is gone.
    EXPECT_EQ(host::getProperty(ctl, "Caption"), Value(std::string("Kept")));
}

TEST_F(HostTest, ControlChoosesItsStyleWhileTheWindowIsMade) {
    // The lowest style bit stands for the control's choice and is clear as long as BoolValue is
    // false.
    EXPECT_EQ(GetWindowLong(VBGetControlHwnd(ctl), GWL_STYLE) & 1, 0);
    host::setProperty(ctl, "BoolValue", std::int32_t(-1));
    // Setting BoolValue is not enough for this check: the control picks the style as its window is
    // created, so a new window is needed.
    host::setProperty(ctl, "Command", std::int32_t(2)); // re-create the window
    EXPECT_EQ(GetWindowLong(VBGetControlHwnd(ctl), GWL_STYLE) & 1, 1);
}
