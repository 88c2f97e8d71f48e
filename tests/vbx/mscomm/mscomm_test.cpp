// __MSCOM.VBX: the MSComm control on a port mapped to the fake Hayes modem's pseudo-terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "platform/profile.h"
#include "platform/testdisplay.h"
#include "tests/support/fake_modem.h"
#include "tests/support/temp_dir.h"

namespace {

// The fake modem as a child process, with the device path it prints first.
// The fake modem started with these arguments.
class FakeModem : public testsupport::FakeModem {
public:
    explicit FakeModem(std::vector<std::string> args) : testsupport::FakeModem(FAKEMODEM, std::move(args)) {}
};

// Returns the HostError that f throws, or one with number 0 when it throws none, so that a missing
// error shows up as a wrong number.
template <class F> host::HostError errorOf(F&& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    return host::HostError(0, "");
}

std::string text(const host::Value& v) {
    return std::get<std::string>(v);
}
int number(const host::Value& v) {
    return std::get<std::int32_t>(v);
}

class MSCommTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before WriteProfileString below, so that the port mapping goes into the test's own
        // directory and not into a profile shared with other programs.
        setenv("TOLVERA_WINDIR", windows.path().c_str(), 1);
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("__MSCOM.VBX");
        form = host::createContainerWindow(300, 200, "Dial");
        // An empty path means that the modem gave no device. A fatal failure in SetUp keeps the
        // test body from running, but TearDown still runs.
        ASSERT_FALSE(modem.device().empty());
        // Makes COM2 the modem's pseudo-terminal, which is why the tests talk to it through
        // CommPort 2.
        ASSERT_TRUE(WriteProfileString("Ports", "COM2", modem.device().c_str()));
    }
    void TearDown() override {
        // The controls go before their parent window and before the module that implements them.
        for (HCTL c : made)
            host::destroyControl(c);
        DestroyWindow(form);
        // Handlers refer to locals of the test body, and each test uses the same scope and control
        // names, so a binding left behind could be called for the next test's control.
        host::unbindEvents(kScope);
        host::unloadControlModule("__MSCOM.VBX");
        unsetenv("TOLVERA_WINDIR");
    }
    HCTL makeComm(const std::string& name) {
        host::ControlSpec spec;
        spec.model = "MSComm";
        spec.name = name;
        spec.parent = form;
        spec.scope = kScope;
        HCTL c = host::createControl(spec);
        // Recorded so that TearDown destroys it, even when an assertion ends the test early.
        made.push_back(c);
        return c;
    }
    // Reads Input until it holds `wanted` or two seconds pass; the text read.
    std::string inputUntil(HCTL comm, const std::string& wanted) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            // Each read of Input takes the characters out of the port, so the pieces have to be
            // joined here. Text that arrived after `wanted` in the same piece is returned as well
            // and will not come again.
            got += text(host::getProperty(comm, "Input"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }

    static constexpr const char* kScope = "DialForm";
    testsupport::TempDir windows;
    // Built with the fixture, so the device path is there by SetUp. Dialling 5551234 is answered
    // with BUSY.
    FakeModem modem{{"--busy", "5551234", "--connect", "5550000"}};
    HWND form;
    std::vector<HCTL> made;
};

} // namespace

TEST_F(MSCommTest, DefaultsAndErrorsWhileClosed) {
    HCTL dc = makeComm("DC");
    EXPECT_EQ(number(host::getProperty(dc, "CommPort")), 1);
    EXPECT_EQ(text(host::getProperty(dc, "Settings")), "9600,n,8,1");
    EXPECT_EQ(number(host::getProperty(dc, "PortOpen")), 0);
    EXPECT_EQ(number(host::getProperty(dc, "Handshaking")), 0);
    EXPECT_EQ(number(host::getProperty(dc, "DTREnable")), -1);
    EXPECT_EQ(number(host::getProperty(dc, "RTSEnable")), 0);
    EXPECT_EQ(number(host::getProperty(dc, "InputLen")), 0);

    // 0 and 17 lie just outside the port numbers that the control takes, and they fail on
    // assignment, before an attempt to open.
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "CommPort", 0); }).number, 8002);
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "CommPort", 17); }).number, 8002);
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "Settings", "9600,x,8,1"); }).number, 380);
    // The refused string must not replace the settings in force, not even in part.
    EXPECT_EQ(text(host::getProperty(dc, "Settings")), "9600,n,8,1");
    host::setProperty(dc, "Settings", "2400,e,7,1");
    EXPECT_EQ(text(host::getProperty(dc, "Settings")), "2400,e,7,1");
    const host::HostError notOpen = errorOf([&] { host::setProperty(dc, "Output", "AT\r"); });
    EXPECT_EQ(notOpen.number, 8012);
    EXPECT_EQ(notOpen.text, "The device is not open");
    EXPECT_EQ(errorOf([&] { host::getProperty(dc, "Input"); }).number, 8012);
    EXPECT_EQ(errorOf([&] { host::getProperty(dc, "Output"); }).number, 394);     // write only
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "Input", "x"); }).number, 383); // read only

    // Port 3 has no device here; port 5 and up are not mapped at all.
    host::setProperty(dc, "CommPort", 5);
    // CommPort accepted 5 without complaint: a number in range is not looked up until the port is
    // opened. Opening then gives the same 8002 as a number out of range, and PortOpen stays 0.
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "PortOpen", -1); }).number, 8002);
    EXPECT_EQ(number(host::getProperty(dc, "PortOpen")), 0);
}

TEST_F(MSCommTest, DialogueWithTheModem) {
    HCTL dc = makeComm("DC");
    host::setProperty(dc, "CommPort", 2);
    host::setProperty(dc, "PortOpen", -1);
    // Fatal, because the rest of the dialogue needs an open port.
    ASSERT_EQ(number(host::getProperty(dc, "PortOpen")), -1);
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "CommPort", 1); }).number, 8005); // not while open

    // The dialer's default init string is echoed and answered OK.
    host::setProperty(dc, "Output", "\rATV1=0\r");
    // The echo comes before the answer, so waiting for the end of "OK" collects both in one reply.
    std::string reply = inputUntil(dc, "OK\r\n");
    EXPECT_NE(reply.find("ATV1=0\r"), std::string::npos) << reply; // echo
    EXPECT_NE(reply.find("\r\nOK\r\n"), std::string::npos) << reply;

    // A dial of the busy number.
    host::setProperty(dc, "Output", "ATDT555-1234\r");
    // The number is dialled with a dash but given to the modem as 5551234, so BUSY also shows that
    // the dash is ignored.
    reply = inputUntil(dc, "BUSY");
    EXPECT_NE(reply.find("\r\nBUSY\r\n"), std::string::npos) << reply;

    // Input takes everything since the last read; with InputLen only that many, the rest waits.
    host::setProperty(dc, "Output", "ATH\r");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Watches the count and not Input, since reading Input would take away the characters that the
    // next lines measure.
    while (number(host::getProperty(dc, "InBufferCount")) < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(number(host::getProperty(dc, "InBufferCount")), 10); // "ATH\r" + "\r\nOK\r\n"
    host::setProperty(dc, "InputLen", 4);
    EXPECT_EQ(text(host::getProperty(dc, "Input")), "ATH\r");
    // Four of the ten characters were taken, so six remain: "\r\nOK\r\n".
    EXPECT_EQ(number(host::getProperty(dc, "InBufferCount")), 6);
    host::setProperty(dc, "InputLen", 0);
    EXPECT_EQ(text(host::getProperty(dc, "Input")), "\r\nOK\r\n");
    // An empty buffer gives an empty string; reading Input is an error only while the port is
    // closed.
    EXPECT_EQ(text(host::getProperty(dc, "Input")), "");

    // Line settings, handshaking and modem lines change while open (a pseudo-terminal has no
    // modem lines, which the port ignores).
    host::setProperty(dc, "Settings", "2400,e,7,1");
    host::setProperty(dc, "Handshaking", 2);
    host::setProperty(dc, "DTREnable", 0);
    host::setProperty(dc, "RTSEnable", -1);
    host::setProperty(dc, "Break", -1);
    EXPECT_EQ(number(host::getProperty(dc, "Break")), -1);
    host::setProperty(dc, "Break", 0);
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "Settings", "2400,e,9,1"); }).number, 380);
    // The refused 9 data bits leave the last good settings in place, on an open port just as on a
    // closed one.
    EXPECT_EQ(text(host::getProperty(dc, "Settings")), "2400,e,7,1");
    host::setProperty(dc, "Settings", "9600,n,8,1");
    host::setProperty(dc, "Handshaking", 0);

    // The same port from a second control (or program) is refused.
    HCTL other = makeComm("Other");
    host::setProperty(other, "CommPort", 2);
    const host::HostError busy = errorOf([&] { host::setProperty(other, "PortOpen", -1); });
    EXPECT_EQ(busy.number, 8005);
    EXPECT_EQ(busy.text, "Port already open");
    EXPECT_EQ(number(host::getProperty(other, "PortOpen")), 0);
    // Opening twice from the same control is refused as well, with the number that a second
    // control gets.
    EXPECT_EQ(errorOf([&] { host::setProperty(dc, "PortOpen", -1); }).number, 8005); // already open here

    host::setProperty(dc, "PortOpen", 0);
    EXPECT_EQ(number(host::getProperty(dc, "PortOpen")), 0);
    // Works only after the first control has closed the port; the same line before that gave 8005.
    host::setProperty(other, "PortOpen", -1); // free again
    EXPECT_EQ(number(host::getProperty(other, "PortOpen")), -1);
}

TEST_F(MSCommTest, OnCommReportsReceivedCharactersFromTheTimer) {
    HCTL dc = makeComm("DC");
    std::vector<int> events;
    std::string seen;
    // The handler reads Input itself, so what arrives moves into `seen`, and the buffer is empty
    // again before the next characters come.
    host::bindEvent(kScope, "DC", -1, "OnComm", [&](host::EventArgs& args) {
        events.push_back(number(host::getProperty(args.source(), "CommEvent")));
        seen += text(host::getProperty(args.source(), "Input"));
    });
    host::setProperty(dc, "CommPort", 2);
    host::setProperty(dc, "PortOpen", -1);

    // RThreshold 0: characters arrive but no event is raised.
    host::setProperty(dc, "Output", "AT\r");
    // Two clocks are at work. The sleep gives the modem, a separate process, real time to answer;
    // advanceClock then moves the test clock, on which the control's timer looks at the port.
    // Without the sleep there might be nothing to report, and the check for no events would prove
    // little.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    testdisplay::advanceClock(200);
    EXPECT_TRUE(events.empty());
    // The characters were kept although no event told of them: the echo "AT\r" followed by the
    // answer "\r\nOK\r\n".
    EXPECT_EQ(inputUntil(dc, "OK\r\n"), "AT\r\r\nOK\r\n");

    host::setProperty(dc, "RThreshold", 1);
    host::setProperty(dc, "Output", "ATDT5551234\r");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Each pass gives the modem 10 ms of real time and the control 60 ms of test time. The answer
    // may come in several pieces and so raise several events, which is why the loop waits for the
    // text and not for a count.
    while (seen.find("BUSY\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        testdisplay::advanceClock(60);
    }
    EXPECT_NE(seen.find("ATDT5551234\r"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\r\nBUSY\r\n"), std::string::npos) << seen;
    // Needed because the loop below would pass on an empty list.
    ASSERT_FALSE(events.empty());
    for (int e : events)
        EXPECT_EQ(e, 2); // comEvReceive

    // SThreshold: comEvSend once the output has gone out.
    events.clear();
    // Turned off so that the echo and the "OK" that follow "ATH" raise no receive event and the
    // list holds the send event alone.
    host::setProperty(dc, "RThreshold", 0);
    host::setProperty(dc, "SThreshold", 1);
    host::setProperty(dc, "Output", "ATH\r");
    testdisplay::advanceClock(120);
    // One event for one output: a second timer tick with nothing new sent must not report it
    // again.
    EXPECT_EQ(events, std::vector<int>{1});

    // A closed port raises nothing more.
    host::setProperty(dc, "PortOpen", 0);
    // Counted after the port is closed, so an event raised by closing would not matter here; only
    // later timer ticks are checked.
    const std::size_t count = events.size();
    testdisplay::advanceClock(500);
    EXPECT_EQ(events.size(), count);
}
