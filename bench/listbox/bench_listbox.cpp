// The list box on the test display, each against its floor:
//
//  - filling 32,767 rows (as many as a list holds) of an owner-drawn list, and 30,000 strings of
//    a list with strings, with WM_SETREDRAW off and the one redraw after it: against pushing the
//    same values into a std::vector;
//  - a sorted fill (LBS_SORT) of 30,000 strings: against std::sort of the same strings with the
//    list's own comparison;
//  - an owner-drawn sorted fill through WM_COMPAREITEM: its compare-item calls against n log2 n;
//  - painting a page and scrolling a page, up to the frame on the test screen: against one
//    FillRect of the list's area into a bitmap.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/compare.h"
#include "platform/gdi.h"
#include "platform/listbox.h"
#include "platform/strings.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "platform/user_controls.h"

namespace {

constexpr int kMostRows = 32767;
constexpr int kStrings = 30000;
long g_compares = 0;

LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18; return TRUE;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        FillRect(dis->hDC, &dis->rcItem,
                 GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        char text[16];
        int n = wsprintf(text, "Row %lu", dis->itemData);
        TextOut(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 1, text, n);
        return TRUE;
    }
    case WM_COMPAREITEM: {
        ++g_compares;
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct Fixture {
    HWND owner;
    HWND list;
    explicit Fixture(DWORD listStyle) {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = ownerProc;
            wc.lpszClassName = "BenchListOwner";
            RegisterClass(&wc);
            registered = true;
        }
        owner = CreateWindow("BenchListOwner", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500, HWND(),
                             HMENU(), HINSTANCE(), nullptr);
        list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | listStyle,
                            10, 10, 300, 400, owner, HMENU(WORD(1)), HINSTANCE(), nullptr);
        testdisplay::pumpUntilIdle();
    }
    ~Fixture() {
        DestroyWindow(owner);
        testdisplay::pumpUntilIdle();
    }
    // Adds the rows with redraw off, then redraws once and paints.
    template <class Values> void fill(const Values& values) {
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        for (const auto& v : values) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                SendMessage(list, LB_ADDSTRING, 0, LPARAM(v.c_str()));
            else
                SendMessage(list, LB_ADDSTRING, 0, LPARAM(v));
        }
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        testdisplay::pumpUntilIdle();
    }
    int count() const { return int(SendMessage(list, LB_GETCOUNT, 0, 0)); }
};

// A fill side: a fresh list made untimed, filled timed, destroyed untimed.
struct Fill {
    std::unique_ptr<Fixture> fixture;
    DWORD style;
    explicit Fill(DWORD s) : style(s) {}
    void fresh() {
        fixture.reset();
        fixture = std::make_unique<Fixture>(style);
    }
};

std::vector<std::string> randomNames(int n) {
    std::mt19937 random(7);
    const char* first[] = {"Anne", "bob", "Cyril", "dana", "Eve", "Frank", "gwen", "Hal", "Ilse", "jan"};
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(std::string(first[random() % 10]) + " " + std::to_string(random() % 100000) + " Lee");
    return names;
}

// The FillRect floor of painting: the list's area filled once into a bitmap.
struct FillRectFloor {
    HDC screen = GetDC(HWND());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 400);
    HBITMAP old = SelectObject(dc, bitmap);
    ~FillRectFloor() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(HWND(), screen);
    }
    bench::Side side() {
        return {"one FillRect of the list's area into a bitmap", [this] {
                    RECT r{0, 0, 300, 400};
                    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
                }};
    }
};

} // namespace

int main() {
    bench::Report report("bench_listbox");
    testdisplay::install();
    {
        std::vector<DWORD> values(kMostRows);
        for (int i = 0; i < kMostRows; ++i) values[std::size_t(i)] = DWORD(i);
        Fill fill(LBS_OWNERDRAWFIXED);
        std::vector<DWORD> pushed;
        report.compare({"owner-drawn fill of 32,767 rows, redraw off, then one redraw",
                        [&] { fill.fixture->fill(values); }, [&] { fill.fresh(); }},
                       {"push_back of the same values into a std::vector",
                        [&] {
                            pushed.clear();
                            pushed.shrink_to_fit();
                            for (DWORD v : values) pushed.push_back(v);
                        }},
                       // A row is a message, an item made and a row placed; a push_back is a store.
                       bench::AtMost{60});
        if (fill.fixture->count() != kMostRows) report.fail("the owner-drawn fill lost rows");
    }
    const std::vector<std::string> names = randomNames(kStrings);
    {
        Fill fill(0);
        std::vector<std::string> pushed;
        report.compare({"fill of 30,000 strings, redraw off, then one redraw", [&] { fill.fixture->fill(names); },
                        [&] { fill.fresh(); }},
                       {"push_back of copies of the same strings into a std::vector",
                        [&] {
                            pushed.clear();
                            pushed.shrink_to_fit();
                            for (const std::string& n : names) pushed.push_back(n);
                        }},
                       bench::AtMost{3});
    }
    {
        Fill fill(LBS_SORT);
        std::vector<std::string> copy;
        bool inOrder = true;
        report.compare({"sorted fill (LBS_SORT) of 30,000 strings, redraw off, then one redraw",
                        [&] { fill.fixture->fill(names); }, [&] { fill.fresh(); }},
                       {"std::sort of the same strings with the list's comparison (lstrcmpi)",
                        [&] {
                            std::sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
                                return lstrcmpi(a.c_str(), b.c_str()) < 0;
                            });
                        },
                        [&] { copy = names; }},
                       bench::AtMost{2});
        char previous[64] = "", row[64];
        for (int i = 0; i < fill.fixture->count() && inOrder; ++i) {
            SendMessage(fill.fixture->list, LB_GETTEXT, WPARAM(i), LPARAM(row));
            inOrder = lstrcmpi(previous, row) <= 0;
            lstrcpy(previous, row);
        }
        if (!inOrder || fill.fixture->count() != kStrings) report.fail("the sorted fill is not in order");
    }
    {
        std::mt19937 random(11);
        std::vector<DWORD> keys(kMostRows);
        for (DWORD& k : keys) k = DWORD(random());
        Fixture f(LBS_OWNERDRAWFIXED | LBS_SORT);
        g_compares = 0;
        f.fill(keys);
        report.figure("owner-drawn sorted fill of 32,767 rows: WM_COMPAREITEM calls / (n log2 n)",
                      double(g_compares) / (kMostRows * std::log2(double(kMostRows))), "", 1.1);
    }
    {
        std::vector<DWORD> values(kMostRows);
        for (int i = 0; i < kMostRows; ++i) values[std::size_t(i)] = DWORD(i);
        Fixture f(LBS_OWNERDRAWFIXED);
        f.fill(values);
        FillRectFloor floor;
        report.compare({"paint of a page of 22 owner-drawn rows up to the screen",
                        [&] {
                            InvalidateRect(f.list, nullptr, TRUE);
                            testdisplay::pumpUntilIdle();
                        }},
                       floor.side(), bench::AtMost{20});
        report.compare({"a page down and its paint up to the screen",
                        [&] {
                            SendMessage(f.list, WM_VSCROLL, SB_PAGEDOWN, 0);
                            testdisplay::pumpUntilIdle();
                            if (SendMessage(f.list, LB_GETTOPINDEX, 0, 0) >= kMostRows - 100)
                                SendMessage(f.list, LB_SETTOPINDEX, 0, 0);
                        }},
                       floor.side(), bench::AtMost{20});
    }
    return report.finish();
}
