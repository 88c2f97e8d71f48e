// Module resources: pixel-table bitmaps and raw resources, registered by each module when it
// loads and found by module instance, type and number or name.
//
// A loaded resource is a moveable memory block holding a copy of the bytes; loading the same
// resource again hands out the same block with one more use, and FreeResource frees the block
// (whatever locks LockResource left on it) when its last use goes.
#include "platform/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/common/debug_log.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/strings.h"

namespace platform::resources {

namespace {

// A type or a name: a number, or a string compared without regard to case ("#12" is 12).
struct Key {
    WORD number = 0;
    std::string name;
    friend auto operator<=>(const Key&, const Key&) = default;
};

Key keyOf(LPCSTR id) {
    if (IS_INTRESOURCE(id)) return {WORD(std::uintptr_t(id)), {}};
    if (id[0] == '#') {
        unsigned value = 0;
        bool digits = id[1] != '\0';
        for (const char* p = id + 1; *p; ++p) {
            if (*p < '0' || *p > '9') digits = false;
            else value = value * 10 + unsigned(*p - '0');
        }
        if (digits && value <= 0xFFFF) return {WORD(value), {}};
    }
    std::string upper;
    for (const char* p = id; *p; ++p) upper += AnsiUpper(*p);
    return {0, upper};
}

struct Resource {
    std::vector<BYTE> data;
    HGLOBAL loaded;  // the block while loaded
    int loadCount = 0;
};

using ResourceKey = std::tuple<WORD, Key, Key>; // module, type, name

// A pixel table with its own copy of the text, so that callers may pass views of anything.
struct OwnedTable {
    int bitsPerPixel = 32;
    std::string legend;
    std::vector<std::string> rows;
    PixelTable view() const {
        PixelTable table{bitsPerPixel, legend, {}};
        for (const std::string& row : rows) table.rows.push_back(row);
        return table;
    }
};

struct Store {
    std::map<ResourceKey, std::unique_ptr<Resource>> resources;
    std::map<std::pair<WORD, WORD>, OwnedTable> bitmaps;
    std::map<WORD, ResourceKey> infoHandles; // HRSRC values
    WORD nextInfo = 1;
};

Store& store() {
    static Store& s = *new Store; // never destroyed: modules unregister during exit
    return s;
}

Resource* resourceOf(HRSRC info, ResourceKey* key = nullptr) {
    auto it = store().infoHandles.find(info.value());
    if (it == store().infoHandles.end()) return nullptr;
    auto found = store().resources.find(it->second);
    if (found == store().resources.end()) return nullptr;
    if (key) *key = it->second;
    return found->second.get();
}

std::optional<DWORD> parseHex(std::string_view text) {
    if (text.size() != 6) return std::nullopt;
    DWORD value = 0;
    for (char c : text) {
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + DWORD(digit);
    }
    return value;
}

} // namespace

// The legend as a table from character to 0x00RRGGBB; nullopt when it is malformed.
static std::optional<std::map<char, DWORD>> parseLegend(std::string_view legend) {
    std::map<char, DWORD> colours;
    std::size_t pos = 0;
    while (pos < legend.size()) {
        while (pos < legend.size() && (legend[pos] == ' ' || legend[pos] == '\t' || legend[pos] == '\n')) ++pos;
        if (pos >= legend.size()) break;
        std::size_t end = legend.find_first_of(" \t\n", pos);
        if (end == std::string_view::npos) end = legend.size();
        std::string_view entry = legend.substr(pos, end - pos);
        pos = end;
        if (entry.size() != 8 || entry[1] != '=') return std::nullopt;
        auto colour = parseHex(entry.substr(2));
        if (!colour) return std::nullopt;
        colours[entry[0]] = *colour;
    }
    return colours;
}

// The bits of a pixel table as CreateBitmap takes them; empty when the table is malformed.
static std::vector<BYTE> bitmapBits(const PixelTable& table, int* width, int* height) {
    auto legend = parseLegend(table.legend);
    if (!legend || table.rows.empty() || table.rows[0].empty()) return {};
    int w = int(table.rows[0].size());
    int h = int(table.rows.size());
    bool mono = table.bitsPerPixel == 1;
    std::size_t rowBytes = mono ? std::size_t((w + 15) / 16 * 2) : std::size_t(w) * 4;
    std::vector<BYTE> bits(rowBytes * std::size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        if (int(table.rows[std::size_t(y)].size()) != w) return {};
        BYTE* row = bits.data() + rowBytes * std::size_t(y);
        for (int x = 0; x < w; ++x) {
            auto colour = legend->find(table.rows[std::size_t(y)][std::size_t(x)]);
            if (colour == legend->end()) return {};
            DWORD rgb = colour->second;
            if (mono) {
                if (rgb == 0xFFFFFF) row[x / 8] |= BYTE(0x80 >> (x % 8));
            } else {
                row[x * 4 + 0] = BYTE(rgb & 0xFF);
                row[x * 4 + 1] = BYTE((rgb >> 8) & 0xFF);
                row[x * 4 + 2] = BYTE((rgb >> 16) & 0xFF);
            }
        }
    }
    *width = w;
    *height = h;
    return bits;
}

void addBitmap(HINSTANCE module, WORD id, PixelTable table) {
    int width = 0, height = 0;
    if (bitmapBits(table, &width, &height).empty()) {
        debugLog("bitmap %u of module 0x%04X: malformed pixel table", id, module.value());
        return;
    }
    OwnedTable owned{table.bitsPerPixel, std::string(table.legend), {}};
    for (std::string_view row : table.rows) owned.rows.emplace_back(row);
    store().bitmaps[{module.value(), id}] = std::move(owned);
}

void addResource(HINSTANCE module, LPCSTR type, LPCSTR name, std::vector<BYTE> data) {
    if (!type || !name) return;
    auto resource = std::make_unique<Resource>();
    resource->data = std::move(data);
    store().resources[{module.value(), keyOf(type), keyOf(name)}] = std::move(resource);
}

void removeAll(HINSTANCE module) {
    Store& s = store();
    for (auto it = s.resources.begin(); it != s.resources.end();) {
        if (std::get<0>(it->first) == module.value()) {
            if (it->second->loaded) {
                while (GlobalFlags(it->second->loaded) & GMEM_LOCKCOUNT) GlobalUnlock(it->second->loaded);
                GlobalFree(it->second->loaded);
            }
            it = s.resources.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.bitmaps.begin(); it != s.bitmaps.end();)
        it = it->first.first == module.value() ? s.bitmaps.erase(it) : std::next(it);
    for (auto it = s.infoHandles.begin(); it != s.infoHandles.end();)
        it = std::get<0>(it->second) == module.value() ? s.infoHandles.erase(it) : std::next(it);
}

static const OwnedTable* findBitmap(HINSTANCE module, LPCSTR name) {
    if (!name) return nullptr;
    Key key = keyOf(name);
    if (!key.name.empty()) return nullptr; // bitmaps are registered by number
    auto it = store().bitmaps.find({module.value(), key.number});
    return it == store().bitmaps.end() ? nullptr : &it->second;
}

} // namespace platform::resources

using namespace platform::resources;

// A new bitmap on every call, built from the module's pixel table; the caller deletes it.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
    const OwnedTable* table = findBitmap(module, name);
    if (!table) {
        platform::debugLog("LoadBitmap: module 0x%04X has no such bitmap", module.value());
        return HBITMAP();
    }
    int width = 0, height = 0;
    std::vector<BYTE> bits = bitmapBits(table->view(), &width, &height);
    return CreateBitmap(width, height, 1, table->bitsPerPixel == 1 ? 1 : 32, bits.data());
}

HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    if (!name || !type) return HRSRC();
    ResourceKey key{module.value(), keyOf(type), keyOf(name)};
    Store& s = store();
    if (!s.resources.count(key)) return HRSRC();
    for (auto& [value, existing] : s.infoHandles)
        if (existing == key) return HRSRC(value);
    while (s.nextInfo == 0 || s.infoHandles.count(s.nextInfo)) ++s.nextInfo;
    WORD value = s.nextInfo++;
    s.infoHandles[value] = key;
    return HRSRC(value);
}

HGLOBAL LoadResource(HINSTANCE module, HRSRC info) {
    ResourceKey key;
    Resource* resource = resourceOf(info, &key);
    if (!resource || std::get<0>(key) != module.value()) return HGLOBAL();
    if (!resource->loaded) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::max<std::size_t>(resource->data.size(), 1)));
        void* bytes = GlobalLock(block);
        if (!bytes) return HGLOBAL();
        if (!resource->data.empty()) std::memcpy(bytes, resource->data.data(), resource->data.size());
        GlobalUnlock(block);
        resource->loaded = block;
    }
    ++resource->loadCount;
    return resource->loaded;
}

void* LockResource(HGLOBAL resource) { return GlobalLock(resource); }

BOOL FreeResource(HGLOBAL block) {
    for (auto& [key, resource] : store().resources) {
        if (!block || resource->loaded != block) continue;
        if (--resource->loadCount == 0) {
            while (GlobalFlags(block) & GMEM_LOCKCOUNT) GlobalUnlock(block);
            GlobalFree(block);
            resource->loaded = HGLOBAL();
        }
        return FALSE; // classic: 0 for success
    }
    return TRUE;
}

DWORD SizeofResource(HINSTANCE module, HRSRC info) {
    ResourceKey key;
    Resource* resource = resourceOf(info, &key);
    if (!resource || std::get<0>(key) != module.value()) return 0;
    return DWORD(resource->data.size());
}
