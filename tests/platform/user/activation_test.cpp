// Activation, focus, minimising and the Z order, as a program sees them.
#include "user/user.h"
#include "user_fixture.h"

namespace usertest {
namespace {

struct Activation {
  HWND window;
  WORD state;
  WORD minimized;
};

std::vector<Activation> Activations() {
  std::vector<Activation> out;
  for (const Received& r : Log())
    if (r.message == WM_ACTIVATE) out.push_back({r.window, LOWORD(r.wParam), HIWORD(r.wParam)});
  return out;
}

std::string Show(const std::vector<Activation>& list, HWND a, HWND b) {
  std::string s;
  for (const auto& x : list)
    s += std::string(x.window == a ? "a" : x.window == b ? "b" : "?") + ":" + std::to_string(x.state) + "/" +
         std::to_string(x.minimized) + " ";
  return s;
}

TEST(Activation, TheOldWindowIsToldFirstThenTheNewOneHowItCameForward) {
  static HWND a, b;
  OnUi([] {
    Boot(Device({Proc("calendar.exe", {Win("Календарь")})}));
    RegisterRecorder();
    a = MakeWindow(u"a", WS_VISIBLE, RECT{0, 26, 240, 294});
    b = MakeWindow(u"b", WS_VISIBLE, RECT{0, 26, 240, 294});
    EXPECT_EQ(GetForegroundWindow(), b);
    Log().clear();
  });
  Locked([] { dev::user::ActivateWindow(a, true); });
  Settle();
  Locked([] {
    auto list = Activations();
    ASSERT_EQ(list.size(), 2u) << Show(list, a, b);
    EXPECT_EQ(list[0].window, b);
    EXPECT_EQ(list[0].state, WA_INACTIVE);
    EXPECT_EQ(list[1].window, a);
    EXPECT_EQ(list[1].state, WA_CLICKACTIVE);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDFIRST), a);
    Log().clear();
  });
  // Away to another program and back, as a task switch.
  Locked([] {
    dev::user::ActivateWindow(FindWindowW(u"App", u"Календарь"), false);
    dev::user::ActivateWindow(a, false);
  });
  Settle();
  Locked([] {
    auto list = Activations();
    ASSERT_EQ(list.size(), 2u) << Show(list, a, b);
    EXPECT_EQ(list[0].state, WA_INACTIVE);
    EXPECT_EQ(list[1].state, WA_ACTIVE);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
  });
}

TEST(Activation, AProgramFocusingAControlAsItLosesTheActivationStaysBehind) {
  static HWND top, list;
  OnUi([] {
    Boot(Device({Proc("calendar.exe", {Win("Календарь")})}));
    RegisterRecorder();
    OnMessage() = [](HWND w, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (m != WM_ACTIVATE || w != top) return false;
      SetFocus(list);  // whatever the state, as the program's main window does
      *r = 0;
      return true;
    };
    top = MakeWindow(u"top", 0, RECT{0, 26, 240, 294});
    list = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 240, 268}, top, 91);
    ShowWindow(top, SW_SHOW);
    EXPECT_EQ(GetFocus(), list);
  });
  HWND calendar = nullptr;
  Locked([&] {
    calendar = FindWindowW(nullptr, u"Календарь");
    dev::user::ActivateWindow(calendar, false);
  });
  Settle();
  Locked([&] {
    EXPECT_EQ(GetForegroundWindow(), calendar);
    EXPECT_EQ(GetFocus(), nullptr);
    dev::user::InjectKey(VK_LEFT);
    dev::user::ActivateWindow(top, false);
  });
  Settle();
  Locked([] {
    EXPECT_EQ(GetForegroundWindow(), top);
    EXPECT_EQ(GetFocus(), list);
  });
}

TEST(Activation, MinimisingHidesTheWindowAndTheForegroundComesBackWithIt) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND a = MakeWindow(u"a", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND b = MakeWindow(u"b", WS_VISIBLE, RECT{0, 26, 240, 294});
    Log().clear();
    EXPECT_TRUE(ShowWindow(b, SW_MINIMIZE));
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(GetForegroundWindow(), a);
    auto list = Activations();
    ASSERT_EQ(list.size(), 2u) << Show(list, a, b);
    EXPECT_EQ(list[0].window, b);
    EXPECT_EQ(list[0].state, WA_INACTIVE);
    EXPECT_EQ(list[0].minimized, 1);
    EXPECT_EQ(list[1].window, a);
    EXPECT_EQ(list[1].state, WA_ACTIVE);
    Log().clear();
    EXPECT_TRUE(SetForegroundWindow(b));
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_EQ(GetForegroundWindow(), b);
    list = Activations();
    ASSERT_EQ(list.size(), 2u) << Show(list, a, b);
    EXPECT_EQ(list[1].window, b);
    EXPECT_EQ(list[1].state, WA_ACTIVE);
    EXPECT_EQ(list[1].minimized, 0);
  });
}

TEST(Activation, TheLowBitBringsOwnedPopUpsForwardWithTheWindow) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND owner = MakeWindow(u"owner", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND popup = MakeWindow(u"popup", WS_POPUP | WS_VISIBLE, RECT{20, 60, 200, 200}, owner);
    HWND other = MakeWindow(u"other", WS_VISIBLE, RECT{0, 26, 240, 294});
    ASSERT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDFIRST), other);
    SetForegroundWindow(owner);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDFIRST), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    SetForegroundWindow(other);
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(owner) | 1));
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDFIRST), popup);
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), owner);
  });
}

TEST(Focus, MovesWithKillFocusThenSetFocusAndFollowsDestruction) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND one = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 50, 20}, top, 1);
    HWND two = MakeWindow(u"", WS_VISIBLE, RECT{0, 30, 50, 50}, top, 2);
    EXPECT_EQ(SetFocus(one), top);
    Log().clear();
    EXPECT_EQ(SetFocus(two), one);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].window, one);
    EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(Log()[0].wParam), two);
    EXPECT_EQ(Log()[1].window, two);
    EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_SETFOCUS));
    DestroyWindow(two);
    EXPECT_EQ(GetFocus(), nullptr);
    EnableWindow(one, FALSE);
    EXPECT_FALSE(IsWindowEnabled(one));
  });
}

// A window behind its modal dialog is disabled: focusing a control in it
// fails with ERROR_INVALID_PARAMETER and the dialog keeps the focus.
TEST(Focus, NoWindowInsideADisabledOneTakesIt) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND main = MakeWindow(u"main", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND list = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 240, 200}, main, 1);
    HWND dialog = MakeWindow(u"dialog", WS_VISIBLE | WS_POPUP, RECT{20, 90, 220, 200});
    HWND button = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 50, 20}, dialog, 7);
    EnableWindow(main, FALSE);
    SetFocus(button);
    ASSERT_EQ(GetFocus(), button);
    SetLastError(0);
    EXPECT_EQ(SetFocus(list), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetFocus(main), nullptr);
    EXPECT_EQ(GetFocus(), button);
    EnableWindow(main, TRUE);
    SetFocus(list);
    EXPECT_EQ(GetFocus(), list);
  });
}

TEST(Placement, SetWindowPosMovesSizesAndReordersAsItsFlagsSay) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND a = MakeWindow(u"a", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND b = MakeWindow(u"b", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND child = MakeWindow(u"", WS_VISIBLE | WS_BORDER, RECT{0, 0, 100, 100}, a, 3);
    Log().clear();
    SetWindowPos(child, nullptr, 5, 6, 50, 40, SWP_NOZORDER);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 32);
    EXPECT_EQ(r.right - r.left, 50);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 48);  // one pixel of border on each side
    EXPECT_EQ(r.bottom, 38);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 33);
    EXPECT_EQ(Names(child, {WM_NCPAINT, WM_ERASEBKGND}),
              (std::vector<std::string>{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED", "WM_SIZE", "WM_MOVE"}))
        << Join(Names(child));
    Log().clear();
    SetWindowPos(child, nullptr, 5, 6, 50, 40, SWP_NOZORDER);
    EXPECT_EQ(Names(child), (std::vector<std::string>{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
    // HWND_BOTTOM without flags moves the window down without activating it.
    SetWindowPos(b, HWND_BOTTOM, 0, 26, 240, 200, 0);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDLAST), b);
    EXPECT_EQ(GetForegroundWindow(), b);
    POINT q{7, 8};
    MapWindowPoints(child, nullptr, &q, 1);
    EXPECT_EQ(q.x, 13);
    EXPECT_EQ(q.y, 41);
    EXPECT_EQ(WindowFromPoint(POINT{10, 40}), child);
    EXPECT_EQ(WindowFromPoint(POINT{200, 200}), a);
  });
}

TEST(Placement, DeferredMovesAreAppliedTogether) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND one = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 10, 10}, top, 1);
    HWND two = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 10, 10}, top, 2);
    HDWP d = BeginDeferWindowPos(2);
    d = DeferWindowPos(d, one, nullptr, 20, 30, 40, 50, SWP_NOZORDER);
    d = DeferWindowPos(d, two, nullptr, 60, 70, 80, 90, SWP_NOZORDER);
    RECT r;
    GetWindowRect(one, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_TRUE(EndDeferWindowPos(d));
    GetWindowRect(one, &r);
    EXPECT_EQ(r.left, 20);
    GetWindowRect(two, &r);
    EXPECT_EQ(r.bottom - r.top, 90);
  });
}

// As on the platform, a deferred move that fails frees the whole batch: the
// moves deferred before it are never made and the old handle is dead.
TEST(Placement, AFailedDeferredMoveAbandonsTheBatch) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND one = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 10, 10}, top, 1);
    HWND gone = MakeWindow(u"", WS_VISIBLE, RECT{0, 0, 10, 10}, top, 2);
    DestroyWindow(gone);
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    HDWP after = DeferWindowPos(batch, one, nullptr, 20, 30, 40, 50, SWP_NOZORDER);
    EXPECT_EQ(after, batch);
    EXPECT_EQ(DeferWindowPos(after, gone, nullptr, 60, 70, 80, 90, SWP_NOZORDER), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(DeferWindowPos(after, one, nullptr, 1, 1, 1, 1, SWP_NOZORDER), nullptr) << "the batch is gone";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DWP_HANDLE));
    EXPECT_FALSE(EndDeferWindowPos(after));
    RECT r;
    GetWindowRect(one, &r);
    EXPECT_EQ(r.left, 0) << "the move deferred before the failure is not made";
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
  });
}

}  // namespace
}  // namespace usertest
