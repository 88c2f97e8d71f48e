/*
 * Takes one sync of the open database from the question to the outcome. syncWithAddressBook stores
 * the edits, gets the settings from askSettings and hands the work to dav::syncDatabase with two
 * callbacks, one that saves and one that repaints the progress window and reports a cancel. The
 * button handlers answer through each form's Tag, which is emptied before the form is shown and
 * set to kAccepted by a click. The password is wiped from the answer once the keyring has been
 * dealt with.
 */
#include "app/forms/sync_form.h"

#include <chrono>
#include <string.h>

#include "app/forms/form_support.h"
#include "app/forms/message_form.h"
#include "app/forms/sync_form.frm.h"
#include "app/forms/sync_progress.frm.h"
#include "app/forms/tolvera_form.h"
#include "app/sync/password_store.h"
#include "app/sync/sync_engine.h"

namespace tlv20 {

namespace {

namespace dav = tlv::carddav;

constexpr long kMargin = 11 * 15;
constexpr const char* kAccepted = "1";
// The progress window is repainted and its Cancel looked at this often during the work.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

// The two forms are made the first time Sync... runs.
void defineForms() {
    // Both forms are defined together, so finding the first is enough; their handlers are bound
    // once.
    if (host::findForm("SyncForm"))
        return;
    host::Form& dialog = host::defineForm(frm::sync_form);
    dialog.on("Form", "Load", [&dialog](host::EventArgs&) { fitClientToControls(dialog, kMargin); });
    dialog.on("OK", "Click", [&dialog](host::EventArgs&) {
        // A blank address returns before the Tag is set or the form hidden, so the dialog stays
        // open for another try.
        if (tlv::trimBlanks(textOf(dialog.control("UrlText"))).empty()) {
            showMessage("Give the address of the address book, or of its server.");
            host::setFocusTo(dialog.control("UrlText"));
            return;
        }
        // Set before hide(), which ends the modal show: askSettings reads the Tag right after
        // that.
        dialog.set("Tag", std::string(kAccepted));
        dialog.hide();
    });
    // The Tag stays empty here, which askSettings takes as cancelled.
    dialog.on("Cancel", "Click", [&dialog](host::EventArgs&) { dialog.hide(); });

    host::Form& progress = host::defineForm(frm::sync_progress);
    progress.on("Form", "Load", [&progress](host::EventArgs&) { fitClientToControls(progress, kMargin); });
    // During the work the button cancels (the Tag says so to the loop); afterwards it closes.
    progress.on("Action", "Click", [&progress](host::EventArgs&) {
        // The window is modeless while the sync runs and modal once showOutcome has it, so this
        // test tells the button's two jobs apart. Here kAccepted means that the cancel was asked
        // for.
        if (progress.modal())
            progress.hide();
        else
            progress.set("Tag", std::string(kAccepted));
    });
}

struct DialogAnswer {
    dav::SyncSettings settings;
    bool remember = false;
};

// Shows the dialog filled from the last sync; nullopt when it was cancelled.
std::optional<DialogAnswer> askSettings(const std::string& database) {
    host::Form& dialog = host::form("SyncForm");
    dialog.load();
    // Without this, a kAccepted left from an earlier run could make Cancel count as OK.
    dialog.set("Tag", std::string());
    std::optional<dav::SyncState> last = dav::rememberedSync(database);
    const bool keyring = dav::secretServiceAvailable();
    // What the last sync of the database used, else what was typed last in this run.
    static std::string typedUrl, typedUser;
    std::string url = last ? last->url : typedUrl;
    std::string user = last ? last->user : typedUser;
    // Looked up only for an address and user remembered with this database; those merely typed in
    // this run start with an empty password box.
    std::optional<std::string> stored = keyring && last ? dav::storedPassword(url, user) : std::nullopt;
    setText(dialog.control("UrlText"), "Text", url);
    setText(dialog.control("UserText"), "Text", user);
    setText(dialog.control("PasswordText"), "Text", stored.value_or(""));
    setEnabled(dialog.control("RememberCheck"), keyring);
    setNumber(dialog.control("RememberCheck"), "Value", stored ? 1 : 0);
    setNumber(dialog.control("PlainHttpCheck"), "Value", last && last->plainHttpAllowed ? 1 : 0);
    // The text box has the password by now, so this copy is overwritten. explicit_bzero is used
    // because a plain memset of memory not read again may be optimised away.
    if (stored)
        explicit_bzero(stored->data(), stored->size());
    centreOnScreen(dialog);
    dialog.show(host::vbModal);
    DialogAnswer answer;
    // The controls and the Tag must be read before unload() below.
    answer.settings.url = tlv::trimBlanks(textOf(dialog.control("UrlText")));
    answer.settings.credentials.user = tlv::trimBlanks(textOf(dialog.control("UserText")));
    answer.settings.credentials.password = textOf(dialog.control("PasswordText"));
    answer.settings.plainHttp =
        numberOf(dialog.control("PlainHttpCheck"), "Value") ? dav::PlainHttp::Allowed : dav::PlainHttp::LoopbackOnly;
    answer.remember = keyring && numberOf(dialog.control("RememberCheck"), "Value") == 1;
    const bool accepted = std::get<std::string>(dialog.get("Tag")) == kAccepted;
    // Only accepted entries become the defaults for the next dialog in this run; the password is
    // not among them.
    if (accepted) {
        typedUrl = answer.settings.url;
        typedUser = answer.settings.credentials.user;
    }
    dialog.unload(); // the password goes with the text box
    if (!accepted)
        return std::nullopt;
    return answer;
}

// The main and index windows take no input while the sync works on the database.
class OtherWindowsDisabled {
public:
    // Only windows that are loaded now are disabled, and m_forms remembers them so that the
    // destructor enables just those.
    OtherWindowsDisabled() {
        for (const char* name : {"TolveraForm", "IndexForm"}) {
            if (host::Form* form = host::findForm(name); form && form->loaded()) {
                form->set("Enabled", host::Value(std::int32_t(0)));
                m_forms.push_back(form);
            }
        }
    }
    // Being a destructor, this also runs when the sync leaves its block by an exception; otherwise
    // the windows would stay dead. -1 is Basic's True.
    ~OtherWindowsDisabled() {
        for (host::Form* form : m_forms)
            form->set("Enabled", host::Value(std::int32_t(-1)));
    }

private:
    std::vector<host::Form*> m_forms;
};

// The progress window is up modeless and must be hidden before it can be shown modally. show()
// then returns when the Action button hides it, and only after that is it unloaded.
void showOutcome(host::Form& progress, const std::string& text) {
    progress.hide();
    setText(progress.control("Status"), "Caption", text);
    setText(progress.control("Action"), "Caption", "OK");
    progress.show(host::vbModal);
    progress.unload();
}

} // namespace

void syncWithAddressBook(TolveraForm& main) {
    Session& session = main.session();
    if (!session.databaseLoaded)
        return;
    defineForms();
    // What was typed in the fields goes into the database first, so the sync works on what the
    // user sees.
    main.storeEdits();
    std::optional<DialogAnswer> answer = askSettings(session.db.fileName);
    if (!answer)
        return;

    host::Form& progress = host::form("SyncProgress");
    progress.load();
    // An empty Tag means no cancel yet; onProgress tests it on each call.
    progress.set("Tag", std::string());
    setText(progress.control("Status"), "Caption", dav::progressText({}));
    setText(progress.control("Action"), "Caption", "Cancel");
    centreOnScreen(progress);
    progress.show();
    progress.refresh();

    std::string shown;
    // Set one interval back so that the first call of onProgress already paints.
    auto lastLook = std::chrono::steady_clock::now() - kProgressInterval;
    auto onProgress = [&](const dav::SyncProgressInfo& info) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook >= kProgressInterval) {
            lastLook = now;
            const std::string text = dav::progressText(info);
            if (text != shown) {
                shown = text;
                setText(progress.control("Status"), "Caption", text);
            }
            // Lets the Cancel button's Click run, which sets the Tag read below. Without it the
            // sync would hold up the window's events until it ended.
            host::doEvents();
        }
        // False once Cancel was clicked. The Tag is read on every call, but a click can only get
        // there through doEvents, at most once in 50 ms.
        return std::get<std::string>(progress.get("Tag")) != kAccepted;
    };
    dav::SyncResult result;
    {
        // The block ends before showOutcome, so the windows are enabled and the hourglass is gone
        // when the result is shown.
        OtherWindowsDisabled disabled;
        Hourglass hourglass;
        // The save stores the fields into the current record first: they must show the record
        // the sync left there, not the one shown before it.
        auto save = [&](tlv::Database& db) {
            main.displayRecord(db.CurrentRecord);
            return main.saveDatabase("---");
        };
        result = dav::syncDatabase(session.db, session.categoryNames, answer->settings, save, onProgress);
    }
    const std::string& url = answer->settings.url;
    const std::string& user = answer->settings.credentials.user;
    // The password is stored only after a sync that worked with it, so a mistyped one never
    // reaches the keyring here.
    if (result.ok && answer->remember)
        dav::storePassword(url, user, answer->settings.credentials.password);
    else if (!result.ok && result.failure == dav::FailureKind::Login)
        dav::forgetPassword(url, user); // a stored password that no longer works is asked for again
    // Must come after storePassword, which still needs the text. url and user refer to other
    // strings and stay usable.
    explicit_bzero(answer->settings.credentials.password.data(), answer->settings.credentials.password.size());

    // A failed save also redraws the record and the count, as success does; after other failures
    // the windows keep what they show.
    if (result.ok || result.failure == dav::FailureKind::NotSaved) {
        main.command("ListBox");
        main.displayRecord(session.CurrentRecord());
        main.refreshRecordCount();
    }
    if (result.ok)
        showOutcome(progress, result.summary.text());
    else if (result.failure == dav::FailureKind::Cancelled)
        showOutcome(progress, "The sync was cancelled.  The DataBase is as it was.");
    else
        showOutcome(progress, result.message);
}

} // namespace tlv20
