/*
 * Tests that take vCard text through three stages: parsing it into cards of properties, turning a
 * card into a contact record, and writing marked records out as vCard again. Most expectations
 * compare stored bytes in Windows ANSI together with the counts in the report, so a value that was
 * dropped, cut or replaced has to show up as a number as well. The round-trip tests treat an empty
 * report text as proof that nothing was lost. The final part repeats the exchange with a separate
 * vCard implementation run as a child process, which is skipped outside CI when that program is
 * not installed.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/core/database_file.h"
#include "app/core/vcard.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// Indexes are one less than category numbers, and bit n of a record's Category stands for index n:
// "Friends" is bit value 1 and "Work" is 4. Index 1 is left without a name on purpose for the
// tests, so bit value 2 belongs to an unnamed category.
tlv::CategoryNames someNames() {
    tlv::CategoryNames names;
    names[0] = "Friends";
    names[2] = "Work";
    return names;
}

// Runs both import stages on text that must hold exactly one card. The reader's counts go into
// report.read and the conversion adds its own to the same report, so the caller can check both
// through one object.
tlv::ContactRecord fill(std::string_view card, tlv::VCardImportReport& report,
                        const tlv::CategoryNames& names = someNames()) {
    std::vector<tlv::VCard> cards = tlv::readVCards(card, &report.read);
    EXPECT_EQ(cards.size(), 1u);
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed count is only
    // noted above, and a blank record stands in to keep cards[0] from being read out of an empty
    // vector.
    return cards.empty() ? tlv::ContactRecord{} : tlv::recordFromVCard(cards[0], names, report);
}

// The table checks one decoded value per card; the block after it checks the counts for input that
// is malformed or not understood.
TEST(VCardReader, UnfoldsDecodesAndCountsWhatIsOdd) {
    struct Case {
        const char* what;
        std::string text;
        const char* property;
        std::string value; // Windows ANSI, escapes still in place
    };
    // Decoding happens in layers: folds and soft breaks are joined first, then the transfer
    // encoding is undone, then the bytes are converted to Windows ANSI. In the Shift_JIS case the
    // two bytes 82 A0 are one character with no ANSI form, so they give a single "?", not two.
    // Without a CHARSET, C3 A9 is taken as UTF-8 and becomes E9, while a lone E9 is no valid UTF-8
    // and stays as it is.
    const std::vector<Case> cases = {
        {"fold with a blank", "BEGIN:VCARD\r\nNOTE:Lo\r\n ng\r\n\tline\r\nEND:VCARD\r\n", "NOTE", "Longline"},
        {"LF only", "BEGIN:VCARD\nNOTE:one\n two\nEND:VCARD\n", "NOTE", "onetwo"},
        {"2.1 quoted-printable, soft break, charset",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCl=\r\nler;Hans\r\nEND:VCARD\r\n",
         "N", "M\xFCller;Hans"},
        {"2.1 bare QUOTED-PRINTABLE, UTF-8 bytes",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:=C3=A9t=C3=A9=0D=0Aline\r\nEND:VCARD\r\n",
         "NOTE", "\xE9t\xE9\r\nline"},
        {"UTF-8 without charset", "BEGIN:VCARD\r\nFN:Jos\xC3\xA9\r\nEND:VCARD\r\n", "FN", "Jos\xE9"},
        {"Windows ANSI without charset", "BEGIN:VCARD\r\nFN:Jos\xE9\r\nEND:VCARD\r\n", "FN", "Jos\xE9"},
        {"Shift_JIS through ICU", "BEGIN:VCARD\r\nNOTE;CHARSET=Shift_JIS:A\x82\xA0\r\nEND:VCARD\r\n", "NOTE", "A?"},
        {"base64 text", "BEGIN:VCARD\r\nNOTE;ENCODING=b:SGVsbG8=\r\nEND:VCARD\r\n", "NOTE", "Hello"},
        {"group and lower case", "begin:vcard\r\nitem1.tel;type=work:555\r\nend:vcard\r\n", "TEL", "555"},
        {"a fold without its blank is joined", "BEGIN:VCARD\r\nNOTE:first\r\nsecond part\r\nEND:VCARD\r\n", "NOTE",
         "firstsecond part"},
    };
    for (const Case& c : cases) {
        tlv::VCardReadCounts counts;
        auto cards = tlv::readVCards(c.text, &counts);
        ASSERT_EQ(cards.size(), 1u) << c.what;
        const tlv::VCardProperty* found = nullptr;
        // There is no break, so the last property of that name wins; the cards in the table have
        // one each.
        for (const auto& p : cards[0].properties)
            if (p.name == c.property)
                found = &p;
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->value, c.value) << c.what;
    }
    // One input sets off each count once. The first card has no END and is closed by the next
    // BEGIN, yet it is still delivered, which is why two cards come back. The bare line "b" has no
    // colon and is joined to the NOTE before it as a repaired fold.
    tlv::VCardReadCounts counts;
    auto cards = tlv::readVCards("junk before\r\n"
                                 "BEGIN:VCARD\r\nNOTE;ENCODING=UUENCODE:xyz\r\nNOTE;CHARSET=X-NOSUCH:abc\r\n"
                                 "FN:Without end\r\n"
                                 "BEGIN:VCARD\r\nFN:Second\r\nNOTE:a\r\nb\r\nEND:VCARD\r\n",
                                 &counts);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(counts.cards, 2);
    EXPECT_EQ(counts.unterminatedCards, 1);
    EXPECT_EQ(counts.unknownEncodings, 1);
    EXPECT_EQ(counts.unknownCharsets, 1);
    EXPECT_EQ(counts.foldsRepaired, 1);
    EXPECT_EQ(counts.linesOutsideCards, 1);
    // The first card keeps the NOTE with the unknown charset and the FN. An unknown charset costs
    // only a count, whereas an unknown encoding costs the value, since its bytes cannot be read.
    EXPECT_EQ(cards[0].properties.size(), 2u); // the unknown encoding's value went
    EXPECT_EQ(cards[0].properties[0].value, "abc");
}

TEST(VCardReader, PicturesStreamByUnkeptWhateverTheirSize) {
    // 64 MB of picture fed in 1 MB pieces: the reader keeps none of it and reads on after it.
    std::vector<tlv::VCard> cards;
    // The reader hands over each card through the callback as it completes. The lambda holds the
    // vector by reference, so the vector must outlive the reader.
    tlv::VCardReader reader([&](tlv::VCard&& card) { cards.push_back(std::move(card)); });
    reader.feed("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nPHOTO;ENCODING=b;TYPE=JPEG:");
    const std::string piece(1 << 20, 'A');
    for (int i = 0; i < 64; ++i)
        reader.feed(piece);
    // The picture's line ends only here, with one more folded line behind it. The card has no END,
    // so the following BEGIN closes it. The second card's picture is in the 2.1 form, with the
    // data on lines of its own, one of them not indented, up to the blank line.
    reader.feed("\r\n  AAAA\r\nPHOTO;VALUE=uri:http://example.invalid/a.jpg\r\nTEL:555\r\n"
                "BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;BASE64:\r\n  AAAA\r\nAAAA\r\n\r\nTEL:777\r\nEND:VCARD\r\n");
    // Tells the reader that no more input comes; counts and cards are checked only afterwards.
    reader.finish();
    ASSERT_EQ(cards.size(), 2u);
    // FN and TEL. VERSION is not among the properties, and neither picture leaves an entry.
    ASSERT_EQ(cards[0].properties.size(), 2u);
    EXPECT_EQ(cards[0].properties[1].value, "555");
    ASSERT_EQ(cards[1].properties.size(), 1u); // the unindented picture lines went with the picture
    EXPECT_EQ(cards[1].properties[0].value, "777");
    // Two pictures in the first card, one of them only a link given as VALUE=uri, and one in the
    // second.
    EXPECT_EQ(reader.counts().binariesSkipped, 3);
    EXPECT_EQ(reader.counts().unterminatedCards, 1);
    // Picture data without its indent belongs to the picture, so it must not count as a repaired
    // fold the way a bare text line would.
    EXPECT_EQ(reader.counts().foldsRepaired, 0);
}

// Feeding a text whole and feeding it in small pieces must give equal cards and equal counts. This
// guards the state the reader carries from one feed to the next.
TEST(VCardReader, ReadsTheSameCardsHoweverTheBytesAreCut) {
    // Each text puts a boundary somewhere awkward: a property name padded with 200 blanks, a fold
    // in the middle of the name PHOTO, a soft break followed by a line with nothing but another
    // one, a last line without a line end, and a blank line before a fold.
    const std::vector<std::string> texts = {
        "BEGIN:VCARD\r\nPHOTO" + std::string(200, ' ') + "X;TYPE=a:1\r\nTEL:5\r\nEND:VCARD\r\n",
        "BEGIN:VCARD\r\nPHO\r\n TO:abc\r\nNOTE;QUOTED-PRINTABLE:a=\r\n=\r\nb\r\nEND:VCARD",
        "BEGIN:VCARD\r\nNOTE:a\r\n\r\n b\r\nX:\r\n",
        // A picture longer than the longest property kept: skipped as a picture either way.
        "BEGIN:VCARD\r\nPHOTO:" + std::string(tlv::VCardReader::kLongestProperty + 10, 'A') + "\r\nEND:VCARD\r\n",
    };
    for (const std::string& text : texts) {
        tlv::VCardReadCounts wholeCounts;
        std::vector<tlv::VCard> whole = tlv::readVCards(text, &wholeCounts);
        std::vector<tlv::VCard> bytes;
        tlv::VCardReader reader([&](tlv::VCard&& card) { bytes.push_back(std::move(card)); });
        // One byte at a time hits every possible cut, but would be slow for the long picture, so
        // texts above 100000 bytes go in pieces of 4096. substr shortens the last piece by itself.
        const std::size_t step = text.size() > 100000 ? 4096 : 1;
        for (std::size_t at = 0; at < text.size(); at += step)
            reader.feed(std::string_view(text).substr(at, step));
        reader.finish();
        EXPECT_EQ(bytes, whole) << text;
        EXPECT_EQ(reader.counts(), wholeCounts) << text;
    }
}

// One crowded card in which several values compete for the same field. Each value either lands in
// a field or is counted, so the assertions on the record and on the report belong together.
TEST(VCardImport, FillsTheFieldsAndCountsWhatFoundNoPlace) {
    tlv::VCardImportReport report;
    tlv::ContactRecord r = fill("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                "N:Lee;Ann;Marie;Dr.;\r\nFN:Dr. Ann Marie Lee\r\n"
                                "ORG:Acme\\, Inc.;Sales\r\nTITLE:Engineer\r\n"
                                "ADR;TYPE=HOME:;;1 Home St;Hometown;;;\r\n"
                                "ADR;TYPE=WORK:PO Box 7;Suite 5;12 Main St\\nBack door;Springfield;IL;62701;USA\r\n"
                                "TEL;TYPE=CELL:555-0003\r\nTEL;TYPE=WORK,VOICE:555-0001\r\nTEL;TYPE=WORK,FAX:555-0009\r\n"
                                "TEL;TYPE=HOME:555-0004\r\nTEL;TYPE=FAX:555-0010\r\n"
                                "EMAIL;TYPE=INTERNET:ann@example.org\r\nX-SPOUSE:Bob\r\nBDAY:1970-01-01\r\n"
                                "NOTE:Line one\\nLine two\r\nCATEGORIES:friends,WORK,Golf\r\nEND:VCARD\r\n",
                                report);
    // Given and additional names are joined. N is used although FN is there too, so the "Dr." of
    // FN does not get into the name.
    EXPECT_EQ(r.FirstName, "Ann Marie");
    EXPECT_EQ(r.LastName, "Lee");
    // The escaped comma is part of the company's name; the semicolon separates the units, which
    // are joined with ", ".
    EXPECT_EQ(r.Organization, "Acme, Inc., Sales");
    EXPECT_EQ(r.Title, "Engineer");
    // The work address wins although the home address comes first. The parts are stored street
    // first, then the extended part, then the box, which is the reverse of their order in ADR.
    EXPECT_EQ(r.Address, "12 Main St\r\nBack door\r\nSuite 5\r\nPO Box 7");
    EXPECT_EQ(r.City, "Springfield");
    EXPECT_EQ(r.State, "IL");
    EXPECT_EQ(r.ZipCode, "62701");
    EXPECT_EQ(r.Country, "USA");
    // The work voice number takes Phone, the cell number SecondPhone ahead of the home number, and
    // the work fax beats the fax with no place given. The order in the card does not decide.
    EXPECT_EQ(r.Phone, "555-0001");
    EXPECT_EQ(r.SecondPhone, "555-0003");
    EXPECT_EQ(r.Fax, "555-0009");
    // The mail address comes first, and an X- property is kept here with its name in front instead
    // of being counted as lost.
    EXPECT_EQ(r.AddInfo, "ann@example.org; X-SPOUSE: Bob");
    EXPECT_EQ(r.Note, "Line one\r\nLine two");
    // Category names match without regard to case: "friends" gives 1 and "WORK" gives 4. "Golf"
    // has no match and is only counted.
    EXPECT_EQ(r.Category, 1 | 4);
    EXPECT_EQ(report.unknownCategories, 1);
    // The home address, the birthday, and the two numbers left over, 555-0004 and 555-0010: four
    // values in all.
    EXPECT_EQ(report.notKept, (std::map<std::string, int>{{"ADR", 1}, {"BDAY", 1}, {"TEL", 2}}));
    EXPECT_NE(report.text().find("Values with no field in Tolvera, not kept: 4 (ADR 1, BDAY 1, TEL 2)\n"),
              std::string::npos);
}

TEST(VCardImport, NamesFromFnCutsAndLostCharacters) {
    struct Case {
        std::string card;
        const char* first;
        const char* last;
        const char* organization;
    };
    // The last word of FN becomes the last name when N is absent or empty, so a single word is a
    // last name alone. FN equal to ORG gives no person's name. The letter d is written as \x64, or
    // begins a new literal, because it would otherwise be read as another digit of the hex escape
    // before it.
    const std::vector<Case> cases = {
        {"FN:Ann Marie Lee\r\n", "Ann Marie", "Lee", ""},
        {"N:;;;;\r\nFN:Cher\r\n", "", "Cher", ""},
        {"FN:Acme\r\nORG:Acme\r\n", "", "", "Acme"}, // a company's card
        {"FN:\xC5\x81\xC3\xB3\x64\xC5\xBA Lee\r\n", "?\xF3" "d?", "Lee", ""}, // two letters with no ANSI form
    };
    for (const Case& c : cases) {
        tlv::VCardImportReport report;
        auto r = fill("BEGIN:VCARD\r\n" + c.card + "END:VCARD\r\n", report);
        EXPECT_EQ(r.FirstName, c.first) << c.card;
        EXPECT_EQ(r.LastName, c.last) << c.card;
        EXPECT_EQ(r.Organization, c.organization) << c.card;
    }
    tlv::VCardImportReport report;
    auto r = fill("BEGIN:VCARD\r\nFN:\xC5\x81" "ee\r\nTITLE:A title far longer than twenty\r\nORG:" +
                      std::string(79, 'O') + " and more\r\nEND:VCARD\r\n",
                  report);
    // Exactly 20 characters, counting the blanks.
    EXPECT_EQ(r.Title, "A title far longer t");
    EXPECT_EQ(r.Organization, std::string(79, 'O')); // cut at 80, the blank there dropped
    // The title and the organization. Dropping the blank at the end of the cut is not counted
    // separately.
    EXPECT_EQ(report.textsCut, 2);
    EXPECT_EQ(report.read.charactersLost, 1);
    EXPECT_NE(report.text().find("Characters with no Windows ANSI form, written as \"?\": 1\n"), std::string::npos);
}

// A line end of any form just past a field's width is cut whole: what is kept writes out and
// reads back as the same record, with nothing more to report.
TEST(VCardImport, ACutAtTheWidthKeepsNoHalfLineEnd) {
    struct Case {
        const char* what;
        std::string property;
        tlv::Field field;
        std::size_t width;
    };
    // One character short of the width, so the first byte of the line end would still fit and the
    // second would not: 131 + 1 = 132 for the address, 3009 + 1 = 3010 for the note.
    const std::string street(131, 'a');
    const std::string note(3009, 'n');
    const std::vector<Case> cases = {
        {"a lone line feed", "ADR;ENCODING=QUOTED-PRINTABLE:;;" + street + "=0Ab;Town", tlv::Field::Address,
         132},
        {"a lone carriage return", "ADR;ENCODING=QUOTED-PRINTABLE:;;" + street + "=0Db;Town",
         tlv::Field::Address, 132},
        {"CR LF", "ADR;ENCODING=QUOTED-PRINTABLE:;;" + street + "=0D=0Ab;Town", tlv::Field::Address, 132},
        {"an escaped line end", "ADR:;;" + street + "\\nb;Town", tlv::Field::Address, 132},
        {"a note's line end", "NOTE;ENCODING=QUOTED-PRINTABLE:" + note + "=0Ax", tlv::Field::Note, 3010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tlv::VCardImportReport report;
        tlv::ContactRecord r =
            fill("BEGIN:VCARD\r\nN:Lee;Ann\r\n" + c.property + "\r\nEND:VCARD\r\n", report);
        // One less than the width: the whole line end went, along with the text behind it.
        EXPECT_EQ(tlv::fieldOf(r, c.field),
                  std::string(c.width - 1, c.field == tlv::Field::Note ? 'n' : 'a'));
        EXPECT_EQ(report.textsCut, 1);
        for (tlv::VCardVersion version : {tlv::VCardVersion::V3, tlv::VCardVersion::V4}) {
            tlv::VCardImportReport again;
            // Writing the cut record and reading it again must change nothing, in either version.
            // The empty text below shows that the second import had nothing to cut.
            EXPECT_EQ(fill(tlv::formatVCard(r, someNames(), version), again), r);
            EXPECT_EQ(again.text(), "");
        }
    }
}

std::vector<tlv::ContactRecord> roundTripRecords() {
    tlv::ContactRecord full;
    full.FirstName = "Ren\xE9";
    full.LastName = "M\xFCller";
    full.Organization = "Caf\xE9; Bar, and \\ Grill";
    full.Title = "Owner";
    full.Address = "12 Rue de la Paix\r\nB\xE2timent C";
    full.City = "Paris";
    full.State = "IDF";
    full.ZipCode = "75002";
    full.Country = "France";
    full.Phone = "+33 1 23 45 67 89";
    full.SecondPhone = "06 12 34 56 78";
    full.Fax = "+33 1 23 45 67 00";
    full.AddInfo = "rene@example.fr";
    full.Note = std::string("A long note that runs past the fold of seventy-five bytes, with \xE9\xE8\xE0 accents ") +
                "and\r\nseveral\r\nlines.";
    full.Category = 1 | 4 | 8; // "Friends", "Work" and the unnamed category 4
    full.Mark = "1";
    tlv::ContactRecord sparse;
    sparse.Organization = "Acme";
    sparse.AddInfo = "Not an address; free text";
    sparse.SecondPhone = "555-0100";
    // Category 2 has no name in someNames, so it has to survive the trip without one.
    sparse.Category = 2;
    sparse.Mark = "1";
    return {full, sparse};
}

TEST(VCardImport, ExportAndImportKeepEveryFieldInBothVersions) {
    for (tlv::VCardVersion version : {tlv::VCardVersion::V3, tlv::VCardVersion::V4}) {
        TempDir dir;
        tlv::Database db;
        db.records = roundTripRecords();
        tlv::ContactRecord unmarked = db.records[0];
        unmarked.Mark = " ";
        // A copy with a blank Mark goes last: export must pass over it, and the two marked records
        // keep their indexes for the comparison below.
        db.records.push_back(unmarked);
        auto exported = tlv::exportVCards(db, someNames(), dir.file("out.vcf"), version);
        ASSERT_FALSE(exported.message);
        EXPECT_EQ(exported.written, 2);
        std::string bytes = readFileBytes(dir.file("out.vcf"));
        // Walks the CR LF line ends and checks that each line has at most 75 bytes, not counting
        // the line end itself.
        for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            EXPECT_LE(end - start, 75u) << bytes.substr(start, end - start);

        tlv::Database back;
        auto imported = tlv::importVCardFile(back, someNames(), dir.file("out.vcf"));
        ASSERT_FALSE(imported.message);
        EXPECT_EQ(imported.report.text(), "");
        ASSERT_EQ(back.recordCount(), 2);
        for (int i = 0; i < 2; ++i) {
            tlv::ContactRecord expected = db.records[std::size_t(i)];
            // Mark only selects records for export and is not carried in the card, so imported
            // records have it empty.
            expected.Mark.clear();
            EXPECT_EQ(back.records[std::size_t(i)], expected) << "version " << int(version) << " record " << i;
        }
    }
}

TEST(VCardImport, MergesBehindTheRecordsAndChecksThem) {
    tlv::Database db;
    db.records.push_back(tlv::newDatabaseRecord(1));
    auto result = tlv::importVCardText(db, someNames(),
                                       "BEGIN:VCARD\r\nFN:Ann Lee\r\nEND:VCARD\r\n"
                                       "BEGIN:VCARD\r\nORG:3M\r\nEND:VCARD\r\n");
    // Counts only the new records; the one already there stays in front. Record numbers start at
    // 1, so the new ones are 2 and 3.
    EXPECT_EQ(result.added, 2);
    ASSERT_EQ(db.recordCount(), 3);
    EXPECT_EQ(db.record(2).LastName, "Lee");
    EXPECT_EQ(db.record(2).Category, 1); // no category named: the check gives category 1
    // Imported records go through the same kind of check, which replaces an organization it does
    // not accept.
    EXPECT_EQ(db.record(3).Organization, "Invalid");
    EXPECT_TRUE(db.DirtyFlag);

    tlv::Database none;
    auto empty = tlv::importVCardText(none, someNames(), "no cards here\r\n");
    EXPECT_EQ(empty.added, 0);
    // An import that adds nothing must not mark the database as changed.
    EXPECT_FALSE(none.DirtyFlag);
    EXPECT_EQ(empty.report.read.linesOutsideCards, 1);

    tlv::Database full;
    // Filled to the limit, so that a single further card is one too many. The import must answer
    // with a message and leave the count as it was.
    full.records.resize(std::size_t(tlv::kMaxRecords), tlv::newDatabaseRecord(1));
    auto refused = tlv::importVCardText(full, someNames(), "BEGIN:VCARD\r\nFN:A B\r\nEND:VCARD\r\n", "X.VCF");
    EXPECT_TRUE(refused.message);
    EXPECT_EQ(full.recordCount(), tlv::kMaxRecords);

    auto missing = tlv::importVCardFile(db, someNames(), "/nonexistent/x.vcf");
    EXPECT_EQ(missing.message.value_or(""), "Cannot open the file \"/nonexistent/x.vcf\" for input.");
}

TEST(VCardExport, ReplacesTheFileAndReportsAFolderItCannotWrite) {
    TempDir dir;
    writeFileBytes(dir.file("out.vcf"), "old content that is longer than what comes");
    tlv::Database db;
    db.records = roundTripRecords();
    db.records[0].Mark = " ";
    auto result = tlv::exportVCards(db, {}, dir.file("out.vcf"), tlv::VCardVersion::V3);
    EXPECT_EQ(result.written, 1);
    // The file must equal the one marked record's card byte for byte. A leftover tail of the
    // longer old content would fail here.
    EXPECT_EQ(readFileBytes(dir.file("out.vcf")), tlv::formatVCard(db.records[1], {}, tlv::VCardVersion::V3));
    EXPECT_TRUE(tlv::exportVCards(db, {}, dir.file("no/such/dir/out.vcf"), tlv::VCardVersion::V3).message);
}

} // namespace

namespace {

// The independent reader and writer: python3-vobject under Debian's own python3.
std::string peerScript() {
    return std::string(TOLVERA_SOURCE_DIR) + "/tests/app/vcard_peer.py";
}

// Only tries the import in a child process: Python exits with a status other than 0 if the module
// is missing. The status starts at -1, so it does not read as success before the run sets it.
bool havePeer() {
    int status = -1;
    testsupport::runProgram({"/usr/bin/python3", "-c", "import vobject"}, std::chrono::seconds(30), status);
    return status == 0;
}

TEST(VCardPeer, CardsFromVobjectComeBackToItWithTheirFields) {
    if (!havePeer()) {
        // CI must have the module, so there a missing one is a failure; elsewhere the test is
        // skipped.
        if (testsupport::inCi())
            FAIL() << "python3-vobject is missing";
        GTEST_SKIP() << "python3-vobject is not installed";
    }
    TempDir dir;
    int status = -1;
    std::string said = testsupport::runProgram({"/usr/bin/python3", peerScript(), "write", dir.file("peer.vcf")},
                                               std::chrono::seconds(30), status);
    ASSERT_EQ(status, 0) << said;
    tlv::Database db;
    auto imported = tlv::importVCardFile(db, someNames(), dir.file("peer.vcf"));
    ASSERT_FALSE(imported.message);
    EXPECT_EQ(imported.report.text(), "");
    ASSERT_EQ(db.recordCount(), 3);
    EXPECT_EQ(db.record(1).LastName, "M\xFCller");
    EXPECT_EQ(db.record(1).Category, 1 | 4);
    // Export takes marked records only, and imported ones come without a mark.
    for (auto& r : db.records)
        r.Mark = "1";
    for (tlv::VCardVersion version : {tlv::VCardVersion::V3, tlv::VCardVersion::V4}) {
        ASSERT_FALSE(tlv::exportVCards(db, someNames(), dir.file("ours.vcf"), version).message);
        // The script reads both files and compares them itself; its exit status is the verdict and
        // its output explains a failure.
        said = testsupport::runProgram(
            {"/usr/bin/python3", peerScript(), "compare", dir.file("peer.vcf"), dir.file("ours.vcf")},
            std::chrono::seconds(30), status);
        EXPECT_EQ(status, 0) << "version " << int(version) << ":\n" << said;
    }
}

} // namespace
