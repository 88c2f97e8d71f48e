// Global atoms, kept in the desktop registry so that every program of the user shares them.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/atoms.h"
#include "platform/kernel/desktop_registry.h"
#include "platform/resources.h"

using namespace platform::desktop;

namespace {

// Atoms are 16-bit values of two kinds, told apart by range. Integer atoms, below 0xC000, are
// worked out from the name or value alone and have no registry entry. String atoms, from 0xC000
// up, are entries that add, find, delete and name lookup reach inside a withRegistry callback,
// which returns Change::Write after altering the registry and Change::None otherwise. Each entry
// counts references per process and is erased when its last reference goes.
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr std::size_t kMaxAtomName = 255;

// An integer atom named by MAKEINTATOM or "#n": its value; 0 when the name is a string atom's.
// *invalid is set for integer atoms out of range.
ATOM integerAtom(LPCSTR name, bool* invalid) {
    *invalid = false;
    // This test must come before name[0] is read, because an integer passed as a name is not a
    // readable address.
    if (IS_INTRESOURCE(name)) {
        WORD value = WORD(std::uintptr_t(name));
        *invalid = value == 0 || value >= kFirstStringAtom;
        return *invalid ? 0 : value;
    }
    // A lone "#" is an ordinary string name.
    if (name[0] != '#' || name[1] == '\0') return 0;
    unsigned long value = 0;
    for (const char* p = name + 1; *p; ++p) {
        // One non-digit makes the whole name a string: "#12a" is not integer atom 12.
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + unsigned(*p - '0');
        // Stops before a long digit run can overflow: "#70000" grows 7, 70, 700, 7000, 70000, then
        // leaves the loop and is marked invalid.
        if (value > 0xFFFF) break;
    }
    *invalid = value == 0 || value >= kFirstStringAtom;
    return *invalid ? 0 : ATOM(value);
}

// The result points into r.atoms, so adding or erasing entries may invalidate it.
AtomEntry* findByName(Registry& r, const std::string& name) {
    auto it = std::find_if(r.atoms.begin(), r.atoms.end(), [&](const AtomEntry& a) { return equalNoCase(a.name, name); });
    return it == r.atoms.end() ? nullptr : &*it;
}

AtomEntry* findByValue(Registry& r, ATOM value) {
    auto it = std::find_if(r.atoms.begin(), r.atoms.end(), [&](const AtomEntry& a) { return a.value == value; });
    return it == r.atoms.end() ? nullptr : &*it;
}

} // namespace

ATOM GlobalAddAtom(LPCSTR name) {
    if (!name) return 0;
    bool invalid = false;
    // Testing invalid as well keeps "#0" from falling through and being stored as a string.
    if (ATOM value = integerAtom(name, &invalid); value || invalid) return value;
    std::string text = name;
    if (text.empty() || text.size() > kMaxAtomName) return 0;
    ATOM result = 0;
    ProcessIdentity self = currentProcess();
    withRegistry([&](Registry& r) {
        AtomEntry* atom = findByName(r, text);
        if (!atom) {
            // Takes the lowest free value, so a deleted atom's value can be handed out again.
            ATOM value = kFirstStringAtom;
            while (findByValue(r, value)) {
                // Checked before the increment, which would otherwise wrap a 16-bit value to 0.
                if (value == 0xFFFF) return Change::None; // table full
                ++value;
            }
            r.atoms.push_back({value, text, {}});
            atom = &r.atoms.back();
        }
        auto ref = std::find_if(atom->references.begin(), atom->references.end(),
                                [&](const AtomReference& a) { return a.owner == self; });
        // A process adding the same name twice holds a count of 2 and needs two deletes to release
        // it.
        if (ref == atom->references.end())
            atom->references.push_back({self, 1});
        else
            ++ref->count;
        result = atom->value;
        return Change::Write;
    });
    return result;
}

ATOM GlobalFindAtom(LPCSTR name) {
    if (!name) return 0;
    bool invalid = false;
    if (ATOM value = integerAtom(name, &invalid); value || invalid) return value;
    ATOM result = 0;
    std::string text = name;
    withRegistry([&](Registry& r) {
        if (AtomEntry* atom = findByName(r, text)) result = atom->value;
        return Change::None;
    });
    return result;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    if (atom != 0 && atom < kFirstStringAtom) return 0;
    bool deleted = false;
    ProcessIdentity self = currentProcess();
    withRegistry([&](Registry& r) {
        AtomEntry* entry = findByValue(r, atom);
        if (!entry || entry->references.empty()) return Change::None;
        auto ref = std::find_if(entry->references.begin(), entry->references.end(),
                                [&](const AtomReference& a) { return a.owner == self; });
        // A caller without a reference gives up the first listed one instead, so one program can
        // delete an atom another added.
        if (ref == entry->references.end()) ref = entry->references.begin();
        if (--ref->count <= 0) entry->references.erase(ref);
        // Matches by value because this erase ends the life of what entry points to.
        if (entry->references.empty())
            std::erase_if(r.atoms, [&](const AtomEntry& a) { return a.value == atom; });
        deleted = true;
        return Change::Write;
    });
    return deleted ? 0 : atom;
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || atom == 0) return 0;
    std::string name;
    if (atom < kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else {
        withRegistry([&](Registry& r) {
            if (AtomEntry* entry = findByValue(r, atom)) name = entry->name;
            return Change::None;
        });
        if (name.empty()) return 0;
    }
    // One byte is kept for the terminator: "Hello" with size 4 gives "Hel" and returns 3.
    std::size_t n = std::min(name.size(), std::size_t(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return UINT(n);
}
