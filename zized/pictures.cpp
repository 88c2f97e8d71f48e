// GetPicBitmap: the bitmap inside a host picture.
#include "platform/module.h"
#include "zized/zized.h"

extern "C" HBITMAP GetPicBitmap(HPIC hpic) {
    if (!hpic) return HBITMAP();
    PIC pic;
    if (VBGetPic(hpic, &pic) != 0) return HBITMAP();
    return pic.picType == PICTYPE_BITMAP ? pic.picData.bmp.hbitmap : HBITMAP();
}

TOLVERA_EXPORT_ALIAS(GetPicBitmap, GETPICBITMAP);
