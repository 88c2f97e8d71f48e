// tolvera-cli as a user or a script meets it: a process on a copy of the sample database, its
// standard output, its messages on standard error, its exit codes and the files it leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/core/csv_file.h"
#include "app/core/database_file.h"
#include "app/core/template_file.h"
#include "tests/support/carddav_server.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::readFileBytes;

// The status starts at -1, a value no test here expects, so a run that never filled it in cannot
// pass for a success.
struct CliRun {
    int status = -1;
    std::string output; // standard output and standard error together
};

// Runs tolvera-cli with `args` (standard error joined to standard output by a shell that only
// passes the arguments on).
CliRun cli(const std::vector<std::string>& args) {
    // The first word after the script becomes $0, here the program, and the later ones become
    // "$@", so an argument with blanks, commas or an ampersand arrives whole. Because exec
    // replaces the shell, the status read back is the program's own.
    std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", TOLVERA_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    CliRun run;
    run.output = testsupport::runProgram(argv, std::chrono::seconds(60), run.status);
    return run;
}

// Counts line ends, not lines: empty output gives 0, and a last line without its newline would not
// count.
int lineCount(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

// GoogleTest builds a new fixture object for each test, so each one starts from its own copy of
// the 44 sample records, and what an import adds in one test does not change the counts another
// expects.
class Cli : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SAMPLE.TDB", "SAMPLE.fns", "SAMPLE.CAT"})
            std::filesystem::copy_file(std::string(TOLVERA_SAMPLE_DIR) + "/" + name, m_dir.file(name));
    }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string database() const { return file("SAMPLE.TDB"); }

    testsupport::TempDir m_dir;
};

TEST_F(Cli, ListSearchAndShow) {
    CliRun list = cli({"list", database()});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(lineCount(list.output), 44);
    EXPECT_NE(list.output.find("\tStefan M\xC3\xBCller M\xC3\xBCller & S\xC3\xB6hne"), std::string::npos) << list.output;

    // A search without a hit is told apart by status 1 and prints nothing. The plain letter u does
    // not match the accented one until --ignore-accents is given.
    CliRun plain = cli({"search", database(), "muller"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.output, "");
    CliRun folded = cli({"search", database(), "muller", "--ignore-accents"});
    EXPECT_EQ(folded.status, 0);
    // This has to stop the test on failure, because the record number for show is cut from this
    // single line, up to its first tab.
    ASSERT_EQ(lineCount(folded.output), 1) << folded.output;
    const std::string number = folded.output.substr(0, folded.output.find('\t'));
    // The query has the capital accented letter and the record the small one, so the match shows
    // that case is folded beyond ASCII too. The same line as before must come back.
    CliRun accented = cli({"search", database(), "M\xC3\xBCLLER", "--in", "Last Name"});
    EXPECT_EQ(accented.status, 0);
    EXPECT_EQ(accented.output, folded.output);

    CliRun show = cli({"show", database(), number});
    EXPECT_EQ(show.status, 0);
    EXPECT_NE(show.output.find("Last Name: M\xC3\xBCller\n"), std::string::npos) << show.output;
    // The literal is split after \xBC because the c that follows is a hexadecimal digit and would
    // be read as part of the escape. The second line of a field is expected indented by four
    // blanks.
    EXPECT_NE(show.output.find("Address: Tal 24\n    R\xC3\xBC" "ckgeb\xC3\xA4ude\n"), std::string::npos) << show.output;

    CliRun category = cli({"list", database(), "--category", "1"});
    EXPECT_EQ(category.status, 0);
    // Some records but not all of them: this shows that the filter works without fixing how many
    // records the category has.
    EXPECT_LT(lineCount(category.output), 44);
    EXPECT_GT(lineCount(category.output), 0);
}

TEST_F(Cli, ExitCodesAndMessages) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // The fixture makes no x.TDB, so status 2 in those rows, where a missing file gives 3, shows
    // that the arguments are judged before the database is looked for.
    const std::vector<Case> cases = {
        {{}, 2, "no command given"},
        {{"list"}, 2, "list needs a database file"},
        {{"frobnicate", "x.TDB"}, 2, "unknown command"},
        {{"list", "x.TDB", "--colour"}, 2, "unknown option \"--colour\""},
        {{"show", "x.TDB"}, 2, "show takes one argument"},
        {{"export", "x.TDB", "out"}, 2, "export needs --format"},
        {{"export", "x.TDB", "out", "--format", "text"}, 2, "--format text needs --template"},
        {{"list", "x.TDB", "--category", "10"}, 2, "--category takes"},
        {{"list", "/nonexistent/x.TDB"}, 3, "The file /nonexistent/x.TDB was not found."},
    };
    for (const Case& c : cases) {
        CliRun run = cli(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Exit codes:"), std::string::npos);
    // A record number past the 44 and an unknown field name count as wrong usage, status 2,
    // although the database itself opens.
    EXPECT_EQ(cli({"show", database(), "999"}).status, 2);
    EXPECT_EQ(cli({"search", database(), "x", "--in", "Shoe Size"}).status, 2);
    // A file that cannot be written gives 4, while a missing import file gives 3, the same as a
    // missing database.
    CliRun unwritable = cli({"export", database(), file("no/such/dir/out.vcf"), "--format", "vcard3"});
    EXPECT_EQ(unwritable.status, 4);
    EXPECT_NE(unwritable.output.find("for output."), std::string::npos);
    CliRun missingInput = cli({"import", database(), file("none.vcf"), "--format", "vcard"});
    EXPECT_EQ(missingInput.status, 3);
    // The file is fixed-size records with nothing around them, so its length tells the record
    // count; a record added by the failed import would make it longer.
    EXPECT_EQ(readFileBytes(database()).size(), 44 * tlv::kDatabaseRecordSize); // untouched
}

// The steps share one database that grows as they go, so their order matters: 44 records, 88 after
// the vCard import, then the marked ones again from the CSV file, then two from the delimited
// text.
TEST_F(Cli, ExportsAndImportsEveryFormat) {
    // vCard out and back in: the records double, the old file stays as the backup.
    CliRun out = cli({"export", database(), file("book.vcf"), "--format", "vcard4"});
    EXPECT_EQ(out.status, 0) << out.output;
    EXPECT_NE(out.output.find("44 records written"), std::string::npos);
    CliRun in = cli({"import", database(), file("book.vcf"), "--format", "vcard"});
    EXPECT_EQ(in.status, 0) << in.output;
    EXPECT_NE(in.output.find("44 records added; 88 records"), std::string::npos) << in.output;
    EXPECT_EQ(readFileBytes(file("SAMPLE.BAK")).size(), 44 * tlv::kDatabaseRecordSize);
    tlv::Database db;
    ASSERT_EQ(tlv::openDatabase(db, database()).status, tlv::OpenStatus::Opened);
    ASSERT_EQ(db.recordCount(), 88);
    // Imported records are appended in the order of the file, so the copy of record 1 is record 45
    // and that of record 44 is record 88. Mark is blanked on both sides, which leaves it out of
    // the comparison.
    for (int i = 1; i <= 44; ++i) {
        tlv::ContactRecord expected = db.record(i), got = db.record(44 + i);
        expected.Mark = got.Mark = "";
        EXPECT_EQ(got, expected) << "record " << i;
    }

    // CSV with a header: the marked records out, back in by the guessed columns.
    CliRun csv = cli({"export", database(), file("book.csv"), "--format", "csv", "--marked"});
    EXPECT_EQ(csv.status, 0) << csv.output;
    const std::string csvText = readFileBytes(file("book.csv"));
    tlv::CsvReader reader(csvText);
    // Rows are counted by the CSV reader, not by line ends, since a quoted field may hold a line
    // break. Starting at -1 cancels the header: a header and five records end at 5.
    int marked = -1; // the header row
    for (std::vector<std::string> row; reader.nextRow(row);)
        ++marked;
    EXPECT_GT(marked, 0);
    CliRun csvIn = cli({"import", database(), file("book.csv"), "--format", "csv"});
    EXPECT_EQ(csvIn.status, 0) << csvIn.output;
    EXPECT_NE(csvIn.output.find(std::to_string(marked) + " records added"), std::string::npos) << csvIn.output;

    // Text through a Field Composer template, and comma-delimited text read by one.
    std::vector<tlv::TemplateItem> rows = {tlv::makeFieldItem("LastName"),
                                           tlv::makeFormattingItem(tlv::TemplateKind::Character),
                                           tlv::makeFieldItem("City")};
    rows[1].selection = 2; // Comma
    ASSERT_TRUE(tlv::writeTemplateFile(file("NAMECITY.ELF"), rows));
    CliRun text = cli({"export", database(), file("names.txt"), "--format", "text", "--template", file("NAMECITY.ELF"),
                    "--category", "1"});
    EXPECT_EQ(text.status, 0) << text.output;
    const std::string names = readFileBytes(file("names.txt"));
    EXPECT_NE(names.find("Marchetti,Lyon\r\n"), std::string::npos) << names;
    // For reading, the template holds fields alone and gives the column order: the first value
    // goes to LastName, the second to City.
    std::vector<tlv::TemplateItem> twoFields = {tlv::makeFieldItem("LastName"), tlv::makeFieldItem("City")};
    ASSERT_TRUE(tlv::writeTemplateFile(file("TWO.ELF"), twoFields));
    // The comma inside the quotes must not split the second line, so its City is the whole of
    // "Bergen, Hordaland", which the search below then finds once.
    testsupport::writeFileBytes(file("plain.txt"), "Quist,Oslo\r\nRoe,\"Bergen, Hordaland\"\r\n");
    CliRun delimited = cli({"import", database(), file("plain.txt"), "--format", "delimited", "--template", file("TWO.ELF")});
    EXPECT_EQ(delimited.status, 0) << delimited.output;
    EXPECT_NE(delimited.output.find("2 records added"), std::string::npos);
    CliRun found = cli({"search", database(), "Bergen, Hordaland", "--in", "City"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(lineCount(found.output), 1);
}

TEST_F(Cli, ImportsACardfileAndReportsWhatItCouldNotKeep) {
    const std::string real = testsupport::realDataDir();
    // Without the real data directory only this part is left out; the vCard part below checks no
    // record totals, so it holds either way. With it, 44 and 3 make 47.
    if (!real.empty()) {
        CliRun cards = cli({"import", database(), real + "/crd/klaru_abc.crd", "--format", "cardfile"});
        EXPECT_EQ(cards.status, 0) << cards.output;
        EXPECT_NE(cards.output.find("3 records added; 47 records"), std::string::npos) << cards.output;
    }
    // One card with three things that cannot be kept as they are: a letter outside the Windows
    // ANSI characters, a birthday and a picture. The import still succeeds and reports each of
    // them.
    testsupport::writeFileBytes(file("odd.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\xC4\x99 Kowalska\r\n"
                                                 "BDAY:1980-01-01\r\nPHOTO;ENCODING=b:AAAA\r\nEND:VCARD\r\n");
    CliRun odd = cli({"import", database(), file("odd.vcf"), "--format", "vcard"});
    EXPECT_EQ(odd.status, 0) << odd.output;
    EXPECT_NE(odd.output.find("Characters with no Windows ANSI form, written as \"?\": 1\n"), std::string::npos) << odd.output;
    EXPECT_NE(odd.output.find("Pictures, sounds and keys skipped: 1\n"), std::string::npos) << odd.output;
    EXPECT_NE(odd.output.find("(BDAY 1)"), std::string::npos) << odd.output;
}

} // namespace

// tolvera-cli sync against a real CardDAV server (radicale on 127.0.0.1): the password comes
// from a descriptor the user names, never from the command line.
TEST_F(Cli, SyncsWithACardDavServer) {
    testsupport::CardDavServer server;
    std::string whyNot;
    // A missing server skips the test on a developer's machine but fails it in CI, where a skip
    // could go unnoticed.
    if (!server.start(whyNot)) {
        if (testsupport::inCi())
            FAIL() << "no CardDAV server: " << whyNot;
        GTEST_SKIP() << "no CardDAV server: " << whyNot;
    }
    const std::string book = server.makeBook("cli");
    ASSERT_FALSE(book.empty());
    auto sync = [&](const std::string& password, const std::vector<std::string>& args) {
        testsupport::writeFileBytes(file("password"), password + "\n");
        // The script takes the password file from $1 and shifts it away, so the program sees only
        // "sync", the database and `args`, with the file open as descriptor 3.
        std::vector<std::string> argv = {"/bin/sh", "-c", "f=$1; shift; exec \"$0\" \"$@\" 2>&1 3<\"$f\"", TOLVERA_CLI,
                                         file("password"), "sync", database()};
        argv.insert(argv.end(), args.begin(), args.end());
        CliRun run;
        run.output = testsupport::runProgram(argv, std::chrono::seconds(120), run.status);
        return run;
    };
    const std::vector<std::string> fd = {"--password-fd", "3"};

    // The refused run comes first: the 44 additions expected of the next one also show that it
    // left no records in the book.
    CliRun wrong = sync("wrong", {"--url", server.origin() + "/", "--user", "alice", "--password-fd", "3"});
    EXPECT_EQ(wrong.status, 5);
    EXPECT_NE(wrong.output.find("refused the user name or the password"), std::string::npos) << wrong.output;
    CliRun first = sync(testsupport::CardDavServer::kPassword, {"--url", server.origin() + "/", "--user", "alice", "--password-fd", "3"});
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("In the address book: 44 added, 0 changed, 0 deleted."), std::string::npos) << first.output;
    EXPECT_EQ(testsupport::peerListing(book).size(), 44u);
    CliRun second = sync(testsupport::CardDavServer::kPassword, fd); // the address and user of the last sync
    EXPECT_EQ(second.status, 0) << second.output;
    // With nothing changed on either side, a repeated sync is expected to cost a single request.
    EXPECT_NE(second.output.find(book + ": 1 request in "), std::string::npos) << second.output;

    CliRun argument = cli({"sync", database(), "--password", "secret"});
    EXPECT_EQ(argument.status, 2);
    EXPECT_NE(argument.output.find("never taken from the command line"), std::string::npos);
    // Status 5 also stands for a refused password, so the message is what tells the two cases
    // apart.
    CliRun plain = sync("x", {"--url", "http://dav.example.org/", "--user", "alice", "--password-fd", "3"});
    EXPECT_EQ(plain.status, 5);
    EXPECT_NE(plain.output.find("Plain HTTP to dav.example.org"), std::string::npos) << plain.output;
    // No --password-fd, and no terminal to ask on (a session of its own has none).
    CliRun noTerminal;
    // With -w, setsid waits for the program and passes on its exit status even when it has to
    // fork.
    noTerminal.output = testsupport::runProgram({"/usr/bin/setsid", "-w", "/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1",
                                                 TOLVERA_CLI, "sync", database()},
                                                std::chrono::seconds(60), noTerminal.status);
    EXPECT_EQ(noTerminal.status, 2);
    EXPECT_NE(noTerminal.output.find("--password-fd"), std::string::npos) << noTerminal.output;
}
