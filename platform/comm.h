// Serial ports: the Linux side of the serial port control (MSComm).
//
// Ports 1 to 4 (COM1 to COM4) name Linux devices through WIN.INI:
//     [Ports]
//     COM1=/dev/ttyS0
//     COM2=/dev/ttyUSB0
// A port without an entry is /dev/ttyS0 .. /dev/ttyS3; any path may be set, a pseudo-terminal's
// included. A port is opened without becoming the controlling terminal, locked for this open
// alone (flock and TIOCEXCL), in raw mode with the line settings and handshaking asked for.
// Reads never block; writes wait for room at most a few seconds.
//
// Errors are the classic serial control's numbers:
//     380   invalid property value (a settings string that does not parse)
//     8002  invalid port number (not 1 to 4, or the device does not exist)
//     8005  port already open (here or by another program)
//     8007  the baud rate is not supported
//     8010  the hardware is not available (not a serial device, no permission, I/O error)
//     8012  the device is not open
//     8015  could not set the line state
//     8020  error reading or writing the device
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::comm {

constexpr int kErrInvalidPropertyValue = 380;
constexpr int kErrInvalidPortNumber = 8002;
constexpr int kErrPortAlreadyOpen = 8005;
constexpr int kErrBaudRateUnsupported = 8007;
constexpr int kErrHardwareNotAvailable = 8010;
constexpr int kErrDeviceNotOpen = 8012;
constexpr int kErrCannotSetState = 8015;
constexpr int kErrReadWrite = 8020;

constexpr int kFirstPort = 1;
constexpr int kLastPort = 4;

// The serial control's Handshaking values.
enum class Handshaking : int { None = 0, XonXoff = 1, RtsCts = 2, RtsCtsXonXoff = 3 };

// "9600,n,8,1": speed, parity (n, e, o, m, s), data bits (5 to 8), stop bits (1, 1.5, 2).
struct LineSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBitsTimesTen = 10; // 10, 15 or 20
};
std::optional<LineSettings> parseSettings(std::string_view text);
std::string formatSettings(const LineSettings& settings);

// The device of port 1 to 4 as WIN.INI sets it; "" for a number outside 1 to 4.
std::string portDevice(int portNumber);

// One open serial device. Not copyable; closing happens at destruction too.
class Port {
public:
    Port() = default;
    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // 0 on success, else an error number above. A port that is open must be closed first
    // (kErrPortAlreadyOpen).
    int open(int portNumber, const LineSettings& settings, Handshaking handshaking);
    int openDevice(const std::string& devicePath, const LineSettings& settings, Handshaking handshaking);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const std::string& devicePath() const { return m_path; }

    // Changes the line while open (while closed they are only kept for the next open).
    int configure(const LineSettings& settings, Handshaking handshaking);

    // Sends all the bytes; 0 or an error number.
    int write(std::string_view bytes);
    // Appends every byte received since the last read, without waiting; 0 or an error number.
    int read(std::string& into);
    // Bytes received and not read yet, bytes written and not sent yet; -1 when not open.
    int inputCount() const;
    int outputCount() const;

    // Modem lines and break. Lines a device does not have (a pseudo-terminal's) are ignored.
    int setDtr(bool on);
    int setRts(bool on);
    int setBreak(bool on);
    // The modem status lines, false when not known.
    bool carrierDetect() const;
    bool clearToSend() const;

    // The file descriptor to wait on for input (poll), -1 when not open.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace platform::comm
