// The messages a window receives as it is created and destroyed, the order
// the queue hands messages out, timers on the device clock, and window data.
#include "user_fixture.h"

namespace usertest {
namespace {

using Names_ = std::vector<std::string>;

struct LifeCase {
  const char* what;
  DWORD style;
  bool child;
  Names_ expected;
};

class Creation : public ::testing::TestWithParam<LifeCase> {};

TEST_P(Creation, SendsThePlatformsMessagesInOrder) {
  const LifeCase& c = GetParam();
  OnUi([&] {
    Boot(Device());
    RegisterRecorder();
    HWND parent = c.child ? MakeWindow(u"parent", WS_VISIBLE, RECT{0, 26, 240, 294}) : nullptr;
    Log().clear();
    HWND w = MakeWindow(u"w", c.style, RECT{0, 26, 100, 100}, parent, 5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Names(w), c.expected) << "actual: " << Join(Names(w));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Creation,
    ::testing::Values(
        LifeCase{"hidden", 0, false, {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE"}},
        LifeCase{"visible",
                 WS_VISIBLE,
                 false,
                 {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING",
                  "WM_ACTIVATE", "WM_SETFOCUS", "WM_WINDOWPOSCHANGED"}},
        LifeCase{"child",
                 WS_CHILD | WS_VISIBLE,
                 true,
                 {"WM_NCCREATE", "WM_CREATE", "WM_SIZE", "WM_MOVE", "WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING",
                  "WM_WINDOWPOSCHANGED"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Creation, AWindowWithAParentAndNoPopUpStyleIsItsChild) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND parent = MakeWindow(u"parent", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND list = MakeWindow(u"", WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 240, 268}, parent, 91);
    HWND popup = MakeWindow(u"popup", WS_POPUP, RECT{10, 10, 50, 50}, parent);
    EXPECT_TRUE(IsChild(parent, list));
    EXPECT_EQ(GetDlgItem(parent, 91), list);
    EXPECT_EQ(GetDlgCtrlID(list), 91);
    RECT r;
    GetWindowRect(list, &r);
    EXPECT_EQ(r.top, 26);
    EXPECT_FALSE(IsChild(parent, popup));
    EXPECT_EQ(GetWindow(popup, GW_OWNER), parent);
    EXPECT_EQ(GetParent(popup), parent);  // an owned window's owner
  });
}

TEST(Creation, RefusalsEndWithANullHandle) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    for (UINT refused : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
      Log().clear();
      OnMessage() = [refused](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != refused) return false;
        *r = m == WM_CREATE ? -1 : FALSE;
        return true;
      };
      EXPECT_EQ(MakeWindow(u"no", WS_VISIBLE, RECT{0, 0, 10, 10}), nullptr);
      Names_ expected = refused == WM_CREATE ? Names_{"WM_NCCREATE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}
                                             : Names_{"WM_NCCREATE", "WM_NCDESTROY"};
      EXPECT_EQ(Names(), expected) << "actual: " << Join(Names());
    }
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  });
}

TEST(Destruction, ParentFirstThenChildrenThenEachNcDestroyAfterItsChildren) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND top = MakeWindow(u"top", WS_VISIBLE, RECT{0, 26, 240, 294});
    HWND child = MakeWindow(u"child", WS_VISIBLE, RECT{0, 0, 50, 50}, top, 1);
    HWND grandchild = MakeWindow(u"grandchild", WS_VISIBLE, RECT{0, 0, 10, 10}, child, 2);
    HWND owned = MakeWindow(u"owned", WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 60}, top);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::string> order;
    for (const Received& r : Log()) {
      if (r.message != WM_DESTROY && r.message != WM_NCDESTROY) continue;
      std::string who = r.window == top ? "top" : r.window == child ? "child" : r.window == grandchild ? "grand" : "owned";
      order.push_back(who + ":" + dev::user::MessageName(r.message));
    }
    EXPECT_EQ(order, (Names_{"owned:WM_DESTROY", "owned:WM_NCDESTROY", "top:WM_DESTROY", "child:WM_DESTROY",
                             "grand:WM_DESTROY", "grand:WM_NCDESTROY", "child:WM_NCDESTROY", "top:WM_NCDESTROY"}))
        << Join(order);
    for (HWND w : {top, child, grandchild, owned}) EXPECT_FALSE(IsWindow(w));
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

// Posted messages first, then WM_QUIT, then input, then WM_PAINT, then due
// timers; WM_QUIT ends GetMessageW with its exit code.
TEST(Queue, HandsOutPostedInputPaintAndTimerInThatOrder) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND w = MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    SetTimer(w, 7, 100, nullptr);
    dev::AdvanceClock(100);
    InvalidateRect(w, nullptr, TRUE);
    dev::user::InjectTap(10, 40);
    PostMessageW(w, WM_APP, 1, 2);
    std::vector<UINT> seen;
    for (int i = 0; i < 5 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
      seen.push_back(m.message);
      DispatchMessageW(&m);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_APP, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER}));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << dev::user::MessageName(m.message);
    PostMessageW(w, WM_APP + 1, 0, 0);
    PostQuitMessage(42);
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP + 1));
    EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 42u);
  });
}

TEST(Queue, TranslateMessagePutsTheCharacterRightAfterItsKey) {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND w = MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    Log().clear();
    dev::user::InjectKey('A');
    dev::user::InjectKey(VK_LEFT);
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    EXPECT_EQ(Names(w), (Names_{"WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_KEYDOWN", "WM_KEYUP"}))
        << Join(Names(w));
    auto chars = std::count_if(Log().begin(), Log().end(), [](const Received& r) {
      return r.message == WM_CHAR && r.wParam == u'a';
    });
    EXPECT_EQ(chars, 1);
  });
}

// A program loop on the user-interface thread counts its ticks; the test
// moves the clock.
TEST(Timers, FireOnTheDeviceClockOnceADueTimeAndStopWhenKilled) {
  static int ticks = 0;
  static HWND w = nullptr;
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    OnMessage() = [](HWND, UINT m, WPARAM wParam, LPARAM, LRESULT*) {
      if (m == WM_TIMER && wParam == 10000) ++ticks;
      return false;
    };
    w = MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    EXPECT_EQ(SetTimer(w, 10000, 10000, nullptr), 10000u);
  });
  Start([] {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  });
  auto advance = [](uint32_t ms) {
    Locked([ms] { dev::AdvanceClock(ms); });
    Settle();
  };
  advance(9999);
  Locked([] { EXPECT_EQ(ticks, 0); });
  advance(1);
  Locked([] { EXPECT_EQ(ticks, 1); });
  advance(35000);  // a late timer fires once, not once per period missed
  Locked([] { EXPECT_EQ(ticks, 2); });
  advance(10000);
  Locked([] {
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(KillTimer(w, 10000));
    EXPECT_FALSE(KillTimer(w, 10000));
  });
  advance(50000);
  Locked([] {
    EXPECT_EQ(ticks, 3);
    PostQuitMessage(0);
  });
  Settle();
  EXPECT_TRUE(JobDone());
}

// An elapse past the platform's maximum is taken as the maximum, and due
// times do not wrap, also where the 32-bit tick count does.
struct TimerElapseCase {
  const char* name;
  uint32_t clockBefore;  // where the clock is moved first
  UINT elapse;
  uint32_t firesAfter;
};

class TimerElapses : public ::testing::TestWithParam<TimerElapseCase> {};

TEST_P(TimerElapses, FireOnceTheirElapseHasPassedAndNotBefore) {
  static TimerElapseCase c;
  c = GetParam();
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    HWND w = MakeWindow(u"w", WS_VISIBLE, RECT{0, 26, 240, 294});
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    dev::AdvanceClock(c.clockBefore);
    ASSERT_NE(SetTimer(w, 3, c.elapse, nullptr), 0u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    dev::AdvanceClock(c.firesAfter - 1);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    dev::AdvanceClock(1);
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Elapses, TimerElapses,
    ::testing::Values(TimerElapseCase{"AtTheMaximum", 0, USER_TIMER_MAXIMUM, USER_TIMER_MAXIMUM},
                      TimerElapseCase{"PastTheMaximum", 0, 2147484000u, USER_TIMER_MAXIMUM},
                      TimerElapseCase{"TheLargestElapse", 0, 0xFFFFFFFFu, USER_TIMER_MAXIMUM},
                      TimerElapseCase{"Zero", 0, 0, USER_TIMER_MINIMUM},
                      TimerElapseCase{"BelowTheMinimum", 0, 1, USER_TIMER_MINIMUM},
                      TimerElapseCase{"AtTheMinimum", 0, USER_TIMER_MINIMUM, USER_TIMER_MINIMUM},
                      TimerElapseCase{"AcrossTheTickCountWrap", 0xFFFFFFF0u, 100, 100},
                      TimerElapseCase{"LongAcrossTheTickCountWrap", 0xFFFFFFF0u, 0x7FFFFFF0u, 0x7FFFFFF0u}),
    [](const ::testing::TestParamInfo<TimerElapseCase>& info) { return std::string(info.param.name); });

TEST(Timers, ATimerProcedureIsCalledInsteadOfTheWindow) {
  static int calls = 0;
  OnUi([] {
    Boot(Device());
    UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT m, UINT_PTR, DWORD) {
      if (m == WM_TIMER) ++calls;
    });
    EXPECT_NE(id, 0u);
    dev::AdvanceClock(50);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    EXPECT_EQ(calls, 1);
  });
}

LRESULT CALLBACK Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp);
WNDPROC previous = nullptr;
int subclassSeen = 0;

LRESULT CALLBACK Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP) {
    ++subclassSeen;
    return 7 + CallWindowProcW(previous, w, m, wp, lp);
  }
  return CallWindowProcW(previous, w, m, wp, lp);
}

TEST(WindowData, SubclassingUserDataStyleAndExtraBytes) {
  OnUi([] {
    Boot(Device());
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      return m == WM_APP ? 100 : DefWindowProcW(w, m, wp, lp);
    };
    wc.cbWndExtra = 8;
    wc.lpszClassName = u"Data";
    ASSERT_NE(RegisterClassW(&wc), 0);
    EXPECT_EQ(RegisterClassW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    HWND w = CreateWindowExW(0, u"data", u"t", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);  // class names compare without case
    previous = reinterpret_cast<WNDPROC>(SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(SendMessageW(w, WM_APP, 0, 0), 107);
    EXPECT_EQ(subclassSeen, 1);
    // A LONG, as on the platform; a negative one comes back whole.
    SetWindowLongW(w, GWL_USERDATA, static_cast<LONG>(0x89ABCDEF));
    EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), static_cast<LONG>(0x89ABCDEF));
    SetWindowLongW(w, 0, 0x12345678);
    EXPECT_EQ(GetWindowLongW(w, 0), 0x12345678);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(w, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
    WCHAR name[16];
    EXPECT_EQ(GetClassNameW(w, name, 16), 4);
    EXPECT_EQ(std::u16string(name), u"Data");
    EXPECT_TRUE(SetWindowTextW(w, u"Заголовок"));
    EXPECT_EQ(GetWindowTextLengthW(w), 9);
    WCHAR text[4];
    EXPECT_EQ(GetWindowTextW(w, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"Заг");
  });
}

}  // namespace
}  // namespace usertest
