// The control framework of ZIZED.VBX: the common 3D property block that ends every control's
// instance data, the catalogue of common properties a model can list by code, model
// registration, and VBZYRStd, the message handler every control procedure falls back on.
//
// A model lists a common property by the code PPROPINFO_CSTD_CODE(n) (n a catalogue index
// below); VBZYRRegisterModel replaces it by the catalogue entry in its private copy of the list.
// The common block lies right behind the model's own instance data; VBDerefCSTD finds it.
//
// Everything here is exported under its name and its upper-case export name.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "bevkit/bevkit.h"
#include "host/vbapi.h"
#include "platform/types.h"

// The common block. Several controls keep their own properties in fields of other meaning
// (noted per field); the host zero-fills it when a control is created.
struct tagCSTD {
    WORD ADULT;        // 1 once the window has been created
    BYTE ALIGNMENT;    // Alignment; Check3D: PictureAlignment
    SHORT IGNOREFRAME; // IgnoreZized; Check3D: WrapWords
    LONG NCFRAME;      // NonclientZized: 2 = the 3D frame in the non-client area (low 16 bits)
    BYTE SCROLLBARS;   // ScrollBars
    LONG INTBWIDTH;    // InteriorBevelWidth; Check3D: DnPic1; Line3D: BottomLineWidth
    LONG EXTBWIDTH;    // ExteriorBevelWidth; Check3D: DnPic2; Line3D: TopLineWidth
    LONG INTBEFFECT;   // InteriorBevelEffect (8-bit choice); Check3D: UpPic1
    LONG EXTBEFFECT;   // ExteriorBevelEffect (8-bit choice); Check3D: UpPic2
    LONG OUTLINE;      // Outline: black 1-pixel rings
    LONG INTBSPACE;    // BevelInterval: light-gray rings between the bevels
    BYTE EFFECT;       // Effect
    ::HFONT HFONT;     // the font the host gave with WM_SETFONT
    LONG DEPTH;        // Depth (8-bit choice)
    BYTE ZIZED;        // Zized
    BYTE FONT3D;       // Font3D
    BYTE HALIGN;       // AlignHor
    BYTE VALIGN;       // AlignVer
    HGLOBAL hgCAPTION; // moveable block with the caption, NUL-terminated; null: no caption
    HPIC hPIC;         // Picture
    LONG VERMARGIN;    // MarginVetical
    LONG HORMARGIN;    // MarginHorizontal
    SHORT TRANS;       // Transparent; Check3D: pressed
    SHORT NOBKERASE;   // _NOBKERASE
    SHORT MULTILINE;   // Multiline
    SHORT PASSWORD;    // Password; Button3D: ShowFocusRectangle; Check3D: Value
    SHORT READONLY;    // ReadOnly
    HSZ PASSWORDCHAR;  // PasswordChar
    SHORT HIDESEL;     // HideSelection
    LONG MAXLENGTH;    // MaxLength
    SHORT LEFTMARGIN;  // caption insets in pixels
    SHORT RIGHTMARGIN;
    SHORT TOPMARGIN;
    SHORT BOTTOMMARGIN;
    SHORT DDE;          // _DDE: answer link requests with the caption
    SHORT NOCAPTIONPRO; // _NOCAPPRO: the window class keeps its own text
    BYTE CAPTIONINDEX;  // position of Caption or Text in the control's list
    WORD ERBCLICK;      // right-button event number; always 0
};
using LPCSTD = tagCSTD*;

// Indexes of the common property catalogue.
enum CstdProperty : USHORT {
    IPROP_CSTD_TOPMARGIN = 0,
    IPROP_CSTD_VERMARGIN = 1, // "MarginVetical"
    IPROP_CSTD_HORMARGIN = 2,
    IPROP_CSTD_ALIGNVER = 3,
    IPROP_CSTD_ALIGNHOR = 4,
    IPROP_CSTD_HWND = 5,
    IPROP_CSTD_FONT3D = 6,
    IPROP_CSTD_HFONT = 7,
    IPROP_CSTD_ALIGNMENT = 8,
    IPROP_CSTD_PICTURE = 9,
    IPROP_CSTD_SCROLLBARS = 10,
    IPROP_CSTD_NONCLIENTZIZED = 11,
    IPROP_CSTD_IGNOREZIZED = 12,
    IPROP_CSTD_OUTLINE = 13,
    IPROP_CSTD_EXTBEFFECT = 14,
    IPROP_CSTD_INTBEFFECT = 15,
    IPROP_CSTD_EXTBWIDTH = 16,
    IPROP_CSTD_INTBWIDTH = 17,
    IPROP_CSTD_EFFECT = 18,
    IPROP_CSTD_BEVELINTERVAL = 19,
    IPROP_CSTD_ZIZED = 20,
    IPROP_CSTD_DEPTH = 21,
    IPROP_CSTD_TRANSPARENT = 22,
    IPROP_CSTD_NOBKERASE = 23,
    IPROP_CSTD_MULTILINE = 24,
    IPROP_CSTD_PASSWORD = 25,
    IPROP_CSTD_READONLY = 26,
    IPROP_CSTD_PASSWORDCHAR = 27,
    IPROP_CSTD_HIDESELECTION = 28,
    IPROP_CSTD_MAXLENGTH = 29,
    IPROP_CSTD_SELSTART = 30,
    IPROP_CSTD_SELLENGTH = 31,
    IPROP_CSTD_SELTEXT = 32,
    IPROP_CSTD_LEFTMARGIN = 33,
    IPROP_CSTD_RIGHTMARGIN = 34,
    IPROP_CSTD_BOTTOMMARGIN = 35,
    IPROP_CSTD_RETCAPTION = 36,
    IPROP_CSTD_DDE = 37,
    IPROP_CSTD_NOCAPPRO = 38,
    CSTD_PROPERTY_COUNT = 39,
};

// Codes of common properties in a model's list, as written: the complement of 64 + the index.
constexpr unsigned kCstdCodeBase = 64;
constexpr unsigned kCstdCodeLimit = 4096;
inline PPROPINFO PPROPINFO_CSTD_CODE(unsigned index) {
    return PPROPINFO_STD(kCstdCodeBase + index);
}
// The catalogue index of a list entry written as such a code, -1 for any other entry.
inline int CSTD_CodeIndex(const void* entry) {
    const std::uintptr_t code = VBListCode(entry);
    return code >= kCstdCodeBase && code < kCstdCodeBase + CSTD_PROPERTY_COUNT ? int(code - kCstdCodeBase)
                                                                               : -1;
}

// ---- writing a control model ----------------------------------------------------------------
//
// Every ZIZED control writes its model the same way (Group3D is the shortest example):
// - its property list, `PPROPINFO <Name>Properties[]`, standard properties by PPROPINFO_STD_*,
//   common ones by PPROPINFO_CSTD_CODE, its own by the address of their PROPINFO (flags from
//   cstd::flags), ended by nullptr; runs that several lists share are the CSTD_*_PROPERTIES
//   macros below;
// - `enum <Name>Property : USHORT` naming every position of that list in the same order, with
//   CSTD_*_POSITIONS where the list has the matching run, ended by kPropertyCount and checked
//   against the list with static_assert; the event list and its enum likewise (Button3D and
//   Check3D share theirs, zized/button_events.h);
// - its MODEL as designated initialisers, fields in their order, defaults left out,
//   fsClassStyle kCstdClassStyle;
// - its control procedure, which hands what it does not handle to VBZYRStd, exported again under
//   its upper-case name with TOLVERA_EXPORT_ALIAS (platform/module.h).

// The standard properties from Left to Tag, as every list has them after CtlName and Index.
#define CSTD_PLACEMENT_PROPERTIES                                                                            \
    PPROPINFO_STD_LEFT, PPROPINFO_STD_TOP, PPROPINFO_STD_WIDTH, PPROPINFO_STD_HEIGHT, PPROPINFO_STD_VISIBLE, \
        PPROPINFO_STD_PARENT, PPROPINFO_STD_DRAGMODE, PPROPINFO_STD_DRAGICON, PPROPINFO_STD_TAG
#define CSTD_PLACEMENT_POSITIONS kLeft, kTop, kWidth, kHeight, kVisible, kParent, kDragMode, kDragIcon, kTag
// The font properties, FontName to FontItalic.
#define CSTD_FONT_PROPERTIES                                                                                 \
    PPROPINFO_STD_FONTNAME, PPROPINFO_STD_FONTSIZE, PPROPINFO_STD_FONTUNDER, PPROPINFO_STD_FONTSTRIKE,       \
        PPROPINFO_STD_FONTBOLD, PPROPINFO_STD_FONTITALIC
#define CSTD_FONT_POSITIONS kFontName, kFontSize, kFontUnderline, kFontStrikethru, kFontBold, kFontItalic
// The link properties and _DDE, which answer DDE requests with the caption.
#define CSTD_LINK_PROPERTIES                                                                                 \
    PPROPINFO_STD_LINKITEM, PPROPINFO_STD_LINKMODE, PPROPINFO_STD_LINKTIMEOUT, PPROPINFO_STD_LINKTOPIC,      \
        PPROPINFO_CSTD_CODE(IPROP_CSTD_DDE)
#define CSTD_LINK_POSITIONS kLinkItem, kLinkMode, kLinkTimeout, kLinkTopic, kDDE
// Events: the mouse buttons and moves; dragging, the mouse, the focus and the keys of a control
// that takes the focus; the link conversation.
#define CSTD_MOUSE_EVENTS PEVENTINFO_STD_MOUSEDOWN, PEVENTINFO_STD_MOUSEMOVE, PEVENTINFO_STD_MOUSEUP
#define CSTD_MOUSE_EVENT_POSITIONS kMouseDownEvent, kMouseMoveEvent, kMouseUpEvent
#define CSTD_INPUT_EVENTS                                                                                    \
    PEVENTINFO_STD_DRAGDROP, PEVENTINFO_STD_DRAGOVER, CSTD_MOUSE_EVENTS, PEVENTINFO_STD_GOTFOCUS,             \
        PEVENTINFO_STD_LOSTFOCUS, PEVENTINFO_STD_KEYDOWN, PEVENTINFO_STD_KEYPRESS, PEVENTINFO_STD_KEYUP
#define CSTD_INPUT_EVENT_POSITIONS                                                                           \
    kDragDropEvent, kDragOverEvent, CSTD_MOUSE_EVENT_POSITIONS, kGotFocusEvent, kLostFocusEvent, kKeyDownEvent, \
        kKeyPressEvent, kKeyUpEvent
#define CSTD_LINK_EVENTS                                                                                     \
    PEVENTINFO_STD_LINKCLOSE, PEVENTINFO_STD_LINKERROR, PEVENTINFO_STD_LINKNOTIFY, PEVENTINFO_STD_LINKOPEN
#define CSTD_LINK_EVENT_POSITIONS kLinkCloseEvent, kLinkErrorEvent, kLinkNotifyEvent, kLinkOpenEvent

// The property flags as the framework's tables write them, one letter each (host/vbapi.h says
// what each means): DT_SHORT | S | G | N | F.
namespace cstd::flags {
constexpr FLONG S = PF_fSetData;
constexpr FLONG G = PF_fGetData;
constexpr FLONG N = PF_fSetMsg;
constexpr FLONG C = PF_fSetCheck;
constexpr FLONG F = PF_fSaveData;
constexpr FLONG Q = PF_fGetMsg;
constexpr FLONG H = PF_fNoShow;
constexpr FLONG R = PF_fNoRuntimeW;
constexpr FLONG E = PF_fUpdateOnEdit;
constexpr FLONG A = PF_fPropArray;
} // namespace cstd::flags

// The window-class style of every model: redraw the whole window when its size changes.
constexpr UINT kCstdClassStyle = CS_HREDRAW | CS_VREDRAW;
// Frame style of NonclientZized.
constexpr LONG kNonclientFrame = 2;

extern "C" {

// The catalogue (descriptions with offsets into tagCSTD).
extern PROPINFO PPROPINFO_CSTD[CSTD_PROPERTY_COUNT];

// Enumeration choices mapped to drawing codes; an enum field is an index into its table.
extern const LONG CSTD_ALIGNMENT_CONS[3];
extern const LONG CSTD_SCROLLBARS_CONS[4];
extern const SHORT CSTD_EFFECT_CONS[2];
extern const SHORT CSTD_DEPTH_CONS[3];
extern const SHORT CSTD_ZIZED_CONS[4];
extern const SHORT CSTD_FONT3D_CONS[5];
extern const SHORT CSTD_HALIGN_CONS[3];
extern const SHORT CSTD_VALIGN_CONS[3];

// Library attach: records the instance, empties the model table. 0.
SHORT CSTD_Enable(HINSTANCE hInstance);
// Library detach: frees the registered models' property lists. 0.
SHORT CSTD_Disable();
// Registers a private copy of the model (instance data enlarged by tagCSTD, common codes
// resolved). The host's result; 0 when all 50 slots are taken. lpModel must stay alive.
BOOL VBZYRRegisterModel(HINSTANCE hInstance, LPMODEL lpModel);
// The control's common block; null for a null control.
LPCSTD VBDerefCSTD(HCTL hctl);
// The frame description of the block's bevel properties on the window's client rectangle. 0.
SHORT CSTD_GETFRAME3DSTRUCT(HWND hwnd, LPCSTD lpCSTD, _Zized3D* fd);
// Common message handling; ends in VBDefControlProc for what it does not handle.
LRESULT VBZYRStd(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
// HG_Duplicate, declared in rededu.h, is exported by the framework too (duplicate.cpp).

} // extern "C"

// Helpers for control procedures (not exported).
namespace cstd {
// The caption as NUL-terminated text while the lock lives; "" without a caption.
class CaptionLock {
public:
    explicit CaptionLock(const tagCSTD* block);
    ~CaptionLock();
    CaptionLock(const CaptionLock&) = delete;
    CaptionLock& operator=(const CaptionLock&) = delete;
    LPCSTR text() const { return m_text; }

private:
    HGLOBAL m_block;
    LPCSTR m_text;
};

// Sets a creation default of the property at `position` through the host. A property the host
// keeps read-only while the program runs (_NOBKERASE, NonclientZized) is stored in its field
// directly, as the host would store it. Booleans take -1 for true.
ERR setDefault(HCTL hctl, USHORT position, LONG_PTR value);
struct Default {
    USHORT position;
    LONG_PTR value;
};
// The creation defaults of a control, in order, each as setDefault sets it.
void setDefaults(HCTL hctl, std::initializer_list<Default> defaults);
// WM_NCCREATE for a control with nothing else to do then: the common handling, then `defaults`.
LRESULT createWithDefaults(HCTL hctl, HWND hwnd, WPARAM wParam, LPARAM lParam,
                           std::initializer_list<Default> defaults);

// The device context of a paint request: the one supplied in wParam, or a window paint begun
// here and ended when the scope closes.
class PaintScope {
public:
    PaintScope(HWND hwnd, WPARAM suppliedDc);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return m_dc; }
    bool began() const { return m_began; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
    bool m_began;
};

// An off-screen copy of the client area: drawing goes to dc(), and the picture reaches the
// window's device context in one block transfer when the scope closes, so that the layers of a
// frame never flicker. A font selected with selectFont is deselected again before that.
class OffscreenPaint {
public:
    OffscreenPaint(HDC target, const RECT& client);
    ~OffscreenPaint();
    OffscreenPaint(const OffscreenPaint&) = delete;
    OffscreenPaint& operator=(const OffscreenPaint&) = delete;
    HDC dc() const { return m_memory; }
    // Selects `font` into dc() (nothing for a null font).
    void selectFont(HFONT font);

private:
    HDC m_target;
    RECT m_client;
    HDC m_memory;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    HGDIOBJ m_oldFont;
};

// Formatting flags of AlignVer and AlignHor: top 0, bottom 0x08, middle 0x04; left 0,
// right 0x02, centre 0x01.
WORD verticalFormat(const tagCSTD* cs);
WORD horizontalFormat(const tagCSTD* cs);
// The 3D text style of Font3D.
SHORT font3DStyle(const tagCSTD* cs);

// Number of slots in the model table.
constexpr int kModelSlots = 50;
// Models registered since the last CSTD_Enable.
int modelCount();
} // namespace cstd
