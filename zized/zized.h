// ZIZED.VBX: the host's custom-control module with the 3D controls, their library entry and the
// small exported helpers. Every function is exported under its name and its upper-case export
// name (AboutZYRZizedProc as ABOUTZYRFRAMEPROC).
#pragma once

#include "host/vbapi.h"
#include "zized/cstd/cstd.h"

// The control models, in the order VBINITCC registers them. Each is defined in its control's
// source file; the models' own instance data is empty (everything is in tagCSTD).
extern "C" {
extern MODEL Button3DModel;
extern MODEL Group3DModel;
extern MODEL Text3DModel;
extern MODEL Zized3DModel;
extern MODEL Edit3DModel;
extern MODEL Check3DModel;
extern MODEL Line3DModel;
extern MODEL RededuList3DModel;

// Library entry.
int LibMain(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpszCmdLine);
BOOL VBINITCC(USHORT usVersion, BOOL fRunTime);
void VBTERMCC();

// Control procedures.
LRESULT Text3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Zized3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Group3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Line3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Button3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Check3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);
LRESULT Edit3DCtlProc(HCTL hctl, HWND hwnd, USHORT msg, WPARAM wParam, LPARAM lParam);

// The bitmap of a host picture; 0 for an empty, icon or metafile picture. The picture keeps it.
HBITMAP GetPicBitmap(HPIC hpic);
// The application's MDI form hook: changes nothing.
void SubclassMDIForm(HWND hwnd);
// A plain text window class: everything to DefWindowProc.
LRESULT VBXTextClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The about box: command 100 hides it; every command returns 0.
LRESULT AboutZYRZizedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
} // extern "C"

namespace zized {
// The module's bitmaps, loaded at the first attach and deleted at the last detach (null
// otherwise): the Check3D faces 705 to 708 and the item marks 1212 and 1213.
struct Bitmaps {
    HBITMAP hbCHECKUP;    // 705 checked
    HBITMAP hbCHECKDOWN;  // 706 unchecked
    HBITMAP hbCHECKUPc;   // 707 checked, pressed
    HBITMAP hbCHECKDOWNc; // 708 unchecked, pressed
    HBITMAP hbCHECKMARK;  // 1212
    HBITMAP hbCHECKBLANK; // 1213
};
const Bitmaps& bitmaps();
HINSTANCE instance();
// Hosts attached now.
int hosts();

// Resource numbers.
constexpr WORD kCheckUpBitmap = 705;
constexpr WORD kCheckDownBitmap = 706;
constexpr WORD kCheckUpPressedBitmap = 707;
constexpr WORD kCheckDownPressedBitmap = 708;
constexpr WORD kCheckMarkBitmap = 1212;
constexpr WORD kCheckBlankBitmap = 1213;
} // namespace zized
