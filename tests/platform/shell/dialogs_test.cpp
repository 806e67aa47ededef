// Full-screen dialogs and the Done button (SHInitDialog, SHDoneButton) and
// the activation and setting-change helpers.
#include <gtest/gtest.h>

#include "aygshell.h"
#include "shell/shell.h"
#include "shell_program.h"
#include "user/user.h"

namespace dev {
namespace {

using shelltest::MainWindowOf;
using shelltest::OnUi;
using shelltest::PadOf;
using shelltest::SetMessageHook;
using shelltest::ShellProgramMain;

std::string Rect(HWND w) {
  DeviceLock lock;
  std::optional<user::WindowInfo> info = user::GetWindowInfo(w);
  if (!info) return "gone";
  const RECT& r = info->screenRect;
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A pop-up window standing in for a dialog box: SHInitDialog asks no more.
HWND MakePopup(HWND owner) {
  return CreateWindowExW(0, u"Pad", u"Информация", WS_POPUP | WS_VISIBLE, 10, 40, 100, 50, owner, nullptr, nullptr,
                         nullptr);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageHook([this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
      if (msg == WM_COMMAND) commands.push_back(LOWORD(wParam));
      if (msg == WM_SIZE && hwnd != main) sizes.push_back(std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam)));
      return false;
    });
    s.Start(ShellProgramMain);
    s.WaitIdle();
    main = MainWindowOf(s);
  }

  HWND InitPopup(DWORD flags) {
    HWND dlg = nullptr;
    OnUi(s, [&] {
      dlg = MakePopup(main);
      SHINITDLGINFO info{SHIDIM_FLAGS, dlg, flags};
      EXPECT_TRUE(SHInitDialog(&info));
    });
    return dlg;
  }

  Session s{"screen 240 x 320\ndpi 96\n"};
  HWND main = nullptr;
  std::vector<UINT> commands;
  std::vector<std::string> sizes;
};

TEST_F(Dialogs, SizingFlags) {
  const struct {
    DWORD flags;
    const char* rect;
  } cases[] = {
      {SHIDIF_SIZEDLGFULLSCREEN, "0,26,240,294"},
      {SHIDIF_SIZEDLG, "0,26,240,294"},
      {SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU, "0,26,240,294"},
      {SHIDIF_FULLSCREENNOMENUBAR, "0,26,240,320"},
      {SHIDIF_DONEBUTTON, "10,40,110,90"},
      {0, "10,40,110,90"},
  };
  for (const auto& c : cases) {
    sizes.clear();
    HWND dlg = InitPopup(c.flags);
    EXPECT_EQ(Rect(dlg), c.rect) << "flags " << c.flags;
    if (std::string(c.rect) == "0,26,240,294") {
      ASSERT_FALSE(sizes.empty());
      EXPECT_EQ(sizes.back(), "240x268") << "the dialog hears of its new size";
    }
  }
}

TEST_F(Dialogs, DoneButtonAndEmptyMenu) {
  HWND dlg = InitPopup(SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU);
  {
    DeviceLock lock;
    EXPECT_TRUE(user::GetWindowInfo(dlg)->exStyle & WS_EX_CAPTIONOKBTN);
    EXPECT_NE(SHFindMenuBar(dlg), nullptr);
    std::optional<shell::MenuBarView> bar = shell::MenuBarOf(dlg);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->softKeys.empty());
  }
  s.Activate(dlg);
  EXPECT_EQ(s.NavigationTitle(), "Информация");
  RECT button;
  {
    DeviceLock lock;
    shell::NavigationView nav = shell::Navigation();
    ASSERT_EQ(nav.button, shell::TitleButton::Done);
    button = nav.buttonRect;
  }
  s.Tap((button.left + button.right) / 2, 12);
  EXPECT_EQ(commands, (std::vector<UINT>{IDOK}));
}

TEST_F(Dialogs, AFullScreenDialogLeavesItsTitleToTheNavigationBar) {
  const struct {
    DWORD flags;
    bool keepsCaption;
  } cases[] = {{SHIDIF_SIZEDLGFULLSCREEN, false}, {SHIDIF_DONEBUTTON, true}};
  for (const auto& c : cases) {
    HWND dlg = nullptr;
    OnUi(s, [&] {
      dlg = CreateWindowExW(0, u"Pad", u"Информация", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 40, 100, 50, main,
                            nullptr, nullptr, nullptr);
      SHINITDLGINFO info{SHIDIM_FLAGS, dlg, c.flags};
      EXPECT_TRUE(SHInitDialog(&info));
    });
    s.Activate(dlg);
    DeviceLock lock;
    EXPECT_EQ((user::GetWindowInfo(dlg)->style & WS_CAPTION) == WS_CAPTION, c.keepsCaption) << c.flags;
    EXPECT_EQ(shell::Navigation().title, u"Информация");
    if (!c.keepsCaption) {
      RECT client;
      GetClientRect(dlg, &client);
      EXPECT_EQ(client.bottom, 268) << "the client area is the whole dialog";
    }
  }
}

TEST_F(Dialogs, DoneButtonStates) {
  HWND dlg = InitPopup(0);
  s.Activate(dlg);
  const struct {
    DWORD state;
    shell::TitleButton button;
    UINT command;  // what a tap on it sends, 0 for none
  } cases[] = {
      {SHDB_SHOW, shell::TitleButton::Done, IDOK},
      {SHDB_SHOWCANCEL, shell::TitleButton::Cancel, IDCANCEL},
      {SHDB_HIDE, shell::TitleButton::Close, 0},
  };
  for (const auto& c : cases) {
    BOOL ok = FALSE;
    OnUi(s, [&] { ok = SHDoneButton(dlg, c.state); });
    EXPECT_TRUE(ok);
    RECT button;
    {
      DeviceLock lock;
      shell::NavigationView nav = shell::Navigation();
      EXPECT_EQ(nav.button, c.button) << c.state;
      button = nav.buttonRect;
    }
    if (!c.command) continue;
    commands.clear();
    s.Tap((button.left + button.right) / 2, 12);
    EXPECT_EQ(commands, (std::vector<UINT>{c.command})) << c.state;
  }
  BOOL bad = TRUE;
  OnUi(s, [&] { bad = SHDoneButton(nullptr, SHDB_SHOW); });
  EXPECT_FALSE(bad);
}

// The cross over a pop-up without the Done button minimises it and the window
// that owns it; the owner's return brings the pop-up back in front. With
// WS_NONAVDONEBUTTON there is no cross.
TEST_F(Dialogs, TheCrossMinimisesAPopUpWithItsOwnerAndBothComeBack) {
  HWND dlg = InitPopup(0);
  OnUi(s, [&] { EnableWindow(main, FALSE); });
  s.Activate(dlg);
  RECT button;
  {
    DeviceLock lock;
    shell::NavigationView nav = shell::Navigation();
    ASSERT_EQ(nav.button, shell::TitleButton::Close);
    button = nav.buttonRect;
  }
  s.Tap((button.left + button.right) / 2, 12);
  {
    DeviceLock lock;
    EXPECT_FALSE(user::GetWindowInfo(dlg)->visible);
    EXPECT_TRUE(user::GetWindowInfo(main)->minimized);
    EXPECT_TRUE(user::GetWindowInfo(dlg)->minimized);
  }
  s.Activate(main);
  {
    DeviceLock lock;
    EXPECT_TRUE(user::GetWindowInfo(dlg)->visible);
    EXPECT_EQ(user::ForegroundWindow(), dlg) << "the disabled owner's enabled pop-up takes the activation";
  }
  OnUi(s, [&] { SetWindowLongW(dlg, GWL_STYLE, GetWindowLongW(dlg, GWL_STYLE) | WS_NONAVDONEBUTTON); });
  DeviceLock lock;
  EXPECT_EQ(shell::Navigation().button, shell::TitleButton::None);
}

TEST_F(Dialogs, FullScreenDialogsFollowTheTurnedScreen) {
  HWND full = InitPopup(SHIDIF_SIZEDLGFULLSCREEN);
  HWND plain = InitPopup(0);
  sizes.clear();
  s.Rotate();
  EXPECT_EQ(Rect(full), "0,26,320,214");
  EXPECT_EQ(Rect(plain), "10,40,110,90");
  EXPECT_EQ(sizes, (std::vector<std::string>{"320x188"}));
}

TEST_F(Dialogs, APageIsSizedByItsSheetButGivesTheSheetItsDoneButton) {
  HWND sheet = InitPopup(0), page = nullptr;
  OnUi(s, [&] {
    page = CreateWindowExW(0, u"Pad", u"", WS_CHILD | WS_VISIBLE, 0, 20, 100, 100, sheet, nullptr, nullptr, nullptr);
    SHINITDLGINFO info{SHIDIM_FLAGS, page, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    EXPECT_TRUE(SHInitDialog(&info));
  });
  EXPECT_EQ(Rect(page), "10,60,110,160");
  DeviceLock lock;
  EXPECT_TRUE(user::GetWindowInfo(sheet)->exStyle & WS_EX_CAPTIONOKBTN);
  EXPECT_FALSE(user::GetWindowInfo(page)->exStyle & WS_EX_CAPTIONOKBTN);
}

TEST_F(Dialogs, ActivationRecordKeepsTheFocusedChild) {
  HWND pad = PadOf(s);
  SHACTIVATEINFO sai{};
  sai.cbSize = 12;
  HWND focusAfter = nullptr;
  OnUi(s, [&] {
    SetFocus(pad);
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 0), 0, &sai, 0));
    EXPECT_EQ(sai.hwndLastFocus, pad);
    EXPECT_EQ(sai.fActive, 0u);
    SetFocus(main);
    EXPECT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &sai, 0));
    focusAfter = GetFocus();
    EXPECT_EQ(sai.fActive, 1u);
    EXPECT_EQ(sai.fSipUp, 0u);
    // The setting change after a turn leaves the window to itself.
    EXPECT_TRUE(SHHandleWMSettingChange(main, SETTINGCHANGE_RESET, 0, &sai));
    SHACTIVATEINFO bad{};
    bad.cbSize = 8;
    EXPECT_FALSE(SHHandleWMActivate(main, WA_ACTIVE, 0, &bad, 0));
    EXPECT_FALSE(SHHandleWMSettingChange(main, SETTINGCHANGE_RESET, 0, &bad));
  });
  EXPECT_EQ(focusAfter, pad);
  EXPECT_EQ(Rect(main), "0,26,240,294");
}

}  // namespace
}  // namespace dev
