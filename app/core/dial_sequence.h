// The modem setup list ("MODEM.CFG") and the dial sequence of the dial window: reset the modem
// until it answers OK, dial, watch for the busy answer, pause and redial, or ask whether to
// redial when no busy answer came.
//
// The sequence is a state machine that never blocks: the window starts it with "&Dial" and
// then calls poll() from its event loop (a timer or idle processing), which reads what the
// modem sent and looks at the clock; the window shows status(), and at the end message() and
// unloads itself when unload() says so. It talks to the modem through DialPort, so that tests
// can give it any port; SerialDialPort is the serial port control's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/choice_list_file.h"
#include "platform/comm.h"

namespace tlv {

// ---- the modem setup list ---------------------------------------------------------------------
inline constexpr const char* kModemSetupFile = "MODEM.CFG";
constexpr std::size_t kModemSetupRows = 8;
constexpr int kModemListCaptionWidth = 150;
// The eight rows: row 0 the modem choice (selection 1), row 1 a blue separator, rows 2 to 7
// the Init String, Dial Prefix, Dial Suffix, Hangup Command, OK and Busy Modem Responses.
std::vector<SettingRow> modemSetupDefaults();
// Reads "MODEM.CFG"; a file that cannot be read or does not hold the eight rows with their types
// is replaced by the defaults, written back at once.
LoadedList loadModemSetup(const std::string& path);

// After the user changed a row: row 0 set to a modem fills rows 2 to 7 from its preset; any
// other row puts row 0 back to "Current Settings". True when the list must be repainted.
bool modemRowChanged(ChoiceRows& list, std::size_t row);

struct ModemStrings {
    std::string init = "^MATV1=0^M"; // as stored, in caret notation
    std::string dialPrefix = "ATDT";
    std::string dialSuffix = "^M";
    std::string hangup = "ATH^M";
    std::string okResponse = "OK";
    std::string busyResponse = "BUSY";
};
ModemStrings modemStringsOf(const ChoiceRows& modemSetup);

// ---- the port ---------------------------------------------------------------------------------
class DialPort {
public:
    virtual ~DialPort() = default;
    virtual bool open(int portNumber) = 0; // 1 to 4; false when busy or unavailable
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual std::string read() = 0; // everything that arrived since the last read
};

// The serial port control: the port number maps to a device through WIN.INI's [Ports]; the line
// settings stay at the control's defaults.
class SerialDialPort : public DialPort {
public:
    bool open(int portNumber) override;
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    void write(std::string_view bytes) override;
    std::string read() override;

private:
    platform::comm::Port m_port;
};

// ---- the sequence -----------------------------------------------------------------------------
constexpr std::uint64_t kResetWaitMs = 5000;
constexpr std::uint64_t kDialWaitMs = 40000;
// Each response restarts the wait, so a device that sends line after line (a wrong port with
// something chatty on it) would keep a phase going for ever: a phase gives up as a time-out at
// the latest after this many waits' time.
constexpr std::uint64_t kWaitsPerPhase = 3;
// The pause after a busy answer before the automatic redial.
constexpr int kBusyPauseSeconds = 20;

inline constexpr const char* kNoModemPortMessage =
    "In order to use this feature, you must select your modem's communication port in the \"Global Setting "
    "Window\".";
inline constexpr const char* kPortUnavailableMessage =
    "The communication port you have selected is either busy or unavailable.";
inline constexpr const char* kModemResetFailedMessage =
    "Modem failed to reset.  Check that you have selected the correct communication port in the Global "
    "Settings Window.";
inline constexpr const char* kRedialQuestion =
    "Either there was no answer or someone picked up the phone.  Would you like to redial?";

enum class DialState {
    Idle,         // not started, or ended with the window still open (no port chosen)
    Resetting,    // the Init String sent, waiting for OK
    Dialing,      // the number sent, waiting for the busy answer
    AskingRedial, // waiting for answerRedial()
    BusyPause,    // counting down to the redial
    Ended,        // the window is to be unloaded (after message(), when set)
};

class DialSequence {
public:
    // `portNumber` is the "Modem Port" choice: 0 "None", 1 to 4 COM1 to COM4.
    DialSequence(DialPort& port, ModemStrings strings, int portNumber, int busyPauseSeconds = kBusyPauseSeconds);

    // "&Dial" with the number box's text.
    void start(std::string number);
    // Reads the port and the clock and moves on.
    void poll();
    // The answer to kRedialQuestion.
    void answerRedial(bool yes);
    // "&Cancel": hangs up and closes an open port; the sequence ends.
    void cancel();

    DialState state() const { return m_state; }
    const std::string& status() const { return m_status; } // the MR label
    // A message to show: for Ended after the window was hidden, for Idle with the window open.
    const std::optional<std::string>& message() const { return m_message; }
    bool unload() const { return m_state == DialState::Ended; }
    // The last whole response (up to its LF) since the last command was sent.
    const std::string& lastResponse() const { return m_lastResponse; }
    // Milliseconds until the next deadline, for the window's timer (0 when none is pending).
    std::uint64_t nextDeadlineMs() const;

private:
    void reset();
    void dial();
    void beginWait(std::uint64_t limitMs); // a new phase: reset or dial
    void continueWait();                  // the next response of the same phase
    // nullopt while the wait runs; "" after a time-out; else the response.
    std::optional<std::string> pollWait();
    void end(std::optional<std::string> message, bool closePort);

    DialPort& m_port;
    ModemStrings m_strings;
    int m_portNumber;
    int m_busyPauseSeconds;
    std::string m_number;

    DialState m_state = DialState::Idle;
    std::string m_status;
    std::optional<std::string> m_message;
    std::string m_received;
    std::string m_lastResponse;
    std::uint64_t m_waitStart = 0;
    std::uint64_t m_waitLimit = 0;
    std::uint64_t m_phaseEnd = 0;
    std::uint64_t m_busyDeadline = 0;
};

} // namespace tlv
