// The common 3D property block, model registration and the common message handler.
#include "zized/cstd/cstd.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/memory.h"
#include "platform/module.h"
#include "platform/strings.h"
#include "platform/user.h"

namespace {

using namespace cstd::flags;

// Narrows the field offsets of the property table to 16 bits, so the fields of tagCSTD named there
// have to begin below 64 KB.
constexpr USHORT at(std::size_t offset) {
    return USHORT(offset);
}

// Byte 49 of a class-name slot holds the model number.
constexpr int kClassNameSlot = 50;
// The last byte of the slot, behind the text and its NUL. VBZYRRegisterModel writes it;
// Context::of and VBDerefCSTD read it to get from a control back to its slot.
constexpr int kModelNumberByte = 49;

// Registration tables, one copy per loaded library.
MODEL ZYRModel[cstd::kModelSlots];
// The library's own model is kept by pointer, not copied, so it has to stay in place as long as
// its controls live. The host gets the changed copy in ZYRModel.
LPMODEL lpOModel[cstd::kModelSlots];
char ModelCN[cstd::kModelSlots][kClassNameSlot];
// Each pointer leads into the locked block of the same slot in hlZYRProp. The two are set and
// cleared together, and the lock lasts as long as the list is in use.
PPROPINFO* ZYRProp[cstd::kModelSlots];
HLOCAL hlZYRProp[cstd::kModelSlots];
// The next slot to hand out. It is no measure of the slots that hold lists, because CSTD_Enable
// sets it back to 0.
int ModelCount = 0;
HINSTANCE lhInstance;

void releasePropertyList(int slot) {
    // A slot that was already released is passed over, which lets CSTD_Disable go over the same
    // slots twice.
    if (!hlZYRProp[slot]) return;
    // The unlock comes first because a locked local block is not freed.
    LocalUnlock(hlZYRProp[slot]);
    LocalFree(hlZYRProp[slot]);
    hlZYRProp[slot] = HLOCAL();
    ZYRProp[slot] = nullptr;
    ZYRModel[slot].npproplist = nullptr;
}

// What every VBZYRStd entry works out first: it is re-entered through the host, so nothing is
// kept from one message to the next.
struct Context {
    LPMODEL registered = nullptr;
    LPMODEL original = nullptr;
    PPROPINFO* registeredList = nullptr;
    PPROPINFO* originalList = nullptr;
    int number = -1;

    static Context of(HCTL hctl) {
        Context c;
        c.registered = VBGetControlModel(hctl);
        // On this early return original is still null, so valid() is false and the caller falls
        // back on the host's default handling.
        if (!c.registered || !c.registered->npszClassName) return c;
        // Read as an unsigned byte, so a number above 127 would not turn into a negative index.
        c.number = BYTE(c.registered->npszClassName[kModelNumberByte]);
        if (c.number >= cstd::kModelSlots || !lpOModel[c.number]) return Context{};
        c.original = lpOModel[c.number];
        // The two lists have the same order but different contents. The registered one holds
        // property records in place of the common codes, the original one still holds the codes
        // that CSTD_CodeIndex understands. A position from the host therefore fits both.
        c.registeredList = c.registered->npproplist;
        c.originalList = c.original->npproplist;
        return c;
    }
    bool valid() const { return original != nullptr; }
    // The catalogue index of the entry at `position` of the list as written, -1 for none.
    int commonAt(WPARAM position) const {
        if (!originalList) return -1;
        // Walking up to the null entry instead of indexing directly means that a position beyond
        // the end gives -1 and reads nothing past the list.
        for (WPARAM k = 0; originalList[k]; ++k)
            if (k == position) return CSTD_CodeIndex(originalList[k]);
        return -1;
    }
    bool lists(unsigned index) const {
        if (!originalList) return false;
        for (PPROPINFO* p = originalList; *p; ++p)
            if (CSTD_CodeIndex(*p) == int(index)) return true;
        return false;
    }
    bool registeredIs(WPARAM position, PPROPINFO code) const {
        if (!registeredList) return false;
        // Standard properties such as the caption keep their codes in the registered list, so a
        // plain comparison finds them.
        for (WPARAM k = 0; registeredList[k]; ++k)
            if (k == position) return registeredList[k] == code;
        return false;
    }
};

bool ncFrameApplies(HWND hwnd, const tagCSTD* cs) {
    // Only the low word of NCFRAME is compared; the high word may hold anything.
    if (LOWORD(DWORD(cs->NCFRAME)) != kNonclientFrame) return false;
    // A window with either scroll bar gets no frame in its non-client area, so WM_NCCALCSIZE and
    // WM_NCPAINT go the default way for it.
    return (DWORD(GetWindowLong(hwnd, GWL_STYLE)) & (WS_HSCROLL | WS_VSCROLL)) == 0;
}

void replaceCaption(HCTL hctl, LPCSTR text) {
    if (!text) text = "";
    const DWORD length = DWORD(std::strlen(text));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, text, length + 1);
        GlobalUnlock(block);
    }
    // The allocation may have moved the instance data: find the block again.
    tagCSTD* cs = VBDerefCSTD(hctl);
    // The old block is freed only after the new one is filled, so text that points into the
    // present caption can still be copied. When the allocation failed, the new handle is 0 and the
    // caption counts as empty.
    if (cs->hgCAPTION) GlobalFree(cs->hgCAPTION);
    cs->hgCAPTION = block;
}

int captionLength(const tagCSTD* cs) {
    if (!cs->hgCAPTION) return 0;
    auto* text = static_cast<LPCSTR>(GlobalLock(cs->hgCAPTION));
    int length = text ? int(std::strlen(text)) : 0;
    GlobalUnlock(cs->hgCAPTION);
    return length;
}

// Sets the property at CAPTIONINDEX through the host; false when the list has no caption there.
bool setCaptionProperty(HCTL hctl, const Context& ctx, LPCSTR text) {
    const tagCSTD* cs = VBDerefCSTD(hctl);
    const USHORT position = cs->CAPTIONINDEX;
    // WM_NCCREATE sets CAPTIONINDEX only when it finds a caption or text property. The entry is
    // checked again here so that a model with neither does not get some other property set.
    if (!ctx.registeredIs(position, PPROPINFO_STD_CAPTION) && !ctx.registeredIs(position, PPROPINFO_STD_TEXT))
        return false;
    // Nothing is stored here. The host comes back with VBM_SETPROPERTY, and for a caption
    // onSetProperty then replaces the block.
    VBSetControlProperty(hctl, position, LONG_PTR(text));
    return true;
}

// Lets the platform lay the non-client frame out again: one pixel larger and back.
void refreshNonclientFrame(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Read before the window is hidden, so that one that was already invisible is not shown at the
    // end.
    const bool visible = (DWORD(GetWindowLong(hwnd, GWL_STYLE)) & WS_VISIBLE) != 0;
    ShowWindow(hwnd, SW_HIDE);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    // A real change of size makes the platform send WM_NCCALCSIZE, where the frame margin is
    // worked out. A window of 100 by 40 goes to 101 by 41 and back; its position, order and
    // activation stay as they are.
    SetWindowPos(hwnd, HWND(), 0, 0, width + 1, height + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd, HWND(), 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (visible) ShowWindow(hwnd, SW_SHOWNA);
}

LRESULT onSetProperty(HCTL hctl, HWND hwnd, const Context& ctx, WPARAM wParam, LPARAM lParam) {
    // The caption is tested first because it is no common property: commonAt would give -1 and the
    // call would go straight to the host.
    if (ctx.registeredIs(wParam, PPROPINFO_STD_CAPTION)) {
        replaceCaption(hctl, reinterpret_cast<LPCSTR>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    const int index = ctx.commonAt(wParam);
    if (index < 0) return VBDefControlProc(hctl, hwnd, USHORT(VBM_SETPROPERTY), wParam, lParam);
    switch (index) {
    case IPROP_CSTD_OUTLINE:
    case IPROP_CSTD_EXTBEFFECT:
    case IPROP_CSTD_INTBEFFECT:
    case IPROP_CSTD_EXTBWIDTH:
    case IPROP_CSTD_INTBWIDTH:
    case IPROP_CSTD_BEVELINTERVAL:
        // These six properties are the ones CSTD_GETFRAME3DSTRUCT reads. With the frame in the
        // non-client area their change can move the client area's edge, and InvalidateRect, which
        // reaches the client area only, would leave the old margin standing.
        if (LOWORD(DWORD(VBDerefCSTD(hctl)->NCFRAME)) == kNonclientFrame)
            refreshNonclientFrame(hwnd);
        else
            InvalidateRect(hwnd, nullptr, TRUE);
        return VBDefControlProc(hctl, hwnd, USHORT(VBM_SETPROPERTY), wParam, lParam);
    case IPROP_CSTD_HWND:
    case IPROP_CSTD_HFONT:
    case IPROP_CSTD_SCROLLBARS:
    case IPROP_CSTD_NONCLIENTZIZED:
    case IPROP_CSTD_TRANSPARENT:
    case IPROP_CSTD_NOBKERASE:
    case IPROP_CSTD_SELSTART:
    case IPROP_CSTD_SELLENGTH:
    case IPROP_CSTD_SELTEXT:
    case IPROP_CSTD_RETCAPTION:
    case IPROP_CSTD_DDE:
    // The properties of this group are left to the host without a repaint from here.
    case IPROP_CSTD_NOCAPPRO: return VBDefControlProc(hctl, hwnd, USHORT(VBM_SETPROPERTY), wParam, lParam);
    // The remaining common properties need only a repaint.
    default: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    }
}

LRESULT onCheckProperty(HCTL hctl, HWND hwnd, const Context& ctx, WPARAM wParam, LPARAM lParam) {
    const int index = ctx.commonAt(wParam);
    switch (index) {
    case -1:
    case IPROP_CSTD_HWND:
    case IPROP_CSTD_HFONT:
    case IPROP_CSTD_NONCLIENTZIZED:
    case IPROP_CSTD_TRANSPARENT:
    case IPROP_CSTD_NOBKERASE: break;
    default:
        // This rests on the order of the property table: common properties up to BottomMargin are
        // accepted with 0 unless named above, while RetCaption, _DDE and _NOCAPPRO behind it go to
        // the host along with properties that are not common.
        if (index <= IPROP_CSTD_BOTTOMMARGIN) return 0;
        break;
    }
    return VBDefControlProc(hctl, hwnd, USHORT(VBM_CHECKPROPERTY), wParam, lParam);
}

// The host's link request records: the data size at offset 2, the block handle at offset 6.
constexpr std::size_t kLinkSizeOffset = 2;
// The 4-byte size fills offsets 2 to 5 and the 2-byte handle 6 and 7. The size is not aligned to
// 4, so both are moved with memcpy.
constexpr std::size_t kLinkHandleOffset = 6;
constexpr WPARAM kPlainTextFormat = 1; // CF_TEXT

LRESULT onLinkGetData(HCTL hctl, HWND hwnd, LPARAM lParam) {
    // The text is asked for by window messages, not read from hgCAPTION, so a control with
    // NOCAPTIONPRO set answers through the default handling.
    const int length = int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
    // One more for the NUL: 5 characters ask for 6 bytes. A negative answer counts as no text.
    const DWORD size = DWORD(length < 0 ? 0 : length) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (auto* p = static_cast<char*>(GlobalLock(block))) {
        // Leaves a valid empty string in case WM_GETTEXT writes nothing.
        p[0] = '\0';
        SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(p));
        GlobalUnlock(block);
    }
    auto* record = reinterpret_cast<BYTE*>(lParam);
    const WORD handle = block.value();
    std::memcpy(record + kLinkSizeOffset, &size, sizeof size);
    // The handle passes to the host with the record, so the block is not freed here.
    std::memcpy(record + kLinkHandleOffset, &handle, sizeof handle);
    (void)hctl;
    return 0;
}

LRESULT onLinkSetData(HCTL hctl, const Context& ctx, LPARAM lParam) {
    auto* record = reinterpret_cast<const BYTE*>(lParam);
    WORD handle = 0;
    std::memcpy(&handle, record + kLinkHandleOffset, sizeof handle);
    HGLOBAL block(handle);
    if (auto* text = static_cast<LPCSTR>(GlobalLock(block))) {
        // The block stays locked during the call because the text is read straight from it. It
        // came with the record and is not freed here.
        setCaptionProperty(hctl, ctx, text);
        GlobalUnlock(block);
    }
    return 0;
}

} // namespace

extern "C" {

// The order is binding: the entry at index k answers the list code kCstdCodeBase + k and has to
// match the IPROP_CSTD_ constant of the same number, so hwnd, the sixth entry, is index 5.
// Inserting or moving an entry changes the meaning of the codes in each model's list. The choices
// of an enumerated property are NUL-terminated strings in a row, followed by the highest value:
// three choices give 2.
PROPINFO PPROPINFO_CSTD[CSTD_PROPERTY_COUNT] = {
    {"TopMargin", DT_SHORT | S | G | N | C | F, at(offsetof(tagCSTD, TOPMARGIN))},
    {"MarginVetical", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, VERMARGIN))},
    {"MarginHorizontal", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, HORMARGIN))},
    {"AlignVer", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, VALIGN)), 0, 0,
     "0 - Top\0"
     "1 - Bottom\0"
     "2 - Middle\0",
     2},
    {"AlignHor", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, HALIGN)), 0, 0,
     "0 - Left\0"
     "1 - Right\0"
     "2 - Center\0",
     2},
    {"hwnd", DT_LONG | Q | H | R, 0},
    {"Font3D", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, FONT3D)), 0, 0,
     "0 - None\0"
     "1 - Insert\0"
     "2 - Insert with heavy shading\0"
     "3 - Raised\0"
     "4 - Raised with heavy shading\0",
     4},
    {"HFont", DT_LONG | N | H | R | F, 0},
    {"Alignment", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, ALIGNMENT)), 0, 0,
     "0 - Left Justify\0"
     "1 - Right Justify\0"
     "2 - Center\0",
     2},
    {"Picture", DT_PICTURE | S | G | N | C | F, at(offsetof(tagCSTD, hPIC))},
    {"ScrollBars", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, SCROLLBARS)), 0, 0,
     "0 - None\0"
     "1 - Horizontal\0"
     "2 - Vertical\0"
     "3 - Both\0",
     3},
    {"NonclientZized", DT_LONG | S | G | H | R | F, at(offsetof(tagCSTD, NCFRAME))},
    {"IgnoreZized", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, IGNOREFRAME))},
    {"Outline", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, OUTLINE))},
    {"ExteriorBevelEffect", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, EXTBEFFECT)), 0, 0,
     "0 - Insert\0"
     "1 - Raised\0",
     1},
    {"InteriorBevelEffect", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, INTBEFFECT)), 0, 0,
     "0 - Insert\0"
     "1 - Raised\0",
     1},
    {"ExteriorBevelWidth", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, EXTBWIDTH))},
    {"InteriorBevelWidth", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, INTBWIDTH))},
    {"Effect", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, EFFECT)), 0, 0,
     "0 - Insert\0"
     "1 - Raised\0",
     1},
    {"BevelInterval", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, INTBSPACE))},
    {"Zized", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, ZIZED)), 0, 0,
     "0 - None\0"
     "1 - Insert\0"
     "2 - Raised\0"
     "3 - Line\0",
     3},
    {"Depth", DT_ENUM | S | G | N | C | F, at(offsetof(tagCSTD, DEPTH)), 0, 0,
     "0 - None\0"
     "1 - Insert\0"
     "2 - Raised\0",
     2},
    {"Transparent", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, TRANS))},
    {"_NOBKERASE", DT_BOOL | S | G | H | R | F, at(offsetof(tagCSTD, NOBKERASE))},
    {"Multiline", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, MULTILINE))},
    {"Password", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, PASSWORD))},
    {"ReadOnly", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, READONLY))},
    {"PasswordChar", DT_HSZ | S | G | N | C | F | E, at(offsetof(tagCSTD, PASSWORDCHAR))},
    {"HideSelection", DT_BOOL | S | G | N | C | F, at(offsetof(tagCSTD, HIDESEL))},
    {"MaxLength", DT_LONG | S | G | N | C | F, at(offsetof(tagCSTD, MAXLENGTH))},
    {"SelStart", DT_LONG | N | C | Q | H, 0},
    {"SelLength", DT_LONG | N | C | Q | H, 0},
    {"SelText", DT_HSZ | N | C | Q | H, 0},
    {"LeftMargin", DT_SHORT | S | G | N | C | F, at(offsetof(tagCSTD, LEFTMARGIN))},
    {"RightMargin", DT_SHORT | S | G | N | C | F, at(offsetof(tagCSTD, RIGHTMARGIN))},
    {"BottomMargin", DT_SHORT | S | G | N | C | F, at(offsetof(tagCSTD, BOTTOMMARGIN))},
    {"RetCaption", DT_HLSTR | Q | H | R, 0},
    {"_DDE", DT_BOOL | S | G | H, at(offsetof(tagCSTD, DDE))},
    {"_NOCAPPRO", DT_BOOL | S | G | H, at(offsetof(tagCSTD, NOCAPTIONPRO))},
};

const LONG CSTD_ALIGNMENT_CONS[3] = {0, 1, 2};
// Indexed by the ScrollBars property and given as window style bits: 0x100000 is WS_HSCROLL,
// 0x200000 WS_VSCROLL, and the last entry is both together.
const LONG CSTD_SCROLLBARS_CONS[4] = {0, 0x100000, 0x200000, 0x300000};
const SHORT CSTD_EFFECT_CONS[2] = {1, 4};
// Insert is 1 and raised is 4, as in the effect and Zized tables, but the index differs: here 0
// means none, so raised is index 2 and not 1.
const SHORT CSTD_DEPTH_CONS[3] = {0, 1, 4};
const SHORT CSTD_ZIZED_CONS[4] = {0, 1, 4, 0x10};
const SHORT CSTD_FONT3D_CONS[5] = {0, 1, 2, 4, 8};
const SHORT CSTD_HALIGN_CONS[3] = {0, 1, 2};
// Follows the order of AlignVer: top, bottom, middle. The values are not DrawText flags;
// verticalFormat translates them.
const SHORT CSTD_VALIGN_CONS[3] = {4, 8, 0x10};

SHORT CSTD_Enable(HINSTANCE hInstance) {
    lhInstance = hInstance;
    // Only the count goes back. The slots keep their entries, so controls of models registered
    // earlier still find theirs until the slot is used again.
    ModelCount = 0;
    return 0;
}

SHORT CSTD_Disable() {
    while (ModelCount > 0)
        releasePropertyList(--ModelCount);
    // Lists of an earlier round of registrations (CSTD_Enable starts the count again after the
    // first host's) are released too: a slot keeps its list until the library lets go of it.
    for (int slot = 0; slot < cstd::kModelSlots; ++slot)
        releasePropertyList(slot);
    return 0;
}

BOOL VBZYRRegisterModel(HINSTANCE hInstance, LPMODEL lpModel) {
    if (ModelCount >= cstd::kModelSlots || !lpModel) return FALSE;
    // The slot is taken before the host has answered, and it stays taken when the host refuses the
    // model.
    const int m = ModelCount++;
    lpOModel[m] = lpModel;
    ZYRModel[m] = *lpModel;
    // The common block follows the model's own data: with 20 bytes of its own, tagCSTD begins at
    // offset 20. VBDerefCSTD relies on this and adds the original size.
    ZYRModel[m].cbCtlExtra = USHORT(lpModel->cbCtlExtra + sizeof(tagCSTD));

    std::memset(ModelCN[m], 0, sizeof ModelCN[m]);
    // lstrcpyn counts the NUL in its limit, so at most 48 characters of the name are kept and byte
    // 49 stays free for the number. Longer names are cut.
    if (lpModel->npszClassName) lstrcpyn(ModelCN[m], lpModel->npszClassName, kModelNumberByte);
    ModelCN[m][kModelNumberByte] = char(m);
    ZYRModel[m].npszClassName = ModelCN[m];

    // A slot used again (a further host) lets go of its earlier list once the host holds the new.
    HLOCAL previous = hlZYRProp[m];
    std::size_t count = 0;
    if (lpModel->npproplist)
        while (lpModel->npproplist[count])
            ++count;
    // One entry more than counted, for the null that ends the list. The lock taken next is held
    // until the slot is released or used again.
    hlZYRProp[m] = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, UINT((count + 1) * sizeof(PPROPINFO)));
    ZYRProp[m] = static_cast<PPROPINFO*>(LocalLock(hlZYRProp[m]));
    if (ZYRProp[m]) {
        if (count) std::memcpy(ZYRProp[m], lpModel->npproplist, count * sizeof(PPROPINFO));
        ZYRProp[m][count] = nullptr;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uintptr_t code = VBListCode(ZYRProp[m][k]);
            // The range is tested before the subtraction is used as an index. Codes outside it,
            // such as those of standard properties, and the model's own records stay as they were.
            if (code >= kCstdCodeBase && code < kCstdCodeLimit && code - kCstdCodeBase < CSTD_PROPERTY_COUNT)
                ZYRProp[m][k] = &PPROPINFO_CSTD[code - kCstdCodeBase];
        }
    }
    ZYRModel[m].npproplist = ZYRProp[m];

    // The host gets pointers into the static tables, not to locals, so they stay valid after this
    // function returns.
    const BOOL result = VBRegisterModel(hInstance, &ZYRModel[m]);
    if (previous) {
        LocalUnlock(previous);
        LocalFree(previous);
    }
    return result;
}

// The result points into the control's instance data, which may move when the host or the window
// procedure is called. Fetch it again after such a call instead of keeping it.
LPCSTD VBDerefCSTD(HCTL hctl) {
    if (!hctl) return nullptr;
    LPMODEL model = VBGetControlModel(hctl);
    if (!model || !model->npszClassName) return nullptr;
    const int number = BYTE(model->npszClassName[kModelNumberByte]);
    if (number >= cstd::kModelSlots || !lpOModel[number]) return nullptr;
    auto* data = static_cast<BYTE*>(VBDerefControl(hctl));
    if (!data) return nullptr;
    // The original size is needed here; the registered one already includes tagCSTD and would lead
    // past it.
    return reinterpret_cast<LPCSTD>(data + lpOModel[number]->cbCtlExtra);
}

SHORT CSTD_GETFRAME3DSTRUCT(HWND hwnd, LPCSTD lpCSTD, _Zized3D* fd) {
    fd->Outline = SHORT(lpCSTD->OUTLINE);
    fd->BevelWidth = SHORT(lpCSTD->EXTBWIDTH);
    fd->BorderWidth = SHORT(lpCSTD->INTBSPACE);
    // The mask keeps the index within the table of two: an effect of 0 gives 1 and an effect of 1
    // gives 4.
    fd->BevelInner = SHORT(CSTD_EFFECT_CONS[BYTE(lpCSTD->INTBEFFECT) & 1] | bevkit::kBevelInnerOwnWidth);
    fd->InnerBevelWidth = SHORT(lpCSTD->INTBWIDTH);
    fd->BevelOuter = CSTD_EFFECT_CONS[BYTE(lpCSTD->EXTBEFFECT) & 1];
    // This is the client rectangle. WM_NCPAINT puts the window's rectangle in its place before it
    // draws.
    GetClientRect(hwnd, &fd->frc);
    return 0;
}

LRESULT VBZYRStd(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    if (!hctl) return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
    const Context ctx = Context::of(hctl);
    tagCSTD* cs = VBDerefCSTD(hctl);
    if (!ctx.valid() || !cs) return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);

    // A case that breaks hands the message on to VBDefControlProc at the end; a case that returns
    // has dealt with it completely.
    switch (msg) {
    case WM_SETTEXT:
        if (cs->NOCAPTIONPRO) break;
        if (!setCaptionProperty(hctl, ctx, reinterpret_cast<LPCSTR>(lParam))) break;
        return 0;
    case WM_GETTEXT: {
        if (cs->NOCAPTIONPRO) break;
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        const int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        buffer[0] = '\0';
        if (!cs->hgCAPTION) return 0;
        int copied = 0;
        if (auto* text = static_cast<LPCSTR>(GlobalLock(cs->hgCAPTION))) {
            // The buffer size includes the NUL: for "Hello" and a size of 4, "Hel" is copied and 3
            // returned.
            copied = std::min(int(std::strlen(text)), size - 1);
            std::memcpy(buffer, text, std::size_t(copied));
            buffer[copied] = '\0';
        }
        GlobalUnlock(cs->hgCAPTION);
        return copied;
    }
    case WM_GETTEXTLENGTH:
        if (cs->NOCAPTIONPRO) break;
        return captionLength(cs);
    case WM_ERASEBKGND:
        if (cs->NOBKERASE) return 0;
        break;
    case WM_GETFONT:
        // The font is kept here only for models that list HFont; for others the host answers.
        if (!ctx.lists(IPROP_CSTD_HFONT)) break;
        return LRESULT(cs->HFONT.value());
    case WM_SETFONT:
        if (!ctx.lists(IPROP_CSTD_HFONT)) break;
        // Only the handle is kept. The font still belongs to whoever sent it, and WM_NCDESTROY
        // does not delete it.
        cs->HFONT = HFONT(WORD(wParam));
        if (LOWORD(DWORD(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_NCCREATE:
        // The handles have to be 0 before a property is set, since replaceCaption frees whatever
        // nonzero handle it finds.
        cs->hgCAPTION = HGLOBAL();
        cs->hPIC = HPIC();
        cs->ERBCLICK = 0;
        cs->ADULT = 1;
        if (ctx.registeredList) {
            for (BYTE k = 0; ctx.registeredList[k]; ++k) {
                if (ctx.registeredList[k] == PPROPINFO_STD_CAPTION ||
                    ctx.registeredList[k] == PPROPINFO_STD_TEXT) {
                    // The first caption or text property wins, and its position in the registered
                    // list is what setCaptionProperty later hands to the host.
                    cs->CAPTIONINDEX = k;
                    break;
                }
            }
        }
        break;
    case WM_NCDESTROY:
        if (cs->hgCAPTION) GlobalFree(cs->hgCAPTION);
        cs->hgCAPTION = HGLOBAL();
        if (cs->hPIC) {
            HPIC picture = cs->hPIC;
            // The field is cleared before the host is called, so a message that arrives during the
            // call does not find a picture that is being freed.
            cs->hPIC = HPIC();
            VBFreePic(picture);
        }
        break;
    case WM_NCCALCSIZE: {
        if (!ncFrameApplies(hwnd, cs)) break;
        // The default handling works out the standard client rectangle first; the frame margin is
        // then taken off that.
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        // The call above can move the instance data, so the old pointer is not used again.
        cs = VBDerefCSTD(hctl);
        _Zized3D fd;
        CSTD_GETFRAME3DSTRUCT(hwnd, cs, &fd);
        const int m = GLZized3DMargin(fd);
        // Both forms of the message fit this cast, because NCCALCSIZE_PARAMS begins with the
        // rectangle to change.
        auto* rc = reinterpret_cast<RECT*>(lParam);
        rc->left += m;
        rc->top += m;
        rc->right -= m;
        rc->bottom -= m;
        // In a small window the margins can cross: 10 wide with a margin of 6 gives left 6 and
        // right 4, which is set to 6 so that the width is 0 and not negative.
        if (rc->right < rc->left) rc->right = rc->left;
        if (rc->bottom < rc->top) rc->bottom = rc->top;
        return result;
    }
    case WM_NCPAINT: {
        if (!ncFrameApplies(hwnd, cs)) break;
        _Zized3D fd;
        CSTD_GETFRAME3DSTRUCT(hwnd, cs, &fd);
        RECT window;
        GetWindowRect(hwnd, &window);
        // A window DC has its origin at the window's top left corner, so the screen coordinates
        // are turned into a rectangle from 0,0.
        fd.frc = RECT{0, 0, SHORT(window.right - window.left), SHORT(window.bottom - window.top)};
        fd.BevelInner |= bevkit::kBevelInnerNoFill;
        HDC dc = GetWindowDC(hwnd);
        GLDrawZized3D(dc, fd);
        ReleaseDC(hwnd, dc);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case VBM_CHECKPROPERTY: return onCheckProperty(hctl, hwnd, ctx, wParam, lParam);
    case VBM_GETPROPERTY:
        // The window handle is not stored in the block, so it is asked from the host each time.
        if (ctx.commonAt(wParam) == IPROP_CSTD_HWND) {
            *reinterpret_cast<LONG_PTR*>(lParam) = LONG_PTR(VBGetControlHwnd(hctl).value());
            return 0;
        }
        break;
    case VBM_SETPROPERTY: return onSetProperty(hctl, hwnd, ctx, wParam, lParam);
    case VBM_LINKENUMFORMATS:
        if (!cs->DDE) break;
        // Format 0 is the first one asked for and gets 1, plain text; the next request gets 0,
        // which ends the enumeration.
        return lParam == 0 ? 1 : 0;
    case VBM_LINKGETDATA:
        if (!cs->DDE || wParam != kPlainTextFormat) break;
        return onLinkGetData(hctl, hwnd, lParam);
    case VBM_LINKSETDATA:
        if (!cs->DDE || wParam != kPlainTextFormat) break;
        return onLinkSetData(hctl, ctx, lParam);
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(CSTD_Enable, CSTD_ENABLE);
TOLVERA_EXPORT_ALIAS(CSTD_Disable, CSTD_DISABLE);
TOLVERA_EXPORT_ALIAS(VBZYRRegisterModel, VBZYRREGISTERMODEL);
TOLVERA_EXPORT_ALIAS(VBDerefCSTD, VBDEREFCSTD);
TOLVERA_EXPORT_ALIAS(VBZYRStd, VBZYRSTD);

namespace cstd {

// The text starts as "" and changes only when the lock succeeds, so a null block, a missing
// caption and a failed lock all read as empty text. The pointer holds only while this object
// lives.
CaptionLock::CaptionLock(const tagCSTD* block) : m_block(block ? block->hgCAPTION : HGLOBAL()), m_text("") {
    if (m_block)
        if (auto* p = static_cast<LPCSTR>(GlobalLock(m_block))) m_text = p;
}

CaptionLock::~CaptionLock() {
    if (m_block) GlobalUnlock(m_block);
}

int modelCount() {
    return ModelCount;
}

PaintScope::PaintScope(HWND hwnd, WPARAM suppliedDc) : m_hwnd(hwnd), m_dc(WORD(suppliedDc)), m_began(false) {
    // A DC that came with the message is used as it is and stays the sender's. Only one from
    // BeginPaint is ended in the destructor.
    if (!m_dc) {
        m_dc = BeginPaint(hwnd, &m_ps);
        m_began = true;
    }
}

PaintScope::~PaintScope() {
    if (m_began) EndPaint(m_hwnd, &m_ps);
}

// The bitmap is made to match the target, because a new memory DC holds a monochrome one and would
// give a bitmap without colours. Its size is the right and bottom of the client rectangle, which
// therefore has to start at 0,0.
OffscreenPaint::OffscreenPaint(HDC target, const RECT& client)
    : m_target(target), m_client(client), m_memory(CreateCompatibleDC(target)),
      m_bitmap(CreateCompatibleBitmap(target, client.right, client.bottom)), m_oldBitmap(SelectObject(m_memory, m_bitmap)) {}

OffscreenPaint::~OffscreenPaint() {
    // The finished picture is copied while the bitmap is still selected. After that the order
    // matters: the old objects go back in first, since a bitmap that is selected in a DC cannot be
    // deleted.
    BitBlt(m_target, 0, 0, m_client.right, m_client.bottom, m_memory, 0, 0, SRCCOPY);
    if (m_oldFont) SelectObject(m_memory, m_oldFont);
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
}

void OffscreenPaint::selectFont(HFONT font) {
    if (!font) return;
    const HGDIOBJ previous = SelectObject(m_memory, font);
    // Only the first font replaced is remembered, so after several calls the destructor still puts
    // back the one the DC started with. The selected fonts are not deleted here.
    if (!m_oldFont) m_oldFont = previous;
}

WORD verticalFormat(const tagCSTD* cs) {
    // Values above 2 are taken as 2. The results are DrawText flags: a VALIGN of 1 gives 8 and
    // DT_BOTTOM, 2 gives 0x10 and DT_VCENTER, which DrawText heeds only for a single line.
    switch (CSTD_VALIGN_CONS[std::min<BYTE>(cs->VALIGN, 2)]) {
    case 8: return 0x08;    // bottom
    case 0x10: return 0x04; // middle
    default: return 0;      // top
    }
}

WORD horizontalFormat(const tagCSTD* cs) {
    // The property and DrawText number these the other way round: right is 1 here but 2 as
    // DT_RIGHT, centre is 2 here but 1 as DT_CENTER.
    switch (CSTD_HALIGN_CONS[std::min<BYTE>(cs->HALIGN, 2)]) {
    case 1: return 0x02; // right
    case 2: return 0x01; // centre
    default: return 0;
    }
}

SHORT font3DStyle(const tagCSTD* cs) {
    // A value above 4 counts as 4, so the index stays in the table; 3, raised, gives 4.
    return CSTD_FONT3D_CONS[std::min<BYTE>(cs->FONT3D, 4)];
}

ERR setDefault(HCTL hctl, USHORT position, LONG_PTR value) {
    const ERR err = VBSetControlProperty(hctl, position, value);
    // Only a refusal because the property is read-only leads to the direct write below. Success
    // and other errors go back as they are.
    if (err != ERR_PROPREADONLY) return err;
    const Context ctx = Context::of(hctl);
    if (!ctx.registeredList) return err;
    const PROPINFO* info = nullptr;
    for (USHORT k = 0; ctx.registeredList[k]; ++k)
        if (k == position) info = ctx.registeredList[k];
    // Entries below kStandardCodeLimit are codes and not records, so this is tested before fl is
    // read through the pointer. Without PF_fSetData the property has no data field to write.
    if (!info || VBListCode(info) < kStandardCodeLimit || !(info->fl & PF_fSetData)) return err;
    auto* field = static_cast<BYTE*>(VBDerefControl(hctl)) + info->offsetData;
    switch (info->fl & PF_datatype) {
    case DT_ENUM: *field = BYTE(value); break;
    case DT_SHORT:
    case DT_BOOL: {
        // True is stored as -1, with all bits set, whatever nonzero value came in; a plain short
        // is stored as given.
        const SHORT v = SHORT((info->fl & PF_datatype) == DT_BOOL ? (value ? -1 : 0) : value);
        std::memcpy(field, &v, sizeof v);
        break;
    }
    case DT_LONG:
    case DT_COLOR: {
        const LONG v = LONG(value);
        std::memcpy(field, &v, sizeof v);
        break;
    }
    // Strings, pictures and other types are not written directly, and the host's error stands.
    default: return err;
    }
    return 0;
}

void setDefaults(HCTL hctl, std::initializer_list<Default> defaults) {
    // The values are set in the order given, and one that fails does not stop the rest.
    for (const Default& d : defaults) setDefault(hctl, d.position, d.value);
}

LRESULT createWithDefaults(HCTL hctl, HWND hwnd, WPARAM wParam, LPARAM lParam,
                           std::initializer_list<Default> defaults) {
    // The common handling has to run first: it zeroes the caption and picture handles and finds
    // the caption's position, so a caption set before it would be lost.
    const LRESULT result = VBZYRStd(hctl, hwnd, WM_NCCREATE, wParam, lParam);
    setDefaults(hctl, defaults);
    return result;
}

} // namespace cstd
