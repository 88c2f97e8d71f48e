// __MSCOM.VBX: the serial port control MSComm over platform::comm::Port.
//
// The control has no window of its own while the program runs. Received characters are taken
// from the device into the control's receive buffer whenever the program asks (Input,
// InBufferCount) and on a timer of the control's window every kPollMs; the timer also raises
// OnComm with CommEvent set: comEvReceive when characters came in and the buffer holds at least
// RThreshold of them (RThreshold 0: no receive events), comEvSend when the output buffer has
// fallen to SThreshold or less, comEvCTS and comEvCD when those lines change.
//
// Errors reach the program as the classic numbers (platform/comm.h) with their texts.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "host/vbapi.h"
#include "platform/comm.h"
#include "platform/module.h"

namespace {

using platform::comm::Handshaking;
using platform::comm::LineSettings;
using platform::comm::Port;

// Ties SetTimer, KillTimer and the WM_TIMER case together; timers with another number go to the
// default procedure.
constexpr UINT kPollTimer = 1;
constexpr UINT kPollMs = 50;
constexpr USHORT kReceiveLimit = 0xFFFF; // a host string holds at most this much

// CommEvent values.
constexpr SHORT comEvSend = 1;
constexpr SHORT comEvReceive = 2;
constexpr SHORT comEvCTS = 3;
constexpr SHORT comEvCD = 5;

// The properties the host reads and writes itself through their offsets. handshaking is a single
// byte because that is how a DT_ENUM property is stored; pad fills up the word after it.
struct CommData {
    SHORT commPort;
    SHORT inputLen;
    SHORT rThreshold;
    SHORT sThreshold;
    BYTE handshaking;
    BYTE pad;
    SHORT dtrEnable;
    SHORT rtsEnable;
    SHORT inBufferSize;
    SHORT outBufferSize;
    SHORT commEvent;
};

// What does not fit in the instance data: the open device and the receive buffer.
struct CommState {
    Port port;
    // Kept next to the parsed form so that Settings reads back exactly as it was written. The two
    // change together.
    std::string settingsText = "9600,n,8,1";
    LineSettings settings;
    std::string received;
    bool breakOn = false;
    // cts and cd hold the lines as last seen by poll, which compares against them to notice a
    // change.
    bool cts = false;
    bool cd = false;
    // Set by Output and cleared when comEvSend falls due, so an idle port doesn't raise that event
    // at every tick.
    bool sendPending = false;
};

// The map holds each state by pointer, so a CommState& stays good while other controls come and
// go, until WM_NCDESTROY erases its own entry.
std::map<HCTL, std::unique_ptr<CommState>>& states() {
    static std::map<HCTL, std::unique_ptr<CommState>> map;
    return map;
}

// Creates the state on first use, so property messages work whatever the order they arrive in. For
// the same reason it can't be used to ask whether a control still exists; poll uses count() for
// that.
CommState& stateOf(HCTL hctl) {
    auto& slot = states()[hctl];
    if (!slot) slot = std::make_unique<CommState>();
    return *slot;
}

CommData* dataOf(HCTL hctl) {
    return static_cast<CommData*>(VBDerefControl(hctl));
}

// The host passes these numbers in wParam, so the order must match MSCommProperties entry by
// entry.
enum Position : USHORT {
    kCtlName,
    kIndex,
    kLeft,
    kTop,
    kTag,
    kCommPort,
    kSettings,
    kPortOpen,
    kOutput,
    kInput,
    kInBufferCount,
    kOutBufferCount,
    kInputLen,
    kRThreshold,
    kSThreshold,
    kCommEvent,
    kHandshaking,
    kDTREnable,
    kRTSEnable,
    kBreak,
    kCDHolding,
    kCTSHolding,
    kInBufferSize,
    kOutBufferSize,
};

// PF_fSetCheck sends the new number through checkProperty before the host stores it.
PROPINFO gCommPort{"CommPort", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSetCheck | PF_fSaveData,
                   offsetof(CommData, commPort), 0, 1};
// It has no offset, since the text lives in CommState: every read and write comes as a message.
// The same holds for the other properties without one.
PROPINFO gSettings{"Settings", DT_HSZ | PF_fSetMsg | PF_fGetMsg | PF_fSaveData};
PROPINFO gPortOpen{"PortOpen", DT_BOOL | PF_fSetMsg | PF_fGetMsg | PF_fNoShow};
// DT_HLSTR strings carry their length, so Output and Input can pass binary data with zero bytes in
// it.
PROPINFO gOutput{"Output", DT_HLSTR | PF_fSetMsg | PF_fNoShow};
PROPINFO gInput{"Input", DT_HLSTR | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW};
PROPINFO gInBufferCount{"InBufferCount", DT_SHORT | PF_fSetMsg | PF_fGetMsg | PF_fNoShow};
PROPINFO gOutBufferCount{"OutBufferCount", DT_SHORT | PF_fSetMsg | PF_fGetMsg | PF_fNoShow};
PROPINFO gInputLen{"InputLen", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSetCheck | PF_fSaveData,
                   offsetof(CommData, inputLen)};
PROPINFO gRThreshold{"RThreshold", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSetCheck | PF_fSaveData,
                     offsetof(CommData, rThreshold)};
PROPINFO gSThreshold{"SThreshold", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSetCheck | PF_fSaveData,
                     offsetof(CommData, sThreshold)};
PROPINFO gCommEvent{"CommEvent", DT_SHORT | PF_fGetData | PF_fNoShow | PF_fNoRuntimeW,
                    offsetof(CommData, commEvent)};
// The choices form one list of NUL-terminated strings and the last number is the highest choice.
// Their order gives the stored value, which handshakingOf casts straight to Handshaking, so it
// must match that enum.
PROPINFO gHandshaking{"Handshaking",
                      DT_ENUM | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData,
                      offsetof(CommData, handshaking),
                      0,
                      0,
                      "0 - comNone\0"
                      "1 - comXOnXoff\0"
                      "2 - comRTS\0"
                      "3 - comRTSXOnXOff\0",
                      3};
PROPINFO gDTREnable{"DTREnable", DT_BOOL | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData,
                    offsetof(CommData, dtrEnable), 0, -1};
PROPINFO gRTSEnable{"RTSEnable", DT_BOOL | PF_fSetData | PF_fGetData | PF_fSetMsg | PF_fSaveData,
                    offsetof(CommData, rtsEnable)};
PROPINFO gBreak{"Break", DT_BOOL | PF_fSetMsg | PF_fGetMsg | PF_fNoShow};
PROPINFO gCDHolding{"CDHolding", DT_BOOL | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW};
PROPINFO gCTSHolding{"CTSHolding", DT_BOOL | PF_fGetMsg | PF_fNoShow | PF_fNoRuntimeW};
PROPINFO gInBufferSize{"InBufferSize", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSaveData,
                       offsetof(CommData, inBufferSize), 0, 1024};
PROPINFO gOutBufferSize{"OutBufferSize", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSaveData,
                        offsetof(CommData, outBufferSize), 0, 512};

PPROPINFO MSCommProperties[] = {PPROPINFO_STD_CTLNAME,
                            PPROPINFO_STD_INDEX,
                            PPROPINFO_STD_LEFT,
                            PPROPINFO_STD_TOP,
                            PPROPINFO_STD_TAG,
                            &gCommPort,
                            &gSettings,
                            &gPortOpen,
                            &gOutput,
                            &gInput,
                            &gInBufferCount,
                            &gOutBufferCount,
                            &gInputLen,
                            &gRThreshold,
                            &gSThreshold,
                            &gCommEvent,
                            &gHandshaking,
                            &gDTREnable,
                            &gRTSEnable,
                            &gBreak,
                            &gCDHolding,
                            &gCTSHolding,
                            &gInBufferSize,
                            &gOutBufferSize,
                            nullptr};

EVENTINFO gOnComm{"OnComm", 0, 0, nullptr, ""};
PEVENTINFO MSCommEvents[] = {&gOnComm, nullptr};

// Takes a number from the port layer, hands it on unchanged as the program's error with its text,
// and returns it so callers can write return commError(err). An unlisted number still gets
// through, with a general text.
ERR commError(int number) {
    switch (number) {
    case platform::comm::kErrInvalidPropertyValue:
        return VBSetErrorMessage(ERR(number), "Invalid property value");
    case platform::comm::kErrInvalidPortNumber: return VBSetErrorMessage(ERR(number), "Invalid port number");
    case platform::comm::kErrPortAlreadyOpen: return VBSetErrorMessage(ERR(number), "Port already open");
    case platform::comm::kErrBaudRateUnsupported:
        return VBSetErrorMessage(ERR(number), "Device baud rate not supported");
    case platform::comm::kErrHardwareNotAvailable:
        return VBSetErrorMessage(ERR(number), "The hardware is not available (locked by another device)");
    case platform::comm::kErrDeviceNotOpen: return VBSetErrorMessage(ERR(number), "The device is not open");
    case platform::comm::kErrCannotSetState:
        return VBSetErrorMessage(ERR(number), "Could not set comm state");
    case platform::comm::kErrReadWrite:
        return VBSetErrorMessage(ERR(number), "Error reading or writing comm device");
    default: return VBSetErrorMessage(ERR(number), "Serial port error");
    }
}

// Moves what the device holds into the receive buffer; false when reading failed.
int pull(CommState& s) {
    // A closed port is no error and adds nothing. A failed read returns the port's error number
    // and leaves the receive buffer as it was.
    if (!s.port.isOpen()) return 0;
    std::string more;
    if (int err = s.port.read(more)) return err;
    s.received += more;
    return 0;
}

Handshaking handshakingOf(const CommData* d) {
    return Handshaking(d->handshaking);
}

void fire(HCTL hctl, SHORT event) {
    CommData* d = dataOf(hctl);
    if (!d) return;
    // Stored before the event is raised, because OnComm has no arguments and its procedure reads
    // CommEvent to learn what happened.
    d->commEvent = event;
    void* params[1] = {nullptr};
    VBFireEvent(hctl, 0, params);
}

// One timer tick: fetch characters, note the lines, then raise up to four events. All conditions
// that depend on the control's data are worked out before the first event, because event
// procedures can change that data.
void poll(HCTL hctl) {
    CommState& s = stateOf(hctl);
    if (!s.port.isOpen()) return;
    const std::size_t before = s.received.size();
    // No error can be raised from a timer, so a failed read just ends the tick. cts and cd are not
    // updated either, and a change of line is still noticed at the next good one.
    if (pull(s)) return;
    CommData* d = dataOf(hctl);
    const bool cts = s.port.clearToSend(), cd = s.port.carrierDetect();
    const bool ctsChanged = cts != s.cts, cdChanged = cd != s.cd;
    s.cts = cts;
    s.cd = cd;
    const SHORT rThreshold = d->rThreshold;
    // SThreshold 0 turns the send event off. With 10, an Output of 100 characters raises it once,
    // at the first tick that finds 10 or fewer still waiting.
    const bool sendDue = s.sendPending && d->sThreshold > 0 && s.port.outputCount() <= d->sThreshold;
    // Cleared before any event: a procedure that sends more sets it again, and clearing it
    // afterwards would lose the event for that new output.
    if (sendDue) s.sendPending = false;
    // Each event procedure may close the port or destroy the control: look again after each.
    if (rThreshold > 0 && s.received.size() > before && s.received.size() >= std::size_t(rThreshold))
        fire(hctl, comEvReceive);
    if (sendDue && states().count(hctl)) fire(hctl, comEvSend);
    if (ctsChanged && states().count(hctl)) fire(hctl, comEvCTS);
    if (cdChanged && states().count(hctl)) fire(hctl, comEvCD);
}

ERR openPort(HCTL hctl, HWND hwnd) {
    CommState& s = stateOf(hctl);
    CommData* d = dataOf(hctl);
    if (s.port.isOpen()) return commError(platform::comm::kErrPortAlreadyOpen);
    // The settings are known to parse, as only setProperty replaces the valid start value. Nothing
    // below runs if opening fails, so no timer is left ticking.
    if (int err = s.port.open(d->commPort, s.settings, handshakingOf(d))) return commError(err);
    // DTREnable and RTSEnable can be set while the port is closed; this is where they reach the
    // lines.
    s.port.setDtr(d->dtrEnable != 0);
    s.port.setRts(d->rtsEnable != 0);
    s.received.clear();
    s.breakOn = false;
    // The lines as they stand become the starting point, so a signal already on at opening isn't
    // reported as a change by the first tick.
    s.cts = s.port.clearToSend();
    s.cd = s.port.carrierDetect();
    // The timer runs only while the port is open, and closePort stops it.
    if (hwnd) SetTimer(hwnd, kPollTimer, kPollMs, nullptr);
    return 0;
}

// Closing a closed port does nothing harmful, so PortOpen = False and the end of the control can
// both call it without asking first. Received characters not yet read are lost.
void closePort(HCTL hctl, HWND hwnd) {
    CommState& s = stateOf(hctl);
    if (hwnd) KillTimer(hwnd, kPollTimer);
    if (s.port.isOpen()) {
        // The break is ended first, so the line isn't left in that state for the other end.
        if (s.breakOn) s.port.setBreak(false);
        s.port.close();
    }
    s.breakOn = false;
    s.received.clear();
}

ERR setProperty(HCTL hctl, HWND hwnd, USHORT position, LPARAM value) {
    CommState& s = stateOf(hctl);
    CommData* d = dataOf(hctl);
    switch (position) {
    case kSettings: {
        const char* text = reinterpret_cast<const char*>(value);
        // Parsed before anything is touched, and an open port must accept the result before it is
        // stored: a refused text leaves the old settings in force and in the property.
        auto parsed = platform::comm::parseSettings(text ? text : "");
        if (!parsed) return commError(platform::comm::kErrInvalidPropertyValue);
        if (s.port.isOpen())
            if (int err = s.port.configure(*parsed, handshakingOf(d))) return commError(err);
        s.settings = *parsed;
        s.settingsText = text;
        return 0;
    }
    case kPortOpen:
        if (value != 0) return openPort(hctl, hwnd);
        closePort(hctl, hwnd);
        return 0;
    case kOutput: {
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        HLSTR text{DWORD(value)};
        const char* bytes = VBDerefHlstr(text);
        // The length comes from the string handle, not from a search for NUL, so zero bytes are
        // sent like any others. A null string sends nothing.
        if (int err = s.port.write(std::string_view(bytes ? bytes : "", bytes ? VBGetHlstrLen(text) : 0)))
            return commError(err);
        s.sendPending = true;
        return 0;
    }
    case kInBufferCount:
        // Setting 0 throws away what has been received.
        if (value != 0) return commError(platform::comm::kErrInvalidPropertyValue);
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        // What the device still holds is fetched first, so it is thrown away too instead of
        // turning up in the next Input.
        pull(s);
        s.received.clear();
        return 0;
    case kOutBufferCount:
        if (value != 0) return commError(platform::comm::kErrInvalidPropertyValue);
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        return 0; // what is written has been handed to the device already
    case kHandshaking:
        // The host has already stored the new value, so handshakingOf(d) reads it from the data.
        // On a closed port it waits there for openPort, as DTREnable and RTSEnable do.
        if (s.port.isOpen())
            if (int err = s.port.configure(s.settings, handshakingOf(d))) return commError(err);
        return 0;
    case kDTREnable:
        if (s.port.isOpen())
            if (int err = s.port.setDtr(d->dtrEnable != 0)) return commError(err);
        return 0;
    case kRTSEnable:
        if (s.port.isOpen())
            if (int err = s.port.setRts(d->rtsEnable != 0)) return commError(err);
        return 0;
    case kBreak:
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        if (int err = s.port.setBreak(value != 0)) return commError(err);
        // Recorded only once the port has accepted it; closePort relies on this to know whether a
        // break has to be ended.
        s.breakOn = value != 0;
        return 0;
    default: return 0;
    }
}

ERR getProperty(HCTL hctl, USHORT position, LONG_PTR* out) {
    CommState& s = stateOf(hctl);
    CommData* d = dataOf(hctl);
    switch (position) {
    // Each read makes a new string handle for the host.
    case kSettings: *out = LONG_PTR(VBCreateHsz(s.settingsText.c_str()).value()); return 0;
    case kPortOpen: *out = s.port.isOpen() ? -1 : 0; return 0;
    case kBreak: *out = s.breakOn ? -1 : 0; return 0;
    case kCDHolding:
        // Asks the line itself and leaves s.cd alone, so reading the property between two ticks
        // doesn't hide a change from poll. CTSHolding works the same way.
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        *out = s.port.carrierDetect() ? -1 : 0;
        return 0;
    case kCTSHolding:
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        *out = s.port.clearToSend() ? -1 : 0;
        return 0;
    case kInBufferCount:
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        // Counts what the device holds as well, so the number doesn't lag behind by up to one
        // tick. It is cut at 32767, the most a SHORT property can show, though the buffer may hold
        // more.
        if (int err = pull(s)) return commError(err);
        *out = LONG_PTR(std::min<std::size_t>(s.received.size(), 0x7FFF));
        return 0;
    case kOutBufferCount:
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        *out = std::max(0, s.port.outputCount());
        return 0;
    case kInput: {
        if (!s.port.isOpen()) return commError(platform::comm::kErrDeviceNotOpen);
        if (int err = pull(s)) return commError(err);
        std::size_t n = s.received.size();
        // InputLen 0 asks for everything. With 5 and 12 characters held, this read gives the first
        // 5 and leaves 7 for the next.
        if (d->inputLen > 0) n = std::min<std::size_t>(n, std::size_t(d->inputLen));
        n = std::min<std::size_t>(n, kReceiveLimit);
        *out = LONG_PTR(VBCreateHlstr(s.received.data(), USHORT(n)).value());
        // Reading Input uses the characters up: those handed over leave the front of the buffer,
        // so reading it twice gives different text.
        s.received.erase(0, n);
        return 0;
    }
    // Properties without a case here, Output among them, can't be read.
    default: return ERR_PROPWRITEONLY;
    }
}

// Runs before the host stores the value, so a refused one never reaches CommData.
ERR checkProperty(HCTL hctl, USHORT position, LPARAM value) {
    CommState& s = stateOf(hctl);
    switch (position) {
    case kCommPort:
        if (value < 1 || value > 16) return commError(platform::comm::kErrInvalidPortNumber);
        // The number can't change under an open port: close it, set CommPort, then open again.
        if (s.port.isOpen()) return commError(platform::comm::kErrPortAlreadyOpen);
        return 0;
    case kInputLen:
    case kRThreshold:
    case kSThreshold:
        if (value < 0) return commError(platform::comm::kErrInvalidPropertyValue);
        return 0;
    default: return 0;
    }
}

LRESULT MSCommCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case VBM_CREATED: stateOf(hctl); break;
    case VBM_SETPROPERTY: return setProperty(hctl, hwnd, USHORT(wParam), lParam);
    case VBM_GETPROPERTY: return getProperty(hctl, USHORT(wParam), reinterpret_cast<LONG_PTR*>(lParam));
    case VBM_CHECKPROPERTY: return checkProperty(hctl, USHORT(wParam), lParam);
    case WM_TIMER:
        if (wParam == kPollTimer) {
            poll(hctl);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The control goes (its only window is made once): the port closes with it.
        closePort(hctl, HWND());
        states().erase(hctl);
        break;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// Input is the default property, so using the control's bare name in an expression takes
// characters out of the buffer.
MODEL MSCommModel = {
    .fl = MODEL_fInvisAtRun,
    .pctlproc = MSCommCtlProc,
    .cbCtlExtra = sizeof(CommData),
    .npszDefCtlName = "Comm",
    .npszClassName = "MSComm",
    .npproplist = MSCommProperties,
    .npeventlist = MSCommEvents,
    .nDefProp = kInput,
    .usCtlVersion = 1,
};

} // namespace

TOLVERA_MODULE("__MSCOM.VBX", nullptr, nullptr);

extern "C" BOOL VBINITCC(USHORT, BOOL) {
    return VBRegisterModel(TOLVERA_MODULE_INSTANCE, &MSCommModel);
}

extern "C" void VBTERMCC() {}
