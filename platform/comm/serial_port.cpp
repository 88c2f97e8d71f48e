// Serial ports over termios: opening with the exclusive locks, raw line settings, non-blocking
// reads, bounded writes, queue counts and modem lines.
#include "platform/comm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/common/debug_log.h"
#include "platform/profile.h"

namespace platform::comm {

namespace {

// Limits a whole Port::write call, not each chunk of it.
constexpr int kWriteTimeoutMs = 5000;

struct Speed {
    int baud;
    speed_t code;
};
constexpr Speed kSpeeds[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                             {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                             {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

// Only an exact match counts: 14400 is not in the table and gives nullopt, which applySettings
// reports as 8007.
std::optional<speed_t> speedCode(int baud) {
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) return s.code;
    return std::nullopt;
}

// The casts matter because std::isspace is undefined for negative values, which a plain char above
// 0x7F can have.
std::string trimmed(std::string_view text) {
    while (!text.empty() && std::isspace((unsigned char)text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace((unsigned char)text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Digits only, so a sign or an inner blank fails. The limit of seven digits keeps the largest
// value at 9999999, which cannot overflow an int. On failure `value` may hold a partial number.
bool parseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 7) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit((unsigned char)c)) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Edits the device's current attributes and writes them back in one call. The speed is looked up
// first, so an unsupported one leaves the line untouched.
int applySettings(int fd, const LineSettings& settings, Handshaking handshaking) {
    const std::optional<speed_t> speed = speedCode(settings.baud);
    if (!speed) return kErrBaudRateUnsupported;
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return kErrHardwareNotAvailable;
    cfmakeraw(&tio);
    // CLOCAL makes the line work without a carrier signal; CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // The fields below are set with |=, so old bits must go first: cfmakeraw has just set CS8,
    // whose bits would otherwise swallow CS7.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (settings.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    // CMSPAR makes the parity bit constant: with PARODD it is always 1 (mark), without it always 0
    // (space).
    switch (settings.parity) {
    case 'E': tio.c_cflag |= PARENB; break;
    case 'O': tio.c_cflag |= PARENB | PARODD; break;
    case 'M': tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case 'S': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (settings.parity != 'N') tio.c_iflag |= INPCK;
    // Linux has no 1.5 stop bits; two is the nearest longer frame.
    if (settings.stopBitsTimesTen > 10) tio.c_cflag |= CSTOPB;
    // cfmakeraw clears IXON but not the other two, so an open port switched away from XON/XOFF
    // needs this.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (handshaking == Handshaking::XonXoff || handshaking == Handshaking::RtsCtsXonXoff) tio.c_iflag |= IXON | IXOFF;
    if (handshaking == Handshaking::RtsCts || handshaking == Handshaking::RtsCtsXonXoff) tio.c_cflag |= CRTSCTS;
    // With both at zero a read returns at once, giving 0 when nothing is waiting; Port::read
    // relies on this.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, *speed);
    cfsetospeed(&tio, *speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return kErrCannotSetState;
    return 0;
}

// Modem-line ioctls fail on devices without the lines (pseudo-terminals): that is no error.
int modemLine(int fd, int line, bool on) {
    if (fd < 0) return kErrDeviceNotOpen;
    if (ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) != 0 && errno != ENOTTY && errno != EINVAL)
        return kErrReadWrite;
    return 0;
}

// Serves both a failed open and a failed flock; the latter reports a lock held elsewhere as
// EWOULDBLOCK.
int openError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV: return kErrInvalidPortNumber;
    case EBUSY:
    case EWOULDBLOCK: return kErrPortAlreadyOpen;
    default: return kErrHardwareNotAvailable;
    }
}

} // namespace

// Needs exactly four fields, blanks around them allowed: " 9600, e ,7,2" gives 9600, 'E', 7 and
// 20. Empty fields are kept, so "9600,,8,1" has four parts but fails on parity. Whether the speed
// is supported is not decided here: "14400,n,8,1" parses and is refused when applied.
std::optional<LineSettings> parseSettings(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(trimmed(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    LineSettings s;
    if (!parseInt(parts[0], s.baud) || s.baud <= 0) return std::nullopt;
    if (parts[1].size() != 1) return std::nullopt;
    s.parity = char(std::toupper((unsigned char)parts[1][0]));
    if (std::string_view("NEOMS").find(s.parity) == std::string_view::npos) return std::nullopt;
    if (!parseInt(parts[2], s.dataBits) || s.dataBits < 5 || s.dataBits > 8) return std::nullopt;
    if (parts[3] == "1")
        s.stopBitsTimesTen = 10;
    else if (parts[3] == "1.5")
        s.stopBitsTimesTen = 15;
    else if (parts[3] == "2")
        s.stopBitsTimesTen = 20;
    else
        return std::nullopt;
    return s;
}

// Writes the form parseSettings reads, with parity in lower case: the defaults give "9600,n,8,1".
// Stop bit values other than 15 and 20 come out as "1".
std::string formatSettings(const LineSettings& s) {
    std::string stop = s.stopBitsTimesTen == 15 ? "1.5" : s.stopBitsTimesTen == 20 ? "2" : "1";
    return std::to_string(s.baud) + "," + char(std::tolower((unsigned char)s.parity)) + "," +
           std::to_string(s.dataBits) + "," + stop;
}

// Port 3 looks up COM3 and falls back to /dev/ttyS2, also when the entry is there but blank.
std::string portDevice(int portNumber) {
    if (portNumber < kFirstPort || portNumber > kLastPort) return "";
    const std::string key = "COM" + std::to_string(portNumber);
    const std::string fallback = "/dev/ttyS" + std::to_string(portNumber - 1);
    char buffer[1024];
    GetProfileString("Ports", key.c_str(), fallback.c_str(), buffer, sizeof buffer);
    std::string device = trimmed(buffer);
    return device.empty() ? fallback : device;
}

Port::~Port() {
    close();
}

int Port::open(int portNumber, const LineSettings& settings, Handshaking handshaking) {
    if (isOpen()) return kErrPortAlreadyOpen;
    const std::string device = portDevice(portNumber);
    if (device.empty()) return kErrInvalidPortNumber;
    return openDevice(device, settings, handshaking);
}

// The members are set only after every step has succeeded, so a refused open leaves the object
// closed. The locks are taken before the settings, so a port in use elsewhere is not reconfigured.
int Port::openDevice(const std::string& devicePath, const LineSettings& settings, Handshaking handshaking) {
    if (isOpen()) return kErrPortAlreadyOpen;
    if (devicePath.empty()) return kErrInvalidPortNumber;
    // O_NONBLOCK keeps the open from waiting for a carrier and lets full or empty queues show as
    // EAGAIN later; O_CLOEXEC keeps the descriptor out of programs started from here.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openError(errno);
    auto refuse = [&](int error) {
        ::close(fd);
        return error;
    };
    if (!isatty(fd)) return refuse(kErrHardwareNotAvailable);
    // flock keeps out every other open, this program's own included; TIOCEXCL keeps out opens by
    // programs that do not lock (it does not bind root).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return refuse(openError(errno));
    if (ioctl(fd, TIOCEXCL) != 0) return refuse(kErrHardwareNotAvailable);
    if (int error = applySettings(fd, settings, handshaking)) {
        // Exclusive mode belongs to the terminal, not to this descriptor, so it is undone
        // explicitly before closing.
        ioctl(fd, TIOCNXCL);
        return refuse(error);
    }
    // Drops bytes queued before the new settings took effect, so the first read does not return
    // them.
    tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    m_path = devicePath;
    return 0;
}

// Does nothing on a closed port, so the destructor can call it after an explicit close.
void Port::close() {
    if (m_fd < 0) return;
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd); // the flock goes with the descriptor
    m_fd = -1;
    m_path.clear();
}

int Port::configure(const LineSettings& settings, Handshaking handshaking) {
    if (m_fd < 0) return kErrDeviceNotOpen;
    return applySettings(m_fd, settings, handshaking);
}

int Port::write(std::string_view bytes) {
    if (m_fd < 0) return kErrDeviceNotOpen;
    // One deadline covers the whole call, however many partial writes it takes. On an error, part
    // of the bytes may already have gone out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return kErrReadWrite;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return kErrReadWrite; // the other side takes nothing (flow control held)
        pollfd p{m_fd, POLLOUT, 0};
        // The result is not needed: after room, a signal or a timeout the loop tries the write
        // again, and the deadline decides when to give up.
        poll(&p, 1, int(left));
    }
    return 0;
}

// Drains the queue in pieces of up to 4096 bytes. Bytes appended before an error stay in `into`.
int Port::read(std::string& into) {
    if (m_fd < 0) return kErrDeviceNotOpen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // n is tested first because errno means something only after a failed read.
        if (n == 0 || errno == EAGAIN) return 0;
        // A pseudo-terminal whose other side has gone answers EIO: nothing more will come.
        return errno == EIO ? 0 : kErrReadWrite;
    }
}

// -1 means the port is closed; a device that cannot tell its count reports 0, as if empty.
int Port::inputCount() const {
    int count = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &count) != 0) return m_fd < 0 ? -1 : 0;
    return count;
}

int Port::outputCount() const {
    int count = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCOUTQ, &count) != 0) return m_fd < 0 ? -1 : 0;
    return count;
}

int Port::setDtr(bool on) {
    return modemLine(m_fd, TIOCM_DTR, on);
}

int Port::setRts(bool on) {
    return modemLine(m_fd, TIOCM_RTS, on);
}

// The break lasts until a call with false; nothing here times it.
int Port::setBreak(bool on) {
    if (m_fd < 0) return kErrDeviceNotOpen;
    if (ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) != 0 && errno != ENOTTY && errno != EINVAL) return kErrReadWrite;
    return 0;
}

// A closed port, a device without modem lines and a line that is off all give false.
bool Port::carrierDetect() const {
    int lines = 0;
    return m_fd >= 0 && ioctl(m_fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CAR);
}

bool Port::clearToSend() const {
    int lines = 0;
    return m_fd >= 0 && ioctl(m_fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_CTS);
}

} // namespace platform::comm
