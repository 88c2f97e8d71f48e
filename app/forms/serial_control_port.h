// The dial sequence's port (tlv::DialPort) over a serial port control (MSComm) of a form: the
// port number and opening through its properties, writing to Output, reading from Input. A
// device that fails while open (a USB modem pulled out) closes the port, and says so.
#pragma once

#include <string>
#include <string_view>

#include "app/core/dial_sequence.h"
#include "host/program.h"

namespace tlv20 {

class SerialControlPort final : public tlv::DialPort {
public:
    explicit SerialControlPort(HCTL control) : m_control(control) {}

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override;
    void write(std::string_view bytes) override;
    std::string read() override;

    // True once the device failed while open (the port was closed then).
    bool failed() const { return m_failed; }

private:
    void fail();

    HCTL m_control;
    bool m_failed = false;
};

} // namespace tlv20
