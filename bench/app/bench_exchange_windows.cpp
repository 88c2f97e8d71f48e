// The main window's import and export of 30,000 contacts on the test display, each against its
// floor in alternating runs of the same process:
//
//  - import_30000: "&Comma Delimited File..." through the window (the notice, the file dialog,
//    MP showing every record with the window events handled after it, the index built again,
//    the current record selected) against the core's import of the same file into a database of
//    the same one record. Goal: at most 2 times.
//  - export_30000: "&Write to Text File..." of 30,000 marked records through a template (the
//    file dialog, MP, Compose of every record) against writing the same bytes to the same file
//    safely (temporary, flush, rename). Goal: at most 3 times.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/exchange.h"
#include "app/core/template_file.h"
#include "app/forms/contact_book.h"
#include "app/forms/field_composer.h"
#include "app/forms/tolvera_form.h"
#include "bench/app/large_database.h"
#include "bench/support/compare.h"
#include "host/program.h"
#include "platform/dialogs.h"
#include "platform/safe_write.h"
#include "platform/testdisplay.h"
#include "platform/user.h"

namespace {

namespace fs = std::filesystem;
constexpr int kContacts = 30000;

// The columns of the template, and the same contacts as a comma-delimited file in that order.
std::vector<tlv::TemplateItem> columns() {
    std::vector<tlv::TemplateItem> rows;
    for (const char* name :
         {"FirstName", "LastName", "Organization", "Address", "City", "State", "ZipCode", "Phone", "Note"})
        rows.push_back(tlv::makeFieldItem(name));
    return rows;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string delimitedText(const tlv::Database& db) {
    std::string text;
    for (const tlv::ContactRecord& r : db.records)
        text += r.FirstName + "," + r.LastName + "," + r.Organization + "," + quoted(r.Address) + "," +
                r.City + "," + r.State + "," + r.ZipCode + "," + r.Phone + "," + quoted(r.Note) + "\r\n";
    return text;
}

// An export line per record: the name, a comma, the city, as the template below composes it.
std::vector<tlv::TemplateItem> exportTemplate() {
    tlv::TemplateItem comma = tlv::makeFormattingItem(tlv::TemplateKind::Character);
    comma.selection = 2;
    tlv::TemplateItem space = tlv::makeFormattingItem(tlv::TemplateKind::Character);
    space.selection = 1;
    return {tlv::makeFieldItem("FirstName"),    space, tlv::makeFieldItem("LastName"), comma,
            tlv::makeFieldItem("Organization"), comma, tlv::makeFieldItem("City")};
}

// The modal windows of the runs answered as the user answers them: the notice with OK, the file
// dialog with the file of the run.
std::string g_answer;

void answerModals() {
    host::setModalIdleHook([](host::Form& form) {
        if (HCTL ok = form.findControl("OK")) host::raiseEvent(ok, "Click");
    });
    platform::dialogs::setIdleHook([](HWND dialog) {
        SetDlgItemText(dialog, 1152, g_answer.c_str());
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
}

} // namespace

int main() {
    testdisplay::install(1024, 768);
    const fs::path folder = fs::temp_directory_path() / ("tlv_exchange_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder / "desktop");
    setenv("TOLVERA_DESKTOP_DIR", (folder / "desktop/registry").c_str(), 1);
    setenv("TOLVERA_WINDIR", folder.c_str(), 1);

    const tlv::Database contacts = benchdata::largeDatabase(kContacts);
    const std::string input = (folder / "contacts.txt").string();
    platform::writeFileSafely(input, delimitedText(contacts));
    const std::string output = (folder / "export.txt").string();
    const std::string book = (folder / "ONE.TDB").string();
    {
        tlv::Database one;
        one.records.push_back(tlv::newDatabaseRecord(1));
        one.records[0].FirstName = "Ann";
        tlv::saveDatabase(one, book);
    }
    tlv::writeTemplateFile((folder / "default.elf").string(), columns());
    // The file dialogs start in the current directory: the folder of the files, as for a user.
    const fs::path cwd = fs::current_path();
    fs::current_path(folder);

    bench::Report report("bench_exchange_windows");
    {
        HWND loader = host::createContainerWindow(10, 10, "loader");
        SetProp(GetDesktopWindow(), "TolveraHwnd", HANDLE(loader.value()));
        tlv20::ContactBook contactBook({folder.string(), book});
        contactBook.start();
        tlv20::TolveraForm& main = contactBook.mainWindow();
        tlv20::Session& session = main.session();
        testdisplay::pumpUntilIdle();
        answerModals();
        const tlv::ContactRecord first = session.db.record(1);
        auto backToOneRecord = [&] {
            session.db.records.assign(1, first);
            session.db.CurrentRecord = 1;
            session.DirtyFlag() = false;
            main.command("ListBox");
            testdisplay::pumpUntilIdle();
        };

        const std::vector<tlv::TemplateItem> rows = columns();
        int imported = 0;
        report.compare({"import 30,000 through the window",
                        [&] {
                            g_answer = input;
                            main.runCommandOf("mnuMergeDelimited");
                            testdisplay::pumpUntilIdle();
                            imported = session.RecordCount() - 1;
                        },
                        backToOneRecord},
                       {"the core's import of the file",
                        [&] {
                            tlv::Database db;
                            db.records.assign(1, first);
                            tlv::importDelimitedFile(db, rows, input);
                        }},
                       bench::AtMost{2}, {.runs = 9});
        if (imported != 0 && imported != kContacts)
            report.fail("the window imported " + std::to_string(imported) + " records");

        // Every record marked, the export template in the Field Composer.
        session.db.records = contacts.records;
        for (tlv::ContactRecord& r : session.db.records)
            r.Mark = "1";
        session.db.workingView = tlv::kAllCategories;
        main.command("ListBox");
        main.displayRecord(1);
        tlv::writeTemplateFile((folder / "EXPORT.ELF").string(), exportTemplate());
        contactBook.fieldComposer().load();
        contactBook.fieldComposer().loadTemplate((folder / "EXPORT.ELF").string());
        std::string expected;
        for (const tlv::ContactRecord& r : contacts.records)
            expected += r.FirstName + " " + r.LastName + "," + r.Organization + "," + r.City + "\r\n";
        auto noOutput = [&] { fs::remove(output); };
        report.compare({"export 30,000 through the window",
                        [&] {
                            g_answer = output;
                            main.runCommandOf("mnuMarkedExport");
                            testdisplay::pumpUntilIdle();
                        },
                        noOutput},
                       {"a safe write of the same bytes",
                        [&] { platform::writeFileSafely(output, expected); }, noOutput},
                       bench::AtMost{3}, {.runs = 9});
        // The share of the core in that: its export of the same records, against the same floor.
        const std::vector<tlv::TemplateItem> lines = exportTemplate();
        report.compare({"the core's export of the same records",
                        [&] { tlv::exportOutgoing(session.db, lines, output); }, noOutput},
                       {"a safe write of the same bytes",
                        [&] { platform::writeFileSafely(output, expected); }, noOutput},
                       bench::AtMost{0}, {.runs = 5});
        noOutput();
        g_answer = output;
        main.runCommandOf("mnuMarkedExport");
        std::error_code error;
        if (fs::file_size(output, error) != expected.size()) report.fail("the export wrote other bytes");

        session.DirtyFlag() = false;
        main.abandon();
        host::setModalIdleHook(nullptr);
        platform::dialogs::setIdleHook(nullptr);
    }
    fs::current_path(cwd);
    fs::remove_all(folder);
    return report.finish();
}
