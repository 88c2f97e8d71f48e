/*
 * Runs the setup steps in one blocking pass: read the file list, verify and expand each working
 * file, verify the remaining entries, then start the setup program. The first failed check or
 * expansion goes through one exit that removes the progress box, shows the reason and destroys the
 * main window. If only the start of the program fails, the main window is left standing. Paths
 * come either from the running program or from the caller.
 */
#include "setup/sequence.h"

#include <optional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/lzexpand.h"
#include "platform/module.h"
#include "platform/strings.h"
#include "platform/user.h"
#include "setup/dialogs.h"
#include "setup/manifest.h"

namespace setup {

// The status text counts positions, not file suffixes: WRKSET.005 is handled fourth and announced
// as file 4.
const WorkingFile kWorkingFiles[5] = {
    {"WRKSET.001", "/VBRUN300.DLL", "Verifying/Decompressing Working File 1 of 5"},
    {"WRKSET.002", "/_THREE.VBX", "Verifying/Decompressing Working File 2 of 5"},
    {"WRKSET.003", "/_GAUG.VBX", "Verifying/Decompressing Working File 3 of 5"},
    {"WRKSET.005", "/ZZZZ.TXT", "Verifying/Decompressing Working File 4 of 5"},
    {"WRKSET.004", "/ZYRSETUP.EXE", "Verifying/Decompressing Working File 5 of 5"},
};

namespace {

constexpr char kStartFailure[] =
    "Setup could not start the main setup program (ZYRSETUP.EXE).  Please contact ZYR technical support "
    "for help with the installation of Tolvera.";

// The file in SD, found without regard to case (the distribution may have been copied by a tool
// that changed the case of its names).
std::string sourcePath(const SetupPaths& paths, const std::string& name) {
    const std::string path = paths.sourceDirectory + name;
    return platform::resolvePathNoCase(path).value_or(path);
}

// Lets the final check skip the files that the main loop has already verified.
bool isWorkingFile(const std::string& name) {
    for (const WorkingFile& w : kWorkingFiles)
        if (platform::matchesPattern(name, w.source)) return true;
    return false;
}

// Holds the state of one run: the progress box while it exists and the parsed list that each check
// looks up. Made for a single call of run.
class Sequence {
public:
    Sequence(HINSTANCE instance, HWND mainWindow, const SetupPaths& paths)
        : m_instance(instance), m_main(mainWindow), m_paths(paths) {}

    Outcome run() {
        m_progress = CreateDialog(m_instance, MAKEINTRESOURCE(kProgressDialog), m_main, WaitProc);
        ShowWindow(m_progress, SW_SHOW);
        // The sequence holds up the main message loop while it works, so painting has to be forced
        // here and after each change of the status line.
        UpdateWindow(m_progress);

        if (!readManifest()) return fail("The list of the installation files (" + std::string(kManifestName) +
                                         ") is missing or damaged.  Setup cannot continue.");
        for (int step = 0; step < 5; ++step) {
            const WorkingFile& w = kWorkingFiles[step];
            SendMessage(GetDlgItem(m_progress, kStatusLine), WM_SETTEXT, 0, LPARAM(w.status));
            UpdateWindow(m_progress);
            // Verification must come first, because expand deletes the earlier copy in the Windows
            // directory before it writes the new one.
            if (!verify(w.source)) return fail(damagedText(w.source));
            if (!expand(w)) {
                return fail("Working file " + std::to_string(step + 1) + " of 5 (" + w.source +
                            ") could not be decompressed into " + m_paths.windowsDirectory + w.destination +
                            ".  Make sure the Windows directory can be written to and has room.");
            }
        }
        // The other listed files are not expanded here, but damage to them is reported before the
        // setup program starts.
        for (const ManifestEntry& e : m_manifest)
            if (!isWorkingFile(e.name) && !verify(e.name)) return fail(damagedText(e.name));

        DestroyWindow(m_progress);
        m_progress = HWND();
        const std::string command = setupProgramCommandLine(m_paths);
        // Set before the launch, so that the new program can find the main window's handle on the
        // desktop as soon as it runs, and later ask that window to close.
        SetProp(GetDesktopWindow(), kSetupWindowProperty, HANDLE(m_main.value()));
        const UINT result = WinExec(command.c_str(), SW_SHOW);
        // WinExec reports errors as values below 32; a result of 2, for example, gives the caption
        // "Error 2".
        if (result < 32) {
            char caption[32];
            wsprintf(caption, "Error %lu", (unsigned long)result);
            MessageBox(HWND(), kStartFailure, caption, MB_OK);
            return Outcome::StartFailed;
        }
        return Outcome::Started;
    }

private:
    // Fails when the list cannot be opened or parsed. An empty list passes here, but the first
    // working file then fails for want of an entry.
    bool readManifest() {
        OFSTRUCT ofs;
        HFILE file = OpenFile(sourcePath(m_paths, kManifestName).c_str(), &ofs, OF_READ);
        if (file == HFILE_ERROR) return false;
        std::string text;
        char buffer[4096];
        for (LONG n; (n = _hread(file, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        _lclose(file);
        auto entries = parseManifest(text);
        if (!entries) return false;
        m_manifest = std::move(*entries);
        return true;
    }

    const ManifestEntry* entryFor(const std::string& name) const {
        for (const ManifestEntry& e : m_manifest)
            if (platform::matchesPattern(e.name, name)) return &e;
        return nullptr;
    }

    // A file without an entry in the list counts as failed, just like a missing or altered one.
    bool verify(const std::string& name) const {
        const ManifestEntry* entry = entryFor(name);
        return entry && checkFile(sourcePath(m_paths, name), *entry) == FileCheck::Good;
    }

    static std::string damagedText(const std::string& name) {
        return "The installation file " + name + " is missing or damaged.  Setup cannot continue: obtain a new "
               "copy of the software.";
    }

    // Replaces the destination with the expanded source. Whichever file opened is closed on every
    // path, and a negative copy result means failure.
    bool expand(const WorkingFile& w) const {
        const std::string source = sourcePath(m_paths, w.source);
        const std::string destination = m_paths.windowsDirectory + w.destination;
        OFSTRUCT sourceOfs, deleteOfs, destinationOfs;
        HFILE in = LZOpenFile(source.c_str(), &sourceOfs, OF_READ);
        LZOpenFile(destination.c_str(), &deleteOfs, OF_DELETE); // there may be no earlier copy
        HFILE out = LZOpenFile(destination.c_str(), &destinationOfs, OF_CREATE);
        // If either file did not open, the negative error code stands in for the copy result, so
        // the function returns false.
        const LONG copied = (in >= 0 && out >= 0) ? LZCopy(in, out) : LZERROR_BADINHANDLE;
        if (in >= 0) LZClose(in);
        if (out >= 0) LZClose(out);
        return copied >= 0;
    }

    // The box is shown before the main window goes, since that window owns it. Destroying the main
    // window posts the quit message that ends the program's loop.
    Outcome fail(const std::string& text) {
        if (m_progress) DestroyWindow(m_progress);
        m_progress = HWND();
        showFailure(m_instance, m_main, text);
        DestroyWindow(m_main);
        return Outcome::Failed;
    }

    HINSTANCE m_instance;
    HWND m_main;
    // A reference, so the caller's paths must live until run returns.
    const SetupPaths& m_paths;
    // Null whenever no progress box exists, which fail relies on.
    HWND m_progress;
    std::vector<ManifestEntry> m_manifest;
};

std::string commandArgument(const std::string& text) {
    return text.find_first_of(" \t") == std::string::npos ? text : "\"" + text + "\"";
}

} // namespace

SetupPaths currentPaths() {
    SetupPaths paths;
    char buffer[2048];
    GetWindowsDirectory(buffer, sizeof buffer);
    paths.windowsDirectory = buffer;
    // A null instance stands for the running program itself.
    GetModuleFileName(HINSTANCE(), buffer, sizeof buffer);
    const std::string program = buffer;
    // Keeps the closing slash: "/cd/SETUP.EXE" gives "/cd/". Without a slash, npos + 1 wraps to 0
    // and the directory is empty.
    paths.sourceDirectory = program.substr(0, program.find_last_of('/') + 1);
    return paths;
}

// With "/win" and "/my disk/" the result is /win/ZYRSETUP.EXE "/my disk/".
std::string setupProgramCommandLine(const SetupPaths& paths) {
    return commandArgument(paths.windowsDirectory + "/ZYRSETUP.EXE") + " " + commandArgument(paths.sourceDirectory);
}

Outcome runSetupSequence(HINSTANCE instance, HWND mainWindow, const SetupPaths& paths) {
    return Sequence(instance, mainWindow, paths).run();
}

} // namespace setup
