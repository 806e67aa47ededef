// Menu bars: SHCreateMenuBar from a menu resource, SHFindMenuBar, one bar per
// window, the soft keys on the band and a tap on a command key.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "device/handles.h"
#include "device/resources.h"
#include "shell/shell.h"
#include "shell_program.h"
#include "user/user.h"

namespace dev {
namespace {

using shelltest::MainWindowOf;
using shelltest::OnUi;
using shelltest::SetMessageHook;
using shelltest::ShellProgramMain;

// Menu templates as the resource compiler writes them: a header of two zero
// words, then items (flags, for a command its ID, the text); MF_POPUP 0x10
// opens a level, MF_END 0x80 closes one.
struct MenuBytes {
  std::vector<unsigned char> bytes{0, 0, 0, 0};
  void Word(unsigned w) {
    bytes.push_back(static_cast<unsigned char>(w & 0xFF));
    bytes.push_back(static_cast<unsigned char>(w >> 8));
  }
  void Text(const std::u16string& t) {
    for (char16_t c : t) Word(c);
    Word(0);
  }
  void Popup(const std::u16string& t, bool last) {
    Word(0x10 | (last ? 0x80 : 0));
    Text(t);
  }
  void Item(unsigned id, const std::u16string& t, bool last) {
    Word(last ? 0x80 : 0);
    Word(id);
    Text(t);
  }
};

const std::vector<TlvResourceEntry>& Resources() {
  static MenuBytes two, one;
  static std::vector<TlvResourceEntry> entries;
  if (entries.empty()) {
    two.Popup(u"&Показать", false);
    two.Item(40090, u"Окна", true);
    two.Popup(u"Опции", true);
    two.Item(40016, u"Выход", true);
    one.Item(1, u"ОК", true);
    entries = {
        {nullptr, 4, nullptr, 101, resources::kRussian, two.bytes.data(), static_cast<unsigned>(two.bytes.size())},
        {nullptr, 4, nullptr, 102, resources::kRussian, one.bytes.data(), static_cast<unsigned>(one.bytes.size())},
    };
  }
  return entries;
}

class MenuBars : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHook([this](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
      if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
      return false;
    });
    s.Start(ShellProgramMain);
    s.WaitIdle();
    main = MainWindowOf(s);
    DeviceLock lock;
    resources::SetTable(Resources().data(), static_cast<unsigned>(Resources().size()));
  }

  // SHCreateMenuBar as the program calls it; returns hwndMB or null.
  HWND Create(unsigned menu, DWORD cbSize = 36) {
    HWND bar = nullptr;
    OnUi(s, [&] {
      SHMENUBARINFO mbi{};
      mbi.cbSize = cbSize;
      mbi.hwndParent = main;
      mbi.dwFlags = SHCMBF_HMENU | SHCMBF_HIDESIPBUTTON;
      mbi.nToolBarId = menu;
      mbi.hInstRes = FromHandleValue<HINSTANCE>(kProgramInstance);
      if (SHCreateMenuBar(&mbi)) bar = mbi.hwndMB;
    });
    return bar;
  }

  Session s{"screen 240 x 320\ndpi 96\n"};
  HWND main = nullptr;
  std::vector<UINT> commands;
};

TEST_F(MenuBars, ABarFromAMenuResourceShowsItsSoftKeys) {
  HWND bar = Create(101);
  ASSERT_NE(bar, nullptr);
  {
    DeviceLock lock;
    EXPECT_EQ(SHFindMenuBar(main), bar);
    std::optional<user::WindowInfo> info = user::GetWindowInfo(bar);
    ASSERT_TRUE(info);
    EXPECT_EQ(ToUtf8(info->className), "menu_worker");
    std::optional<shell::MenuBarView> view = shell::MenuBarOf(main);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->resourceId, 101u);
  }
  EXPECT_EQ(s.SoftKeys(), (std::vector<std::string>{"Показать", "Опции"}));
  gdi::Surface screen = s.Screen();
  int white = 0;
  for (int y = 294; y < 320; ++y)
    for (int x = 0; x < 120; ++x) white += screen.At(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 20) << "the left soft key's letters";
}

TEST_F(MenuBars, OneBarPerWindowAfterTheOldOneIsDestroyed) {
  HWND first = Create(101);
  OnUi(s, [&] { DestroyWindow(SHFindMenuBar(main)); });
  HWND second = Create(102);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  DeviceLock lock;
  EXPECT_EQ(SHFindMenuBar(main), second);
  EXPECT_FALSE(IsWindow(first));
}

TEST_F(MenuBars, ACommandKeySendsItsCommand) {
  Create(102);
  EXPECT_EQ(s.SoftKeys(), (std::vector<std::string>{"ОК"}));
  s.TapSoftKey(0);
  EXPECT_EQ(commands, (std::vector<UINT>{1}));
}

TEST_F(MenuBars, APopUpKeyOpensItsMenuAboveTheBand) {
  Create(101);
  s.TapSoftKey(1);
  {
    DeviceLock lock;
    HMENU open = user::OpenPopupMenu();
    ASSERT_NE(open, nullptr) << "the right key's pop-up is open";
    std::vector<user::MenuItemView> items = user::MenuItems(open);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(ToUtf8(items[0].text), "Выход");
    EXPECT_TRUE(user::ChooseMenuItem(u"Выход"));
    Wake();
  }
  s.WaitIdle();
  EXPECT_EQ(commands, (std::vector<UINT>{40016}));
}

TEST_F(MenuBars, RefusedCalls) {
  EXPECT_EQ(Create(999), nullptr) << "no such menu resource";
  EXPECT_EQ(Create(101, 20), nullptr) << "a wrong record size";
  EXPECT_NE(Create(101, sizeof(SHMENUBARINFO)), nullptr) << "the host's record size";
  DeviceLock lock;
  EXPECT_EQ(SHFindMenuBar(nullptr), nullptr);
}

}  // namespace
}  // namespace dev
