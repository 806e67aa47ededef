// Taps, holds and keys from automation: where they go, in which coordinates,
// and what they activate.
#include "user/user.h"
#include "user_fixture.h"

namespace usertest {
namespace {

void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

std::vector<Received> Only(UINT message) {
  std::vector<Received> out;
  for (const Received& r : Log())
    if (r.message == message) out.push_back(r);
  return out;
}

TEST(Taps, GoToTheDeepestEnabledWindowInItsClientCoordinates) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND panel = MakeWindow(u"", WS_VISIBLE | WS_BORDER, RECT{10, 10, 110, 110}, top, 1);
    HWND button = MakeWindow(u"", WS_VISIBLE, RECT{20, 20, 60, 40}, panel, 2);
    HWND off = MakeWindow(u"", WS_VISIBLE | WS_DISABLED, RECT{20, 60, 60, 80}, panel, 3);
    Pump();
    Log().clear();
    dev::user::InjectTap(10 + 1 + 25, 26 + 10 + 1 + 25);  // inside the button
    dev::user::InjectTap(10 + 1 + 25, 26 + 10 + 1 + 65);  // on the disabled one: the panel gets it
    Pump();
    auto downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, button);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(LOWORD(downs[0].lParam), 5);
    EXPECT_EQ(HIWORD(downs[0].lParam), 5);
    EXPECT_EQ(downs[1].window, panel);
    EXPECT_EQ(HIWORD(downs[1].lParam), 65);
    auto ups = Only(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].window, button);
    (void)off;
  });
}

TEST(Taps, ATapOnAWindowBehindActivatesItByClick) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND back = MakeWindow(u"back", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND front = MakeWindow(u"front", WS_VISIBLE, RECT{0, 26, 120, 100});
    Pump();
    Log().clear();
    dev::user::InjectTap(200, 200);
    Pump();
    EXPECT_EQ(GetForegroundWindow(), back);
    std::vector<std::string> order = Names(back, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    EXPECT_EQ(order, (std::vector<std::string>{"WM_MOUSEACTIVATE", "WM_ACTIVATE", "WM_SETFOCUS", "WM_LBUTTONDOWN",
                                               "WM_LBUTTONUP"}))
        << Join(order);
    auto activations = Only(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[0].window, front);
    EXPECT_EQ(LOWORD(activations[1].wParam), WA_CLICKACTIVE);
  });
}

TEST(Taps, ATapOnAWindowDisabledByAModalOneIsDropped) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND owner = MakeWindow(u"owner", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND modal = MakeWindow(u"modal", WS_POPUP | WS_VISIBLE, RECT{20, 100, 220, 200}, owner);
    EnableWindow(owner, FALSE);
    Pump();
    Log().clear();
    dev::user::InjectTap(5, 50);
    Pump();
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(GetForegroundWindow(), modal);
  });
}

TEST(Holds, ThePointerStaysDownUntilReleased) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    Pump();
    dev::user::InjectTap(10, 40);
    EXPECT_FALSE(dev::user::PointerIsDown());
    EXPECT_TRUE(dev::user::PointerUpPending());
    Pump();
    EXPECT_FALSE(dev::user::PointerUpPending());
    dev::user::InjectHold(10, 40);
    EXPECT_TRUE(dev::user::PointerIsDown());
    EXPECT_FALSE(dev::user::PointerUpPending());
    Pump();
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) < 0);
    dev::user::ReleasePointer();
    EXPECT_FALSE(dev::user::PointerIsDown());
    EXPECT_TRUE(dev::user::PointerUpPending());
    Pump();
    EXPECT_EQ(Only(WM_LBUTTONUP).size(), 2u);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) < 0);
  });
}

TEST(Keys, GoToTheFocusWindowOrElseTheActiveOne) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND edit = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 100, 20}, top, 1);
    Pump();
    SetFocus(edit);
    Log().clear();
    dev::user::InjectKey(VK_RIGHT);
    SetFocus(nullptr);
    Pump();
    dev::user::InjectKey(VK_LEFT);
    Pump();
    auto downs = Only(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, top);  // the focus had gone when the key was taken from the queue
    EXPECT_EQ(downs[1].window, top);
    SetFocus(edit);
    Log().clear();
    dev::user::InjectKey(VK_RETURN);
    dev::user::InjectChar(u'ж');
    Pump();
    EXPECT_EQ(Names(edit), (std::vector<std::string>{"WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_CHAR"}))
        << Join(Names(edit));
    EXPECT_EQ(Only(WM_CHAR)[1].wParam, static_cast<WPARAM>(u'ж'));
  });
}

TEST(Cursor, TheWaitCursorComesFromTheSystemWhateverModuleIsNamed) {
  OnUi([] {
    Boot(Device());
    HCURSOR wait = LoadCursorW(dev::FromHandleValue<HINSTANCE>(dev::kProgramInstance), IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait, LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_NE(wait, LoadCursorW(nullptr, IDC_ARROW));
    HCURSOR before = SetCursor(wait);
    EXPECT_EQ(dev::user::CurrentCursor(), wait);
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_EQ(dev::user::CurrentCursor(), before);
    EXPECT_EQ(LoadCursorW(nullptr, u"NoSuchCursor"), nullptr);
  });
}

}  // namespace
}  // namespace usertest
