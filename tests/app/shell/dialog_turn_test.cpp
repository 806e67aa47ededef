// The dialogs that do not fill the screen (terminate, send message, cleanup
// result) through a turn of the screen, either way and at both densities:
// each stays whole between the navigation bar and the menu bar's band, keeps
// its focus, and the action key still ends it.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "dialog_helpers.h"
#include "program_fixture.h"
#include "shell/tolvane.h"

namespace {

using tlvtest::WithDevice;

struct TurnCase {
  const char* name;
  UINT command;      // what opens the dialog
  bool windowView;   // the dialog is reached from the window view
  int dpi;
  bool landscapeFirst;
  int tapToEnd;      // the button a tap on which ends it, or 0: the action key does
};

class DialogTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(DialogTurn, TheDialogStaysWithinReachWithItsFocusAndKeys) {
  const TurnCase& c = GetParam();
  int small = 240 * c.dpi / 96, large = 320 * c.dpi / 96;
  dev::Profile profile = c.landscapeFirst ? tlvtest::SmallDevice(large, small, c.dpi)
                                          : tlvtest::SmallDevice(small, large, c.dpi);
  dev::ProcessSpec mail = tlvtest::Program("pmail.exe");
  mail.windows = {tlvtest::Window("Входящие")};
  tlvtest::AddProcess(profile, mail);
  std::unique_ptr<dev::Session> s = tlvtest::Run(profile, {{"ViewData", c.windowView ? 1u : 0u}});
  RECT row = tlvtest::RowRect(s->MainList(), 0);
  s->Tap((row.left + row.right) / 2, (row.top + row.bottom) / 2);
  tlvtest::Command(*s, c.command);
  HWND dialog = tlvtest::OpenDialog();
  ASSERT_NE(dialog, nullptr);

  for (int turn = 0; turn < 2; ++turn) {
    s->Rotate();
    ASSERT_EQ(tlvtest::OpenDialog(), dialog) << "a turn does not end the dialog";
    int bar = ScaleByDpi(SHELL_BAR_HEIGHT, c.dpi);
    RECT r = tlvtest::WindowRect(dialog);
    int width = 0, height = 0;
    HWND focus = NULL;
    WithDevice([&] {
      width = GetSystemMetrics(SM_CXSCREEN);
      height = GetSystemMetrics(SM_CYSCREEN);
      focus = GetFocus();
    });
    EXPECT_GE(r.left, 0) << "turn " << turn;
    EXPECT_LE(r.right, width) << "turn " << turn;
    EXPECT_GE(r.top, bar) << "turn " << turn;
    EXPECT_LE(r.bottom, height - bar) << "turn " << turn << ": the band covers no part of it";
    // Centred across the screen.
    EXPECT_LE(std::abs((r.left + r.right) - width), 1) << "turn " << turn;
    ASSERT_NE(focus, nullptr);
    bool inside = false;
    WithDevice([&] { inside = focus == dialog || IsChild(dialog, focus); });
    EXPECT_TRUE(inside) << "turn " << turn << ": the focus stays in the dialog";
  }
  if (c.tapToEnd) {
    tlvtest::TapControl(*s, c.tapToEnd);
  } else {
    s->Key(VK_RETURN);
  }
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr) << "the dialog ends as before the turns";
  EXPECT_FALSE(s->Exited());
}

const TurnCase kCases[] = {
    {"Terminate96", IDM_TERMINATE, false, 96, false, 0},
    {"Terminate192Landscape", IDM_TERMINATE, false, 192, true, 0},
    {"Terminate96Landscape", IDM_TERMINATE, false, 96, true, 0},
    {"Terminate192", IDM_TERMINATE, false, 192, false, 0},
    {"SendMessage96", IDM_SEND_MESSAGE, true, 96, false, 1124},
    {"SendMessage96Landscape", IDM_SEND_MESSAGE, true, 96, true, 1124},
    {"SendMessage192", IDM_SEND_MESSAGE, true, 192, false, 1124},
    {"SendMessage192Landscape", IDM_SEND_MESSAGE, true, 192, true, 1124},
    {"Result96", IDM_COMPACT_ALL, false, 96, false, 0},
    {"Result96Landscape", IDM_COMPACT_ALL, false, 96, true, 0},
    {"Result192", IDM_COMPACT_ALL, false, 192, false, 0},
    {"Result192Landscape", IDM_COMPACT_ALL, false, 192, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTurn, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

}  // namespace
