// The dial sequence against the fake Hayes modem on a pseudo-terminal, under a virtual clock:
// the modem answers in real time, the waits of the sequence only end when the test moves the
// clock.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

#include "app/core/dial_sequence.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "tests/support/fake_modem.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace {

using tlv::DialState;
using testsupport::readFileBytes;
using testsupport::TempDir;

// The fake modem started with these arguments.
class FakeModem : public testsupport::FakeModem {
public:
    explicit FakeModem(std::vector<std::string> args) : testsupport::FakeModem(FAKEMODEM, std::move(args)) {}
};

class CountingPort : public tlv::SerialDialPort {
public:
    bool open(int portNumber) override {
        ++opens;
        return tlv::SerialDialPort::open(portNumber);
    }
    int opens = 0;
};

// A fake modem as COM2, a virtual clock, and the sequence's port.
class DialSequenceTest : public ::testing::Test {
protected:
    void startModem(std::vector<std::string> args) {
        args.insert(args.end(), {"--transcript", m_dir.file("modem.log")});
        m_modem = std::make_unique<FakeModem>(args);
        ASSERT_FALSE(m_modem->device().empty());
        ASSERT_TRUE(WriteProfileString("Ports", "COM2", m_modem->device().c_str()));
        m_clock.install();
    }
    // What the modem received, once it holds `wanted` (or after two seconds).
    std::string transcript(const std::string& wanted) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        std::string got = readFileBytes(m_dir.file("modem.log"));
        while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            got = readFileBytes(m_dir.file("modem.log"));
        }
        return got;
    }

    // Polls in real time, the virtual clock standing still, until `done` holds (at most 5 s).
    bool pollUntil(tlv::DialSequence& dial, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            dial.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Polls until the modem's answer `response` has come in, without moving the virtual clock.
    bool awaitResponse(tlv::DialSequence& dial, const std::string& response) {
        return pollUntil(dial, [&] { return dial.lastResponse().find(response) != std::string::npos; });
    }
    bool pollUntilState(tlv::DialSequence& dial, DialState state) {
        return pollUntil(dial, [&] { return dial.state() == state; });
    }

    TempDir m_dir;
    testsupport::ScopedEnv m_windows{"TOLVERA_WINDIR", m_dir.path().string()};
    platform::testing::VirtualClock m_clock{1000};
    std::unique_ptr<FakeModem> m_modem;
    CountingPort m_port;
};

TEST_F(DialSequenceTest, ResetOkDialNoBusyAnswerAndRedialQuestion) {
    startModem({"--otherwise", "NO ANSWER"});
    tlv::DialSequence dial(m_port, {}, 2);
    dial.start("555-0000");
    EXPECT_EQ(dial.status(), "Resetting");
    ASSERT_TRUE(pollUntilState(dial, DialState::Dialing));
    EXPECT_EQ(dial.status(), "Dialing...");
    EXPECT_EQ(dial.nextDeadlineMs(), tlv::kDialWaitMs);

    // "NO ANSWER" is not the busy answer: the next 40-second wait runs.
    ASSERT_TRUE(awaitResponse(dial, "NO ANSWER"));
    EXPECT_EQ(dial.state(), DialState::Dialing);
    m_clock.advance(tlv::kDialWaitMs - 1);
    dial.poll();
    EXPECT_EQ(dial.state(), DialState::Dialing);
    m_clock.advance(1);
    dial.poll();
    EXPECT_EQ(dial.state(), DialState::AskingRedial);
    EXPECT_EQ(dial.status(), "");
    EXPECT_EQ(dial.nextDeadlineMs(), 0u) << "the question waits for the user";

    // Yes: reset again on the open port, and dial.
    dial.answerRedial(true);
    EXPECT_EQ(dial.state(), DialState::Resetting);
    ASSERT_TRUE(pollUntilState(dial, DialState::Dialing));
    ASSERT_TRUE(awaitResponse(dial, "NO ANSWER")); // each answer starts a new wait
    m_clock.advance(tlv::kDialWaitMs);
    ASSERT_TRUE(pollUntilState(dial, DialState::AskingRedial));
    dial.answerRedial(false);
    EXPECT_EQ(dial.state(), DialState::Ended);
    EXPECT_TRUE(dial.unload());
    EXPECT_FALSE(dial.message());
    EXPECT_FALSE(m_port.isOpen());
    const std::string twice = "\rATV1=0\rATDT555-0000\r\rATV1=0\rATDT555-0000\r";
    EXPECT_EQ(transcript(twice), twice);
    EXPECT_EQ(m_port.opens, 1);
}

TEST_F(DialSequenceTest, BusyPauseCountsDownAndRedialsThenCancelHangsUp) {
    startModem({"--busy", "5551234"});
    tlv::DialSequence dial(m_port, {}, 2, 10);
    dial.start("555-1234");
    ASSERT_TRUE(pollUntilState(dial, DialState::BusyPause));
    EXPECT_EQ(dial.status(), "Busy (waiting 10)");
    EXPECT_EQ(dial.nextDeadlineMs(), 10000u) << "the window's timer wakes the redial";
    m_clock.advance(3500);
    dial.poll();
    EXPECT_EQ(dial.status(), "Busy (waiting 6)");
    EXPECT_EQ(dial.nextDeadlineMs(), 6500u);
    m_clock.advance(6500);
    dial.poll();
    EXPECT_EQ(dial.state(), DialState::Resetting);
    ASSERT_TRUE(pollUntilState(dial, DialState::BusyPause));

    dial.cancel();
    EXPECT_EQ(dial.state(), DialState::Ended);
    EXPECT_FALSE(m_port.isOpen());
    EXPECT_FALSE(dial.message());
    const std::string busy = "\rATV1=0\rATDT555-1234\r\rATV1=0\rATDT555-1234\rATH\r";
    EXPECT_EQ(transcript(busy), busy);
}

TEST_F(DialSequenceTest, SilentModemFailsToReset) {
    startModem({});
    tlv::ModemStrings strings;
    strings.init = "ATQ1^M"; // the modem stops answering; only its echo comes back
    tlv::DialSequence dial(m_port, strings, 2);
    dial.start("5550000");
    // Only the echo comes back, with no LF to end a response.
    EXPECT_NE(transcript("ATQ1\r").find("ATQ1\r"), std::string::npos);
    for (int i = 0; i < 20; ++i) {
        dial.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(dial.state(), DialState::Resetting);
    m_clock.advance(tlv::kResetWaitMs);
    dial.poll();
    EXPECT_EQ(dial.state(), DialState::Ended);
    EXPECT_EQ(dial.message().value_or(""), "Modem failed to reset.  Check that you have selected the correct "
                                            "communication port in the Global Settings Window.");
    EXPECT_FALSE(m_port.isOpen());
}

// Something on the port that sends line after line and never the awaited answer (a wrong port
// with a chatty device on it): each line restarts the wait, and each phase still gives up, as a
// time-out, after three waits' time.
TEST_F(DialSequenceTest, AChattyDeviceStillTimesOut) {
    class ChattyPort : public tlv::DialPort {
    public:
        explicit ChattyPort(std::string first) : m_first(std::move(first)) {}
        bool open(int) override { return m_open = true; }
        void close() override { m_open = false; }
        bool isOpen() const override { return m_open; }
        void write(std::string_view) override {}
        std::string read() override { return std::exchange(m_first, "") + "$GPGGA,123519,4807.038,N\r\n"; }

    private:
        std::string m_first;
        bool m_open = false;
    };
    m_clock.install();
    struct Case {
        const char* name;
        std::string firstAnswer;
        DialState phase;
        std::uint64_t limit;
        DialState after;
    } cases[] = {
        {"reset", "", DialState::Resetting, tlv::kResetWaitMs, DialState::Ended},
        {"dial", "OK\r\n", DialState::Dialing, tlv::kDialWaitMs, DialState::AskingRedial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChattyPort port(c.firstAnswer);
        tlv::DialSequence dial(port, {}, 1);
        dial.start("5550000");
        dial.poll();
        ASSERT_EQ(dial.state(), c.phase);
        std::uint64_t waited = 0;
        while (dial.state() == c.phase && waited <= 4 * c.limit) {
            m_clock.advance(c.limit / 2);
            waited += c.limit / 2;
            dial.poll();
        }
        EXPECT_EQ(dial.state(), c.after);
        EXPECT_EQ(waited, tlv::kWaitsPerPhase * c.limit);
    }
}

TEST_F(DialSequenceTest, ABusyAnswerWithoutBusyClosesThePort) {
    startModem({"--otherwise", "NO ANSWER"});
    tlv::ModemStrings strings;
    strings.busyResponse = "NO ANSWER";
    tlv::DialSequence dial(m_port, strings, 2);
    dial.start("5550000");
    ASSERT_TRUE(pollUntilState(dial, DialState::Ended));
    EXPECT_FALSE(dial.message());
    EXPECT_FALSE(m_port.isOpen());
}

TEST_F(DialSequenceTest, CancelWhileWaitingAndAPortLostOnTheWay) {
    startModem({"--otherwise", "NO ANSWER"});
    {
        tlv::DialSequence dial(m_port, {}, 2);
        dial.start("5550000");
        ASSERT_TRUE(pollUntilState(dial, DialState::Dialing));
        dial.cancel();
        EXPECT_EQ(dial.state(), DialState::Ended);
        EXPECT_FALSE(m_port.isOpen());
        EXPECT_NE(transcript("ATDT5550000\rATH\r").find("ATDT5550000\rATH\r"), std::string::npos);
    }
    tlv::DialSequence dial(m_port, {}, 2);
    dial.start("5550000");
    EXPECT_EQ(dial.state(), DialState::Resetting);
    m_port.close();
    dial.poll();
    EXPECT_EQ(dial.state(), DialState::Ended);
    EXPECT_FALSE(dial.message());
}

// The port closes while the sequence waits for the modem, for the busy pause to end or for the
// user's answer: the sequence ends at once, without a message and without dialling again.
TEST_F(DialSequenceTest, APortLostAtAnyWaitEndsTheSequence) {
    struct Case {
        const char* name;
        std::vector<std::string> modem;
        DialState waiting;
    } cases[] = {
        {"dialing", {"--otherwise", "NO ANSWER"}, DialState::Dialing},
        {"busy pause", {"--busy", "5551234"}, DialState::BusyPause},
        {"redial question", {"--otherwise", "NO ANSWER"}, DialState::AskingRedial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startModem(c.modem);
        tlv::DialSequence dial(m_port, {}, 2, 10);
        dial.start("555-1234");
        if (c.waiting == DialState::AskingRedial) {
            ASSERT_TRUE(pollUntilState(dial, DialState::Dialing));
            ASSERT_TRUE(awaitResponse(dial, "NO ANSWER"));
            m_clock.advance(tlv::kDialWaitMs);
        }
        ASSERT_TRUE(pollUntilState(dial, c.waiting));
        m_port.close();
        if (c.waiting == DialState::AskingRedial)
            dial.answerRedial(true);
        else
            dial.poll();
        EXPECT_EQ(dial.state(), DialState::Ended);
        EXPECT_FALSE(dial.message());
        EXPECT_FALSE(m_port.isOpen());
    }
}

TEST_F(DialSequenceTest, NoPortAndAnUnavailablePort) {
    m_clock.install();
    tlv::DialSequence none(m_port, {}, 0);
    none.start("5550000");
    EXPECT_EQ(none.state(), DialState::Idle); // the window stays
    EXPECT_EQ(none.message().value_or(""), "In order to use this feature, you must select your modem's "
                                            "communication port in the \"Global Setting Window\".");
    EXPECT_EQ(m_port.opens, 0);

    ASSERT_TRUE(WriteProfileString("Ports", "COM3", m_dir.file("no-such-device").c_str()));
    tlv::DialSequence missing(m_port, {}, 3);
    missing.start("5550000");
    EXPECT_EQ(missing.state(), DialState::Ended);
    EXPECT_EQ(missing.message().value_or(""),
              "The communication port you have selected is either busy or unavailable.");
}

} // namespace
