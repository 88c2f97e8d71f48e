// Serial ports: settings strings, the COM port mapping in WIN.INI, and a dialogue with the fake
// Hayes modem on a pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/comm.h"
#include "platform/profile.h"
#include "tests/support/fake_modem.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

using platform::comm::Handshaking;
using platform::comm::LineSettings;
using platform::comm::Port;

namespace {

// The fake modem started with these arguments.
class FakeModem : public testsupport::FakeModem {
public:
    explicit FakeModem(std::vector<std::string> args) : testsupport::FakeModem(FAKEMODEM, std::move(args)) {}
};

// Reads until the text holds `wanted` or two seconds pass; returns what arrived.
std::string readUntil(Port& port, const std::string& wanted) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        EXPECT_EQ(port.read(got), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
}

} // namespace

TEST(SerialSettings, ParseAndFormat) {
    struct Case {
        const char* text;
        bool valid;
        int baud;
        char parity;
        int dataBits;
        int stopTimesTen;
    };
    const Case cases[] = {
        {"9600,n,8,1", true, 9600, 'N', 8, 10},   {"1200, E ,7,2", true, 1200, 'E', 7, 20},
        {"2400,o,5,1.5", true, 2400, 'O', 5, 15}, {"19200,M,8,1", true, 19200, 'M', 8, 10},
        {"9600,n,8", false, 0, 0, 0, 0},          {"9600,x,8,1", false, 0, 0, 0, 0},
        {"9600,n,9,1", false, 0, 0, 0, 0},        {"fast,n,8,1", false, 0, 0, 0, 0},
        {"9600,n,8,3", false, 0, 0, 0, 0},        {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = platform::comm::parseSettings(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(parsed->baud, c.baud);
        EXPECT_EQ(parsed->parity, c.parity);
        EXPECT_EQ(parsed->dataBits, c.dataBits);
        EXPECT_EQ(parsed->stopBitsTimesTen, c.stopTimesTen);
    }
    EXPECT_EQ(platform::comm::formatSettings(*platform::comm::parseSettings("1200,E,7,1.5")), "1200,e,7,1.5");
}

TEST(SerialPort, PortNumbersMapThroughWinIni) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv windows("TOLVERA_WINDIR", dir.path().string());
    EXPECT_EQ(platform::comm::portDevice(1), "/dev/ttyS0");
    EXPECT_EQ(platform::comm::portDevice(4), "/dev/ttyS3");
    EXPECT_EQ(platform::comm::portDevice(0), "");
    EXPECT_EQ(platform::comm::portDevice(5), "");
    ASSERT_TRUE(WriteProfileString("Ports", "COM2", "/dev/ttyUSB0"));
    EXPECT_EQ(platform::comm::portDevice(2), "/dev/ttyUSB0");

    Port port;
    EXPECT_EQ(port.open(5, LineSettings{}, Handshaking::None), platform::comm::kErrInvalidPortNumber);
    ASSERT_TRUE(WriteProfileString("Ports", "COM3", dir.file("no-such-device").c_str()));
    EXPECT_EQ(port.open(3, LineSettings{}, Handshaking::None), platform::comm::kErrInvalidPortNumber);
    // A file that is not a serial device.
    testsupport::writeFileBytes(dir.file("plain"), "x");
    EXPECT_EQ(port.openDevice(dir.file("plain"), LineSettings{}, Handshaking::None),
              platform::comm::kErrHardwareNotAvailable);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.write("AT\r"), platform::comm::kErrDeviceNotOpen);
    std::string nothing;
    EXPECT_EQ(port.read(nothing), platform::comm::kErrDeviceNotOpen);
}

TEST(SerialPort, DialogueWithTheFakeModem) {
    testsupport::TempDir dir;
    const std::string transcript = dir.file("modem.log");
    FakeModem modem({"--transcript", transcript, "--busy", "555-1234", "--connect", "5550000"});
    ASSERT_FALSE(modem.device().empty());

    // The port is set up as COM1 in WIN.INI, the way a user points the program at a device.
    testsupport::ScopedEnv windows("TOLVERA_WINDIR", dir.path().string());
    ASSERT_TRUE(WriteProfileString("Ports", "COM1", modem.device().c_str()));
    Port port;
    ASSERT_EQ(port.open(1, *platform::comm::parseSettings("9600,n,8,1"), Handshaking::None), 0);
    EXPECT_EQ(port.devicePath(), modem.device());
    EXPECT_EQ(port.setDtr(true), 0); // a pseudo-terminal has no modem lines: no error either
    EXPECT_EQ(port.setRts(true), 0);

    // A second open of the same port, by this program or another, is refused.
    Port second;
    EXPECT_EQ(second.open(1, LineSettings{}, Handshaking::None), platform::comm::kErrPortAlreadyOpen);
    EXPECT_EQ(port.open(1, LineSettings{}, Handshaking::None), platform::comm::kErrPortAlreadyOpen);

    // The default init string of the modem setup, echoed and answered OK.
    ASSERT_EQ(port.write("\rATV1=0\r"), 0);
    std::string answer = readUntil(port, "OK\r\n");
    EXPECT_EQ(answer, "\rATV1=0\r\r\nOK\r\n");

    // Dialling a busy number.
    ASSERT_EQ(port.write("ATE0\r"), 0);
    EXPECT_EQ(readUntil(port, "OK\r\n"), "ATE0\r\r\nOK\r\n"); // the echo stops after this line
    ASSERT_EQ(port.write("ATDT555-1234\r"), 0);
    EXPECT_EQ(readUntil(port, "BUSY\r\n"), "\r\nBUSY\r\n");

    // Input accumulates until it is read: two commands, then one read gets both answers.
    ASSERT_EQ(port.write("ATH\r"), 0);
    ASSERT_EQ(port.write("ATQQ?\r"), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (port.inputCount() < 15 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.inputCount(), 15);
    std::string both;
    ASSERT_EQ(port.read(both), 0);
    EXPECT_EQ(both, "\r\nOK\r\n\r\nERROR\r\n");
    EXPECT_EQ(port.inputCount(), 0);
    std::string none;
    ASSERT_EQ(port.read(none), 0); // nothing waiting: no block, nothing added
    EXPECT_EQ(none, "");

    // Another number: no answer; a connecting one goes on line until "+++".
    ASSERT_EQ(port.write("ATDT 911\r"), 0);
    EXPECT_EQ(readUntil(port, "ANSWER\r\n"), "\r\nNO ANSWER\r\n");
    ASSERT_EQ(port.write("ATDP5550000\r"), 0);
    EXPECT_EQ(readUntil(port, "CONNECT\r\n"), "\r\nCONNECT\r\n");
    ASSERT_EQ(port.write("hello AT\r+++"), 0);
    EXPECT_EQ(readUntil(port, "OK\r\n"), "\r\nOK\r\n");

    port.close();
    EXPECT_FALSE(port.isOpen());
    // Closed, the port is free again.
    EXPECT_EQ(second.open(1, LineSettings{}, Handshaking::XonXoff), 0);
    second.close();

    EXPECT_EQ(testsupport::readFileBytes(transcript),
              "\rATV1=0\rATE0\rATDT555-1234\rATH\rATQQ?\rATDT 911\rATDP5550000\rhello AT\r+++");
}
