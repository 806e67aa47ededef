// Notification icons: the round trip from Shell_NotifyIcon to a tap on the
// icon and back to the window, and the calls the shell refuses.
#include <gtest/gtest.h>

#include "shell/shell.h"
#include "shell_program.h"
#include "shellapi.h"

namespace dev {
namespace {

using shelltest::MainWindowOf;
using shelltest::OnUi;
using shelltest::SetMessageHook;
using shelltest::ShellProgramMain;

constexpr UINT kCallback = 1125;

NOTIFYICONDATA Record(HWND hwnd, UINT id, UINT flags) {
  NOTIFYICONDATA d{};
  d.cbSize = 152;
  d.hWnd = hwnd;
  d.uID = id;
  d.uFlags = flags;
  d.uCallbackMessage = kCallback;
  d.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  return d;
}

TEST(Tray, ATapPostsTheCallbackDownThenUp) {
  std::vector<std::pair<WPARAM, LPARAM>> calls;
  SetMessageHook([&](HWND, UINT msg, WPARAM w, LPARAM l, LRESULT*) {
    if (msg != kCallback) return false;
    calls.emplace_back(w, l);
    return true;
  });
  Session s("screen 240 x 320\ndpi 96\n");
  s.Start(ShellProgramMain);
  s.WaitIdle();
  HWND main = MainWindowOf(s);
  BOOL added = FALSE;
  OnUi(s, [&] {
    NOTIFYICONDATA d = Record(main, 101, NIF_MESSAGE | NIF_ICON);
    added = Shell_NotifyIcon(NIM_ADD, &d);
  });
  EXPECT_TRUE(added);
  std::vector<TrayIconView> icons = s.TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].id, 101u);
  EXPECT_EQ(icons[0].callbackMessage, kCallback);
  EXPECT_GE(icons[0].rect.left, 100);
  EXPECT_LE(icons[0].rect.bottom, 26);

  s.TapTrayIcon(101);
  EXPECT_EQ(calls, (std::vector<std::pair<WPARAM, LPARAM>>{{101, WM_LBUTTONDOWN}, {101, WM_LBUTTONUP}}));

  OnUi(s, [&] {
    NOTIFYICONDATA d{};
    d.cbSize = 152;
    d.hWnd = main;
    d.uID = 101;
    Shell_NotifyIcon(NIM_DELETE, &d);
  });
  EXPECT_TRUE(s.TrayIcons().empty());
}

TEST(Tray, TheIconIsDrawnOnTheNavigationBar) {
  Session s("screen 240 x 320\ndpi 96\n");
  s.Start(ShellProgramMain);
  s.WaitIdle();
  HWND main = MainWindowOf(s);
  OnUi(s, [&] {
    NOTIFYICONDATA d = Record(main, 101, NIF_MESSAGE | NIF_ICON);
    Shell_NotifyIcon(NIM_ADD, &d);
  });
  TrayIconView icon = s.TrayIcons().at(0);
  gdi::Surface screen = s.Screen();
  int changed = 0;
  for (int x = icon.rect.left; x < icon.rect.right; ++x)
    for (int y = icon.rect.top; y < icon.rect.bottom; ++y) changed += screen.At(x, y) != screen.At(1, 20);
  EXPECT_GT(changed, 30) << "the icon's pixels differ from the bar's background";
}

TEST(Tray, RefusedCalls) {
  Session s("screen 240 x 320\ndpi 96\n");
  s.Start(ShellProgramMain);
  s.WaitIdle();
  HWND main = MainWindowOf(s);
  struct Case {
    const char* what;
    DWORD message;
    DWORD cbSize;
    UINT id;
    BOOL expected;
  };
  const Case cases[] = {
      {"add with the platform's size", NIM_ADD, 152, 101, TRUE},
      {"add the same icon again", NIM_ADD, 152, 101, FALSE},
      {"add with the host's size", NIM_ADD, sizeof(NOTIFYICONDATA), 102, TRUE},
      {"add with a wrong size", NIM_ADD, 88, 103, FALSE},
      {"modify an icon that is not there", NIM_MODIFY, 152, 104, FALSE},
      {"modify with a wrong size", NIM_MODIFY, 12, 101, FALSE},
      {"an unknown message", 7, 152, 101, FALSE},
      {"delete", NIM_DELETE, 152, 102, TRUE},
      {"delete twice", NIM_DELETE, 152, 102, FALSE},
  };
  for (const Case& c : cases) {
    BOOL result = 2;
    OnUi(s, [&] {
      NOTIFYICONDATA d = Record(main, c.id, NIF_MESSAGE | NIF_ICON);
      d.cbSize = c.cbSize;
      result = Shell_NotifyIcon(c.message, &d);
    });
    EXPECT_EQ(result, c.expected) << c.what;
  }
  ASSERT_EQ(s.TrayIcons().size(), 1u);
  BOOL modified = FALSE;
  OnUi(s, [&] {
    NOTIFYICONDATA d{};
    d.cbSize = 152;
    d.hWnd = main;
    d.uID = 101;
    d.uFlags = NIF_TIP;
    const char16_t tip[] = u"Tolvane";
    std::copy(std::begin(tip), std::end(tip), d.szTip);
    modified = Shell_NotifyIcon(NIM_MODIFY, &d);
  });
  EXPECT_TRUE(modified);
  EXPECT_EQ(s.TrayIcons().at(0).tip, "Tolvane");
  EXPECT_EQ(s.TrayIcons().at(0).callbackMessage, kCallback) << "a modify keeps what it does not name";
}

}  // namespace
}  // namespace dev
