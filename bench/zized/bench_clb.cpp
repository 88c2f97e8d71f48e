// Closing and opening a folder in an owner-drawn list of choice items on the test display: every
// child is re-inserted so that the list measures it again.
//
//  - Toggle 1,000: close and open a folder of 1,000 children (followed by 1,000 other rows);
//    baseline: the same for a folder of 100 children in the same list, measured in the same run.
//    ratio_per_child_vs_100 is the cost per child against the baseline's: near 1 means linear.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/listbox.h"
#include "platform/module.h"
#include "platform/testdisplay.h"
#include "platform/user.h"
#include "rededu/rededu.h"
#include "zized/clb.h"

namespace {

// Measures what closing and reopening a folder costs per child, for a large and a small folder in
// one list box. Each row's item data holds an item handle in its low word; the list sends its
// measure, draw and delete messages to the owner window, and this procedure passes them on to the
// item functions. FolderList builds the windows, the CLB and the rows, and its toggle closes and
// reopens one folder, so the list is the same again before the next measurement. The benchmark
// adds up the times of both folders over the same rounds.
LRESULT ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // MEASUREITEMSTRUCT carries no window handle, unlike DRAWITEMSTRUCT, so the list is found
        // by its control id, 10.
        return CI_WM_MEASUREITEM(GetDlgItem(hwnd, int(mis->CtlID)), message, wParam, lParam);
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return CI_WM_DRAWITEM(dis->hwndItem, message, wParam, lParam);
    }
    case WM_DELETEITEM: {
        auto* dis = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        HGLOBAL h(LOWORD(dis->itemData));
        // An item whose CI_GetStick is nonzero outlives its row; others are destroyed along with
        // it.
        if (!CI_GetStick(h)) CI_DestroyItem(h);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Holds the windows and the CLB for one benchmark run. The folder fields are row indexes, valid
// while the rows above them are all present.
struct FolderList {
    HWND owner, list;
    HGLOBAL clb;
    int bigFolder = 0, smallFolder = 0;

    FolderList(int bigChildren, int smallChildren, int others) {
        testdisplay::install();
        platform::programInstance();
        WNDCLASS wc;
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "ClbBenchOwner";
        RegisterClass(&wc);
        owner = CreateWindow("ClbBenchOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, HWND(), HMENU(),
                             HINSTANCE(), nullptr);
        list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                               LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT,
                            10, 10, 400, 300, owner, HMENU(WORD(10)), HINSTANCE(), nullptr);
        clb = CL_New();
        *CL_Lock(clb) = tagCLB{100, 15, 7};
        CL_Unlock(clb);
        SetProp(list, "HCLB", HANDLE(clb.value()));
        // With 1,000 and 100 children the big folder is row 0 and the small one row 1001, which
        // holds only while the big one is open.
        bigFolder = addFolder("Big", bigChildren);
        smallFolder = addFolder("Small", smallChildren);
        for (int i = 0; i < others; ++i) add(CLB_CreateText("Other", "value"), 0);
        testdisplay::pumpUntilIdle();
    }
    // The windows go before the CLB, which therefore still exists while the list gives up its
    // rows.
    ~FolderList() {
        DestroyWindow(owner);
        RemoveProp(list, "HCLB");
        CL_Destroy(clb);
    }
    void add(WORD h, SHORT level) {
        // The level is set first because adding the row already has the list measure the item. The
        // list has no LBS_HASSTRINGS, so the handle itself becomes the item data.
        CLB_SetLevel(h, level);
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(DWORD(h)));
    }
    int addFolder(const char* caption, int children) {
        // The list is unsorted and appends, so the count before adding is the folder's index.
        int at = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        add(CLB_CreateFolder(caption, 0), 0);
        for (int i = 0; i < children; ++i) add(CLB_CreateText("Child", "value"), 1);
        return at;
    }
    // Mode 2 and then mode 1, a close and an open. The queue is not pumped within the timing.
    double toggleNs(int folder) {
        auto start = std::chrono::steady_clock::now();
        CLB_Folder(list, SHORT(folder), 2);
        CLB_Folder(list, SHORT(folder), 1);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
};

void BM_ToggleFolder1000(benchmark::State& state) {
    constexpr int kBig = 1000, kSmall = 100;
    FolderList rows(kBig, kSmall, 1000);
    double bigNs = 0, smallNs = 0;
    for (auto _ : state) {
        bigNs += rows.toggleNs(rows.bigFolder);
        smallNs += rows.toggleNs(rows.smallFolder);
    }
    double n = double(state.iterations());
    state.counters["ms_per_toggle_1000"] = bigNs / 1e6 / n;
    state.counters["ms_per_toggle_100"] = smallNs / 1e6 / n;
    // If 1,000 children take 20 ms and 100 take 2 ms, both cost 20,000 ns a child and the ratio is
    // 1; quadratic growth would give about 10. The floor of 1.0 prevents division by zero.
    state.counters["ratio_per_child_vs_100"] = (bigNs / kBig) / std::max(smallNs / kSmall, 1.0);
}

} // namespace

// A fixed count spares the trial runs, each of which would build the whole list again.
BENCHMARK(BM_ToggleFolder1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
