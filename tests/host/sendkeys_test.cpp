// SendKeys into the focused text box, and the clipboard through the classic key combinations.
#include "platform/clipboard.h"
#include "tests/host/forms_fixture.h"

namespace {
// Field is where the tests type, copy and cut; Other receives the paste. Positions are in twips,
// 15 to the pixel, so Left = 120 is 8 pixels.
const char* const kForm = R"(
Begin Form Keys
   Begin TextBox Field
      Left = 120
      Top = 120
      Width = 3000
      Height = 330
   End
   Begin TextBox Other
      Left = 120
      Top = 600
      Width = 3000
      Height = 330
   End
End
)";
} // namespace

TEST_F(FormsTest, SendKeysTypesIntoTheFocusedTextBox) {
    host::Form& f = define(kForm);
    f.show();
    HCTL field = f.control("Field");
    host::setFocusTo(field);
    // A bare + stands for Shift, so a literal plus has to be written {+}. The ~ is Enter, which
    // adds no character to the text. With true the keys are handled before the call returns, so
    // the text can be read at once.
    host::sendKeys("Hello, {+}1~", true);
    EXPECT_EQ(text(field), "Hello, +1");
    EXPECT_EQ(host::Screen::ActiveControl(), field);
    EXPECT_EQ(host::Screen::ActiveForm(), &f);
    EXPECT_EQ(raisedBy([] { host::sendKeys("{NOPE}"); }).number, 5);
    // The group opened by the parenthesis is never closed; this gives the same error 5 as an
    // unknown key name.
    EXPECT_EQ(raisedBy([] { host::sendKeys("+(ab"); }).number, 5);
}

TEST_F(FormsTest, SendKeysCutCopyAndPasteThroughTheClipboard) {
    host::Form& f = define(kForm);
    f.show();
    HCTL field = f.control("Field"), other = f.control("Other");
    host::setProperty(field, "Text", std::string("Tolvera"));
    host::setFocusTo(field);
    host::setProperty(field, "SelStart", std::int32_t(0));
    host::setProperty(field, "SelLength", std::int32_t(3));
    EXPECT_EQ(text(field, "SelText"), "Tol");
    // Copying leaves the selection in place, so the cut that follows still has "Tol" to remove and
    // "vera" stays.
    host::sendKeys("^{Insert}", true); // copy
    EXPECT_EQ(host::Clipboard::GetText(), "Tol");
    host::sendKeys("+{Delete}", true); // cut
    EXPECT_EQ(text(field), "vera");
    host::setFocusTo(other);
    // After the first paste nothing is selected and the caret stands behind the new text, so the
    // second one appends instead of replacing.
    host::sendKeys("+{Insert}+{Insert}", true); // paste twice
    EXPECT_EQ(text(other), "TolTol");
}

TEST_F(FormsTest, ClipboardPrivateFormatsAndTheErrorHelper) {
    UINT link = RegisterClipboardFormat("Link");
    host::Clipboard::SetText("plain");
    // The length is given because the data contains NULs: 7 + 1 + 4 + 1 = 13 bytes. Without it the
    // string would end after "Tolvera". The text set before stays on the clipboard beside this
    // format.
    host::Clipboard::SetData(link, std::string("Tolvera\0Info\0", 13));
    EXPECT_TRUE(host::Clipboard::GetFormat(1));
    // Only the first 13 bytes are compared, so a returned block that is longer also passes.
    EXPECT_EQ(host::Clipboard::GetData(link).substr(0, 13), std::string("Tolvera\0Info\0", 13));
    host::Clipboard::Clear();
    EXPECT_FALSE(host::Clipboard::GetFormat(1));

    int reports = 0;
    bool ok = host::guarded([] { host::shell("/no/such/program"); }, [&](const host::HostError& e) {
        ++reports;
        EXPECT_EQ(e.number, 53);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reports, 1);
    // A body that throws nothing gives true, and the missing handler does not matter.
    EXPECT_TRUE(host::guarded([] {}, nullptr));
    EXPECT_EQ(host::Screen::TwipsPerPixelX(), 15);
    EXPECT_EQ(host::Screen::Width(), 1024 * 15);
}
