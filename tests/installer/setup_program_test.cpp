// SETUP and ZYRSETUP through their windows on the test display: SETUP's sequence over a real
// distribution made by the builder, then whole installations driven as a user drives them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "host/program.h"
#include "installer/session.h"
#include "installer/zyrsetup.h"
#include "platform/dde.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/lzexpand.h"
#include "platform/module.h"
#include "platform/profile.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "setup/dialogs.h"
#include "setup/sequence.h"
#include "setup/setup_window.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

std::string bin(const std::string& name) { return std::string(TOLVERA_BIN) + "/" + name; }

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

// An environment of its own: Windows directory, desktop registry, applications folder, home.
struct Environment {
    Environment() {
        for (const char* d : {"win", "desktop", "data", "home"}) fs::create_directories(root.file(d));
        fs::permissions(root.file("desktop"), fs::perms::owner_all);
        setenv("TOLVERA_WINDIR", root.file("win").c_str(), 1);
        setenv("TOLVERA_DESKTOP_DIR", root.file("desktop").c_str(), 1);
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

bool waitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kPeerDeadline;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

void saveScreenshot(HWND hwnd, const std::string& name) {
    testdisplay::saveWindowPng(hwnd, testsupport::screenshotPath(name).c_str(), testdisplay::Area::Window);
}

// ---- SETUP -------------------------------------------------------------------------------------

// The dialog SETUP shows when something fails: its text, and OK pressed.
struct FailureWatch {
    FailureWatch() {
        platform::dialogs::setIdleHook([this](HWND dialog) {
            char buffer[1024] = {};
            GetDlgItemText(dialog, 100, buffer, sizeof buffer);
            text = buffer;
            ++shown;
            HWND ok = GetDlgItem(dialog, setup::kCloseCommand);
            RECT r;
            GetClientRect(ok, &r);
            testdisplay::clickWindow(ok, r.right / 2, r.bottom / 2);
        });
    }
    std::string text;
    int shown = 0;
};

// SETUP's window as WinMain makes it, its sequence over the distribution.
setup::Outcome runSetup(const Environment& env, const std::string& sourceDirectory, HWND* window = nullptr) {
    const HINSTANCE instance = platform::programInstance();
    setup::registerSetupClass(instance);
    setup::registerDialogs(instance);
    const setup::SetupPaths paths{env.root.file("win"), sourceDirectory + "/"};
    setup::testing::setPaths(&paths);
    HWND main = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    setup::testing::setPaths(nullptr);
    if (window) *window = main;
    return setup::Outcome(setup::testing::lastOutcome());
}

TEST(Setup, ExpandsTheWorkingFilesReplacingOlderOnesAndStartsTheSetupProgram) {
    Environment env;
    Distribution dist(env.root);
    writeFileBytes(env.win("VBRUN300.DLL"), "an older run time");
    HWND main;
    ASSERT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Started);
    EXPECT_EQ(readFileBytes(env.win("VBRUN300.DLL")), readFileBytes(env.root.file("RUNTIME")));
    EXPECT_EQ(readFileBytes(env.win("_THREE.VBX")), readFileBytes(env.root.file("THREE")));
    EXPECT_EQ(readFileBytes(env.win("_GAUG.VBX")), readFileBytes(env.root.file("GAUGE")));
    EXPECT_EQ(readFileBytes(env.win("ZZZZ.TXT")).substr(0, 31), "\"Tolvera\",\"~/tolvera\",\"Tolvera\"");
    EXPECT_EQ(GetProp(GetDesktopWindow(), "ZYRSetupHwnd").value(), main.value());
    // The stand-in setup program ran from the Windows directory.
    ASSERT_TRUE(waitForFile(env.win("loader-started.txt")));
    EXPECT_EQ(readFileBytes(env.win("loader-started.txt")), env.win("ZYRSETUP.EXE"));
    EXPECT_EQ(platform::lz::openHandleCount(), 0u);

    // The close request ends the window (and posts the quit message).
    PostMessage(main, setup::kCloseRequest, 0, 0);
    testdisplay::pumpUntilIdle();
    EXPECT_FALSE(IsWindow(main));
}

TEST(Setup, TheCommandLineNamesTheSetupProgramAndTheDistributionDirectory) {
    EXPECT_EQ(setup::setupProgramCommandLine({"/home/jane/.config/tolvera/windows", "/media/disk1/"}),
              "/home/jane/.config/tolvera/windows/ZYRSETUP.EXE /media/disk1/");
    EXPECT_EQ(setup::setupProgramCommandLine({"/w", "/"}), "/w/ZYRSETUP.EXE /"); // a distribution at the root
    EXPECT_EQ(platform::splitCommandLine(setup::setupProgramCommandLine({"/my win", "/my disk/"})),
              (std::vector<std::string>{"/my win/ZYRSETUP.EXE", "/my disk/"}));
}

TEST(Setup, AMissingOrDamagedFileOrAFailedExpansionEndsSetupNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const Distribution&, const Environment&)> spoil;
        const char* named;
        bool beforeTheSetupProgram;
    } cases[] = {
        {"a missing working file", [](const Distribution& d, const Environment&) { fs::remove(d.dir + "/WRKSET.003"); },
         "WRKSET.003", true},
        {"a damaged product file",
         [](const Distribution& d, const Environment&) { writeFileBytes(d.dir + "/README.TXT", "Read me!\r\n"); },
         "README.TXT", false},
        {"no file list", [](const Distribution& d, const Environment&) { fs::remove(d.dir + "/SETUP.LST"); },
         "SETUP.LST", true},
        {"a Windows directory that cannot take the script",
         [](const Distribution&, const Environment& e) { fs::create_directory(e.win("ZZZZ.TXT")); },
         "Working file 4 of 5 (WRKSET.005)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment env;
        Distribution dist(env.root);
        c.spoil(dist, env);
        FailureWatch failure;
        HWND main;
        EXPECT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Failed);
        EXPECT_EQ(failure.shown, 1);
        EXPECT_NE(failure.text.find(c.named), std::string::npos) << failure.text;
        EXPECT_FALSE(IsWindow(main));
        if (c.beforeTheSetupProgram) EXPECT_FALSE(fs::exists(env.win("ZYRSETUP.EXE")));
        EXPECT_FALSE(GetProp(GetDesktopWindow(), "ZYRSetupHwnd"));
    }
}

TEST(Setup, TheWindowRunsItsSequenceOnceAndASecondStartRunsItsOwn) {
    Environment env;
    // SETUP's own directory is the test's: no distribution there, so each sequence ends with the
    // failure box; what counts is how often it runs.
    FailureWatch failure;
    const HINSTANCE instance = platform::programInstance();
    setup::registerSetupClass(instance);
    setup::registerDialogs(instance);
    HWND first = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(failure.shown, 1);
    EXPECT_FALSE(IsWindow(first));
    MSG quit; // the first program would end here; the second is another program
    while (PeekMessage(&quit, HWND(), WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }

    // A window that survives its sequence (the script was started) ignores later repaints.
    setup::registerSetupClass(instance); // registered already: nothing happens
    HWND second = setup::createSetupWindow(instance);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(failure.shown, 2) << "a second start runs its own sequence";
    EXPECT_EQ(setup::testing::lastOutcome(), int(setup::Outcome::Failed));
    EXPECT_FALSE(IsWindow(second));
}

TEST(Setup, TheBackdropIsBandsOfBlueAndRepaintsDoNotRepeatTheSequence) {
    Environment env;
    Distribution dist(env.root);
    HWND main;
    ASSERT_EQ(runSetup(env, dist.dir, &main), setup::Outcome::Started);
    testdisplay::pumpUntilIdle();
    EXPECT_EQ(testdisplay::windowPixel(main, 1023, 767), RGB(0, 0, 250)); // the outer band
    EXPECT_EQ(testdisplay::windowPixel(main, 1023 - 5, 100), RGB(0, 0, 249));
    // 220 bands of 5 pixels do not reach the left edge of a 1024-pixel screen: band 204 is there.
    EXPECT_EQ(testdisplay::windowPixel(main, 0, 0), RGB(0, 0, 46));
    saveScreenshot(main, "setup-backdrop.png");
    fs::remove(env.win("ZYRSETUP.EXE"));
    InvalidateRect(main, nullptr, TRUE);
    testdisplay::pumpUntilIdle();
    EXPECT_FALSE(fs::exists(env.win("ZYRSETUP.EXE"))) << "a repaint ran the sequence again";
    DestroyWindow(main);
}

// ---- ZYRSETUP ----------------------------------------------------------------------------------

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
void expandWorkingFiles(const Distribution& dist, const Environment& env) {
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
    // Runs the steps as their windows come up until none is left; false when no step has run for
    // kPeerDeadline.
    bool finish() {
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

void click(host::Form& f, const char* control) {
    HWND hwnd = VBGetControlHwnd(f.control(control));
    RECT r;
    GetClientRect(hwnd, &r);
    testdisplay::clickWindow(hwnd, r.right / 2, r.bottom / 2);
}

void typeInto(host::Form& f, const char* control, const std::string& text) {
    click(f, control);
    testdisplay::pressKey(VK_HOME);
    testdisplay::pressKey(VK_END, testdisplay::Shift);
    testdisplay::pressKey(VK_DELETE);
    testdisplay::typeText(text);
}

std::string textOf(host::Form& f, const char* control, const char* property = "Text") {
    return std::get<std::string>(host::getProperty(f.control(control), property));
}

// Whether a window of the setup program is loaded (its forms go when the program ends).
bool loaded(const char* form) {
    host::Form* f = host::findForm(form);
    return f && f->loaded();
}

std::string profile(const char* key) {
    char buffer[512];
    GetProfileString("Tolvera", key, "(none)", buffer, sizeof buffer);
    return buffer;
}

TEST(SetupProgram, WithoutSetupsWindowItBeepsAndEnds) {
    Environment env;
    const int tones = testdisplay::toneCount();
    EXPECT_FALSE(installer::startSetupProgram("/media/disk1/"));
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
}

TEST(SetupProgram, AWholeInstallationThroughItsWindows) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    const std::string destination = env.root.file("home/Tolvera Book");
    fs::create_directories(destination); // an existing destination is accepted
    writeFileBytes(destination + "/SAMPLE.TDB", "the user's own database");
    writeFileBytes(destination + "/OLD.TXT", "from an earlier version");

    User user;
    std::string question;
    user.when("NameF", [&](host::Form& f) {
        saveScreenshot(f.hwnd(), "installer-name.png");
        EXPECT_EQ(host::getProperty(f.control("OkButton"), "Enabled"), host::Value(std::int32_t(0)));
        typeInto(f, "FName", "Doe, Jane");
        typeInto(f, "Company", "Doe & Sons");
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("YesNoQuestion", [&](host::Form& f) {
        question = textOf(f, "Question", "Caption");
        saveScreenshot(f.hwnd(), "installer-question.png");
        click(f, "YesButton");
    });
    user.when("SourceForm", [&](host::Form& f) {
        EXPECT_EQ(textOf(f, "Directory"), dist.dir);
        EXPECT_EQ(textOf(f, "Prompt", "Caption"),
                  "Please enter the directory path name from which you are installing Tolvera.");
        saveScreenshot(f.hwnd(), "installer-source.png");
        click(f, "OkButton");
    });
    user.when("DirForm", [&](host::Form& f) {
        EXPECT_EQ(textOf(f, "Directory"), env.root.file("home/tolvera")); // the script's "~/tolvera"
        saveScreenshot(f.hwnd(), "installer-destination.png");
        typeInto(f, "Directory", destination);
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("InstallForm", [&](host::Form& f) {
        EXPECT_EQ(textOf(f, "DestinationPath", "Caption"), destination);
        saveScreenshot(f.hwnd(), "installer-install.png");
        click(f, "StartButton");
    });
    user.when("GroupForm", [&](host::Form& f) {
        HCTL groups = f.control("Groups");
        EXPECT_EQ(host::getProperty(groups, "ListCount"), host::Value(std::int32_t(1)));
        EXPECT_EQ(textOf(f, "Groups"), "Tolvera"); // a desktop without groups gets the script's
        saveScreenshot(f.hwnd(), "installer-group.png");
        click(f, "AddButton");
    });

    ASSERT_TRUE(installer::startSetupProgram(dist.dir + "/"));
    host::Form& splash = host::form("ImpressForm");
    testdisplay::pumpUntilIdle();
    EXPECT_TRUE(splash.visible());
    saveScreenshot(splash.hwnd(), "installer-splash.png");
    testdisplay::advanceClock(4000);
    EXPECT_FALSE(splash.visible());
    EXPECT_FALSE(loaded("NameF"));
    testdisplay::advanceClock(1000); // the name window, modal: the user steps run inside it
    EXPECT_EQ(question, "You entered that your name is Doe, Jane and that your company is Doe & Sons.  Is this "
                        "information correct?");
    ASSERT_TRUE(user.finish()) << "stuck before " << user.next();

    host::Form& bye = host::form("ByeForm");
    ASSERT_TRUE(bye.visible());
    saveScreenshot(bye.hwnd(), "installer-bye.png");
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(GetProp(GetDesktopWindow(), "ZYRSetupHwnd"));
    EXPECT_EQ(profile("Name"), "Doe, Jane");
    EXPECT_EQ(profile("Company"), "Doe & Sons");
    EXPECT_EQ(profile("InstallDir"), destination);
    ASSERT_TRUE(waitForFile(env.win("loader-started.txt")));
    EXPECT_EQ(readFileBytes(env.win("loader-started.txt")), destination + "/tolvera.exe");

    EXPECT_EQ(readFileBytes(destination + "/BEVKIT.DLL"), readFileBytes(env.root.file("MODULE")));
    EXPECT_EQ(readFileBytes(destination + "/README.TXT"), "Read me.\r\n");
    EXPECT_EQ(readFileBytes(destination + "/SAMPLE.TDB"), "the user's own database"); // IFNOTEXIST
    EXPECT_FALSE(fs::exists(destination + "/OLD.TXT"));                               // ERASE
    const std::string entry = readFileBytes(env.root.file("data/applications/Tolvera/Tolvera.desktop"));
    EXPECT_NE(entry.find("Exec=\"" + destination + "/tolvera.exe\""), std::string::npos) << entry;

    click(bye, "ExitButton");
    testdisplay::pumpUntilIdle();
    EXPECT_FALSE(fs::exists(env.win("ZZZZ.TXT")));
    EXPECT_FALSE(loaded("ByeForm"));
    EXPECT_EQ(platform::lz::openHandleCount(), 0u);
}

// Starts the program and confirms the name, leaving the source window up.
void startToSourceWindow(User& user, const Distribution& dist) {
    user.when("NameF", [](host::Form& f) {
        typeInto(f, "FName", "Jane");
        click(f, "OkButton");
    });
    user.when("YesNoQuestion", [](host::Form& f) { click(f, "YesButton"); });
    ASSERT_TRUE(installer::startSetupProgram(dist.dir + "/"));
    testdisplay::advanceClock(5000);
}

TEST(SetupProgram, AnInvalidDestinationIsRefusedAndCancelAbortsAfterTheQuestion) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    SetupStandIn setupWindow;
    User user;
    startToSourceWindow(user, dist);
    std::string message;
    const int tones = testdisplay::toneCount();
    user.when("SourceForm", [](host::Form& f) { click(f, "OkButton"); });
    user.when("DirForm", [&](host::Form& f) {
        typeInto(f, "Directory", env.root.file("no/such/place"));
        click(f, "OkButton");
    });
    user.when("MessageForm", [&](host::Form& f) {
        message = textOf(f, "Message", "Caption");
        saveScreenshot(f.hwnd(), "installer-message.png");
        testdisplay::pressKey(VK_RETURN);
    });
    user.when("DirForm", [](host::Form& f) { click(f, "CancelButton"); });
    user.when("YesNoQuestion", [](host::Form& f) { testdisplay::pressKey(VK_ESCAPE); }); // No: stays
    user.when("DirForm", [](host::Form& f) { click(f, "CancelButton"); });
    user.when("YesNoQuestion", [](host::Form& f) { click(f, "YesButton"); });
    ASSERT_TRUE(user.finish()) << "stuck before " << user.next();
    EXPECT_EQ(message, "The path you specified is invalid.  You must provide a valid directory path name.");
    EXPECT_EQ(testdisplay::toneCount(), tones + 1);
    EXPECT_FALSE(fs::exists(env.root.file("no")));
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(loaded("DirForm"));
}

TEST(SetupProgram, ARefusingProgramManagerAndACutScriptAreReported) {
    Environment env;
    Distribution dist(env.root);
    expandWorkingFiles(dist, env);
    // The script loses its icon count: the group window finds the end of the script.
    std::string script = readFileBytes(env.win("ZZZZ.TXT"));
    script = script.substr(0, script.rfind("1\r\n\"tolvera.exe\""));
    writeFileBytes(env.win("ZZZZ.TXT"), script);
    // Another program serves Program Manager's name and refuses everything.
    auto refusing = platform::dde::Server::start("Progman", {"ProgMan"}, {});
    ASSERT_TRUE(refusing);
    SetupStandIn setupWindow;
    User user;
    startToSourceWindow(user, dist);
    std::vector<std::string> messages;
    auto note = [&](host::Form& f) {
        messages.push_back(textOf(f, "Message", "Caption"));
        click(f, "OkButton");
    };
    user.when("SourceForm", [](host::Form& f) { click(f, "OkButton"); });
    user.when("DirForm", [&](host::Form& f) {
        typeInto(f, "Directory", env.root.file("dest"));
        click(f, "OkButton");
    });
    user.when("InstallForm", [](host::Form& f) { click(f, "StartButton"); });
    user.when("MessageForm", note); // Program Manager cannot be asked for its groups
    user.when("GroupForm", [](host::Form& f) { click(f, "AddButton"); });
    user.when("MessageForm", note); // the script ends before the icons
    ASSERT_TRUE(user.finish()) << "stuck before " << user.next();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "An error occured while attempting to communicate with Window's Program Manager. You will "
                           "need to create the icon for Tolvera yourself. ");
    EXPECT_NE(messages[1].find("incomplete or damaged"), std::string::npos) << messages[1];
    EXPECT_EQ(SetupStandIn::closeRequests, 1);
    EXPECT_FALSE(loaded("ByeForm"));
    EXPECT_TRUE(fs::exists(env.root.file("dest/tolvera.exe"))) << "the files were copied before";
}

} // namespace
