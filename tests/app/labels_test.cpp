/*
 * Runs label and form files, label geometry, field merging and print planning through small worked
 * inputs. Two hand-written texts, one per format, are parsed, checked, written back, compared byte
 * for byte and then sent through a file in a temporary folder. Several refusal cases patch or cut
 * those same texts, so changing either constant can move the cut points. Loads and saves carry an
 * optional message, and an empty one means success. Print plans are compared step by step against
 * a small marked database.
 */
#include <gtest/gtest.h>

#include "app/core/labels.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// A label file written by hand the way the format reads: "AB" as a counted text is 2, 65, 66.
const std::string kLabelFile =
    "\"2.2\"\r\n"
    "2.5,1,2\r\n"
    "2\r\n" "72\r\n" "105\r\n"           // "Hi"
    "9000\r\n"
    "4500\r\n"
    "9\r\n" "70\r\n" "105\r\n" "114\r\n" "115\r\n" "116\r\n" "78\r\n" "97\r\n" "109\r\n" "101\r\n" // FirstName
    "\"Times New Roman\"\r\n"
    "12\r\n" "0\r\n" "-1\r\n" "0\r\n" "0\r\n"
    "120\r\n" "240.5\r\n"
    "1\r\n" "36\r\n" "0\r\n" "7\r\n"
    "3\r\n" "97\r\n" "13\r\n" "10\r\n"  // "a" CR LF: a line break survives
    "\"Arial\"\r\n"
    "8.25\r\n" "-1\r\n" "0\r\n" "-1\r\n" "-1\r\n"
    "0\r\n" "0\r\n"
    "2\r\n" "0\r\n" "0\r\n" "0\r\n";

// Fields are checked before the text is written back, so a later byte mismatch points at the
// writer. The byte comparison also pins quotes, CR LF endings and number formatting, which the
// field checks can't see.
TEST(LabelFile, ReadsEveryFieldAndWritesTheSameBytes) {
    tlv::LabelLoad load = tlv::parseLabelFile(kLabelFile, "A.VOF");
    ASSERT_FALSE(load.message) << *load.message;
    const tlv::LabelDesign& label = load.label;
    EXPECT_EQ(label.width, 2.5);
    EXPECT_EQ(label.height, 1);
    EXPECT_EQ(label.description, "Hi");
    EXPECT_EQ(label.designWidth, 9000);
    ASSERT_EQ(label.objects.size(), 2u);
    const tlv::LabelObject& field = label.objects[0];
    EXPECT_EQ(field.Kind, tlv::kFieldObject);
    EXPECT_EQ(field.Text, "FirstName");
    EXPECT_EQ(field.FontName, "Times New Roman");
    EXPECT_EQ(field.fontSize, 12);
    // The four flags after the font size use -1 for true and 0 for false. This object has 0, -1,
    // 0, 0 and only bold set, so bold is the second flag.
    EXPECT_TRUE(field.bold);
    EXPECT_FALSE(field.underline);
    EXPECT_EQ(field.top, 240.5);
    EXPECT_EQ(field.Alignment, tlv::kAlignRight | tlv::kAlignBottom);
    EXPECT_EQ(field.Reserved2, 7); // kept as read
    EXPECT_EQ(field.Control, 1);
    // Text is stored as a count and character codes, here 3 then 97, 13, 10, so a break inside it
    // can't be taken for the end of a file line.
    EXPECT_EQ(label.objects[1].Text, "a\r\n");
    EXPECT_TRUE(label.objects[1].underline && label.objects[1].italic && label.objects[1].strikethrough);
    EXPECT_EQ(label.objects[1].Control, 2);

    EXPECT_EQ(tlv::formatLabelFile(label).value_or(""), kLabelFile);

    TempDir dir;
    ASSERT_FALSE(tlv::saveLabelFile(label, dir.file("A.VOF")));
    EXPECT_EQ(readFileBytes(dir.file("A.VOF")), kLabelFile);
    tlv::LabelLoad again = tlv::loadLabelFile(dir.file("A.VOF"));
    EXPECT_FALSE(again.message);
    EXPECT_EQ(again.label, label);
}

// The message tells how far reading got: a wrong version gives "valid format", a bad or missing
// value in the header gives "correct format", and a broken object gives a warning beside a partly
// filled label.
TEST(LabelFile, RefusalsAndTheirMessages) {
    std::string older = kLabelFile;
    older.replace(0, 5, "\"2.1\"");
    tlv::LabelLoad load = tlv::parseLabelFile(older, "OLD.VOF");
    EXPECT_EQ(load.message.value_or(""), "The file OLD.VOF is not in a valid format.");
    EXPECT_TRUE(load.label.objects.empty());
    EXPECT_EQ(tlv::parseLabelFile("2.1\r\n", "OLD.VOF").message.value_or(""),
              "The file OLD.VOF is not in a valid format.");
    // The version is read with or without its quotes.
    EXPECT_FALSE(tlv::parseLabelFile("2.2\r\n1,1,0\r\n0\r\n10\r\n10\r\n", "B.VOF").message);

    EXPECT_EQ(tlv::parseLabelFile("\"2.2\"\r\n1,x,0\r\n", "B.VOF").message.value_or(""),
              "The file B.VOF is not in the correct format.");
    // A counted text longer than the file.
    EXPECT_EQ(tlv::parseLabelFile("\"2.2\"\r\n1,1,0\r\n99\r\n65\r\n", "B.VOF").message.value_or(""),
              "The file B.VOF is not in the correct format.");

    // An object cut short keeps the objects before it.
    std::string cut = kLabelFile.substr(0, kLabelFile.size() - 6);
    // The six characters removed are the last two lines, a 0 and CR LF each, so the second object
    // is two numbers short.
    load = tlv::parseLabelFile(cut, "C.VOF");
    ASSERT_EQ(load.label.objects.size(), 1u);
    EXPECT_EQ(load.message.value_or(""),
              "The label C.VOF was loaded but not sucessfully.  It could be that the label is formatted with "
              "some fonts you have removed from Windows since you saved the file.");

    EXPECT_EQ(tlv::loadLabelFile("/nonexistent/X.VOF").message.value_or(""), "Unable to open the file /nonexistent/X.VOF");
    EXPECT_EQ(tlv::saveLabelFile({}, "").value_or(""),
              "Unable to determine the current file name.  Please attempt to save once more, but this time "
              "provide a valid filename.");
    EXPECT_EQ(tlv::saveLabelFile({}, "/nonexistent/X.VOF").value_or(""),
              "Unable to open the file /nonexistent/X.VOF for output.  Please check correct spelling.");
    tlv::LabelDesign quoted;
    quoted.objects.push_back({});
    quoted.objects[0].FontName = "Bad\"Font";
    // A font name is stored between quotes, so a quote inside it would end it early; the writer
    // returns no text for such a label.
    EXPECT_FALSE(tlv::formatLabelFile(quoted));
}

// After the version and two numbers come the description as a counted text and the number of
// labels. Each label line holds a file name and position; a skipped label carries " (Skip)" inside
// the quotes, not in a column of its own.
const std::string kFormFile =
    "\"3.0\"\r\n"
    "12000\r\n"
    "15000\r\n"
    "1\r\n" "44\r\n"                 // ","
    "3\r\n"
    "\"ADDRESS.VOF\",0,0\r\n"
    "\"ADDRESS.VOF (Skip)\",1209.6,0\r\n"
    "\"NAME.VOF\",0,576\r\n";

TEST(FormFile, RoundTripWithASkippedLabel) {
    tlv::FormLoad load = tlv::parseFormFile(kFormFile, "F.FFO");
    ASSERT_FALSE(load.message) << *load.message;
    ASSERT_EQ(load.form.labels.size(), 3u);
    EXPECT_EQ(load.form.description, ",");
    // The outer parentheses keep the preprocessor from splitting the braced value at its commas.
    EXPECT_EQ(load.form.labels[1], (tlv::PlacedLabel{"ADDRESS.VOF", 1209.6, 0, true}));
    EXPECT_FALSE(load.form.labels[2].skip);
    EXPECT_EQ(tlv::placedLabelCaption(load.form.labels[1]), "ADDRESS.VOF (Skip)");
    EXPECT_EQ(tlv::formatFormFile(load.form).value_or(""), kFormFile);

    TempDir dir;
    ASSERT_FALSE(tlv::saveFormFile(load.form, dir.file("F.FFO")));
    EXPECT_EQ(readFileBytes(dir.file("F.FFO")), kFormFile);
    EXPECT_EQ(tlv::loadFormFile(dir.file("F.FFO")).form, load.form);

    EXPECT_EQ(tlv::parseFormFile("\"2.2\"\r\n", "F.FFO").message.value_or(""), "The file F.FFO is not in a valid format.");
    // The count still says 3 but only two label lines remain. Unlike a cut label file, a cut form
    // keeps nothing, not even its complete labels.
    std::string shortForm = kFormFile.substr(0, kFormFile.find("\"NAME"));
    load = tlv::parseFormFile(shortForm, "F.FFO");
    EXPECT_EQ(load.message.value_or(""), "File is not in the correct format.");
    EXPECT_TRUE(load.form.labels.empty());
    EXPECT_EQ(tlv::loadFormFile("/nonexistent/F.FFO").message.value_or(""),
              "Cannot open the file /nonexistent/F.FFO.  Check filename and path.");
}

// Each axis is set separately, and one without a flag keeps the given position. Right is 2000 -
// 400 = 1600 and centre half of that, 800; bottom is 1000 - 200 = 800 and middle 400.
TEST(Labels, Alignment) {
    // Label 2000 x 1000 twips, object 400 x 200 at (50, 60).
    struct Case {
        std::uint32_t alignment;
        tlv::Position at;
    } cases[] = {
        {0, {50, 60}},
        {tlv::kAlignCentre, {800, 60}},
        {tlv::kAlignRight, {1600, 60}},
        {tlv::kAlignLeft | tlv::kAlignBottom, {0, 800}},
        {tlv::kAlignMiddle, {50, 400}},
        {tlv::kAlignTop | tlv::kAlignCentre, {800, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlv::applyAlignment(c.alignment, {50, 60}, 2000, 1000, 400, 200), c.at) << c.alignment;
    // A longer merged value keeps the right edge at the label's edge.
    EXPECT_EQ(tlv::applyAlignment(tlv::kAlignRight, {1600, 0}, 2000, 1000, 900, 200).left, 1100);

    // Touching the edge still counts as inside: 1600 + 400 is exactly 2000, while 1601 + 400 is
    // one twip over.
    EXPECT_TRUE(tlv::insideLabel({1600, 800}, 400, 200, 2000, 1000));
    EXPECT_FALSE(tlv::insideLabel({1601, 0}, 400, 200, 2000, 1000));
    EXPECT_FALSE(tlv::insideLabel({0, -1}, 400, 200, 2000, 1000));

    // Setting a flag replaces the one on the same axis and leaves the other axis alone: left and
    // top become right and top, then right and middle.
    std::uint32_t a = tlv::kAlignLeft | tlv::kAlignTop;
    a = tlv::setAlignmentBit(a, tlv::kAlignRight);
    EXPECT_EQ(a, tlv::kAlignRight | tlv::kAlignTop);
    a = tlv::setAlignmentBit(a, tlv::kAlignMiddle);
    EXPECT_EQ(a, tlv::kAlignRight | tlv::kAlignMiddle);
}

// The object's text is a list of field names parted by blanks. Known names are replaced by their
// values with outer blanks trimmed, so "  Ann" and "Lee  " give "Ann Lee".
TEST(Labels, FieldObjectMergedWithARecord) {
    tlv::ContactRecord r;
    r.FirstName = "  Ann";
    r.LastName = "Lee  ";
    r.Note = "line 1\r\nline 2";
    platform::resetBeepCount();
    EXPECT_EQ(tlv::mergeFieldObjectText("FirstName LastName", r), "Ann Lee");
    EXPECT_EQ(platform::beepCount(), 0u);
    // Version and Nickname each add one beep and nothing to the text, not even a second blank
    // between the names around them.
    EXPECT_EQ(tlv::mergeFieldObjectText("FirstName Version Nickname LastName", r), "Ann Lee");
    EXPECT_EQ(platform::beepCount(), 2u);
    EXPECT_EQ(tlv::mergeFieldObjectText("Note", r), "line 1\r\nline 2");
    platform::resetBeepCount();
    EXPECT_EQ(tlv::mergeFieldObjectText("Unknown", r), "");
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST(Labels, ZoomAndSetupDefaults) {
    // The factor isn't the ratio worked out: 1:2 gives 0.31, not 0.5. An unsupported scale gives
    // no factor.
    EXPECT_EQ(tlv::zoomFactor("1:2").value_or(0), 0.31);
    EXPECT_EQ(tlv::zoomFactor("4:1").value_or(0), 0.7);
    EXPECT_FALSE(tlv::zoomFactor("5:1"));
    EXPECT_DOUBLE_EQ(tlv::zoomedSize(2.5, 0.4), 1440);
    // The zoom is undone first and the offset taken off afterwards: 576 / 0.4 = 1440, less 100 is
    // 1340.
    EXPECT_DOUBLE_EQ(tlv::printerPosition(576, 0.4, 100), 1340);

    std::vector<tlv::SettingRow> rows = tlv::labelSetupDefaults();
    ASSERT_EQ(rows.size(), tlv::kLabelSetupRows);
    EXPECT_EQ(rows[0].type, tlv::SettingType::Folder);
    EXPECT_EQ(rows[5].caption, "Sample Printing");
    EXPECT_EQ(rows[1].text, "120");
    EXPECT_EQ(rows[3].value, 1);
    EXPECT_EQ(rows[4].value, 0);
    EXPECT_EQ(rows[8].caption, "Zized Sample");
    EXPECT_EQ(rows[6].level, 1);
}

// Records 1 to 4 of the view; all but record 3 marked.
tlv::Database markedDatabase() {
    tlv::Database db;
    for (int i = 1; i <= 4; ++i) {
        tlv::ContactRecord r;
        r.FirstName = "P" + std::to_string(i);
        r.Mark = i == 3 ? "" : "1";
        db.records.push_back(r);
    }
    return db;
}

// A step holds page, label number, record number and whether to merge. When merging, records are
// taken in index order and unmarked ones are passed over, so record 3 gets no step.
TEST(FormPrint, Plans) {
    using tlv::MergeMethod;
    using tlv::PrintStep;
    tlv::Database db = markedDatabase();
    const std::vector<int> order = {2, 3, 1, 4}; // index order: 2, 1, 4 are marked
    std::vector<tlv::PlacedLabel> two = {{"A.VOF", 0, 0, false}, {"A.VOF", 100, 0, false}};

    tlv::PrintPlan plan = tlv::planFormPrint(two, order, db, MergeMethod::RecordPerLabel);
    EXPECT_FALSE(plan.error);
    EXPECT_EQ(plan.pages, 2);
    // Three records fill two labels and spill onto a second page, where the second label gets no
    // step.
    EXPECT_EQ(plan.steps, (std::vector<PrintStep>{{1, 1, 2, true}, {1, 2, 1, true}, {2, 1, 4, true}}));

    plan = tlv::planFormPrint(two, order, db, MergeMethod::RecordPerForm);
    EXPECT_EQ(plan.pages, 3);
    EXPECT_EQ(plan.steps, (std::vector<PrintStep>{{1, 1, 2, true}, {1, 2, 2, true}, {2, 1, 1, true},
                                                  {2, 2, 1, true}, {3, 1, 4, true}, {3, 2, 4, true}}));

    plan = tlv::planFormPrint(two, order, db, MergeMethod::NoMerging);
    EXPECT_EQ(plan.pages, 1);
    // Without merging there is one page however many records are marked; the steps still carry
    // record 2, the first in index order.
    EXPECT_EQ(plan.steps, (std::vector<PrintStep>{{1, 1, 2, false}, {1, 2, 2, false}}));

    // A skipped label is passed over: the record waits for the next label that prints.
    std::vector<tlv::PlacedLabel> skipping = {{"A.VOF", 0, 0, false}, {"A.VOF", 100, 0, true}, {"A.VOF", 200, 0, false}};
    plan = tlv::planFormPrint(skipping, order, db, MergeMethod::RecordPerLabel);
    EXPECT_EQ(plan.pages, 2);
    // Label numbers count skipped labels too, so the last label stays 3.
    EXPECT_EQ(plan.steps, (std::vector<PrintStep>{{1, 1, 2, true}, {1, 3, 1, true}, {2, 1, 4, true}}));
    plan = tlv::planFormPrint(skipping, {1}, db, MergeMethod::RecordPerForm);
    EXPECT_EQ(plan.steps, (std::vector<PrintStep>{{1, 1, 1, true}, {1, 3, 1, true}}));

    // Exactly as many records as labels: no empty page after them.
    plan = tlv::planFormPrint(two, {2, 1}, db, MergeMethod::RecordPerLabel);
    EXPECT_EQ(plan.pages, 1);
    EXPECT_EQ(plan.steps.size(), 2u);

    for (MergeMethod method : {MergeMethod::RecordPerLabel, MergeMethod::RecordPerForm, MergeMethod::NoMerging}) {
        std::vector<tlv::PlacedLabel> allSkipped = {{"A.VOF", 0, 0, true}};
        plan = tlv::planFormPrint(allSkipped, order, db, method);
        EXPECT_EQ(plan.error.value_or(""), tlv::kFormPrintErrorMessage);
        EXPECT_TRUE(plan.steps.empty());
        EXPECT_EQ(tlv::planFormPrint({}, order, db, method).error.value_or(""), tlv::kFormPrintErrorMessage);
    }
}

} // namespace
