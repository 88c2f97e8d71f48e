// Category views over a host array of EL records: counting, listing, and sorting a view list by
// one text field with a binary insertion sort that works inside the host's arrays.
//
// Every element is fetched afresh through VBArrayElement for each read or write, and keys through
// VBDerefHlstr for each comparison: the arrays belong to the program, and nothing is copied out.
// A subscript that the host refuses (a caller breaking the documented limits) reads as record 0
// with no categories and an empty key, and a write to it is dropped, so a bad call cannot touch
// memory outside the arrays.
#include "zized/record_helpers.h"

#include "platform/module.h"
#include "platform/strings.h"

namespace {

int upperBound(HAD array) {
    return SHORT(HIWORD(DWORD(VBArrayBounds(array, 1))));
}

EL* record(HAD records, int number) {
    SHORT subscript = SHORT(number);
    return static_cast<EL*>(VBArrayElement(records, 1, &subscript));
}

SHORT* entry(HAD list, int position) {
    SHORT subscript = SHORT(position);
    return static_cast<SHORT*>(VBArrayElement(list, 1, &subscript));
}

SHORT readEntry(HAD list, int position) {
    const SHORT* p = entry(list, position);
    return p ? *p : SHORT(0);
}

void writeEntry(HAD list, int position, SHORT value) {
    if (SHORT* p = entry(list, position)) *p = value;
}

bool inView(HAD records, int number, SHORT mask) {
    const EL* el = record(records, number);
    return el && (el->Category & WORD(mask)) != 0;
}

// The key of a record: its field A(id), "" for a null or stale host string.
LPCSTR key(HAD records, int number, int id) {
    if (id < 0 || id > 15) return "";
    const EL* el = record(records, number);
    if (!el) return "";
    LPCSTR text = VBDerefHlstr(el->A[id]);
    return text ? text : "";
}

int compareWithEntry(LPCSTR newKey, HAD records, HAD list, int position, int id) {
    return lstrcmp(newKey, key(records, readEntry(list, position), id));
}

} // namespace

extern "C" {

SHORT CountCategory(HAD hd, SHORT Category) {
    const int n = upperBound(hd);
    int count = 0;
    for (int i = 1; i <= n; ++i)
        if (inView(hd, i, Category)) ++count;
    return SHORT(count);
}

void PlaceCategory(HAD TDB, HAD SVL, SHORT /*SVLL*/, SHORT Category) {
    const int n = upperBound(TDB);
    int p = 0;
    for (int i = 1; i <= n; ++i)
        if (inView(TDB, i, Category)) writeEntry(SVL, p++, SHORT(i));
}

void InsertCategory(HAD TDB, HAD SVL, SHORT SVLL, SHORT ID, SHORT RN) {
    // Nothing listed yet: there is nothing to search, and RN is the whole list.
    if (SVLL <= 0) {
        writeEntry(SVL, 0, RN);
        return;
    }
    LPCSTR newKey = key(TDB, RN, ID);

    int l = 0;
    int u = SVLL - 1;
    while (u > l) {
        int m = (l + u) / 2;
        int cmp = compareWithEntry(newKey, TDB, SVL, m, ID);
        if (cmp == 0)
            u = l;
        else if (cmp > 0)
            l = m + 1;
        else
            u = m - 1;
    }

    // Back off two places below the midpoint: the search may end one place past the insertion
    // point, never further, so the scan that follows only has to move forward.
    int m = (l + u) / 2 - 2;
    if (m < 0) m = 0;
    if (m > SVLL - 1) m = SVLL - 1;
    int cmp;
    do {
        cmp = compareWithEntry(newKey, TDB, SVL, m, ID);
        if (cmp >= 0) ++m;
    } while (cmp > 0 && m < SVLL);

    for (int k = SVLL; k > m; --k) {
        SHORT upper = readEntry(SVL, k);
        SHORT lower = readEntry(SVL, k - 1);
        writeEntry(SVL, k, lower);
        writeEntry(SVL, k - 1, upper);
    }
    writeEntry(SVL, m, RN);
}

void SortCategory(HAD TDB, HAD SVL, SHORT SVLL, SHORT CategoryView, SHORT ID) {
    PlaceCategory(TDB, SVL, SVLL, CategoryView);
    // Positions 0 to i - 1 are sorted; the entry at i is carried down to its place by the shift.
    for (int i = 1; i < SVLL; ++i)
        InsertCategory(TDB, SVL, SHORT(i), ID, readEntry(SVL, i));
    PlaceIndexPos(TDB, SVL, SVLL);
}

void PlaceIndexPos(HAD TDB, HAD SVL, SHORT SVLL) {
    for (int p = 0; p < SVLL; ++p) {
        SHORT r = readEntry(SVL, p);
        if (r < 1) continue; // not a record number: subscript 0 is never touched
        if (EL* el = record(TDB, r)) el->IndexPos = r;
    }
}

} // extern "C"

TOLVERA_EXPORT_ALIAS(CountCategory, COUNTCATEGORY);
TOLVERA_EXPORT_ALIAS(PlaceCategory, PLACECATEGORY);
TOLVERA_EXPORT_ALIAS(InsertCategory, INSERTCATEGORY);
TOLVERA_EXPORT_ALIAS(SortCategory, SORTCATEGORY);
TOLVERA_EXPORT_ALIAS(PlaceIndexPos, PLACEINDEXPOS);
