// Drawing objects: live counts, stock objects, selection and deletion, stale
// handles, system colours and device capabilities.
#include <vector>

#include "gdi_fixture.h"

namespace {

using dev::gdi::LiveObjects;
using gditest::Canvas;
using gditest::kBack;

class Objects : public Canvas {};

TEST_F(Objects, LiveCountsFollowCreationAndDeletion) {
  dev::gdi::ObjectCounts before = LiveObjects();
  EXPECT_EQ(before.fonts + before.pens + before.brushes + before.bitmaps + before.icons, 0);
  EXPECT_EQ(before.dcs, 1) << "the fixture's window DC";

  HFONT font = gditest::MakeFont(15);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
  dev::gdi::ObjectCounts c = LiveObjects();
  EXPECT_EQ(c.fonts, 1);
  EXPECT_EQ(c.pens, 1);
  EXPECT_EQ(c.brushes, 1);
  EXPECT_EQ(c.bitmaps, 1);
  EXPECT_EQ(c.dcs, 2);

  GetStockObject(WHITE_BRUSH);
  GetSysColorBrush(COLOR_HIGHLIGHT);
  EXPECT_EQ(LiveObjects().brushes, 1) << "stock and system brushes are not counted";

  for (HGDIOBJ o : {HGDIOBJ(font), HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(bmp)}) EXPECT_TRUE(DeleteObject(o));
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(LiveObjects(), before) << dev::gdi::Describe(LiveObjects());
  EXPECT_EQ(dev::gdi::Describe(before), "fonts 0, pens 0, brushes 0, bitmaps 0, icons 0, dcs 1");
}

TEST_F(Objects, StaleAndWrongKindHandlesFail) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  ASSERT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(GetObjectType(pen), 0u);

  HPEN again = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  EXPECT_NE(again, pen) << "a reused slot gets a new handle";
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(again)), 0) << "a pen is no brush";
  EXPECT_NE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0) << "hollow: paints nothing";
  EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0);

  HDC mem = CreateCompatibleDC(dc);
  DeleteDC(mem);
  EXPECT_FALSE(DeleteDC(mem));
  EXPECT_FALSE(Rectangle(mem, 0, 0, 2, 2));
  EXPECT_EQ(SetTextColor(mem, 0), CLR_INVALID);
}

// A program that leaks runs out of objects: creation fails cleanly and every
// handle already given out keeps working.
TEST_F(Objects, ExhaustedTablesFailCreationWithoutReusingHandles) {
  std::vector<HBRUSH> brushes;
  HBRUSH b;
  while ((b = CreateSolidBrush(RGB(1, 2, 3))) != NULL) {
    brushes.push_back(b);
    ASSERT_LT(brushes.size(), 100000u);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr) << "pens, brushes, fonts and bitmaps share one table";
  EXPECT_GT(brushes.size(), 60000u);
  RECT r{0, 0, 2, 2};
  EXPECT_NE(FillRect(dc, &r, brushes.front()), 0);
  EXPECT_NE(FillRect(dc, &r, brushes.back()), 0);
  ASSERT_TRUE(DeleteObject(brushes.back()));
  EXPECT_NE(CreateSolidBrush(RGB(1, 2, 3)), nullptr);
}

TEST_F(Objects, SelectedObjectsCannotBeDeletedUntilTheDcLetsGo) {
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  HFONT font = gditest::MakeFont(15);
  HDC win = dev::gdi::CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, 40, 20});
  EXPECT_EQ(SelectObject(win, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(win, font), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(win, OBJ_BRUSH), brush);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(LiveObjects().brushes, 1);
  dev::gdi::ReleaseSurfaceDC(win);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "deleting a stock object is harmless";
  EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
}

TEST_F(Objects, StockObjectsAndTheirKinds) {
  struct Case {
    int index;
    DWORD type;
  } cases[] = {{WHITE_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH}, {NULL_PEN, OBJ_PEN},
               {BLACK_PEN, OBJ_PEN},     {WHITE_PEN, OBJ_PEN},     {SYSTEM_FONT, OBJ_FONT}};
  for (const Case& c : cases) EXPECT_EQ(GetObjectType(GetStockObject(c.index)), c.type) << c.index;
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));

  LOGBRUSH lb;
  ASSERT_EQ(GetObjectW(GetStockObject(BLACK_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
  LOGPEN lp;
  GetObjectW(CreatePen(PS_SOLID, 3, RGB(1, 2, 3)), sizeof lp, &lp);
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  LOGFONTW lf;
  GetObjectW(gditest::MakeFont(-11, FW_BOLD), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  BITMAP bm;
  GetObjectW(CreateCompatibleBitmap(dc, 7, 5), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(CreatePen(PS_SOLID + 17, 1, 0), nullptr);
}

TEST_F(Objects, SystemColoursWithAndWithoutTheIndexFlag) {
  struct Case {
    int index;
    COLORREF colour;
  } cases[] = {{COLOR_STATIC, RGB(255, 255, 255)}, {COLOR_WINDOW, RGB(255, 255, 255)},
               {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_STATICTEXT, RGB(0, 0, 0)},
               {COLOR_WINDOWTEXT, RGB(0, 0, 0)},   {COLOR_MENUTEXT, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetSysColor(c.index), c.colour) << (c.index & 0xFF);
    EXPECT_EQ(GetSysColor(c.index & ~SYS_COLOR_INDEX_FLAG), c.colour);
  }
  EXPECT_EQ(COLOR_HIGHLIGHT, 0x4000000D);
  EXPECT_EQ(COLOR_STATIC, 0x40000019);
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(GetBValue(hl), GetRValue(hl) + 64) << "the highlight is blue";
  EXPECT_GT(GetBValue(hl), GetGValue(hl) + 64);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(99), 0u);

  HBRUSH sys = GetSysColorBrush(COLOR_HIGHLIGHT);
  EXPECT_EQ(GetSysColorBrush(13), sys);
  int element = COLOR_HIGHLIGHT;
  COLORREF purple = RGB(128, 0, 128);
  ASSERT_TRUE(SetSysColors(1, &element, &purple));
  EXPECT_EQ(GetSysColor(13), purple);
  RECT r{0, 0, 2, 2};
  FillRect(dc, &r, sys);
  EXPECT_EQ(Px(0, 0), purple) << "the system brush follows its colour";
}

TEST_F(Objects, DeviceCapsComeFromTheProfile) {
  struct Case {
    int width, height, dpi;
    bool landscape;
  } cases[] = {{240, 320, 96, false}, {480, 640, 192, false}, {240, 320, 128, true}};
  for (const Case& c : cases) {
    dev::Profile p;
    p.screenWidth = c.width;
    p.screenHeight = c.height;
    p.dpi = c.dpi;
    p.landscape = c.landscape;
    dev::gdi::Boot(p);
    HDC screen = dev::gdi::CreateSurfaceDC(&dev::gdi::ScreenSurface(), POINT{0, 0}, RECT{0, 0, 10000, 10000});
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), c.landscape ? c.height : c.width);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), c.landscape ? c.width : c.height);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(dev::gdi::ScreenDpi(), c.dpi);
    dev::gdi::SetScreenSize(GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), c.landscape ? c.width : c.height);
    EXPECT_EQ(dev::gdi::ScreenSurface().width, c.landscape ? c.width : c.height);
    EXPECT_EQ(dev::gdi::ScreenSurface().height, c.landscape ? c.height : c.width);
    RECT box;
    GetClipBox(screen, &box);
    EXPECT_EQ(box.right, dev::gdi::ScreenSurface().width) << "the clip never leaves the surface";
    dev::gdi::ReleaseSurfaceDC(screen);
  }
  EXPECT_EQ(GetDeviceCaps(NULL, LOGPIXELSX), 0);
}

}  // namespace
