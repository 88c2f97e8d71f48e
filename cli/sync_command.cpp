/*
 * Runs one sync of an opened database and turns its outcome into messages and an exit code. The
 * settings are put together from the options and the remembered last sync, and the password is
 * obtained after that, because its prompt names the user and the address. The sync engine then
 * does the work and is handed a callback that saves the database.
 */
#include "cli/sync_command.h"

#include <string.h>

#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/core/database_file.h"
#include "app/core/text_encoding.h"
#include "app/sync/sync_engine.h"
#include "cli/commands.h"
#include "cli/password_input.h"

namespace cli {

namespace {

// Splits at CRLF and skips empty lines: "A\r\n\r\nB" prints two lines, A and B, each with the
// program's prefix, and an empty text prints nothing.
void printLines(std::ostream& err, const std::string& ansi) {
    const std::string text = tlv::utf8FromAnsi(ansi);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            err << "tolvera-cli: " << text.substr(start, end - start) << "\n";
        start = end + 2;
    }
}

} // namespace

int syncCommand(tlv::Database& db, const Arguments& a, std::ostream& err) {
    namespace dav = tlv::carddav;
    std::optional<dav::SyncState> last = dav::rememberedSync(db.fileName);
    dav::SyncSettings settings;
    // An option given now wins over the value of the last sync; without either the setting stays
    // empty.
    settings.url = !a.url.empty() ? a.url : last ? last->url : "";
    settings.credentials.user = !a.user.empty() ? a.user : last ? last->user : "";
    settings.plainHttp = a.allowHttp ? dav::PlainHttp::Allowed : dav::PlainHttp::LoopbackOnly;
    settings.caFile = a.caFile;
    if (settings.url.empty()) {
        err << "tolvera-cli: sync needs --url the first time (the address book or its server)\n";
        return kBadCommandLine;
    }
    // Stays unset when there is neither a descriptor nor a user name; the sync then runs with an
    // empty password and nothing is asked.
    std::optional<std::string> password;
    if (a.passwordFd >= 0) {
        password = passwordFromFd(a.passwordFd);
        if (!password) {
            err << "tolvera-cli: no password could be read from descriptor " << a.passwordFd << "\n";
            return kBadCommandLine;
        }
    } else if (!settings.credentials.user.empty()) {
        password = passwordFromTerminal("Password for " + settings.credentials.user + " at " + settings.url + ": ");
        if (!password) {
            err << "tolvera-cli: no terminal to ask the password on; give it with --password-fd\n";
            return kBadCommandLine;
        }
    }
    settings.credentials.password = password.value_or("");
    // The settings hold their own copy by now, so this one is wiped at once. A plain memset could
    // be optimized away here, as the memory is not read again; explicit_bzero is not.
    if (password && !password->empty())
        explicit_bzero(password->data(), password->size());

    const auto started = std::chrono::steady_clock::now();
    tlv::carddav::SyncResult result = dav::syncDatabase(
        db, categoryNames(a.database), settings, [&](tlv::Database& database) {
            tlv::SaveResult saved = tlv::saveDatabase(database, "---");
            for (const std::string& message : saved.messages)
                err << "tolvera-cli: " << tlv::utf8FromAnsi(message) << "\n";
            return saved.saved;
        });
    explicit_bzero(settings.credentials.password.data(), settings.credentials.password.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char timing[96];
    std::snprintf(timing, sizeof timing, "%d %s in %.2f s", result.summary.requests,
                  result.summary.requests == 1 ? "request" : "requests", seconds);
    if (!result.ok) {
        printLines(err, result.message);
        err << "tolvera-cli: " << timing << "\n";
        // A damaged sync file and a failed save have exit codes of their own; the other failures
        // share kSyncFailed.
        switch (result.failure) {
        case dav::FailureKind::SyncFileDamaged: return kCannotRead;
        case dav::FailureKind::NotSaved: return kCannotWrite;
        default: return kSyncFailed;
        }
    }
    printLines(err, result.summary.text());
    err << "tolvera-cli: " << result.summary.addressBook << ": " << timing << "\n";
    return kDone;
}

} // namespace cli
