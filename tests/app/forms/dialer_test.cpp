// The dial window against the fake Hayes modem on a pseudo-terminal set as COM1 in WIN.INI: the
// number taken from the last field clicked and cleaned up, the dial with its statuses, the busy
// countdown and redial, no answer and the redial question, Cancel hanging up, and the ports
// that cannot be dialled. The modem answers in real time; the dialer's waits only run out when
// the test moves the virtual clock.
#include "tests/app/forms/contact_book_fixture.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/core/dial_sequence.h"
#include "app/forms/contact_book.h"
#include "platform/comm.h"
#include "platform/keys.h"
#include "platform/profile.h"
#include "platform/user.h"
#include "tests/support/fake_modem.h"

using namespace booktest;
using namespace std::chrono_literals;

namespace {

void clickButton(host::Form& form, const char* name) {
    HWND hwnd = VBGetControlHwnd(form.control(name));
    RECT rc;
    GetClientRect(hwnd, &rc);
    testdisplay::clickWindow(hwnd, rc.right / 2, rc.bottom / 2);
}

std::string status(host::Form& dial) {
    return std::get<std::string>(host::getProperty(dial.control("MR"), "Caption"));
}

std::string number(host::Form& dial) {
    return std::get<std::string>(host::getProperty(dial.control("DialNum"), "Text"));
}

} // namespace

class DialerTest : public ContactBookTest {
protected:
    void TearDown() override {
        m_modem.reset();
        ContactBookTest::TearDown();
    }

    void startModem(std::vector<std::string> args) {
        args.insert(args.end(), {"--transcript", home.file("modem.log")});
        m_modem = std::make_unique<testsupport::FakeModem>(FAKEMODEM, args);
        ASSERT_FALSE(m_modem->device().empty());
        setPort(m_modem->device());
    }
    void setPort(const std::string& device) {
        WritePrivateProfileString("Ports", "COM1", device.c_str(), (windows.path() / "WIN.INI").c_str());
    }
    // The book on one record whose Phone is `phone`, the modem on COM1 ("Modem Port" 1 unless
    // told), with the global settings changed by `change`.
    void startOn(const std::string& phone, int modemPort = 1,
                 const std::function<void(tlv::ChoiceList&)>& change = {}) {
        m_book.reset(); // a book still running writes its settings as it goes
        writeGlobalSettings([&](tlv::ChoiceList& g) {
            g.setSelection(tlv::global::ModemPort, modemPort);
            if (change) change(g);
        });
        tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
        ann.Phone = phone;
        start(writeDatabase("BOOK.TDB", {ann}));
        ASSERT_TRUE(started());
    }
    // What the modem received, once it holds `wanted` (or after two seconds).
    std::string transcript(const std::string& wanted = "") {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        std::string got = testsupport::readFileBytes(home.file("modem.log"));
        while (!wanted.empty() && got.find(wanted) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
            got = testsupport::readFileBytes(home.file("modem.log"));
        }
        return got;
    }
    // Clicks into Phone, then on the toolbar's Dial button, as the user does; `drive` runs the
    // dial window until it closes, and sees each status it showed (once each, in order).
    void dialFromPhone(const std::function<void(host::Form&, const std::vector<std::string>&)>& drive,
                       bool clickPhone = true) {
        if (clickPhone) clickField("Phone");
        statuses.clear();
        driveForm("DialForm", [&](host::Form& f) {
            const std::string now = status(f);
            if (statuses.empty() || statuses.back() != now) statuses.push_back(now);
            drive(f, statuses);
        });
        HWND button = VBGetControlHwnd(control("Button3D17"));
        testdisplay::clickWindow(button, 8, 8);
    }
    // One turn of the dial window's timer, in real time: the virtual clock stands still, so no
    // wait of the dialer runs out while the modem answers.
    static void turn(host::Form& dial) {
        std::this_thread::sleep_for(2ms);
        HCTL timer = dial.control("DialTimer");
        if (std::get<std::int32_t>(host::getProperty(timer, "Enabled"))) host::raiseEvent(timer, "Timer");
    }
    // The port is free again: another program can open it.
    bool portIsFree() {
        platform::comm::Port other;
        return other.open(1, {}, platform::comm::Handshaking::None) == 0;
    }
    bool dialWindowGone() { return !host::form("DialForm").loaded(); }

    std::unique_ptr<testsupport::FakeModem> m_modem;
    std::vector<std::string> statuses;
};

TEST_F(DialerTest, BusyCountsDownRedialsAndCancelHangsUp) {
    startModem({"--busy", "5551234"});
    startOn("555-1234");
    int stage = 0;
    dialFromPhone([&](host::Form& f, const std::vector<std::string>& seen) {
        if (stage == 0) {
            EXPECT_EQ(number(f), "555-1234");
            EXPECT_EQ(status(f), "");
            clickButton(f, "DialButton");
            ++stage;
        } else if (stage == 1 && status(f) == "Busy (waiting 20)") {
            testdisplay::advanceClock(5000);
            ++stage;
        } else if (stage == 2) {
            EXPECT_EQ(status(f), "Busy (waiting 15)");
            testdisplay::advanceClock(15000 + 100); // the pause ends (a tick after it): reset, dial again
            ++stage;
        } else if (stage == 3 && status(f) == "Busy (waiting 20)" && seen.size() > 6) {
            clickButton(f, "CancelButton");
            ++stage;
        } else {
            turn(f);
        }
    });
    // (The redial's "Resetting" may be over before the window is looked at again.)
    ASSERT_GE(statuses.size(), 7u);
    EXPECT_EQ(
        std::vector<std::string>(statuses.begin(), statuses.begin() + 5),
        (std::vector<std::string>{"", "Resetting", "Dialing...", "Busy (waiting 20)", "Busy (waiting 15)"}));
    EXPECT_EQ(std::vector<std::string>(statuses.end() - 2, statuses.end()),
              (std::vector<std::string>{"Dialing...", "Busy (waiting 20)"}));
    EXPECT_TRUE(dialWindowGone());
    const std::string dialled = "\rATV1=0\rATDT555-1234\r\rATV1=0\rATDT555-1234\rATH\r";
    EXPECT_EQ(transcript(dialled), dialled);
    EXPECT_TRUE(portIsFree());
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(DialerTest, NoBusyAnswerAsksWhetherToRedial) {
    startModem({"--otherwise", "NO ANSWER"});
    startOn("5550000");
    answer({yes(), no()});
    int stage = 0;
    auto lastAdvance = std::chrono::steady_clock::now();
    dialFromPhone([&](host::Form& f, const std::vector<std::string>&) {
        if (stage == 0) {
            clickButton(f, "DialButton");
            ++stage;
        } else if (status(f) == "Dialing..." && std::chrono::steady_clock::now() - lastAdvance > 300ms) {
            // The modem's "NO ANSWER" is no busy answer: the wait runs on until its 40 seconds
            // are up (again, should that answer have come during the first advance).
            testdisplay::advanceClock(tlv::kDialWaitMs);
            lastAdvance = std::chrono::steady_clock::now();
        } else {
            turn(f);
        }
    });
    const std::string question =
        "question: Either there was no answer or someone picked up the phone.  Would you like to redial?";
    EXPECT_EQ(shown, (Shown{question, question}));
    EXPECT_TRUE(dialWindowGone());
    const std::string dialled = "\rATV1=0\rATDT555-0000\r\rATV1=0\rATDT555-0000\r";
    EXPECT_EQ(transcript(dialled), dialled) << "No closes the port without hanging up";
    EXPECT_TRUE(portIsFree());
}

// The modem answers garbage, or nothing at all, to the Init String; or its device goes away
// while the dial waits. Each time the window closes with its message and the port is free.
TEST_F(DialerTest, AModemThatFailsEndsTheDialWithItsMessage) {
    struct Case {
        const char* name;
        std::string init;
        bool unplug;
        std::string message;
    } cases[] = {
        {"garbage", "^MATJUNK^M", false, "message: " + std::string(tlv::kModemResetFailedMessage)},
        {"silence", "^MATQ1^M", false, "message: " + std::string(tlv::kModemResetFailedMessage)},
        {"unplugged", "^MATV1=0^M", true, "message: " + std::string(tlv::kPortUnavailableMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        startModem({"--otherwise", "NO ANSWER"});
        tlv::ChoiceList modem(tlv::modemSetupDefaults());
        modem.setText(2, c.init);
        ASSERT_TRUE(tlv::writeChoiceListFile(home.file(tlv::kModemSetupFile), modem));
        startOn("5550000");
        answer({yes()});
        bool dialled = false;
        auto lastAdvance = std::chrono::steady_clock::now();
        auto advanceWhile = [&](host::Form& f, const char* waiting, std::uint64_t ms) {
            // Each answer of the modem starts the wait again: once it has had time to answer,
            // the wait's time is up (and again, should an answer have come during the advance).
            if (status(f) != waiting || std::chrono::steady_clock::now() - lastAdvance < 300ms) return false;
            testdisplay::advanceClock(DWORD(ms));
            lastAdvance = std::chrono::steady_clock::now();
            return true;
        };
        dialFromPhone([&](host::Form& f, const std::vector<std::string>&) {
            if (!dialled) {
                clickButton(f, "DialButton");
                dialled = true;
                lastAdvance = std::chrono::steady_clock::now();
                return;
            }
            if (c.unplug && status(f) == "Dialing...") m_modem.reset(); // then Yes dials again
            if (!advanceWhile(f, "Resetting", tlv::kResetWaitMs) &&
                !advanceWhile(f, "Dialing...", tlv::kDialWaitMs))
                turn(f);
        });
        EXPECT_EQ(shown.back(), c.message);
        EXPECT_TRUE(dialWindowGone());
        if (m_modem) EXPECT_TRUE(portIsFree());
    }
}

TEST_F(DialerTest, PortsThatCannotBeDialled) {
    startModem({});
    // "None": the message, and the window stays; the port is never opened.
    startOn("5550000", 0);
    dialFromPhone([&](host::Form& f, const std::vector<std::string>&) {
        if (shown.empty()) {
            clickButton(f, "DialButton");
            EXPECT_TRUE(f.visible());
            clickButton(f, "CancelButton");
        }
    });
    EXPECT_EQ(shown,
              Shown{"message: In order to use this feature, you must select your modem's communication "
                    "port in the \"Global Setting Window\"."});
    EXPECT_EQ(transcript(), "");

    // A device that does not exist, and one another program holds open.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "missing");
        shown.clear();
        setPort(held ? m_modem->device() : home.file("ttyNONE"));
        platform::comm::Port other;
        if (held) ASSERT_EQ(other.open(1, {}, platform::comm::Handshaking::None), 0);
        startOn("5550000");
        dialFromPhone([&](host::Form& f, const std::vector<std::string>&) { clickButton(f, "DialButton"); });
        EXPECT_EQ(shown,
                  Shown{"message: The communication port you have selected is either busy or unavailable."});
        EXPECT_TRUE(dialWindowGone());
    }
    EXPECT_EQ(transcript(), "");
}

// The number of the last field clicked (or its selection), cleaned up by Smart Dial.
TEST_F(DialerTest, TheNumberIsPreparedAsTheWindowOpens) {
    struct Case {
        const char* phone;
        bool smartDial;
        const char* areaCode;
        bool control;
        const char* shown;
        int beeps;
    } cases[] = {
        {"1-800-FLOWERS", true, "", false, "1 (800) 356-9377", 0},
        {"1-800-FLOWERS-9", true, "", false, "1 (800) 356-9377", 1},   // 12 digits: cut to 11
        {"1-800-FLOWERS-9", true, "", true, "180035693779", 0},        // CONTROL keeps them all
        {"(212) 555-0100", true, "212", false, "555-0100", 0},         // the local area code goes
        {"(415) 555-0100", true, "212", false, "1 (415) 555-0100", 0}, // another one stays
        {"555 01", true, "", false, "55501", 0},
        {"Ext. QZ 12", true, "", false, "39812", 0}, // Q and Z have no key
        {"1-800-FLOWERS", false, "", false, "1-800-FLOWERS", 0},
    };
    startModem({});
    startOn("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        session().globalSettings.setBoolean(tlv::global::SmartDial, c.smartDial);
        session().globalSettings.setText(tlv::global::LocalAreaCode, c.areaCode);
        clearField("Phone");
        typeInto("Phone", c.phone);
        const int tones = testdisplay::toneCount();
        std::string prepared;
        if (c.control) testdisplay::keyDown(VK_CONTROL);
        dialFromPhone([&](host::Form& f, const std::vector<std::string>&) {
            prepared = number(f);
            clickButton(f, "CancelButton");
        });
        if (c.control) testdisplay::keyUp(VK_CONTROL);
        EXPECT_EQ(prepared, c.shown);
        EXPECT_EQ(testdisplay::toneCount() - tones, c.beeps);
    }

    // A selection in the field is the number.
    session().globalSettings.setBoolean(tlv::global::SmartDial, 1);
    clickField("Phone");
    host::setProperty(control("Phone"), "SelStart", std::int32_t(6));
    host::setProperty(control("Phone"), "SelLength", std::int32_t(7));
    std::string prepared;
    dialFromPhone(
        [&](host::Form& f, const std::vector<std::string>&) {
            prepared = number(f);
            clickButton(f, "CancelButton");
        },
        false);
    EXPECT_EQ(prepared, "356-9377");
    EXPECT_EQ(transcript(), "");
}
