// Memory DCs with selected bitmaps and the block transfers between DCs.
#include "gdi_fixture.h"

namespace {

using gditest::Canvas;
using gditest::kBack;

constexpr COLORREF kInk = RGB(250, 100, 0);

class Bitmaps : public Canvas {
 protected:
  // A memory DC over a new w x h bitmap filled with `fill`.
  HDC Memory(int w, int h, COLORREF fill, HBITMAP* bmp) {
    HDC mem = CreateCompatibleDC(dc);
    *bmp = CreateCompatibleBitmap(dc, w, h);
    SelectObject(mem, *bmp);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r{0, 0, w, h};
    FillRect(mem, &r, b);
    DeleteObject(b);
    return mem;
  }
};

TEST_F(Bitmaps, BitBltCopiesTheSelectedBitmap) {
  HBITMAP bmp;
  HDC mem = Memory(6, 4, kInk, &bmp);
  SetPixel(mem, 0, 0, RGB(1, 2, 3));
  ASSERT_TRUE(BitBlt(dc, 10, 5, 6, 4, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(Px(10, 5), RGB(1, 2, 3));
  EXPECT_EQ(Px(15, 8), kInk);
  EXPECT_EQ(Px(16, 8), kBack);
  EXPECT_EQ(Px(10, 9), kBack);

  // Reading past the source's edge leaves the destination alone.
  Clear();
  BitBlt(dc, 0, 0, 20, 20, mem, 3, 1, SRCCOPY);
  EXPECT_EQ(Px(2, 2), kInk);
  EXPECT_EQ(Px(3, 2), kBack);
  EXPECT_EQ(Px(2, 3), kBack);
  DeleteDC(mem);
  EXPECT_TRUE(DeleteObject(bmp));
}

TEST_F(Bitmaps, RasterOperationsCombineSourceAndDestination) {
  HBITMAP bmp;
  HDC mem = Memory(4, 4, RGB(0xF0, 0x0F, 0xAA), &bmp);
  struct Case {
    DWORD rop;
    COLORREF expect;  // over kBack = RGB(10, 200, 30)
  } cases[] = {{SRCCOPY, RGB(0xF0, 0x0F, 0xAA)},
               {SRCPAINT, RGB(0xF0 | 10, 0x0F | 200, 0xAA | 30)},
               {SRCAND, RGB(0xF0 & 10, 0x0F & 200, 0xAA & 30)},
               {SRCINVERT, RGB(0xF0 ^ 10, 0x0F ^ 200, 0xAA ^ 30)},
               {NOTSRCCOPY, RGB(0x0F, 0xF0, 0x55)},
               {MERGEPAINT, RGB(0x0F | 10, 0xF0 | 200, 0x55 | 30)},
               {DSTINVERT, RGB(245, 55, 225)}};
  for (const Case& c : cases) {
    Clear();
    ASSERT_TRUE(BitBlt(dc, 1, 1, 4, 4, mem, 0, 0, c.rop));
    EXPECT_EQ(Px(2, 2), c.expect) << std::hex << c.rop;
    EXPECT_EQ(Px(5, 2), kBack);
  }
  DeleteDC(mem);
}

TEST_F(Bitmaps, StretchBltScalesAndMirrors) {
  HBITMAP bmp;
  HDC mem = Memory(2, 2, kInk, &bmp);
  SetPixel(mem, 0, 0, RGB(0, 0, 255));
  ASSERT_TRUE(StretchBlt(dc, 0, 0, 8, 8, mem, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(Px(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(Px(4, 3), kInk);
  EXPECT_EQ(Px(7, 7), kInk);
  EXPECT_EQ(Px(8, 7), kBack);
  Clear();
  StretchBlt(dc, 8, 0, -8, 8, mem, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(Px(7, 0), RGB(0, 0, 255)) << "a negative width mirrors";
  EXPECT_EQ(Px(0, 0), kInk);
  DeleteDC(mem);
}

TEST_F(Bitmaps, ABitmapLivesInOneMemoryDcAtATime) {
  HBITMAP bmp;
  HDC first = Memory(4, 4, kInk, &bmp);
  HDC second = CreateCompatibleDC(dc);
  EXPECT_EQ(SelectObject(second, bmp), nullptr);
  EXPECT_EQ(SelectObject(dc, bmp), nullptr) << "a window DC takes no bitmap";
  EXPECT_FALSE(DeleteObject(bmp)) << "still selected";
  DeleteDC(first);
  EXPECT_NE(SelectObject(second, bmp), nullptr);
  EXPECT_EQ(GetPixel(second, 3, 3), kInk);
  EXPECT_EQ(GetPixel(second, 4, 3), CLR_INVALID);
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bmp));
}

TEST_F(Bitmaps, CreateBitmapReadsMonochromeAndColourRows) {
  const uint8_t mono[] = {0xA0, 0x00, 0x50, 0x00};  // rows padded to 16 bits
  HBITMAP m = CreateBitmap(4, 2, 1, 1, mono);
  HDC mem = CreateCompatibleDC(dc);
  SelectObject(mem, m);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 255, 255));
  const uint8_t bgra[] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
  HBITMAP c = CreateBitmap(2, 1, 1, 32, bgra);
  SelectObject(mem, c);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0x30, 0x20, 0x10));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0x60, 0x50, 0x40));
  EXPECT_EQ(CreateBitmap(0, 1, 1, 32, NULL), nullptr);
  EXPECT_EQ(CreateBitmap(2, 2, 1, 7, NULL), nullptr);
  DeleteDC(mem);
}

TEST_F(Bitmaps, TopDownDibSectionSharesItsPixels) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 3;
  bi.bmiHeader.biHeight = -2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  ASSERT_NE(dib, nullptr);
  static_cast<uint32_t*>(bits)[4] = 0x00112233;
  HDC mem = CreateCompatibleDC(dc);
  SelectObject(mem, dib);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0x11, 0x22, 0x33));
  bi.bmiHeader.biHeight = 2;
  EXPECT_EQ(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0), nullptr);
  DeleteDC(mem);
}

}  // namespace
