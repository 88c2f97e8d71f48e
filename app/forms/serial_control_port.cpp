/*
 * Works a serial port control through its properties and turns host errors into results: open()
 * returns false and read() gives an empty string. A failed read or write also goes to fail(),
 * which closes the port.
 */
#include "app/forms/serial_control_port.h"

#include "app/forms/form_support.h"

namespace tlv20 {

namespace {
constexpr std::int32_t kTrue = -1;
} // namespace

bool SerialControlPort::open(int portNumber) {
    // A new attempt forgets the failure of the last connection.
    m_failed = false;
    return host::guarded(
        [&] {
            setNumber(m_control, "CommPort", portNumber);
            setNumber(m_control, "PortOpen", kTrue);
        },
        [](const host::HostError&) {});
}

void SerialControlPort::close() {
    host::guarded([&] { setNumber(m_control, "PortOpen", 0); }, [](const host::HostError&) {});
}

bool SerialControlPort::isOpen() const {
    bool open = false;
    host::guarded([&] { open = numberOf(m_control, "PortOpen") != 0; }, [](const host::HostError&) {});
    return open;
}

void SerialControlPort::write(std::string_view bytes) {
    if (!host::guarded([&] { setText(m_control, "Output", bytes); }, [](const host::HostError&) {})) fail();
}

std::string SerialControlPort::read() {
    std::string received;
    if (!host::guarded([&] { received = textOf(m_control, "Input"); }, [](const host::HostError&) {})) fail();
    return received;
}

void SerialControlPort::fail() {
    // An error on a port that is already closed is not a device failure, so failed() stays as it
    // was.
    if (!isOpen()) return;
    m_failed = true;
    close();
}

} // namespace tlv20
