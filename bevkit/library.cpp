// The library's state: the shared drawing objects, the use count and the module entry.
//
// How the use count works across programs. The enabled state has two sides here:
//
// - The system-wide count is the reference count of the global atom "BEVKIT_ENABLED" in the
//   desktop registry: every GLEnable of every program adds one reference (GlobalAddAtom), every
//   matching GLDisable removes one (GlobalDeleteAtom). The atom exists exactly while some
//   client in the system holds an enable, every program sees the same count, and the registry
//   forgets the references of a program that died, so a crash cannot hold the count for ever.
//
// - Drawing objects and window classes belong to a process on this platform, so each process
//   keeps its own share of the count (`UsingCount`): its first enable creates its objects and
//   registers its classes even when another program already holds the atom, and its last
//   disable destroys them. A disable in a process that holds no enable changes nothing, so it
//   can never take another program's reference away.
//
// The same code is also built as a private copy inside the control modules of other makers
// (_THREE.VBX, _GAUG.VBX), which must run from a directory without BEVKIT.DLL beside them
// (BEVKIT_EMBEDDED). That copy is not a module of its own: it keeps its bitmaps under the
// instance of the module it is part of, found on its first enable, and registers no popup
// classes, which stay BEVKIT.DLL's.
#include <dlfcn.h>

#include <string>

#include "platform/atoms.h"
#include "platform/module.h"
#include "platform/resources.h"

#include "bevkit/bevkit_internal.h"

namespace {

constexpr char kEnabledMarker[] = "BEVKIT_ENABLED";

bevkit::SharedObjects g_objects;
SHORT UsingCount = 0; // enables of this process not yet matched by a disable
HINSTANCE lhInstance;

HFONT createLibraryFont(int height, int weight, LPCSTR face) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_TT_ALWAYS,
                      PROOF_QUALITY, VARIABLE_PITCH, face);
}

COLORREF nearestDisplayColour(COLORREF colour) {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return colour;
    COLORREF nearest = GetNearestColor(display, colour);
    DeleteDC(display);
    return nearest == CLR_INVALID ? colour : nearest;
}

// Creation failures are not detected: a null handle simply draws nothing later.
void createSharedObjects() {
    g_objects.BlackBrush = HBRUSH(GetStockObject(BLACK_BRUSH));
    g_objects.GrayBrush = HBRUSH(GetStockObject(GRAY_BRUSH));
    g_objects.LightGrayBrush = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    g_objects.WhiteBrush = HBRUSH(GetStockObject(WHITE_BRUSH));
    g_objects.DarkGrayBrush = CreateSolidBrush(nearestDisplayColour(RGB(100, 100, 100)));

    g_objects.CheckMarkBT = LoadBitmap(lhInstance, MAKEINTRESOURCE(bevkit::kCheckMarkBitmap));
    g_objects.SubmenuBT = LoadBitmap(lhInstance, MAKEINTRESOURCE(bevkit::kSubmenuBitmap));
    g_objects.MaskBT = LoadBitmap(lhInstance, MAKEINTRESOURCE(bevkit::kMaskBitmap));

#ifndef BEVKIT_EMBEDDED
    bevkit::registerPopupClasses(lhInstance, g_objects.LightGrayBrush);
#endif

    g_objects.MenuFont = createLibraryFont(9, FW_NORMAL, "MS Sans Serif");
    g_objects.MonthFont = createLibraryFont(19, FW_BOLD, "Arial");
    g_objects.SecondFont = createLibraryFont(5, FW_NORMAL, "MS Sans Serif");
    g_objects.DayFont = createLibraryFont(5, FW_NORMAL, "MS Sans Serif");
    g_objects.EnumDayFont = createLibraryFont(5, FW_NORMAL, "MS Sans Serif");
}

void destroySharedObjects() {
#ifndef BEVKIT_EMBEDDED
    bevkit::unregisterPopupClasses(lhInstance);
#endif
    // The four stock brushes are never deleted.
    for (HGDIOBJ object :
         {HGDIOBJ(g_objects.DarkGrayBrush), HGDIOBJ(g_objects.CheckMarkBT), HGDIOBJ(g_objects.SubmenuBT),
          HGDIOBJ(g_objects.MaskBT), HGDIOBJ(g_objects.MenuFont), HGDIOBJ(g_objects.MonthFont),
          HGDIOBJ(g_objects.SecondFont), HGDIOBJ(g_objects.DayFont), HGDIOBJ(g_objects.EnumDayFont)}) {
        if (object) DeleteObject(object);
    }
    g_objects = {};
}

int libraryEntry(HINSTANCE instance) {
    lhInstance = instance;
    bevkit::registerBitmaps(instance);
    return 1;
}

#ifndef BEVKIT_EMBEDDED
// Covers one client that forgot its GLDisable.
int libraryExit(int) {
    GLDisable();
    return 1;
}
#endif

} // namespace

#ifdef BEVKIT_EMBEDDED
// The instance of the module this copy is linked into, its bitmaps registered on first use.
void attachToHoldingModule() {
    if (lhInstance) return;
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&attachToHoldingModule), &info) || !info.dli_fname) return;
    const std::string path = info.dli_fname;
    if (HMODULE holder = GetModuleHandle(path.substr(path.find_last_of('/') + 1).c_str())) libraryEntry(holder);
}
#else
TOLVERA_MODULE("BEVKIT.DLL", libraryEntry, libraryExit);
#endif

namespace bevkit {
const SharedObjects& shared() {
    return g_objects;
}
SHORT usingCount() {
    return UsingCount;
}
HINSTANCE instance() {
    return lhInstance;
}
} // namespace bevkit

extern "C" SHORT GLEnable() {
#ifdef BEVKIT_EMBEDDED
    attachToHoldingModule();
#endif
    GlobalAddAtom(kEnabledMarker);
    if (UsingCount++ == 0) createSharedObjects();
    return 0;
}

extern "C" SHORT GLDisable() {
    if (UsingCount <= 0) return 0;
    if (ATOM marker = GlobalFindAtom(kEnabledMarker)) GlobalDeleteAtom(marker);
    if (--UsingCount == 0) destroySharedObjects();
    return 0;
}

TOLVERA_EXPORT_ALIAS(GLEnable, GLENABLE);
TOLVERA_EXPORT_ALIAS(GLDisable, GLDISABLE);
