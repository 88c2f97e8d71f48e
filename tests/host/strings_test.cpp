// Host strings, host arrays of user types and pictures.
#include <cstring>

#include <gtest/gtest.h>

#include "host/host.h"
#include "platform/gdi.h"

// Counted strings carry their own length, so the test covers embedded NULs, the longest length, a
// destroyed handle and a handle that starts out null.
TEST(HostStringTest, CountedStringsHoldNulsAndReachTheirLimit) {
    const char bytes[] = {'A', '\0', 'B', '\0'};
    HLSTR s = VBCreateHlstr(bytes, 4);
    ASSERT_TRUE(s);
    EXPECT_EQ(VBGetHlstrLen(s), 4);
    EXPECT_EQ(std::memcmp(VBDerefHlstr(s), bytes, 4), 0);
    EXPECT_EQ(host::hlstrText(s), std::string(bytes, 4));

    // 65535 is the largest value a USHORT holds, so the cast below loses nothing; one more
    // character would wrap the length to 0.
    std::string longest(65535, 'x');
    ASSERT_EQ(VBSetHlstr(&s, longest.data(), USHORT(longest.size())), 0);
    EXPECT_EQ(VBGetHlstrLen(s), 65535);
    EXPECT_EQ(VBDerefHlstr(s)[65535], '\0'); // a NUL follows, not counted

    VBDestroyHlstr(s);
    // A destroyed handle may still be asked about: it gives null and length 0. The array test
    // below relies on this to see that a string is gone.
    EXPECT_EQ(VBDerefHlstr(s), nullptr);
    EXPECT_EQ(VBGetHlstrLen(s), 0);

    HLSTR fresh;
    ASSERT_EQ(VBSetHlstr(&fresh, "new", 3), 0); // a null handle gets a new string
    EXPECT_EQ(host::hlstrText(fresh), "new");
    VBDestroyHlstr(fresh);
}

TEST(HostStringTest, Texts) {
    HSZ t = VBCreateHsz("Tolvera");
    EXPECT_STREQ(VBDerefHsz(t), "Tolvera");
    EXPECT_FALSE(VBDestroyHsz(t));
    EXPECT_EQ(VBDerefHsz(t), nullptr);
}

namespace {
// A user type as record helpers see it: IndexPos, Category and 16 host strings.
struct EL {
    SHORT IndexPos;
    WORD Category;
    HLSTR A[16];
};
host::ArrayLayout elLayout() {
    host::ArrayLayout layout{USHORT(sizeof(EL)), {}};
    // The offsets tell the array where the string handles lie inside an element, each one handle
    // size after the last. The check on `kept` at the end of the next test depends on slot 2 being
    // listed.
    for (int i = 0; i < 16; ++i) layout.stringOffsets.push_back(USHORT(offsetof(EL, A) + i * sizeof(HLSTR)));
    return layout;
}
} // namespace

TEST(HostArrayTest, BoundsAndElementsOfAnArrayOfUserTypes) {
    // Declared outside the block so that the handle outlives `records` and can be tested after the
    // array is destroyed.
    HLSTR kept;
    {
        host::HostArray records(elLayout(), {{0, 5}});
        HAD had = records.handle();
        // The two bounds come packed in one LONG, upper in the high word and lower in the low
        // word: 0 to 5 gives 0x00050000.
        LONG bounds = VBArrayBounds(had, 1);
        EXPECT_EQ(SHORT(HIWORD(DWORD(bounds))), 5);
        EXPECT_EQ(SHORT(LOWORD(DWORD(bounds))), 0);
        EXPECT_EQ(VBArrayBounds(had, 2), AB_INVALIDINDEX);
        EXPECT_EQ(VBArrayElemSize(had), sizeof(EL));

        records.at<EL>(3).Category = 0x0005;
        host::setHlstr(records.at<EL>(3).A[2], "Smith");
        SHORT three = 3;
        auto* el = static_cast<EL*>(VBArrayElement(had, 1, &three));
        ASSERT_EQ(el, &records.at<EL>(3));
        EXPECT_EQ(el->Category, 0x0005);
        EXPECT_STREQ(VBDerefHlstr(el->A[2]), "Smith");
        EXPECT_FALSE(el->A[3]); // zero-filled: no string yet
        SHORT four = 4;
        // Neighbouring elements lie exactly one EL apart, so element 4 starts sizeof(EL) bytes
        // after element 3.
        EXPECT_EQ(static_cast<BYTE*>(VBArrayElement(had, 1, &four)) - reinterpret_cast<BYTE*>(el),
                  std::ptrdiff_t(sizeof(EL)));
        // One step outside each end of 0 to 5; both must give null rather than an address beside
        // the data.
        SHORT six = 6, minus = -1;
        EXPECT_EQ(VBArrayElement(had, 1, &six), nullptr);
        EXPECT_EQ(VBArrayElement(had, 1, &minus), nullptr);
        kept = el->A[2];
    }
    EXPECT_EQ(VBDerefHlstr(kept), nullptr); // destroyed with its array
}

TEST(HostArrayTest, TwoDimensionsAndIntegers) {
    host::HostArray grid(host::ArrayLayout{sizeof(SHORT), {}}, {{1, 3}, {-2, 2}});
    HAD had = grid.handle();
    EXPECT_EQ(VBArrayIndexCount(had), 2);
    LONG second = VBArrayBounds(had, 2);
    // The lower bound -2 travels as 0xFFFE, and the cast to SHORT brings the sign back.
    EXPECT_EQ(SHORT(LOWORD(DWORD(second))), -2);
    EXPECT_EQ(SHORT(HIWORD(DWORD(second))), 2);
    SHORT a[] = {1, -2}, b[] = {3, 2};
    // These are opposite corners of a grid of 3 by 5 elements, so they must have different
    // addresses.
    EXPECT_NE(VBArrayElement(had, 2, a), VBArrayElement(had, 2, b));
    EXPECT_EQ(VBArrayElement(had, 1, a), nullptr); // wrong number of subscripts
}

TEST(HostPictureTest, KindsAndReferenceCounts) {
    PIC none;
    HPIC empty = VBAllocPic(&none);
    ASSERT_TRUE(empty);
    PIC got;
    ASSERT_EQ(VBGetPic(empty, &got), 0);
    EXPECT_EQ(got.picType, PICTYPE_NONE);
    VBFreePic(empty);
    EXPECT_NE(VBGetPic(empty, &got), 0);

    PIC bitmap;
    bitmap.picType = PICTYPE_BITMAP;
    bitmap.picData.bmp.hbitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    HPIC h = VBAllocPic(&bitmap);
    // VBRefPic returns the same handle and adds a reference, so it takes two VBFreePic calls
    // before VBGetPic fails.
    EXPECT_EQ(VBRefPic(h), h);
    VBFreePic(h);
    ASSERT_EQ(VBGetPic(h, &got), 0); // one reference left
    EXPECT_EQ(got.picType, PICTYPE_BITMAP);
    EXPECT_EQ(got.picData.bmp.hbitmap, bitmap.picData.bmp.hbitmap);
    VBFreePic(h);
    EXPECT_NE(VBGetPic(h, &got), 0);

    PIC icon;
    icon.picType = PICTYPE_ICON;
    HPIC i = VBAllocPic(&icon);
    ASSERT_EQ(VBGetPic(i, &got), 0);
    EXPECT_EQ(got.picType, PICTYPE_ICON);
    VBFreePic(i);
    PIC bad;
    bad.picType = 9;
    EXPECT_FALSE(VBAllocPic(&bad));
}
