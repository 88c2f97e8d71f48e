// GetOpenFileName and GetSaveFileName: the file dialog of the classic kind over the Linux file
// system. A file name box with the file list under it, the directory with its list, the file
// types and, in the drives' place, the places of this system (home, root, mounted volumes). The
// home folder is shown as "~".
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/mount_table.h"
#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/module.h"
#include "platform/strings.h"

namespace commdlg {

namespace {

// Shows a modal dialog for choosing a file to open or save and writes the answer into the caller's
// OPENFILENAME. runFileDialog checks that structure, gathers filters, start folder and places in a
// FileDialog on its own stack and hands its address to fileDialogProc through WM_INITDIALOG. From
// then on the folder and the patterns are the shared state: a handler changes one or both and
// calls fillLists to bring the lists into line. onOk decides whether the typed text is a filter, a
// folder or a final name, and only a final name fills the output fields. GetFileTitle stands apart
// and works on strings alone.
enum : int {
    kFileNameEdit = 1152,
    kFileList = 1120,
    kDirectoryList = 1121,
    kDirectoryText = 1088,
    kTypeCombo = 1136,
    kPlaceCombo = 1137,
    kHelpButton = 1038,
    kReadOnlyBox = 1040,
};

// Selects which existence checks onOk makes (missing file for Open, overwriting for Save) and the
// default caption.
enum class Mode : std::uint8_t { Open, Save };

// One entry of the type combo: the description is what the combo shows, the patterns are what
// fillLists splits at ';' and searches for.
struct Filter {
    std::string description;
    std::string patterns; // "*.txt;*.doc"
};

// Lives on runFileDialog's stack for as long as the modal dialog runs; ofn is borrowed from the
// caller. The order of filters and places must match their combos, because a combo's selection
// index is used directly as an index into these vectors.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    Mode mode = Mode::Open;
    std::vector<Filter> filters; // the custom filter first when there is one
    // Shifts the meaning of nFilterIndex: with a custom filter, combo entry 0 is nFilterIndex 0;
    // without one, combo entry 0 is nFilterIndex 1.
    bool hasCustom = false;
    std::string directory;
    std::string patterns = "*.*";
    std::vector<std::string> places;
};

// Empty parts are dropped, so "*.txt;;*.doc" gives two patterns; normalise relies on this to
// collapse doubled slashes.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        if (!part.empty()) out.push_back(part);
    return out;
}

// NUL-separated pairs closed by an empty string.
std::vector<Filter> readFilters(LPCSTR list) {
    // A null list gives no filters. "Text\0*.txt\0\0" gives one: description "Text", patterns
    // "*.txt".
    std::vector<Filter> out;
    if (!list) return out;
    for (const char* p = list; *p;) {
        Filter f;
        f.description = p;
        // The extra 1 steps over the string's NUL to the start of the next one.
        p += f.description.size() + 1;
        // A description with no pattern after it is dropped, and the walk ends here instead of
        // running past the closing empty string.
        if (!*p) break;
        f.patterns = p;
        p += f.patterns.size() + 1;
        out.push_back(f);
    }
    return out;
}

// An unset or empty HOME falls back to "/", which shownPath treats as having no home folder to
// shorten.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// A folder as the dialog shows it: within the home folder as "~/...", as file dialogs here do,
// which keeps the short label of the classic layout readable (and the account's name out of it).
std::string shownPath(const std::string& path) {
    const std::string home = homeDirectory();
    // With "/" as home every absolute path would match the prefix, so nothing is shortened then.
    if (home == "/" || path.compare(0, home.size(), home) != 0) return path;
    if (path.size() == home.size()) return "~";
    // The prefix must end at a slash: with home "/home/me", "/home/me/doc" becomes "~/doc" but
    // "/home/me2" stays as it is.
    return path[home.size()] == '/' ? "~" + path.substr(home.size()) : path;
}

// getcwd fails when the folder has been removed or its path does not fit the buffer; the root then
// stands in.
std::string currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

// Works on the text alone, without resolving symbolic links: "/a/./b/../c\d" becomes "/a/c/d". The
// result starts with a slash and ends with one only when it is the root, so a later rfind('/')
// finds a match. A relative "x" comes out as "/x", which is why onOk joins it to the current
// folder first.
std::string normalise(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    // If home is "/", "~/x" turns into "//x" here; the split below removes the doubled slash.
    if (path.rfind("~", 0) == 0) path = homeDirectory() + path.substr(1);
    std::vector<std::string> parts;
    for (const std::string& p : split(path, '/')) {
        if (p == ".") continue;
        if (p == "..") {
            // At the root ".." has nothing to remove and is ignored, so a path cannot climb above
            // "/".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(p);
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// Home comes first because WM_INITDIALOG selects entry 0 of the place combo.
std::vector<std::string> mountedPlaces() {
    std::vector<std::string> out{homeDirectory(), "/"};
    const std::vector<std::string>& volumes = mountTable().volumes();
    out.insert(out.end(), volumes.begin(), volumes.end());
    return out;
}

// Rebuilds the folder label and both lists from d.directory and d.patterns, so it has to run after
// a change to either; it does not touch the file name box.
void fillLists(HWND dialog, FileDialog& d) {
    SetDlgItemText(dialog, kDirectoryText, shownPath(d.directory).c_str());
    HWND files = GetDlgItem(dialog, kFileList);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    for (const std::string& pattern : split(d.patterns, ';'))
        for (const std::string& n : platform::findFiles(d.directory, pattern)) names.push_back(n);
    // One file can match several patterns: "*.txt;a*" finds "a.txt" twice. Sorting comes first
    // because std::unique removes only adjacent duplicates.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& n : names) SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));

    HWND dirs = GetDlgItem(dialog, kDirectoryList);
    SendMessage(dirs, LB_RESETCONTENT, 0, 0);
    // The list box has no LBS_SORT, so this entry stays on top. The root has no parent and gets
    // none.
    if (d.directory != "/") SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    for (const std::string& n : platform::findFiles(d.directory, "*", platform::FindKind::FilesAndDirectories)) {
        // Names with a leading dot are skipped, which also covers "." and "..".
        if (n.empty() || n[0] == '.') continue;
        if (!platform::directoryExists(platform::joinPath(d.directory, n))) continue;
        // The brackets are part of the list entry; the kDirectoryList handler strips them again.
        std::string entry = "[" + n + "]";
        SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
}

// A match anywhere in the text, its folder part included, makes onOk treat the text as a filter
// and not as a file name.
bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Stores description, NUL, patterns, NUL and a closing NUL. The patterns come from d.patterns, so
// one typed by the user is what gets kept.
void storeCustomFilter(FileDialog& d) {
    OPENFILENAME* ofn = d.ofn;
    if (!ofn->lpstrCustomFilter || ofn->nMaxCustFilter < 4) return;
    std::string description = d.hasCustom ? d.filters[0].description : "";
    std::string bytes = description + '\0' + d.patterns + '\0';
    // The closing NUL needs one byte more: "Text" with "*.txt" makes 5 + 6 = 11 bytes and needs
    // room for 12. A smaller buffer is left unchanged.
    if (bytes.size() + 1 > ofn->nMaxCustFilter) return;
    // The data holds NULs of its own, so a string copy would stop after the description.
    std::memcpy(ofn->lpstrCustomFilter, bytes.data(), bytes.size());
    ofn->lpstrCustomFilter[bytes.size()] = 0;
}

// Only IDYES counts as consent, so `type` has to include Yes and No buttons. The title is the
// dialog's own caption, cut to the buffer.
bool ask(HWND dialog, const std::string& text, UINT type) {
    char title[128] = {};
    GetWindowText(dialog, title, sizeof title);
    return MessageBox(dialog, text.c_str(), title, type) == IDYES;
}

void tell(HWND dialog, const std::string& text) {
    char title[128] = {};
    GetWindowText(dialog, title, sizeof title);
    MessageBox(dialog, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

// OK: a pattern filters, a directory opens, a file name ends the dialog once it passes the checks.
void onOk(HWND dialog, FileDialog& d) {
    OPENFILENAME* ofn = d.ofn;
    std::string text = windowText(GetDlgItem(dialog, kFileNameEdit));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    // An empty box is no answer: the dialog stays open without a message.
    if (text.empty()) return;
    std::replace(text.begin(), text.end(), '\\', '/');
    // Text starting with '/' or '~' stands alone, anything else is taken from the shown folder:
    // "../x.txt" in "/home/me" gives "/home/x.txt".
    std::string path = normalise(text[0] == '/' || text[0] == '~' ? text : d.directory + "/" + text);
    if (hasWildcard(text)) {
        std::size_t slash = path.rfind('/');
        // A slash at position 0 means the parent is the root, where substr would return an empty
        // string.
        std::string dir = slash == 0 ? "/" : path.substr(0, slash);
        if (!platform::directoryExists(dir)) {
            tell(dialog, dir + "\nPath not found.\nCheck the path, and then try again.");
            return;
        }
        d.directory = dir;
        // The part after the last slash may hold several patterns, such as "*.c;*.h", since
        // fillLists splits them. It stays in force until another pattern is typed or a type is
        // chosen.
        d.patterns = path.substr(slash + 1);
        SetDlgItemText(dialog, kFileNameEdit, d.patterns.c_str());
        fillLists(dialog, d);
        return;
    }
    // Tested before the default extension is added, so "docs" opens an existing folder "docs" and
    // does not become "docs.txt".
    if (platform::directoryExists(path)) {
        d.directory = path;
        SetDlgItemText(dialog, kFileNameEdit, d.patterns.c_str());
        fillLists(dialog, d);
        return;
    }
    std::size_t slash = path.rfind('/');
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    // Only a name without a dot is extended: "report" with "txt" becomes "report.txt", while
    // "v1.2" is kept.
    if (name.find('.') == std::string::npos && ofn->lpstrDefExt && *ofn->lpstrDefExt) {
        name += std::string(".") + ofn->lpstrDefExt;
        // The root is written as an empty prefix here, or the result would start with "//".
        path = (dir == "/" ? "" : dir) + "/" + name;
    }
    if (!platform::directoryExists(dir)) {
        tell(dialog, dir + "\nPath not found.\nCheck the path, and then try again.");
        return;
    }
    // A name typed in another case means the file that is there.
    if (!platform::fileExists(path) || access(path.c_str(), F_OK) != 0)
        for (const std::string& n : platform::findFiles(dir, name))
            if (lstrcmpi(n.c_str(), name.c_str()) == 0) {
                // Name and path change together, because the checks below use the path and the
                // returned offsets are counted from the name's length.
                name = n;
                path = (dir == "/" ? "" : dir) + "/" + name;
                break;
            }
    // Tested after the search above, so a file found under another case counts as existing for the
    // prompts below.
    const bool exists = access(path.c_str(), F_OK) == 0;
    if (d.mode == Mode::Open && !exists) {
        // Takes precedence over OFN_CREATEPROMPT. With neither flag a missing file is accepted
        // without a question.
        if (ofn->Flags & OFN_FILEMUSTEXIST) {
            tell(dialog, path + "\nFile not found.\nCheck the file name, and then try again.");
            return;
        }
        if ((ofn->Flags & OFN_CREATEPROMPT) && !ask(dialog, path + "\nThis file does not exist.\nCreate the file?", MB_YESNO | MB_ICONQUESTION))
            return;
    }
    if (d.mode == Mode::Save && exists && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
        !ask(dialog, path + "\nThis file already exists.\nReplace existing file?", MB_YESNO | MB_ICONEXCLAMATION))
        return;
    // Applies in both modes, but only to an existing file.
    if (exists && (ofn->Flags & OFN_NOREADONLYRETURN) && access(path.c_str(), W_OK) != 0) {
        tell(dialog, path + "\nThis file is read-only.\nUse a different name.");
        return;
    }

    // The terminating NUL counts, so a path of 259 characters just fits an nMaxFile of 260.
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // The size needed, NUL included, goes into the first two bytes of the buffer in place
            // of a name; the call then returns FALSE with FNERR_BUFFERTOOSMALL.
            WORD needed = WORD(path.size() + 1);
            std::memcpy(ofn->lpstrFile, &needed, 2);
        }
        setLastError(FNERR_BUFFERTOOSMALL);
        EndDialog(dialog, FALSE);
        return;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    // Offsets count from the start of the path: "/home/me/a.txt" has 14 characters and its name 5,
    // so the file offset is 9. The dot is at 1 within the name, which puts the extension at 9 + 1
    // + 1 = 11. Without a dot the extension offset is 0.
    ofn->nFileOffset = WORD(path.size() - name.size());
    std::size_t dot = name.rfind('.');
    ofn->nFileExtension = dot == std::string::npos ? WORD(0) : WORD(ofn->nFileOffset + dot + 1);
    if (ofn->lpstrDefExt && dot != std::string::npos && lstrcmpi(name.c_str() + dot + 1, ofn->lpstrDefExt) != 0)
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // Unlike the path, a title that is too long is cut to fit and does not fail the call.
        std::size_t n = std::min<std::size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = 0;
    }
    int typeIndex = int(SendDlgItemMessage(dialog, kTypeCombo, CB_GETCURSEL, 0, 0));
    // Reverses the mapping made in WM_INITDIALOG. With no filters the combo has no selection and
    // nFilterIndex keeps the caller's value.
    if (typeIndex >= 0) ofn->nFilterIndex = DWORD(d.hasCustom ? typeIndex : typeIndex + 1);
    storeCustomFilter(d);
    // Without the check box the caller's OFN_READONLY bit is left as it was.
    if (!(ofn->Flags & OFN_HIDEREADONLY)) {
        if (IsDlgButtonChecked(dialog, kReadOnlyBox)) ofn->Flags |= OFN_READONLY;
        else ofn->Flags &= ~OFN_READONLY;
    }
    // This moves the whole process, and so also the folder that currentDirectory offers the next
    // dialog.
    if (!(ofn->Flags & OFN_NOCHANGEDIR) && chdir(dir.c_str()) != 0) {
        // The directory went away under us: the name is still what the user chose.
    }
    EndDialog(dialog, TRUE);
}

// The FileDialog arrives in the lParam of WM_INITDIALOG and is fetched from DWL_USER for later
// messages; before that the pointer is null.
BOOL fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = reinterpret_cast<FileDialog*>(GetWindowLongPtr(dialog, DWL_USER));
    switch (message) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<FileDialog*>(lParam);
        SetWindowLongPtr(dialog, DWL_USER, lParam);
        HWND types = GetDlgItem(dialog, kTypeCombo);
        for (const Filter& f : d->filters)
            SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
        // nFilterIndex counts from 1 unless a custom filter occupies 0: a value of 2 selects entry
        // 1 without one and entry 2 with one. A value outside the list falls back to the first
        // entry.
        int index = d->hasCustom ? int(d->ofn->nFilterIndex) : int(d->ofn->nFilterIndex) - 1;
        if (index < 0 || index >= int(d->filters.size())) index = 0;
        if (!d->filters.empty()) {
            SendMessage(types, CB_SETCURSEL, WPARAM(index), 0);
            d->patterns = d->filters[std::size_t(index)].patterns;
        }
        HWND places = GetDlgItem(dialog, kPlaceCombo);
        for (const std::string& p : d->places)
            SendMessage(places, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shownPath(p).c_str()));
        SendMessage(places, CB_SETCURSEL, 0, 0);
        std::string initial = d->ofn->lpstrFile ? d->ofn->lpstrFile : "";
        std::replace(initial.begin(), initial.end(), '\\', '/');
        // A folder in the initial name overrides the start folder, if it exists: "/tmp/a.txt"
        // opens "/tmp" with "a.txt" in the box. Otherwise only the folder part is dropped.
        if (std::size_t slash = initial.rfind('/'); slash != std::string::npos) {
            std::string dir = normalise(initial.substr(0, slash + 1));
            if (platform::directoryExists(dir)) d->directory = dir;
            initial = initial.substr(slash + 1);
        }
        SetDlgItemText(dialog, kFileNameEdit, initial.empty() ? d->patterns.c_str() : initial.c_str());
        if (d->ofn->Flags & OFN_READONLY) CheckDlgButton(dialog, kReadOnlyBox, BST_CHECKED);
        fillLists(dialog, *d);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = int(LOWORD(DWORD(wParam)));
        // In the 16-bit message layout the notification code sits in the high word of lParam, not
        // of wParam.
        UINT code = HIWORD(DWORD(lParam));
        switch (id) {
        case IDOK: onOk(dialog, *d); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case kFileList: {
            int sel = int(SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0));
            if (sel < 0) return TRUE;
            char name[512] = {};
            // LB_GETTEXT takes no buffer size, so an entry that would not fit is ignored
            // beforehand.
            if (SendDlgItemMessage(dialog, kFileList, LB_GETTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof name)) return TRUE;
            SendDlgItemMessage(dialog, kFileList, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(name));
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) SetDlgItemText(dialog, kFileNameEdit, name);
            // onOk reads the file name box, so the name has to be put there first.
            if (code == LBN_DBLCLK) onOk(dialog, *d);
            return TRUE;
        }
        case kDirectoryList:
            if (code == LBN_DBLCLK) {
                int sel = int(SendDlgItemMessage(dialog, kDirectoryList, LB_GETCURSEL, 0, 0));
                char entry[512] = {};
                if (sel < 0 || SendDlgItemMessage(dialog, kDirectoryList, LB_GETTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof entry))
                    return TRUE;
                SendDlgItemMessage(dialog, kDirectoryList, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(entry));
                std::string name(entry);
                // "[docs]" becomes "docs" and "[..]" becomes "..", which normalise then turns into
                // the parent folder.
                if (name.size() > 2) name = name.substr(1, name.size() - 2);
                d->directory = normalise(d->directory + "/" + name);
                fillLists(dialog, *d);
            }
            return TRUE;
        case kTypeCombo:
            if (code == CBN_SELCHANGE) {
                int sel = int(SendDlgItemMessage(dialog, kTypeCombo, CB_GETCURSEL, 0, 0));
                if (sel >= 0 && sel < int(d->filters.size())) d->patterns = d->filters[std::size_t(sel)].patterns;
                SetDlgItemText(dialog, kFileNameEdit, d->patterns.c_str());
                fillLists(dialog, *d);
            }
            return TRUE;
        case kPlaceCombo:
            if (code == CBN_SELCHANGE) {
                int sel = int(SendDlgItemMessage(dialog, kPlaceCombo, CB_GETCURSEL, 0, 0));
                if (sel >= 0 && sel < int(d->places.size())) d->directory = d->places[std::size_t(sel)];
                // The patterns stay in force in the new place, and so does the text in the file
                // name box.
                fillLists(dialog, *d);
            }
            return TRUE;
        case kHelpButton:
            sendHelp(dialog, d->ofn->hwndOwner, d->ofn);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

// The order of the items is the tab order, and a label's mnemonic moves the focus to the control
// after it, so each label has to stay directly before its control.
platform::DialogTemplate fileTemplate(const OPENFILENAME& ofn, Mode mode) {
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 268;
    t.cy = 134;
    t.caption = ofn.lpstrTitle ? ofn.lpstrTitle : (mode == Mode::Open ? "Open" : "Save As");
    t.fontName = kDialogFont;
    t.pointSize = 8;
    t.add(item("Static", -1, "File &Name:", 6, 6, 76, 9, SS_LEFT))
        .add(item("Edit", kFileNameEdit, "", 6, 16, 90, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP))
        .add(item("ListBox", kFileList, "", 6, 32, 90, 68,
                  LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP))
        .add(item("Static", -1, "&Directories:", 110, 6, 92, 9, SS_LEFT))
        .add(item("Static", kDirectoryText, "", 110, 18, 92, 9, SS_LEFT | SS_NOPREFIX))
        .add(item("ListBox", kDirectoryList, "", 110, 32, 92, 68,
                  LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP))
        .add(item("Static", -1, "List Files of &Type:", 6, 104, 90, 9, SS_LEFT))
        .add(item("ComboBox", kTypeCombo, "", 6, 114, 90, 36, CBS_DROPDOWNLIST | WS_TABSTOP))
        .add(item("Static", -1, "Dri&ves:", 110, 104, 92, 9, SS_LEFT))
        .add(item("ComboBox", kPlaceCombo, "", 110, 114, 92, 68, CBS_DROPDOWNLIST | WS_TABSTOP))
        .add(item("Button", IDOK, "OK", 208, 6, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP))
        .add(item("Button", IDCANCEL, "Cancel", 208, 24, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    if (ofn.Flags & OFN_SHOWHELP) t.add(item("Button", kHelpButton, "&Help", 208, 46, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP));
    if (!(ofn.Flags & OFN_HIDEREADONLY))
        t.add(item("Button", kReadOnlyBox, "&Read Only", 208, 68, 50, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
    return t;
}

BOOL runFileDialog(OPENFILENAME* ofn, Mode mode) {
    // Cleared first, so that a cancelled dialog returns FALSE with error 0 and can be told from a
    // failure.
    setLastError(0);
    if (!ofn) return FALSE;
    if (!sizeAccepted(ofn->lStructSize, kOpenFileNameClassicSize, sizeof(OPENFILENAME))) {
        setLastError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        setLastError(CDERR_INITIALIZATION);
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.mode = mode;
    if (ofn->lpstrCustomFilter && *ofn->lpstrCustomFilter) {
        Filter custom;
        custom.description = ofn->lpstrCustomFilter;
        // The pattern is the second string of the buffer, just past the description's NUL.
        const char* pattern = ofn->lpstrCustomFilter + custom.description.size() + 1;
        custom.patterns = pattern;
        // A single string stands for its own pattern.
        if (custom.patterns.empty()) custom.patterns = custom.description;
        d.filters.push_back(custom);
        d.hasCustom = true;
    }
    // Added after the custom filter, which must keep index 0.
    for (const Filter& f : readFilters(ofn->lpstrFilter)) d.filters.push_back(f);
    // A missing start folder falls back to the current one; a folder in lpstrFile can still
    // replace either when the dialog opens.
    d.directory = ofn->lpstrInitialDir && *ofn->lpstrInitialDir && platform::directoryExists(normalise(ofn->lpstrInitialDir))
                      ? normalise(ofn->lpstrInitialDir)
                      : currentDirectory();
    d.places = mountedPlaces();
    platform::DialogTemplate t = fileTemplate(*ofn, mode);
    std::vector<BYTE> bytes = t.bytes();
    // Returns only after the dialog has closed, so the pointers to `d` and `bytes` stay valid
    // throughout. A negative result means that it could not be created.
    int result = DialogBoxIndirectParam(HINSTANCE(), bytes.data(), ofn->hwndOwner, fileDialogProc,
                                        reinterpret_cast<LPARAM>(&d));
    if (result < 0) {
        setLastError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return result == TRUE ? TRUE : FALSE;
}

} // namespace

} // namespace commdlg

BOOL GetOpenFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, commdlg::Mode::Open); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return commdlg::runFileDialog(ofn, commdlg::Mode::Save); }

short GetFileTitle(LPCSTR file, LPSTR title, WORD size) {
    // Returns 0 on success, -1 when there is no name (null, empty, or ending in a separator), and
    // otherwise the size needed with its NUL, leaving the title untouched: "/a/b.txt" with a size
    // of 4 returns 6.
    if (!file || !*file) return -1;
    std::string path = file;
    std::size_t cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    if (name.empty()) return -1;
    if (!title || name.size() + 1 > size) return short(name.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
