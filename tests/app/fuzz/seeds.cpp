// Writes the seed corpus of the readers' fuzz run: a database file of two records, a
// comma-delimited file, a label file and a form file as the program writes them.
#include <cstdio>
#include <string>

#include "app/core/labels.h"
#include "app/core/notepad.h"
#include "app/core/record.h"

// Returns 2 for a wrong call, 1 when a file could not be written and 0 when all four were.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];

    std::string database;
    // One record has a name, a category and a note with a line break; the other has little more
    // than an organization, so both full and sparse records are seeded.
    tlv::ContactRecord ann;
    ann.FirstName = "Ann";
    ann.LastName = "Lee";
    ann.Note = "First line\r\nSecond line";
    ann.Version = "2.1";
    ann.Category = 3;
    tlv::ContactRecord acme;
    acme.Organization = "ACME";
    acme.Version = "2.0";
    // The database file is simply the packed records one after another, with nothing before or
    // between them.
    for (const tlv::ContactRecord& r : {ann, acme}) {
        tlv::DatabaseRecord packed = tlv::packRecord(r);
        database.append(packed.begin(), packed.end());
    }
    bool ok = tlv::writeTextFile(dir + "/database", database);

    // The text covers a quoted comma, a quoted line break, an empty value and spaces around
    // values. The write stands before `&& ok`, so it still happens when an earlier one failed.
    ok = tlv::writeTextFile(dir + "/delimited", "Ann,Lee,x,\"Note, with a comma\"\r\n  Bob , Ray,,\"a\r\nb\"\r\n") && ok;

    tlv::LabelDesign label;
    label.width = 2.5;
    label.height = 1;
    label.description = "Address label";
    label.designWidth = 9000;
    label.designHeight = 4500;
    tlv::LabelObject field;
    field.Text = "FirstName LastName";
    field.FontName = "Arial";
    field.Alignment = tlv::kAlignCentre | tlv::kAlignTop;
    tlv::LabelObject text;
    text.Kind = tlv::kTextObject;
    text.Text = "Line\r\nbreak";
    text.FontName = "Times New Roman";
    text.fontSize = 12;
    text.bold = true;
    text.left = 120;
    text.top = 240;
    label.objects = {field, text};
    ok = tlv::writeTextFile(dir + "/label", tlv::formatLabelFile(label).value_or("")) && ok;

    tlv::FormDesign form;
    form.designWidth = 12000;
    form.designHeight = 15000;
    form.description = "Sheet of labels";
    // The second position has a fraction, which puts a decimal number into the seed.
    form.labels = {{"ADDRESS.VOF", 0, 0, false}, {"ADDRESS.VOF", 1209.6, 0, true}};
    ok = tlv::writeTextFile(dir + "/form", tlv::formatFormFile(form).value_or("")) && ok;
    return ok ? 0 : 1;
}
