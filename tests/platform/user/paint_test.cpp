// Painting: update regions and WM_PAINT, what BeginPaint hands out, and the
// screen composed from every window's surface.
#include "gdi/gdi.h"
#include "user/user.h"
#include "user_fixture.h"

namespace usertest {
namespace {

// Paints its whole client area in the colour kept in its user data.
bool FillOnPaint(HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) {
  if (m != WM_PAINT) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  RECT c;
  GetClientRect(w, &c);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongW(w, GWL_USERDATA)));
  FillRect(dc, &c, brush);
  DeleteObject(brush);
  EndPaint(w, &ps);
  *r = 0;
  return true;
}

void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

uint32_t ScreenAt(int x, int y) {
  dev::gdi::Surface screen;
  dev::user::ComposeScreen(screen);
  return screen.At(x, y);
}

int Paints(HWND w) {
  int n = 0;
  for (const Received& r : Log())
    if (r.window == w && r.message == WM_PAINT) ++n;
  return n;
}

TEST(Painting, InvalidatingCollectsOneWmPaintWithTheUnionOfTheParts) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    static RECT painted{};
    OnMessage() = [](HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      painted = ps.rcPaint;
      EndPaint(w, &ps);
      *r = 0;
      return true;
    };
    HWND w = MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    Pump();
    Log().clear();
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(Same(update, RECT{10, 5, 60, 20}));
    Pump();
    EXPECT_EQ(Paints(w), 1);
    EXPECT_TRUE(EqualRect(&painted, &update));
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    Pump();
    EXPECT_EQ(Paints(w), 1);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);  // paints at once, outside the queue
    EXPECT_EQ(Paints(w), 2);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  });
}

TEST(Painting, TheScreenShowsEachWindowWhereItIsFrontWindowsOnTop) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    OnMessage() = FillOnPaint;
    HWND back = MakeWindow(u"back", 0, RECT{0, 26, 240, 294});
    SetWindowLongW(back, GWL_USERDATA, RGB(255, 0, 0));
    ShowWindow(back, SW_SHOW);
    HWND front = MakeWindow(u"front", 0, RECT{100, 100, 200, 200});
    SetWindowLongW(front, GWL_USERDATA, RGB(0, 0, 255));
    ShowWindow(front, SW_SHOW);
    HWND child = MakeWindow(u"", 0, RECT{10, 10, 30, 30}, back, 1);
    SetWindowLongW(child, GWL_USERDATA, RGB(0, 255, 0));
    ShowWindow(child, SW_SHOW);
    Pump();
    EXPECT_EQ(ScreenAt(50, 50), 0xFF0000u);
    EXPECT_EQ(ScreenAt(150, 150), 0x0000FFu);
    EXPECT_EQ(ScreenAt(15, 40), 0x00FF00u);  // the child at (10, 10) of back's client area
    EXPECT_EQ(ScreenAt(5, 30), 0xFF0000u);
    // The parent repainting does not cover its child for good.
    InvalidateRect(back, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ScreenAt(15, 40), 0x00FF00u);
    SetForegroundWindow(back);
    EXPECT_EQ(ScreenAt(150, 150), 0xFF0000u);
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(ScreenAt(15, 40), 0xFF0000u);
  });
}

TEST(Painting, AChildCannotDrawOutsideItsParent) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    OnMessage() = FillOnPaint;
    HWND parent = MakeWindow(u"parent", 0, RECT{0, 26, 100, 126});
    SetWindowLongW(parent, GWL_USERDATA, RGB(255, 255, 255));
    ShowWindow(parent, SW_SHOW);
    HWND child = MakeWindow(u"", 0, RECT{80, 80, 160, 160}, parent, 1);
    SetWindowLongW(child, GWL_USERDATA, RGB(0, 0, 0));
    ShowWindow(child, SW_SHOW);
    Pump();
    EXPECT_EQ(ScreenAt(90, 26 + 90), 0x000000u);
    EXPECT_NE(ScreenAt(110, 26 + 90), 0x000000u);
    HDC dc = GetDC(child);
    RECT r{0, 0, 200, 200};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(child, dc);
    EXPECT_NE(ScreenAt(110, 26 + 90), 0x000000u);
  });
}

TEST(Painting, TheScreenDcReportsTheDevicesDpi) {
  OnUi([] {
    Boot(Device({}, 480, 640, 192));
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  });
}

TEST(Painting, ASimulatedWindowShowsWhiteWithItsTitle) {
  OnUi([] {
    Boot(Device({Proc("calc.exe", {Win("Калькулятор")})}));
    dev::gdi::Surface screen;
    dev::user::ComposeScreen(screen);
    EXPECT_EQ(screen.At(200, 200), 0xFFFFFFu);
    int ink = 0;
    for (int y = 26; y < 60; ++y)
      for (int x = 0; x < 120; ++x) ink += screen.At(x, y) != 0xFFFFFFu;
    EXPECT_GT(ink, 20) << "the title is drawn near the top";
  });
}

}  // namespace
}  // namespace usertest
