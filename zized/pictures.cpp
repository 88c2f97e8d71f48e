// GetPicBitmap: the bitmap inside a host picture.
#include "zized/zized.h"

extern "C" HBITMAP GetPicBitmap(HPIC hpic) {
    if (!hpic) return HBITMAP();
    PIC pic;
    if (VBGetPic(hpic, &pic) != 0) return HBITMAP();
    return pic.picType == PICTYPE_BITMAP ? pic.picData.bmp.hbitmap : HBITMAP();
}

CSTD_EXPORT_ALIAS(HBITMAP, GETPICBITMAP, GetPicBitmap, (HPIC));
