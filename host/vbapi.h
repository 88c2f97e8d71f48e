// The custom-control interface of the host form run time (VBRUN300.DLL): what a control module
// (.VBX) includes to register its control models and to work with the host's controls,
// properties, events, strings, arrays and pictures.
//
// Widths: host string, text and array handles are 32-bit values, so that a control can keep
// them in 32-bit fields of its instance data; picture handles are 16-bit. Entries of property
// and event lists are pointer-sized: either a pointer to the control's own description or a
// standard code, the bitwise complement of the standard number (PPROPINFO_STD(12) is Caption).
// Property values travel in a LONG_PTR: numbers by value (DT_REAL as the bits of a float in the
// low 32 bits), text (DT_HSZ) as a pointer to the NUL-terminated text, counted text (DT_HLSTR)
// and pictures as their handles. A picture stored in a field holds a reference of its own that
// the host takes when it stores it and drops when it replaces it; the control releases the one
// left in the field when its window is destroyed.
//
// Failure is reported the classic way: ERR results (0 for success, otherwise an error number
// that reaches the program as a trappable error), null handles and pointers.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/user.h"

using USHORT = std::uint16_t;
using ULONG = std::uint32_t;
using FLONG = std::uint32_t;
using ERR = SHORT;
using LPSHORT = SHORT*;

// A 32-bit host handle: non-zero while the object lives.
template <class Tag> class HostHandle {
public:
    constexpr HostHandle() = default;
    constexpr HostHandle(std::nullptr_t) {}
    constexpr explicit HostHandle(DWORD value) : m_value(value) {}
    constexpr DWORD value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(HostHandle, HostHandle) = default;

private:
    DWORD m_value = 0;
};

using HLSTR = HostHandle<struct HostStringTag>; // counted host string, up to 65,535 bytes
using HSZ = HostHandle<struct HostTextTag>;     // NUL-terminated host text
using HAD = HostHandle<struct HostArrayTag>;    // host array
using HPIC = Handle<struct HostPictureTag>;     // reference-counted picture

struct tagHCTL;          // a control instance of the host
using HCTL = tagHCTL*;   // stays valid until the control is destroyed
using LPHLSTR = HLSTR*;

// ---- modes (VBGetMode) ------------------------------------------------------------------------

constexpr USHORT MODE_DESIGN = 1;
constexpr USHORT MODE_RUN = 2;
constexpr USHORT MODE_BREAK = 3;

// The host's version as passed to VBINITCC.
constexpr USHORT VB_VERSION = 0x0300;
// Structure version of MODEL records.
constexpr USHORT VB_MODEL_VERSION = 0x0200;

// ---- property descriptions --------------------------------------------------------------------

// Data types (the low byte of PROPINFO::fl).
constexpr FLONG DT_HSZ = 0x01;     // text; the field holds an HSZ
constexpr FLONG DT_SHORT = 0x02;   // 16-bit signed
constexpr FLONG DT_LONG = 0x03;    // 32-bit signed
constexpr FLONG DT_BOOL = 0x04;    // 16-bit; the host stores -1 for true and 0 for false
constexpr FLONG DT_COLOR = 0x05;   // 32-bit COLORREF, or 0x800000nn for system colour nn
constexpr FLONG DT_ENUM = 0x06;    // 8-bit choice 0 to enumMax
constexpr FLONG DT_REAL = 0x07;    // 32-bit float
constexpr FLONG DT_PICTURE = 0x0C; // the field holds an HPIC (16-bit)
constexpr FLONG DT_HLSTR = 0x0D;   // counted text; the field holds an HLSTR
constexpr FLONG PF_datatype = 0xFF;

// Behaviour flags.
constexpr FLONG PF_fSetData = 0x00000100;     // S: the host stores a set value in the field
constexpr FLONG PF_fSetMsg = 0x00000200;      // N: the control gets VBM_SETPROPERTY after a set
constexpr FLONG PF_fNoShow = 0x00000400;      // H: not shown in the property browser
constexpr FLONG PF_fNoRuntimeW = 0x00000800;  // R: read-only while the program runs
constexpr FLONG PF_fGetData = 0x00001000;     // G: the host reads the value from the field
constexpr FLONG PF_fGetMsg = 0x00002000;      // Q: the host asks with VBM_GETPROPERTY
constexpr FLONG PF_fSetCheck = 0x00004000;    // C: VBM_CHECKPROPERTY before a set
constexpr FLONG PF_fSaveData = 0x00008000;    // F: saved with the form
constexpr FLONG PF_fUpdateOnEdit = 0x00040000; // E: updated while typed in the property browser
constexpr FLONG PF_fPropArray = 0x00080000;   // an array property: messages carry a DATASTRUCT
constexpr FLONG PF_fNoInitDef = 0x00100000;   // the host does not store the default at creation

struct PROPINFO {
    LPCSTR npszName = nullptr;
    FLONG fl = 0;              // data type | behaviour flags
    USHORT offsetData = 0;     // byte offset of the field in the instance data
    USHORT infoData = 0;       // kept for the control; the host does not use it
    LONG dataDefault = 0;      // stored in the field at creation
    LPCSTR npszEnumList = nullptr; // DT_ENUM: the choice texts, each NUL-terminated, then one more NUL
    BYTE enumMax = 0;          // DT_ENUM: the highest allowed value; the host refuses larger ones
};
using PPROPINFO = PROPINFO*;

// A standard property or event in a list: the bitwise complement of its number.
inline PPROPINFO PPROPINFO_STD(unsigned number) { return reinterpret_cast<PPROPINFO>(~std::uintptr_t(number)); }

// The standard properties of the host, by number.
enum StandardProperty : USHORT {
    STDPROP_CTLNAME = 0,
    STDPROP_INDEX = 1,
    STDPROP_BACKCOLOR = 2,
    STDPROP_FORECOLOR = 3,
    STDPROP_LEFT = 4,          // twips
    STDPROP_TOP = 5,
    STDPROP_WIDTH = 6,
    STDPROP_HEIGHT = 7,
    STDPROP_ENABLED = 8,
    STDPROP_VISIBLE = 9,
    STDPROP_MOUSEPOINTER = 10,
    STDPROP_PARENT = 11,       // read-only: the parent window handle
    STDPROP_CAPTION = 12,
    STDPROP_TEXT = 13,
    STDPROP_FONTNAME = 14,
    STDPROP_FONTBOLD = 15,
    STDPROP_FONTITALIC = 16,
    STDPROP_FONTSTRIKETHRU = 17,
    STDPROP_FONTUNDERLINE = 18,
    STDPROP_FONTSIZE = 19,     // points
    STDPROP_TABINDEX = 20,
    STDPROP_TABSTOP = 21,
    STDPROP_DRAGMODE = 22,
    STDPROP_DRAGICON = 23,
    STDPROP_TAG = 24,
    STDPROP_BORDERSTYLEON = 25,  // BorderStyle, default 1 (fixed single)
    STDPROP_BORDERSTYLEOFF = 26, // BorderStyle, default 0 (none)
    STDPROP_LINKITEM = 27,
    STDPROP_LINKMODE = 28,
    STDPROP_LINKTIMEOUT = 29,
    STDPROP_LINKTOPIC = 30,
    STDPROP_HWND = 31,         // read-only
    STDPROP_COUNT = 32,
};
// Numbers below this are the host's; complements of larger numbers are not standard codes.
constexpr unsigned kStandardCodeLimit = 4096;

#define PPROPINFO_STD_CTLNAME PPROPINFO_STD(STDPROP_CTLNAME)
#define PPROPINFO_STD_INDEX PPROPINFO_STD(STDPROP_INDEX)
#define PPROPINFO_STD_BACKCOLOR PPROPINFO_STD(STDPROP_BACKCOLOR)
#define PPROPINFO_STD_FORECOLOR PPROPINFO_STD(STDPROP_FORECOLOR)
#define PPROPINFO_STD_LEFT PPROPINFO_STD(STDPROP_LEFT)
#define PPROPINFO_STD_TOP PPROPINFO_STD(STDPROP_TOP)
#define PPROPINFO_STD_WIDTH PPROPINFO_STD(STDPROP_WIDTH)
#define PPROPINFO_STD_HEIGHT PPROPINFO_STD(STDPROP_HEIGHT)
#define PPROPINFO_STD_ENABLED PPROPINFO_STD(STDPROP_ENABLED)
#define PPROPINFO_STD_VISIBLE PPROPINFO_STD(STDPROP_VISIBLE)
#define PPROPINFO_STD_MOUSEPOINTER PPROPINFO_STD(STDPROP_MOUSEPOINTER)
#define PPROPINFO_STD_PARENT PPROPINFO_STD(STDPROP_PARENT)
#define PPROPINFO_STD_CAPTION PPROPINFO_STD(STDPROP_CAPTION)
#define PPROPINFO_STD_TEXT PPROPINFO_STD(STDPROP_TEXT)
#define PPROPINFO_STD_FONTNAME PPROPINFO_STD(STDPROP_FONTNAME)
#define PPROPINFO_STD_FONTBOLD PPROPINFO_STD(STDPROP_FONTBOLD)
#define PPROPINFO_STD_FONTITALIC PPROPINFO_STD(STDPROP_FONTITALIC)
#define PPROPINFO_STD_FONTSTRIKE PPROPINFO_STD(STDPROP_FONTSTRIKETHRU)
#define PPROPINFO_STD_FONTUNDER PPROPINFO_STD(STDPROP_FONTUNDERLINE)
#define PPROPINFO_STD_FONTSIZE PPROPINFO_STD(STDPROP_FONTSIZE)
#define PPROPINFO_STD_TABINDEX PPROPINFO_STD(STDPROP_TABINDEX)
#define PPROPINFO_STD_TABSTOP PPROPINFO_STD(STDPROP_TABSTOP)
#define PPROPINFO_STD_DRAGMODE PPROPINFO_STD(STDPROP_DRAGMODE)
#define PPROPINFO_STD_DRAGICON PPROPINFO_STD(STDPROP_DRAGICON)
#define PPROPINFO_STD_TAG PPROPINFO_STD(STDPROP_TAG)
#define PPROPINFO_STD_BORDERSTYLEON PPROPINFO_STD(STDPROP_BORDERSTYLEON)
#define PPROPINFO_STD_BORDERSTYLEOFF PPROPINFO_STD(STDPROP_BORDERSTYLEOFF)
#define PPROPINFO_STD_LINKITEM PPROPINFO_STD(STDPROP_LINKITEM)
#define PPROPINFO_STD_LINKMODE PPROPINFO_STD(STDPROP_LINKMODE)
#define PPROPINFO_STD_LINKTIMEOUT PPROPINFO_STD(STDPROP_LINKTIMEOUT)
#define PPROPINFO_STD_LINKTOPIC PPROPINFO_STD(STDPROP_LINKTOPIC)
#define PPROPINFO_STD_HWND PPROPINFO_STD(STDPROP_HWND)

// The complement of a list entry: the standard number for a standard code, large for a pointer.
inline std::uintptr_t VBListCode(const void* entry) { return ~reinterpret_cast<std::uintptr_t>(entry); }

// Array properties: VBM_GETPROPERTY, VBM_CHECKPROPERTY and VBM_SETPROPERTY carry a pointer to
// this record in lParam. A set passes the value in `data`; a get writes it there.
struct DATASTRUCT {
    LONG_PTR data = 0;
    SHORT cArrayIndex = 1;
    LONG index[1] = {};
};
using LPDATASTRUCT = DATASTRUCT*;

// ---- event descriptions -----------------------------------------------------------------------

// Parameter types of events.
constexpr WORD ET_I2 = 1; // 16-bit integer ("As Integer")
constexpr WORD ET_I4 = 2; // 32-bit integer ("As Long")
constexpr WORD ET_R4 = 3; // float ("As Single")
constexpr WORD ET_SD = 4; // host string ("As String"): the parameter points to an HLSTR
constexpr WORD ET_CTL = 5; // control ("As Control"): the parameter points to an HCTL

struct EVENTINFO {
    LPCSTR npszName = nullptr;
    USHORT cParms = 0;
    USHORT cwParms = 0;            // kept for the control; the host does not use it
    const WORD* npParmTypes = nullptr; // ET_ per parameter; null: read from the profile
    LPCSTR npszParmProf = nullptr; // "CIndex As Integer, Cancel as Integer"
    FLONG fl = 0;
};
using PEVENTINFO = EVENTINFO*;

inline PEVENTINFO PEVENTINFO_STD(unsigned number) { return reinterpret_cast<PEVENTINFO>(~std::uintptr_t(number)); }

enum StandardEvent : USHORT {
    STDEVENT_CLICK = 0,
    STDEVENT_DBLCLICK = 1,
    STDEVENT_DRAGDROP = 2,   // Source As Control, X As Single, Y As Single
    STDEVENT_DRAGOVER = 3,   // Source As Control, X As Single, Y As Single, State As Integer
    STDEVENT_GOTFOCUS = 4,
    STDEVENT_KEYDOWN = 5,    // KeyCode As Integer, Shift As Integer
    STDEVENT_KEYPRESS = 6,   // KeyAscii As Integer
    STDEVENT_KEYUP = 7,      // KeyCode As Integer, Shift As Integer
    STDEVENT_LOSTFOCUS = 8,
    STDEVENT_MOUSEDOWN = 9,  // Button As Integer, Shift As Integer, X As Single, Y As Single
    STDEVENT_MOUSEMOVE = 10,
    STDEVENT_MOUSEUP = 11,
    STDEVENT_CHANGE = 12,
    STDEVENT_LINKOPEN = 13,  // Cancel As Integer
    STDEVENT_LINKCLOSE = 14,
    STDEVENT_LINKERROR = 15, // LinkErr As Integer
    STDEVENT_LINKNOTIFY = 16,
    STDEVENT_COUNT = 17,
};

#define PEVENTINFO_STD_CLICK PEVENTINFO_STD(STDEVENT_CLICK)
#define PEVENTINFO_STD_DBLCLICK PEVENTINFO_STD(STDEVENT_DBLCLICK)
#define PEVENTINFO_STD_DRAGDROP PEVENTINFO_STD(STDEVENT_DRAGDROP)
#define PEVENTINFO_STD_DRAGOVER PEVENTINFO_STD(STDEVENT_DRAGOVER)
#define PEVENTINFO_STD_GOTFOCUS PEVENTINFO_STD(STDEVENT_GOTFOCUS)
#define PEVENTINFO_STD_KEYDOWN PEVENTINFO_STD(STDEVENT_KEYDOWN)
#define PEVENTINFO_STD_KEYPRESS PEVENTINFO_STD(STDEVENT_KEYPRESS)
#define PEVENTINFO_STD_KEYUP PEVENTINFO_STD(STDEVENT_KEYUP)
#define PEVENTINFO_STD_LOSTFOCUS PEVENTINFO_STD(STDEVENT_LOSTFOCUS)
#define PEVENTINFO_STD_MOUSEDOWN PEVENTINFO_STD(STDEVENT_MOUSEDOWN)
#define PEVENTINFO_STD_MOUSEMOVE PEVENTINFO_STD(STDEVENT_MOUSEMOVE)
#define PEVENTINFO_STD_MOUSEUP PEVENTINFO_STD(STDEVENT_MOUSEUP)
#define PEVENTINFO_STD_CHANGE PEVENTINFO_STD(STDEVENT_CHANGE)
#define PEVENTINFO_STD_LINKOPEN PEVENTINFO_STD(STDEVENT_LINKOPEN)
#define PEVENTINFO_STD_LINKCLOSE PEVENTINFO_STD(STDEVENT_LINKCLOSE)
#define PEVENTINFO_STD_LINKERROR PEVENTINFO_STD(STDEVENT_LINKERROR)
#define PEVENTINFO_STD_LINKNOTIFY PEVENTINFO_STD(STDEVENT_LINKNOTIFY)

// ---- models -----------------------------------------------------------------------------------

using PCTLPROC = LRESULT (*)(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);

constexpr FLONG MODEL_fArrows = 0x0001;     // the control handles the arrow keys itself
constexpr FLONG MODEL_fFocusOk = 0x0002;    // the control can take the keyboard focus
constexpr FLONG MODEL_fChildrenOk = 0x0008; // container: the control can hold other controls
constexpr FLONG MODEL_fInitMsg = 0x0010;    // VBM_INITIALIZE when drawn new at design time
constexpr FLONG MODEL_fLoadMsg = 0x0020;    // VBM_LOADED when its form has been loaded
constexpr FLONG MODEL_fInvisAtRun = 0x0080; // no visible window while the program runs

// The model record; the host keeps the pointer it is given (the record and its lists must live
// as long as the model is registered).
struct MODEL {
    USHORT usVersion = VB_MODEL_VERSION;
    FLONG fl = 0;
    PCTLPROC pctlproc = nullptr;
    UINT fsClassStyle = 0;
    DWORD flWndStyle = 0;
    USHORT cbCtlExtra = 0;         // instance data, zero-filled at creation
    USHORT idBmpPalette = 0;       // toolbox bitmap resource
    LPCSTR npszDefCtlName = nullptr; // instances are named from it: "Text3D1", "Text3D2"...
    LPCSTR npszClassName = nullptr;  // the window class name
    LPCSTR npszParentClassName = nullptr; // null, "Button", "Edit" or "ListBox"
    PPROPINFO* npproplist = nullptr; // ended by a null entry
    PEVENTINFO* npeventlist = nullptr; // ended by a null entry
    BYTE nDefProp = 0;             // positions in the lists
    BYTE nDefEvent = 0;
    BYTE nValueProp = 0xFF;        // 0xFF: none
    USHORT usCtlVersion = 0;
};
using LPMODEL = MODEL*;
constexpr BYTE kNoValueProperty = 0xFF;

// ---- messages ---------------------------------------------------------------------------------

// To the control procedure from the host. Property messages: wParam the position in the list;
// lParam the value (set, check; a DATASTRUCT* for array properties) or where to write it (get:
// a LONG_PTR*). The result is an ERR: 0 accepts, an error number refuses.
constexpr USHORT VBM_CREATED = 0x1000;  // the window exists and the defaults are stored
constexpr USHORT VBM_LOADED = 0x1001;   // the control's form has been loaded (MODEL_fLoadMsg)
constexpr USHORT VBM_INITIALIZE = 0x1002;
constexpr USHORT VBM_GETPROPERTY = 0x1003;
constexpr USHORT VBM_CHECKPROPERTY = 0x1004;
constexpr USHORT VBM_SETPROPERTY = 0x1005;
constexpr USHORT VBM_LINKENUMFORMATS = 0x101E;
constexpr USHORT VBM_LINKGETDATA = 0x1020;
constexpr USHORT VBM_LINKSETDATA = 0x1021;

// Notifications that the control's window sends its parent, reflected to the control's own
// procedure with the same wParam and lParam: VBN_ = 0x2000 + the window message.
constexpr USHORT VBN_FIRST = 0x2000;
constexpr USHORT VBN_CTLCOLOR = 0x2000 + WM_CTLCOLOR;       // default: ForeColor and BackColor
constexpr USHORT VBN_DRAWITEM = 0x2000 + WM_DRAWITEM;       // lParam a DRAWITEMSTRUCT*
constexpr USHORT VBN_MEASUREITEM = 0x2000 + WM_MEASUREITEM; // lParam a MEASUREITEMSTRUCT*
constexpr USHORT VBN_DELETEITEM = 0x2000 + WM_DELETEITEM;   // lParam a DELETEITEMSTRUCT*
constexpr USHORT VBN_COMPAREITEM = 0x2000 + WM_COMPAREITEM; // lParam a COMPAREITEMSTRUCT*
constexpr USHORT VBN_COMMAND = 0x2000 + WM_COMMAND;         // HIWORD(lParam) the notification code
constexpr USHORT VBN_HSCROLL = 0x2000 + WM_HSCROLL;
constexpr USHORT VBN_VSCROLL = 0x2000 + WM_VSCROLL;
constexpr USHORT VBN_LAST = 0x2FFF;

// ---- pictures ---------------------------------------------------------------------------------

constexpr BYTE PICTYPE_NONE = 0;
constexpr BYTE PICTYPE_BITMAP = 1;
constexpr BYTE PICTYPE_METAFILE = 2;
constexpr BYTE PICTYPE_ICON = 3;

// The member of picType's kind is the one that counts.
struct PIC {
    BYTE picType = PICTYPE_NONE;
    struct {
        struct { HBITMAP hbitmap; } bmp;
        struct { HANDLE hmeta; SHORT xExt = 0; SHORT yExt = 0; } wmf;
        struct { HICON hicon; } icon;
    } picData;
};
using LPPIC = PIC*;

// Error numbers the host itself uses.
constexpr ERR ERR_INVALIDPROPVALUE = 380;
constexpr ERR ERR_INVALIDPROPARRAYINDEX = 381;
constexpr ERR ERR_PROPREADONLY = 383;
constexpr ERR ERR_PROPWRITEONLY = 394;
constexpr ERR ERR_OUTOFMEMORY = 7;
constexpr ERR ERR_SUBSCRIPTOUTOFRANGE = 9;

// Bounds of an invalid array dimension: lower 1, upper 0 (an empty range).
constexpr LONG AB_INVALIDINDEX = 1;

// ---- the interface ----------------------------------------------------------------------------

extern "C" {
// Models. The host keeps `lpmodel`; registering a class name again from the same module takes
// the new record (as a second attach of a module does). FALSE: a bad record or a name taken.
BOOL VBRegisterModel(HINSTANCE hmodDLL, LPMODEL lpmodel);
LPMODEL VBGetControlModel(HCTL hctl);
LPVOID VBDerefControl(HCTL hctl); // the instance data, cbCtlExtra bytes; null for a bad hctl
HWND VBGetControlHwnd(HCTL hctl);
HCTL VBGetHwndControl(HWND hwnd);
// Copies the control's name ("Text3D1") with its NUL into a buffer of `size` bytes.
ERR VBGetControlName(HCTL hctl, LPSTR lpszName, int size);
LRESULT VBDefControlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
// Destroys the control's window and creates a new one from its stored properties; the instance
// data stays.
ERR VBRecreateControlHwnd(HCTL hctl);
USHORT VBGetMode();

// Properties by position in the model's list, through the same checks, storage and messages as
// a set by the program. Text goes as a pointer to NUL-terminated text. A get writes a LONG_PTR
// at pdata: for DT_HSZ a new HSZ and for DT_HLSTR a new HLSTR, which the caller destroys.
// A control may set properties while its window is being made (WM_NCCREATE), and may change
// the style in the creation record there: the window takes it.
ERR VBSetControlProperty(HCTL hctl, USHORT iprop, LONG_PTR data);
ERR VBGetControlProperty(HCTL hctl, USHORT iprop, LPVOID pdata);
// The same for an element of an array property.
ERR VBSetControlPropertyIndex(HCTL hctl, USHORT iprop, LONG index, LONG_PTR data);
ERR VBGetControlPropertyIndex(HCTL hctl, USHORT iprop, LONG index, LPVOID pdata);
// Records the text of the error the control is about to return and returns `err`, so that a
// control writes: return VBSetErrorMessage(20001, "...");
ERR VBSetErrorMessage(ERR err, LPCSTR lpstr);

// Events: `idevent` is the position in the model's event list; `lpparams` points to one
// pointer per parameter, the last parameter first, followed by a slot for the control-array
// index (the host does not use it). Values the event procedure writes are there afterwards.
ERR VBFireEvent(HCTL hctl, USHORT idevent, LPVOID lpparams);

// Counted host strings: any bytes, NULs included; a NUL follows the bytes (not counted).
HLSTR VBCreateHlstr(const void* pb, USHORT cbLen);
void VBDestroyHlstr(HLSTR hlstr);
LPSTR VBDerefHlstr(HLSTR hlstr); // null for a null or stale handle
USHORT VBGetHlstrLen(HLSTR hlstr);
// Replaces the contents; makes a new string when *phlstr is null.
ERR VBSetHlstr(LPHLSTR phlstr, const void* pb, USHORT cbLen);
// Copies at most cbLen bytes; returns how many.
USHORT VBGetHlstr(HLSTR hlstr, void* pb, USHORT cbLen);

// Host texts: NUL-terminated.
HSZ VBCreateHsz(LPCSTR lpsz);
LPSTR VBDerefHsz(HSZ hsz);
HSZ VBDestroyHsz(HSZ hsz); // returns null

// Host arrays. VBArrayBounds: lower bound in the low 16 bits, upper in the high 16 bits, both
// signed; AB_INVALIDINDEX for a bad array or dimension (dimensions count from 1).
LONG VBArrayBounds(HAD had, SHORT dimension);
// The element at the subscripts lpi[0] .. lpi[cIndex - 1]; null outside the bounds.
LPVOID VBArrayElement(HAD had, SHORT cIndex, const SHORT* lpi);
SHORT VBArrayIndexCount(HAD had);
USHORT VBArrayElemSize(HAD had);

// Pictures: VBAllocPic makes a picture with one reference from the description (the host owns
// the bitmap from then on and deletes it with the last reference).
HPIC VBAllocPic(LPPIC lppic);
HPIC VBRefPic(HPIC hpic); // one reference more; returns hpic
void VBFreePic(HPIC hpic); // one reference less
ERR VBGetPic(HPIC hpic, LPPIC lppic);
} // extern "C"
