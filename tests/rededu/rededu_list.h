// A plain owner-drawn list box of the platform whose rows are item handles, drawn and measured by
// the library's handlers: the way the choice list uses them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/listbox.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "rededu/rededu.h"

namespace rededutest {

constexpr int kListId = 10;

inline LRESULT sheetHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return CI_WM_MEASUREITEM(GetDlgItem(hwnd, int(mis->CtlID)), message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return CI_WM_DRAWITEM(dis->hwndItem, message, wParam, lParam);
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// A top-level window with one owner-drawn list box of variable row heights; the list has its
// settings under "HCLB" before the first row is added. Destroys the items it was given.
class ItemList {
public:
    ItemList(int x, int y, int width, int height, tagCLB settings, HFONT font = HFONT()) {
        WNDCLASS wc;
        wc.lpfnWndProc = sheetHostProc;
        wc.hbrBackground = HBRUSH(WORD(COLOR_BTNFACE + 1));
        wc.lpszClassName = "RededuSheetHost";
        RegisterClass(&wc); // fails harmlessly once registered
        host = CreateWindow("RededuSheetHost", "Properties", WS_POPUP | WS_VISIBLE, x, y, width + 20, height + 20,
                            HWND(), HMENU(), HINSTANCE(), nullptr);
        list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                                LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT,
                            10, 10, width, height, host, HMENU(WORD(kListId)), HINSTANCE(), nullptr);
        clb = CL_New();
        *CL_Lock(clb) = settings;
        CL_Unlock(clb);
        SetProp(list, "HCLB", HANDLE(clb.value()));
        if (font) SendMessage(list, WM_SETFONT, font.value(), FALSE);
    }
    ~ItemList() {
        RemoveProp(list, "HCLB");
        DestroyWindow(host);
        CL_Destroy(clb);
        for (HGLOBAL h : items) CI_DestroyItem(h);
        testdisplay::pumpUntilIdle();
    }
    int add(HGLOBAL hItem) {
        items.push_back(hItem);
        return int(SendMessage(list, LB_ADDSTRING, 0, LPARAM(hItem.value())));
    }
    RECT rowRect(int index) const {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    void select(int index) {
        SendMessage(list, LB_SETCURSEL, WPARAM(index), 0);
        testdisplay::pumpUntilIdle();
    }
    COLORREF pixel(int x, int y) const { return testdisplay::windowPixel(list, x, y); }

    HWND host, list;
    HGLOBAL clb;
    std::vector<HGLOBAL> items;
};

} // namespace rededutest
