// The basic types of the platform layer: fixed-size integers under their classic names, typed
// 16-bit handles, points and rectangles, and the small packing helpers.
//
// Widths: the classic 16-bit world is kept where it shows in data (handles, rectangles, points,
// records in files, WORD and DWORD values). Parameters the classic API declares as plain `int`
// are C++ `int` here. Message parameters and window longs carry pointers on this platform, so
// WPARAM, LPARAM, LRESULT and LONG_PTR are pointer-sized.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;
using HFILE = int;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

// A typed 16-bit handle: non-zero while the object lives. Kinds are kept apart at compile time;
// the raw value is reached explicitly (value()) where a handle is stored in an integer.
template <class Tag> class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}
    constexpr explicit Handle(WORD value) : m_value(value) {}
    constexpr WORD value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(Handle, Handle) = default;

private:
    WORD m_value = 0;
};

// Handles of drawing objects convert to the generic HGDIOBJ and back (explicitly).
struct GdiObjectTag;
using HGDIOBJ = Handle<GdiObjectTag>;

template <class Tag> class GdiHandle : public Handle<Tag> {
public:
    using Handle<Tag>::Handle;
    constexpr explicit GdiHandle(HGDIOBJ object) : Handle<Tag>(object.value()) {}
    constexpr operator HGDIOBJ() const { return HGDIOBJ(this->value()); }
};

using HANDLE = Handle<struct AnyHandleTag>;
using HGLOBAL = Handle<struct GlobalMemoryTag>;
using HLOCAL = Handle<struct LocalMemoryTag>;
using HINSTANCE = Handle<struct ModuleTag>;
using HMODULE = HINSTANCE;
using HRSRC = Handle<struct ResourceInfoTag>;
using HDC = Handle<struct DeviceContextTag>;
using HWND = Handle<struct WindowTag>;
using HMENU = Handle<struct MenuTag>;
using HCURSOR = Handle<struct CursorTag>;
using HICON = Handle<struct IconTag>;
using HTASK = Handle<struct TaskTag>;
using HPEN = GdiHandle<struct PenTag>;
using HBRUSH = GdiHandle<struct BrushTag>;
using HFONT = GdiHandle<struct FontTag>;
using HBITMAP = GdiHandle<struct BitmapTag>;
using HRGN = GdiHandle<struct RegionTag>;
using HPALETTE = GdiHandle<struct PaletteTag>;

template <class Tag> struct std::hash<Handle<Tag>> {
    std::size_t operator()(Handle<Tag> h) const noexcept { return h.value(); }
};
template <class Tag> struct std::hash<GdiHandle<Tag>> {
    std::size_t operator()(GdiHandle<Tag> h) const noexcept { return h.value(); }
};

// Rectangles: signed 16-bit edges, right and bottom exclusive.
struct RECT {
    SHORT left = 0;
    SHORT top = 0;
    SHORT right = 0;
    SHORT bottom = 0;
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};
struct POINT {
    SHORT x = 0;
    SHORT y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};
struct SIZE {
    SHORT cx = 0;
    SHORT cy = 0;
    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};
using LPRECT = RECT*;
using LPPOINT = POINT*;

constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return BYTE((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return DWORD(low) | (DWORD(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(MAKELONG(low, high)); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) { return WORD(low | (WORD(high) << 8)); }

// COLORREF is 0x00BBGGRR.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }
