// Host arrays: blocks of fixed-size elements with up to eight dimensions, each with its own
// lower and upper bound, as program code passes them to module functions.
//
// Elements are zero-filled at creation; the host strings of user-type elements (the offsets the
// layout names) are destroyed with the array. Storage never moves while the array lives, so an
// element pointer stays valid until the array is destroyed.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "host/control_internal.h"

namespace {

constexpr std::size_t kMaxDimensions = 8;

struct ArrayRecord {
    host::ArrayLayout layout;
    std::vector<host::ArrayDimension> dimensions;
    std::size_t count = 0;
    std::unique_ptr<BYTE[]> storage;
};

struct ArrayTable {
    std::unordered_map<DWORD, ArrayRecord> arrays;
    DWORD next = 1;
};

ArrayTable& table() {
    static ArrayTable t;
    return t;
}

ArrayRecord* find(HAD had) {
    auto it = table().arrays.find(had.value());
    return it == table().arrays.end() ? nullptr : &it->second;
}

} // namespace

extern "C" {

LONG VBArrayBounds(HAD had, SHORT dimension) {
    ArrayRecord* a = find(had);
    if (!a || dimension < 1 || std::size_t(dimension) > a->dimensions.size()) return AB_INVALIDINDEX;
    const host::ArrayDimension& d = a->dimensions[std::size_t(dimension - 1)];
    return LONG(MAKELONG(WORD(d.lower), WORD(d.upper)));
}

LPVOID VBArrayElement(HAD had, SHORT cIndex, const SHORT* lpi) {
    ArrayRecord* a = find(had);
    if (!a || !lpi || cIndex < 1 || std::size_t(cIndex) != a->dimensions.size()) return nullptr;
    // The first subscript varies fastest.
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t k = 0; k < a->dimensions.size(); ++k) {
        const host::ArrayDimension& d = a->dimensions[k];
        if (lpi[k] < d.lower || lpi[k] > d.upper) return nullptr;
        offset += std::size_t(lpi[k] - d.lower) * stride;
        stride *= std::size_t(d.upper - d.lower + 1);
    }
    return a->storage.get() + offset * a->layout.elementSize;
}

SHORT VBArrayIndexCount(HAD had) {
    ArrayRecord* a = find(had);
    return a ? SHORT(a->dimensions.size()) : 0;
}

USHORT VBArrayElemSize(HAD had) {
    ArrayRecord* a = find(had);
    return a ? a->layout.elementSize : 0;
}

} // extern "C"

namespace host {

HostArray::HostArray(ArrayLayout layout, std::vector<ArrayDimension> dimensions) {
    if (layout.elementSize == 0 || dimensions.empty() || dimensions.size() > kMaxDimensions)
        throw HostError(ERR_SUBSCRIPTOUTOFRANGE, standardErrorText(ERR_SUBSCRIPTOUTOFRANGE));
    for (USHORT offset : layout.stringOffsets)
        if (std::size_t(offset) + sizeof(HLSTR) > layout.elementSize)
            throw HostError(ERR_SUBSCRIPTOUTOFRANGE, standardErrorText(ERR_SUBSCRIPTOUTOFRANGE));
    std::size_t count = 1;
    for (const ArrayDimension& d : dimensions) {
        if (d.upper < d.lower) throw HostError(ERR_SUBSCRIPTOUTOFRANGE, standardErrorText(ERR_SUBSCRIPTOUTOFRANGE));
        count *= std::size_t(d.upper - d.lower + 1);
    }
    ArrayRecord record;
    record.layout = std::move(layout);
    record.dimensions = std::move(dimensions);
    record.count = count;
    record.storage = std::make_unique<BYTE[]>(count * record.layout.elementSize); // zero-filled
    ArrayTable& t = table();
    m_had = HAD(t.next++);
    t.arrays.emplace(m_had.value(), std::move(record));
}

HostArray::~HostArray() {
    ArrayRecord* a = find(m_had);
    if (!a) return;
    for (std::size_t i = 0; i < a->count; ++i) {
        BYTE* element = a->storage.get() + i * a->layout.elementSize;
        for (USHORT offset : a->layout.stringOffsets) {
            HLSTR s;
            std::memcpy(&s, element + offset, sizeof s);
            if (s) VBDestroyHlstr(s);
        }
    }
    table().arrays.erase(m_had.value());
}

void* HostArray::element(SHORT subscript) const {
    void* p = VBArrayIndexCount(m_had) == 1 ? VBArrayElement(m_had, 1, &subscript) : nullptr;
    if (!p) throw HostError(ERR_SUBSCRIPTOUTOFRANGE, standardErrorText(ERR_SUBSCRIPTOUTOFRANGE));
    return p;
}

} // namespace host
