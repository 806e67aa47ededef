// After a turn of the screen the main list's columns fit the list's room as
// it is on the new side: widths made for the other side, too wide for this
// one, do not leave a strip for a scroll bar that is not there.
#include <windows.h>

#include <string>

#include "dialog_helpers.h"
#include "kernel/profile_parser.h"
#include "program_fixture.h"
#include "shell/tolvane.h"

namespace {

class TurnColumns : public ::testing::TestWithParam<int> {};

TEST_P(TurnColumns, AfterTwoTurnsTheColumnsAreAsAfterARefresh) {
  int dpi = GetParam();
  dev::Profile profile = dev::DefaultProfile();
  profile.screenWidth = 240 * dpi / 96;
  profile.screenHeight = 320 * dpi / 96;
  profile.dpi = dpi;
  std::unique_ptr<dev::Session> s = tlvtest::Run(profile);
  s->EndProcess("calc.exe");
  tlvtest::Command(*s, IDM_REFRESH);
  std::vector<int> upright = s->ListColumnWidths(s->MainList());
  int width = profile.screenWidth;
  ASSERT_EQ(upright, (std::vector<int>{width - width / 5, width / 5})) << "every row fits: no room for a scroll bar";
  s->Rotate();
  std::vector<int> turned = s->ListColumnWidths(s->MainList());
  EXPECT_NE(turned, upright);
  s->Rotate();
  EXPECT_EQ(s->ListColumnWidths(s->MainList()), upright);
}

INSTANTIATE_TEST_SUITE_P(Dpi, TurnColumns, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

}  // namespace
