// What the tests of SETUP and ZYRSETUP on the test display share: a distribution made by the
// builder, an environment of their own, SETUP's window as the setup program sees it, and a user
// at the keyboard and mouse who acts in each window as it comes up.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "host/program.h"
#include "installer/session.h"
#include "installer/zyrsetup.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/lzexpand.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "setup/sequence.h"
#include "tests/support/temp_dir.h"

namespace installertest {

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

inline std::string bin(const std::string& name) { return std::string(TOLVERA_BIN) + "/" + name; }

// A distribution made by makedist. The setup program runs in the test with the modules of the
// build, so the working files are small stand-ins; the stand-in loader is both the setup program
// SETUP starts (it only tells that it was started) and the product's "tolvera.exe".
struct Distribution {
    explicit Distribution(const TempDir& root) {
        dir = root.file("dist");
        const std::string list = root.file("list.txt");
        for (const char* name : {"RUNTIME", "THREE", "GAUGE", "MODULE"})
            writeFileBytes(root.file(name), std::string("stand-in for ") + name + std::string(3000, '.'));
        std::ofstream out(list);
        out << "setup\t" << bin("SETUP.EXE") << "\n"
            << "working\t1\t" << root.file("RUNTIME") << "\n"
            << "working\t2\t" << root.file("THREE") << "\n"
            << "working\t3\t" << root.file("GAUGE") << "\n"
            << "working\t4\t" << TOLVERA_STANDIN_LOADER << "\n"
            << "header\tTolvera\t~/tolvera\tTolvera\n"
            << "file\t" << TOLVERA_STANDIN_LOADER << "\ttolvera.exe\tDEFAULT\tOVERWRITE\tpacked\n"
            << "file\t" << root.file("MODULE") << "\tBEVKIT.DLL\tDEFAULT\tOVERWRITE\tpacked\n"
            << "file\t" << root.file("SAMPLE.TDB") << "\tSAMPLE.TDB\tDEFAULT\tIFNOTEXIST\tpacked\n"
            << "file\t" << root.file("README.TXT") << "\tREADME.TXT\tDEFAULT\tOVERWRITE\tplain\n"
            << "file\t" << root.file("README.TXT") << "\tOLD.TXT\tDEFAULT\tERASE\tplain\n"
            << "icon\ttolvera.exe\tTolvera\n";
        out.close();
        writeFileBytes(root.file("SAMPLE.TDB"), std::string(3688, 'S'));
        writeFileBytes(root.file("README.TXT"), "Read me.\r\n");
        int status = std::system((bin("makedist") + " " + list + " " + dir + " > /dev/null").c_str());
        EXPECT_EQ(status, 0);
    }
    std::string dir;
};

// The desktop registry of the test program, one for its whole run: a program serves DDE from
// the registry it first served in (its socket is there), so a registry of each test's own would
// leave the later tests without Program Manager.
inline const std::string& programDesktop() {
    static TempDir dir;
    static const std::string path = [] {
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
        return dir.path().string();
    }();
    return path;
}

// An environment of its own: Windows directory, applications folder, home (and the program's
// desktop registry).
struct Environment {
    Environment() {
        for (const char* d : {"win", "data", "home"}) fs::create_directories(root.file(d));
        setenv("TOLVERA_WINDIR", root.file("win").c_str(), 1);
        setenv("TOLVERA_DESKTOP_DIR", programDesktop().c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("HOME", root.file("home").c_str(), 1);
        testdisplay::install();
    }
    ~Environment() {
        host::setModalIdleHook(nullptr);
        platform::dialogs::setIdleHook(nullptr);
        host::unloadAllForms();
        RemoveProp(GetDesktopWindow(), installer::kSetupWindowProperty);
        // A SETUP window that ended posted the quit message; the next test starts without it.
        MSG msg;
        while (PeekMessage(&msg, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    std::string win(const std::string& name) const { return root.file("win/" + name); }
    TempDir root;
};

// How long a test waits for another process (a program the installer started) before it fails:
// long enough for a machine that is busy with other work.
constexpr auto kPeerDeadline = std::chrono::seconds(30);

inline bool waitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kPeerDeadline;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

inline void saveScreenshot(HWND hwnd, const std::string& name) {
    testdisplay::saveWindowPng(hwnd, testsupport::screenshotPath(name).c_str(), testdisplay::Area::Window);
}

// SETUP's side for the setup program: a window published as "ZYRSetupHwnd" that counts the
// close requests it gets.
struct SetupStandIn {
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == 0x0401) ++closeRequests;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    SetupStandIn() {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = platform::programInstance();
        wc.lpszClassName = "SetupStandIn";
        RegisterClass(&wc);
        closeRequests = 0;
        hwnd = CreateWindow("SetupStandIn", "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), wc.hInstance, nullptr);
        SetProp(GetDesktopWindow(), "ZYRSetupHwnd", HANDLE(hwnd.value()));
    }
    ~SetupStandIn() { DestroyWindow(hwnd); }
    HWND hwnd;
    static inline int closeRequests = 0;
};

// The working files in the Windows directory, as SETUP leaves them.
inline void expandWorkingFiles(const Distribution& dist, const Environment& env) {
    for (const setup::WorkingFile& w : setup::kWorkingFiles) {
        OFSTRUCT a{}, b{};
        HFILE in = LZOpenFile((dist.dir + "/" + w.source).c_str(), &a, OF_READ);
        HFILE out = LZOpenFile((env.root.file("win") + w.destination).c_str(), &b, OF_CREATE);
        ASSERT_GE(LZCopy(in, out), 0);
        LZClose(in);
        LZClose(out);
    }
}

// A user at the keyboard and mouse: steps run in order, each when its window is the one open.
// A window with no step of its own may still be waiting for another process, so the user waits
// too, giving the processor away, and calls the test stuck only when no step has run for
// kPeerDeadline.
class User {
public:
    User() {
        host::setModalIdleHook([this](host::Form& form) {
            if (act(form.name())) return;
            if (std::chrono::steady_clock::now() - m_lastStep > kPeerDeadline) {
                ADD_FAILURE() << "stuck in " << form.name() << " before " << next();
                form.unload();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void when(std::string form, std::function<void(host::Form&)> step) { m_steps.push_back({std::move(form), std::move(step)}); }
    // Runs the steps whose window is up now (the modeless ones).
    bool act(const std::string& formName) {
        if (m_steps.empty() || m_steps.front().first != formName) return false;
        auto step = std::move(m_steps.front().second);
        m_steps.erase(m_steps.begin());
        step(host::form(formName));
        m_lastStep = std::chrono::steady_clock::now();
        return true;
    }
    void actOnVisible() {
        for (int guard = 0; guard < 50 && !m_steps.empty(); ++guard) {
            host::Form* f = host::findForm(m_steps.front().first);
            if (!f || !f->visible()) return;
            act(f->name());
        }
    }
    // Acts in each window as it comes up until every step is done; false when no step has run
    // for kPeerDeadline.
    bool runUntilDone() {
        while (!done() && std::chrono::steady_clock::now() - m_lastStep < kPeerDeadline) {
            actOnVisible();
            testdisplay::pumpUntilIdle();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool done() const { return m_steps.empty(); }
    std::string next() const { return m_steps.empty() ? "" : m_steps.front().first; }

private:
    std::vector<std::pair<std::string, std::function<void(host::Form&)>>> m_steps;
    std::chrono::steady_clock::time_point m_lastStep = std::chrono::steady_clock::now();
};

inline void click(host::Form& f, const char* control) {
    HWND hwnd = VBGetControlHwnd(f.control(control));
    RECT r;
    GetClientRect(hwnd, &r);
    testdisplay::clickWindow(hwnd, r.right / 2, r.bottom / 2);
}

inline void typeInto(host::Form& f, const char* control, const std::string& text) {
    click(f, control);
    testdisplay::pressKey(VK_HOME);
    testdisplay::pressKey(VK_END, testdisplay::Shift);
    testdisplay::pressKey(VK_DELETE);
    testdisplay::typeText(text);
}

inline std::string textOf(host::Form& f, const char* control, const char* property = "Text") {
    return std::get<std::string>(host::getProperty(f.control(control), property));
}

// Whether a window of the setup program is loaded (its forms go when the program ends).
inline bool loaded(const char* form) {
    host::Form* f = host::findForm(form);
    return f && f->loaded();
}

inline std::string profile(const char* key) {
    char buffer[512];
    GetProfileString("Tolvera", key, "(none)", buffer, sizeof buffer);
    return buffer;
}

// Starts the program and confirms the name, leaving the source window up.
inline void startToSourceWindow(User& user, const Distribution& dist) {
    user.when("NameF", [](host::Form& f) {
        typeInto(f, "FName", "Jane");
        click(f, "OkButton");
    });
    user.when("YesNoQuestion", [](host::Form& f) { click(f, "YesButton"); });
    ASSERT_TRUE(installer::startSetupProgram(dist.dir + "/"));
    testdisplay::advanceClock(5000);
}

} // namespace installertest
