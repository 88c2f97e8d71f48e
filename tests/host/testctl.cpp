// TESTCTL.VBX: see testctl.h.
#include <cstddef>
#include <cstdlib>

#include "tests/host/testctl.h"
#include "platform/module.h"

using namespace testctl;

namespace {

// g_inits counts each VBINITCC call, refused ones too, while g_hosts counts accepted calls less
// VBTERMCC calls. One refused and one accepted call leave 2 and 1.
int g_hosts = 0;
int g_inits = 0;

// The offset lets the host read and write the field in Data by itself, so TestCtlProc has no case
// for this property. The last value, 7, is the default.
PROPINFO gShortValueInfo{"ShortValue", DT_SHORT | PF_fSetData | PF_fGetData | PF_fSaveData, offsetof(Data, shortValue), 0, 7};
// With PF_fSetMsg beside PF_fSetData the host stores the value and the procedure is told as well;
// it merely counts the message.
PROPINFO gLongValueInfo{"LongValue", DT_LONG | PF_fSetData | PF_fGetData | PF_fSetMsg, offsetof(Data, longValue)};
PROPINFO gBoolValueInfo{"BoolValue", DT_BOOL | PF_fSetData | PF_fGetData, offsetof(Data, boolValue)};
// Each choice ends with its own NUL, and the NUL that closes the literal makes the empty entry
// that ends the list. The final 2 is the highest choice.
PROPINFO gEnumValueInfo{"EnumValue", DT_ENUM | PF_fSetData | PF_fGetData | PF_fSetCheck, offsetof(Data, enumValue), 0, 0,
                    "0 - None\0" "1 - Some\0" "2 - All\0", 2};
PROPINFO gTextValueInfo{"TextValue", DT_HSZ | PF_fSetData | PF_fGetData, offsetof(Data, text)};
PROPINFO gCountedInfo{"Counted", DT_HLSTR | PF_fSetData | PF_fGetData, offsetof(Data, counted)};
PROPINFO gPictureInfo{"Picture", DT_PICTURE | PF_fSetData | PF_fGetData | PF_fSetMsg, offsetof(Data, picture)};
PROPINFO gColorInfo{"Color", DT_COLOR | PF_fSetData | PF_fGetData, offsetof(Data, color)};
PROPINFO gRealInfo{"Real", DT_REAL | PF_fSetData | PF_fGetData, offsetof(Data, real)};
PROPINFO gReadOnlyInfo{"ReadOnlyValue", DT_LONG | PF_fSetData | PF_fGetData | PF_fNoRuntimeW, offsetof(Data, readOnly)};
PROPINFO gCheckedInfo{"Checked", DT_LONG | PF_fSetData | PF_fGetData | PF_fSetCheck, offsetof(Data, checked)};
// There is no offset because nothing is stored: the procedure works the value out from longValue
// whenever it is asked.
PROPINFO gComputedInfo{"Computed", DT_LONG | PF_fGetMsg | PF_fNoShow};
PROPINFO gItemsInfo{"Items", DT_LONG | PF_fSetMsg | PF_fGetMsg | PF_fPropArray | PF_fNoShow};
PROPINFO gCommandInfo{"Command", DT_LONG | PF_fSetMsg | PF_fNoShow};
PROPINFO gLastCancelInfo{"LastCancel", DT_LONG | PF_fGetData | PF_fNoRuntimeW, offsetof(Data, lastCancel)};
PROPINFO gHiddenInfo{"Hidden", DT_LONG | PF_fSetData | PF_fGetData | PF_fNoShow, offsetof(Data, hidden)};
PROPINFO gEditedInfo{"Edited", DT_HSZ | PF_fSetData | PF_fGetData | PF_fUpdateOnEdit, offsetof(Data, edited)};

// The order must match testctl::Position, because TestCtlProc compares wParam with those
// positions. A new property needs an entry at the same place in both lists.
PPROPINFO g_properties[] = {
    PPROPINFO_STD_CTLNAME, PPROPINFO_STD_INDEX, PPROPINFO_STD_CAPTION, PPROPINFO_STD_LEFT, PPROPINFO_STD_TOP,
    PPROPINFO_STD_WIDTH, PPROPINFO_STD_HEIGHT, PPROPINFO_STD_VISIBLE, PPROPINFO_STD_ENABLED, PPROPINFO_STD_BACKCOLOR,
    PPROPINFO_STD_FORECOLOR, PPROPINFO_STD_TAG, PPROPINFO_STD_FONTBOLD,
    &gShortValueInfo, &gLongValueInfo, &gBoolValueInfo, &gEnumValueInfo, &gTextValueInfo, &gCountedInfo, &gPictureInfo, &gColorInfo, &gRealInfo,
    &gReadOnlyInfo, &gCheckedInfo, &gComputedInfo, &gItemsInfo, &gCommandInfo, &gLastCancelInfo, &gHiddenInfo, &gEditedInfo, nullptr};
// 30 properties and the closing null make 31 entries. This compares the length alone; two swapped
// entries would still compile.
static_assert(sizeof g_properties / sizeof g_properties[0] == kPropertyCount + 1);

EVENTINFO gAskInfo{"Ask", 2, 2, nullptr, "Key As Integer, Cancel as Integer"};
// The order must match EventPosition: Ask is entry 2, the value of kAskEvent that VBFireEvent is
// given.
PEVENTINFO g_events[] = {PEVENTINFO_STD_CLICK, PEVENTINFO_STD_CHANGE, &gAskInfo, nullptr};

Data* dataOf(HCTL hctl) { return static_cast<Data*>(VBDerefControl(hctl)); }

LRESULT TestCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    Data* d = dataOf(hctl);
    switch (msg) {
    case VBM_CREATED: ++d->created; break;
    case VBM_INITIALIZE: ++d->initialized; break;
    case VBM_LOADED: ++d->loaded; break;
    case VBM_CHECKPROPERTY:
        ++d->checkRequests;
        // A nonzero result refuses the new value. EnumValue also asks for this check but falls
        // through to the 0 below, so its values are counted and accepted.
        if (wParam == kChecked && LONG(lParam) < 0) return VBSetErrorMessage(20001, "Checked values cannot be negative.");
        return 0;
    case VBM_GETPROPERTY:
        // The answer goes out through lParam as a full LONG_PTR, so the caller's variable must be
        // that wide. A longValue of 21 reads as 42.
        if (wParam == kComputed) {
            *reinterpret_cast<LONG_PTR*>(lParam) = d->longValue * 2;
            return 0;
        }
        if (wParam == kItems) {
            // For a property array lParam points to a DATASTRUCT with the subscript in index[0]
            // and the value in data. The range is tested before items is touched, so subscript 4
            // gives the error and reads nothing.
            auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
            if (ds->index[0] < 0 || ds->index[0] > 3) return ERR_INVALIDPROPARRAYINDEX;
            ds->data = d->items[ds->index[0]];
            return 0;
        }
        break;
    case VBM_SETPROPERTY:
        switch (wParam) {
        case kLongValue: ++d->longNotified; return 0;
        case kPicture: ++d->pictureNotified; return 0;
        case kItems: {
            auto* ds = reinterpret_cast<DATASTRUCT*>(lParam);
            if (ds->index[0] < 0 || ds->index[0] > 3) return ERR_INVALIDPROPARRAYINDEX;
            d->items[ds->index[0]] = LONG(ds->data);
            return 0;
        }
        case kCommand:
            ++d->commands;
            switch (lParam) {
            case 1: {
                SHORT key = 65, cancel = 0;
                // The block holds pointers to these locals, so a handler's change to Cancel lands
                // in `cancel` and is there to copy once the event returns.
                AskParams params{&cancel, &key, nullptr};
                VBFireEvent(hctl, kAskEvent, &params);
                // The event can run code that acts on the control, so the data pointer is fetched
                // again instead of using the one taken before the call.
                d = dataOf(hctl);
                d->lastCancel = cancel;
                return 0;
            }
            // `d` is not used after this call, since replacing the window sends messages back into
            // this procedure; the old window's WM_NCDESTROY is counted in windowsDestroyed.
            case 2: return VBRecreateControlHwnd(hctl);
            case 3: return VBSetErrorMessage(1000, "Command failed.");
            // LongValue has PF_fSetMsg, so this enters the procedure again and raises
            // longNotified. The result of the inner call becomes the result of setting Command.
            case 4: return VBSetControlProperty(hctl, kLongValue, 99);
            default: return 0;
            }
        default: break;
        }
        break;
    case VBN_COMMAND:
        d->lastReflected = msg;
        d->lastNotification = HIWORD(DWORD(lParam));
        return 0;
    case VBN_DRAWITEM:
    case VBN_MEASUREITEM:
    case VBN_DELETEITEM:
    case VBN_COMPAREITEM: d->lastReflected = msg; return 0;
    case WM_NCCREATE:
        // BoolValue chooses a style bit of the window, as a sorted list chooses its sort style.
        if (d->boolValue) reinterpret_cast<CREATESTRUCT*>(lParam)->style |= 0x0001;
        // The message must go on to the default procedure: returning 0 for WM_NCCREATE would make
        // the creation of the window fail. As the style is chosen here, a later change of
        // BoolValue shows only in a window created afterwards.
        break;
    case WM_NCDESTROY:
        ++d->windowsDestroyed;
        break;
    default: break;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// cbCtlExtra has the host keep a Data for each control, which dataOf returns. The init and load
// flags ask for the messages counted in initialized and loaded. The default property, event and
// value are positions in the two lists, so they depend on their order.
MODEL g_model = {
    .fl = MODEL_fFocusOk | MODEL_fInitMsg | MODEL_fLoadMsg,
    .pctlproc = TestCtlProc,
    .fsClassStyle = CS_HREDRAW | CS_VREDRAW,
    .cbCtlExtra = sizeof(Data),
    .idBmpPalette = 100,
    .npszDefCtlName = "TestCtl",
    .npszClassName = "TestCtl1",
    .npproplist = g_properties,
    .npeventlist = g_events,
    .nDefProp = kCaption,
    .nDefEvent = kClickEvent,
    .nValueProp = kLongValue,
    .usCtlVersion = 1,
};

// TestEdit: a subclass of the standard edit whose change notifications raise Change.
PPROPINFO g_editProperties[] = {PPROPINFO_STD_CTLNAME, PPROPINFO_STD_TEXT, PPROPINFO_STD_LEFT, PPROPINFO_STD_TOP,
                                PPROPINFO_STD_WIDTH, PPROPINFO_STD_HEIGHT, nullptr};
PEVENTINFO g_editEvents[] = {PEVENTINFO_STD_CHANGE, nullptr};

LRESULT TestEditProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == VBN_COMMAND) {
        auto* d = static_cast<EditData*>(VBDerefControl(hctl));
        d->lastNotification = HIWORD(DWORD(lParam));
        if (d->lastNotification == 0x0300) { // the edit's text changed
            // Counted before the event is raised, so a handler already sees the new total and `d`
            // is not needed after the call. Event 0 is Change, the sole entry of g_editEvents.
            ++d->changes;
            VBFireEvent(hctl, 0, nullptr);
        }
        return 0;
    }
    return VBDefControlProc(hctl, hwnd, msg, wParam, lParam);
}

// npszParentClassName makes this a subclass of Edit, so messages other than VBN_COMMAND go on
// through VBDefControlProc. nDefProp 1 is Text, the second entry of g_editProperties.
MODEL g_editModel = {
    .fl = MODEL_fFocusOk | MODEL_fArrows,
    .pctlproc = TestEditProc,
    .flWndStyle = WS_BORDER | WS_TABSTOP | 0x0080, // auto horizontal scroll
    .cbCtlExtra = sizeof(EditData),
    .npszDefCtlName = "TestEdit",
    .npszClassName = "TestEdit1",
    .npszParentClassName = "Edit",
    .npproplist = g_editProperties,
    .npeventlist = g_editEvents,
    .nDefProp = 1,
};

} // namespace

TOLVERA_MODULE("TESTCTL.VBX", nullptr, nullptr);

extern "C" BOOL VBINITCC(USHORT, BOOL) {
    ++g_inits;
    // The environment variable lets a test see a module refuse to load. The call is already in
    // g_inits, but g_hosts stays as it was.
    if (std::getenv("TESTCTL_REFUSE")) return FALSE;
    if (!VBRegisterModel(TOLVERA_MODULE_INSTANCE, &g_model)) return FALSE;
    VBRegisterModel(TOLVERA_MODULE_INSTANCE, &g_editModel); // the tests skip it where the platform has no edit
    ++g_hosts;
    return TRUE;
}

// Pairs with a VBINITCC that returned TRUE; calling it after a refusal would take the count one
// too low.
extern "C" void VBTERMCC() { --g_hosts; }

extern "C" int TESTCTL_HOSTS() { return g_hosts; }
extern "C" int TESTCTL_INITS() { return g_inits; }
// Hands out the address of the registered model itself, not a copy, so a change made through it
// changes what the module uses.
extern "C" LPMODEL TESTCTL_MODEL() { return &g_model; }
