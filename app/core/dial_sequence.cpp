/*
 * Keeps the modem's command strings in a list of rows and uses them to place a call without
 * blocking. Rows are found by position, so the defaults, the preset filling and modemStringsOf()
 * depend on one order. start() opens the port and sends the init string; after that poll() moves
 * the state on, taking at most one response per call. An OK leads to dialing, a busy answer to a
 * timed pause and a new reset, silence after dialing to the redial question. end() and cancel()
 * both finish in Ended, which no method leaves.
 */
#include "app/core/dial_sequence.h"

#include <algorithm>
#include <utility>

#include "app/core/dialing.h"
#include "platform/clock.h"

namespace tlv {

namespace {

using namespace std::literals;

// Each name ends in a NUL; the sv suffix keeps the full length, where a plain C string would stop
// after the first name. The modem names must match those in modemPresetInitString() exactly.
constexpr std::string_view kModemChoices =
    "Current Settings\0Hayes Compatible Modems\0MultiTech Modems\0Intel SatisFAXtion\0US Robotics\0"
    "Practical Peripherals\0\0"sv;

SettingRow textRow(const char* caption, const char* text) {
    SettingRow row;
    row.type = SettingType::Text;
    row.caption = caption;
    row.text = text;
    return row;
}

} // namespace

std::vector<SettingRow> modemSetupDefaults() {
    SettingRow modem;
    modem.type = SettingType::Choice;
    modem.caption = "Modem Configuration";
    modem.text = std::string(kModemChoices);
    modem.value = 1;
    SettingRow separator;
    separator.type = SettingType::Separator;
    separator.caption = " ";
    separator.colour = kBlue;
    return {modem,
            separator,
            textRow("Init String", "^MATV1=0^M"),
            textRow("Dial Prefix", "ATDT"),
            textRow("Dial Suffix", "^M"),
            textRow("Hangup Command", "ATH^M"),
            textRow("OK Modem Response", "OK"),
            textRow("Busy Modem Response", "BUSY")};
}

LoadedList loadModemSetup(const std::string& path) {
    return loadSettingsList(path, modemSetupDefaults(), CountRule::AtLeast, WriteBack::Yes);
}

bool modemRowChanged(ChoiceRows& list, std::size_t row) {
    if (list.size() < kModemSetupRows)
        return false;
    if (row != 0) {
        list.setSelection(0, 0);
        return true;
    }
    // "Current Settings" has no preset, so choosing it leaves the strings in the other rows as
    // they are.
    std::optional<std::string> init = modemPresetInitString(list.selectedChoice(0));
    if (!init)
        return false;
    list.setText(2, *init);
    list.setText(3, kPresetDialPrefix);
    list.setText(4, kPresetDialSuffix);
    list.setText(5, kPresetHangup);
    list.setText(6, kPresetOk);
    list.setText(7, kPresetBusy);
    return true;
}

ModemStrings modemStringsOf(const ChoiceRows& list) {
    ModemStrings strings;
    // A list that is too short gives the defaults of ModemStrings, not empty strings.
    if (list.size() < kModemSetupRows)
        return strings;
    strings.init = list.text(2);
    strings.dialPrefix = list.text(3);
    strings.dialSuffix = list.text(4);
    strings.hangup = list.text(5);
    strings.okResponse = list.text(6);
    strings.busyResponse = list.text(7);
    return strings;
}

bool SerialDialPort::open(int portNumber) {
    return m_port.open(portNumber, platform::comm::LineSettings{}, platform::comm::Handshaking::None) == 0;
}

void SerialDialPort::write(std::string_view bytes) {
    m_port.write(bytes);
}

std::string SerialDialPort::read() {
    std::string bytes;
    m_port.read(bytes);
    return bytes;
}

// The port is held by reference and must outlive the sequence.
DialSequence::DialSequence(DialPort& port, ModemStrings strings, int portNumber, int busyPauseSeconds)
    : m_port(port), m_strings(std::move(strings)), m_portNumber(portNumber), m_busyPauseSeconds(busyPauseSeconds) {}

void DialSequence::start(std::string number) {
    if (m_state != DialState::Idle)
        return;
    m_message.reset();
    m_number = std::move(number);
    if (m_portNumber < platform::comm::kFirstPort || m_portNumber > platform::comm::kLastPort) {
        m_message = kNoModemPortMessage; // the port is never touched, the window stays
        return;
    }
    m_status = "Resetting";
    // The port is opened once here and stays open through busy pauses and redials.
    if (!m_port.open(m_portNumber)) {
        end(kPortUnavailableMessage, false);
        return;
    }
    reset();
}

// Redials come through here too, so every attempt sends the init string again before the number.
void DialSequence::reset() {
    m_state = DialState::Resetting;
    m_lastResponse.clear();
    m_port.write(decodeCaretNotation(m_strings.init));
    beginWait(kResetWaitMs);
}

void DialSequence::dial() {
    m_state = DialState::Dialing;
    m_lastResponse.clear();
    // The joined text is decoded as a whole: with the default strings, "555-0123" goes out as
    // "ATDT555-0123" and a CR. A caret in the number is decoded too.
    m_port.write(decodeCaretNotation(m_strings.dialPrefix + m_number + m_strings.dialSuffix));
    m_status = "Dialing...";
    beginWait(kDialWaitMs);
}

void DialSequence::beginWait(std::uint64_t limitMs) {
    m_received.clear();
    m_waitStart = platform::clockNowMs();
    m_waitLimit = limitMs;
    // A reset waits 5000 ms for a response and gives up for good after 15000 ms; dialing has 40000
    // and 120000 ms.
    m_phaseEnd = m_waitStart + limitMs * kWaitsPerPhase;
}

// Leaves m_phaseEnd alone, so further responses cannot stretch the phase.
void DialSequence::continueWait() {
    m_received.clear();
    m_waitStart = platform::clockNowMs();
}

std::optional<std::string> DialSequence::pollWait() {
    m_received += m_port.read();
    const std::uint64_t now = platform::clockNowMs();
    // Tested before the received text, so even a complete response counts as a time-out once the
    // phase is over.
    if (now >= m_phaseEnd)
        return std::string();
    // Text is a response only when its last byte is LF. Several lines read together come back as
    // one string, and a half line waits for its end. A response is thus never empty, which leaves
    // "" free to mean a time-out.
    if (!m_received.empty() && m_received.back() == '\n') {
        m_lastResponse = std::move(m_received);
        m_received.clear();
        return m_lastResponse;
    }
    if (now - m_waitStart >= m_waitLimit)
        return std::string();
    return std::nullopt;
}

void DialSequence::poll() {
    switch (m_state) {
    case DialState::Resetting:
    case DialState::Dialing: break;
    case DialState::BusyPause: {
        std::uint64_t now = platform::clockNowMs();
        if (!m_port.isOpen()) {
            end(std::nullopt, false);
        } else if (now >= m_busyDeadline) {
            reset();
        } else {
            // Rounded down to whole seconds: 19500 ms left shows 19.
            m_status = "Busy (waiting " + std::to_string((m_busyDeadline - now) / 1000) + ")";
        }
        return;
    }
    default: return;
    }
    if (!m_port.isOpen()) {
        end(std::nullopt, false);
        return;
    }
    // One read per poll, so that a device that never stops sending cannot keep the poll going.
    // A response that is not the awaited one starts the next wait at once.
    if (std::optional<std::string> response = pollWait()) {
        if (m_state == DialState::Resetting) {
            if (response->empty()) {
                end(kModemResetFailedMessage, true);
                return;
            }
            // A search, not a comparison, because the response still carries its line ends and may
            // hold other lines.
            if (response->find(m_strings.okResponse) != std::string::npos) {
                m_status = "OK";
                dial();
                return;
            }
        } else {
            // The port stays open while the question is shown, since answerRedial() needs it for a
            // new reset.
            if (response->empty()) {
                m_status.clear();
                m_state = DialState::AskingRedial;
                return;
            }
            if (response->find(m_strings.busyResponse) != std::string::npos) {
                // Only the word BUSY itself leads to a redial. With a busy response set to "NO
                // CARRIER", that answer closes the port and ends the sequence without a message.
                if (response->find("BUSY") == std::string::npos) {
                    end(std::nullopt, true);
                    return;
                }
                m_state = DialState::BusyPause;
                m_busyDeadline = platform::clockNowMs() + std::uint64_t(m_busyPauseSeconds) * 1000;
                m_status = "Busy (waiting " + std::to_string(m_busyPauseSeconds) + ")";
                return;
            }
        }
        continueWait();
    }
}

void DialSequence::answerRedial(bool yes) {
    if (m_state != DialState::AskingRedial)
        return;
    if (!m_port.isOpen()) {
        end(std::nullopt, false);
        return;
    }
    if (yes)
        reset();
    else
        end(std::nullopt, true);
}

void DialSequence::cancel() {
    if (m_port.isOpen()) {
        // The hangup string has to go out before the port is closed.
        m_port.write(decodeCaretNotation(m_strings.hangup));
        m_port.close();
    }
    m_state = DialState::Ended;
}

std::uint64_t DialSequence::nextDeadlineMs() const {
    std::uint64_t now = platform::clockNowMs();
    std::uint64_t deadline = 0;
    // The nearer limit counts: if a reset began at 0 and its latest response came at 12000, the
    // wait would run to 17000 but the phase ends at 15000, so 3000 ms remain.
    if (m_state == DialState::Resetting || m_state == DialState::Dialing)
        deadline = std::min(m_waitStart + m_waitLimit, m_phaseEnd);
    else if (m_state == DialState::BusyPause)
        deadline = m_busyDeadline;
    else
        return 0;
    // The comparison keeps the unsigned subtraction from wrapping when the deadline has passed.
    return deadline > now ? deadline - now : 0;
}

// Replaces any earlier message, so passing nullopt ends the sequence silently.
void DialSequence::end(std::optional<std::string> message, bool closePort) {
    if (closePort && m_port.isOpen())
        m_port.close();
    m_message = std::move(message);
    m_state = DialState::Ended;
}

} // namespace tlv
