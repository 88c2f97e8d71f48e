// Pictures: a kind (none, bitmap, metafile, icon), the handle of its drawing object and a
// reference count. The host owns a picture's bitmap from VBAllocPic on and deletes it with the
// last reference.
#include <unordered_map>

#include "host/control_internal.h"

namespace {

struct Picture {
    PIC pic;
    int references = 0;
};

struct PictureTable {
    std::unordered_map<WORD, Picture> pictures;
    WORD next = 1;

    WORD freeValue() {
        // 16-bit handles: skip the ones in use when the counter wraps.
        for (int tries = 0; tries < 0x10000; ++tries) {
            WORD value = next++;
            if (next == 0) next = 1;
            if (value != 0 && !pictures.count(value)) return value;
        }
        return 0;
    }
};

PictureTable& table() {
    static PictureTable t;
    return t;
}

Picture* find(HPIC hpic) {
    auto it = table().pictures.find(hpic.value());
    return it == table().pictures.end() ? nullptr : &it->second;
}

} // namespace

extern "C" {

HPIC VBAllocPic(LPPIC lppic) {
    if (!lppic || lppic->picType > PICTYPE_ICON) return HPIC();
    WORD value = table().freeValue();
    if (!value) return HPIC();
    table().pictures.emplace(value, Picture{*lppic, 1});
    return HPIC(value);
}

HPIC VBRefPic(HPIC hpic) {
    Picture* p = find(hpic);
    if (!p) return HPIC();
    ++p->references;
    return hpic;
}

void VBFreePic(HPIC hpic) {
    Picture* p = find(hpic);
    if (!p) return;
    if (--p->references > 0) return;
    if (p->pic.picType == PICTYPE_BITMAP && p->pic.picData.bmp.hbitmap) DeleteObject(p->pic.picData.bmp.hbitmap);
    // FIXME: metafiles and icons are dropped without freeing: the platform has no metafiles yet
    // and gives icons out of resources that it owns.
    table().pictures.erase(hpic.value());
}

ERR VBGetPic(HPIC hpic, LPPIC lppic) {
    Picture* p = find(hpic);
    if (!p || !lppic) return ERR_INVALIDPROPVALUE;
    *lppic = p->pic;
    return 0;
}

} // extern "C"

namespace host::detail {
int pictureReferences(HPIC hpic) {
    Picture* p = find(hpic);
    return p ? p->references : 0;
}
} // namespace host::detail
