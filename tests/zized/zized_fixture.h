// ZIZED.VBX attached through the host, a container window of the test display, controls made on
// it, and pixel helpers: what a window shows, and reference drawings in memory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "zized/cstd/cstd.h"
#include "zized/zized.h"

namespace zizedtest {

constexpr int kTwipsPerPixel = 15;
constexpr COLORREF kLightGray = RGB(192, 192, 192);

// The pixels of a bitmap, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colors;
    COLORREF at(int x, int y) const { return colors[std::size_t(y * width + x)]; }
};

inline Pixels pixelsOf(HBITMAP bitmap) {
    Pixels p;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.colors.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return p;
}

// What the window shows now (client area unless told).
inline Pixels shownPixels(HWND hwnd, testdisplay::Area area = testdisplay::Area::Client) {
    HBITMAP shot = testdisplay::captureWindow(hwnd, area);
    Pixels p = pixelsOf(shot);
    DeleteObject(shot);
    return p;
}

// A drawing made into a memory bitmap of width x height, first filled with `background`.
inline Pixels drawn(int width, int height, COLORREF background, const std::function<void(HDC)>& draw) {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(HWND(), screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT rc{0, 0, SHORT(width), SHORT(height)};
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    draw(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    Pixels p = pixelsOf(bitmap);
    DeleteObject(bitmap);
    return p;
}

// The first pixel where two pictures differ, as text; "" when they are the same.
inline std::string firstDifference(const Pixels& a, const Pixels& b) {
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %06X vs %06X", x, y, unsigned(a.at(x, y)),
                              unsigned(b.at(x, y)));
                return text;
            }
    return "";
}

} // namespace zizedtest

class ZizedFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testdisplay::install();
        host::setMode(MODE_RUN);
        host::loadControlModule("ZIZED.VBX");
        container = host::createContainerWindow(420, 320, "Zized test");
        ASSERT_TRUE(container);
        ShowWindow(container, SW_SHOW);
        testdisplay::pumpUntilIdle();
    }
    void TearDown() override {
        for (HCTL c : made)
            host::destroyControl(c);
        made.clear();
        DestroyWindow(container);
        host::unbindEvents(kScope);
        host::unloadControlModule("ZIZED.VBX");
        host::setMode(MODE_RUN);
    }
    // A control at (x, y) of the container, width x height pixels, shown and painted.
    HCTL make(const std::string& model, int width = 100, int height = 30, int x = 10, int y = 10,
              const std::string& name = "") {
        host::ControlSpec spec;
        spec.model = model;
        spec.name = name;
        spec.parent = container;
        spec.scope = kScope;
        spec.left = x * zizedtest::kTwipsPerPixel;
        spec.top = y * zizedtest::kTwipsPerPixel;
        spec.width = width * zizedtest::kTwipsPerPixel;
        spec.height = height * zizedtest::kTwipsPerPixel;
        HCTL c = host::createControl(spec);
        made.push_back(c);
        testdisplay::pumpUntilIdle();
        return c;
    }
    static HWND hwndOf(HCTL c) { return VBGetControlHwnd(c); }
    static tagCSTD* block(HCTL c) { return VBDerefCSTD(c); }
    static int number(HCTL c, const char* property) {
        return std::get<std::int32_t>(host::getProperty(c, property));
    }
    static std::string text(HCTL c, const char* property) {
        return std::get<std::string>(host::getProperty(c, property));
    }
    static void paint() { testdisplay::pumpUntilIdle(); }

    static constexpr const char* kScope = "ZizedForm";
    HWND container;
    std::vector<HCTL> made;
};

// The error a call throws, or number 0 when it throws none.
template <class F> host::HostError zizedErrorOf(F&& f) {
    try {
        f();
    } catch (const host::HostError& e) {
        return e;
    }
    return host::HostError(0, "");
}
