// Start-up roads, geometry, single instance and exit, seen from outside.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "program_fixture.h"
#include "test_names.h"
#include "shell/tolvane.h"

namespace {

using tlvtest::AddProcess;
using tlvtest::Program;
using tlvtest::SmallDevice;

struct GeometryCase {
  int width, height, dpi;
  int top, windowHeight;
};

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(Geometry, MainWindowLiesBetweenTheBarsAndColumnsSplitTheWidth) {
  const GeometryCase& c = GetParam();
  dev::Profile profile = SmallDevice(c.width, c.height, c.dpi);
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {});
  dev::Session& s = *session;

  RECT r = tlvtest::WindowRect(s.MainWindow());
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, c.top);
  EXPECT_EQ(r.right - r.left, c.width);
  EXPECT_EQ(r.bottom - r.top, c.windowHeight);

  // Few rows: column 0 takes everything but the fifth of column 1.
  EXPECT_EQ(tlvtest::ColumnWidth(s.MainList(), 1), c.width / 5);
  EXPECT_EQ(tlvtest::ColumnWidth(s.MainList(), 0), c.width - c.width / 5);
  s.Close();
  EXPECT_EQ(s.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Geometry,
                         ::testing::Values(GeometryCase{240, 320, 96, 26, 268}, GeometryCase{480, 640, 192, 52, 536},
                                           GeometryCase{240, 320, 128, 35, 250}),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) {
                           const GeometryCase& c = info.param;
                           return std::to_string(c.width) + "x" + std::to_string(c.height) + "at" +
                                  std::to_string(c.dpi) + "dpi";
                         });

TEST(Geometry, RowsThatDoNotFitLeaveRoomForTheScrollBar) {
  dev::Profile profile = SmallDevice();
  for (int i = 0; i < 30; ++i) AddProcess(profile, Program("p" + std::to_string(10 + i) + ".exe"));
  auto session = tlvtest::Run(profile, {});
  dev::Session& s = *session;
  int scroll = 0;
  tlvtest::WithDevice([&] { scroll = GetSystemMetrics(SM_CXVSCROLL); });
  EXPECT_GT(scroll, 0);
  EXPECT_EQ(tlvtest::ColumnWidth(s.MainList(), 0), 240 - 48 - scroll);
  EXPECT_EQ(tlvtest::ColumnWidth(s.MainList(), 1), 48);
}

// A window of class "TLVWC" titled "Tolvane" stands for a running instance.
dev::Profile DeviceWithRunningInstance() {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec other = Program("tolvane.exe");
  other.path = u"\\Program Files\\Tolvane\\tolvane.exe";
  other.windows.push_back(tlvtest::Window("Tolvane", "TLVWC"));
  AddProcess(profile, other);
  AddProcess(profile, Program("calc.exe"));
  profile.processes.back().windows.push_back(tlvtest::Window("Calculator"));
  return profile;
}

// A first start on an empty data folder writes the registry once, when the
// program closes and stores its options: one file flush and one of its
// folder. Until then the settings key it made holds nothing worth a write.
TEST(FirstStart, WritesTheRegistryOnceWhenTheProgramCloses) {
  dev::Profile profile = SmallDevice();
  dev::SessionOptions options;
  options.profile = &profile;
  dev::Session s(options);
  s.Start(tlvtest::Tolvane());
  s.WaitIdle();
  EXPECT_EQ(s.Calls()[dev::CallKind::Fsync], 0u);
  s.Close();
  EXPECT_EQ(s.Calls()[dev::CallKind::Fsync], 2u);
  EXPECT_TRUE(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ViewData").has_value());
}

TEST(SingleInstance, ASecondStartBringsTheRunningWindowForwardAndEndsWithZero) {
  dev::Profile profile = DeviceWithRunningInstance();
  dev::SessionOptions options;
  options.profile = &profile;
  dev::Session s(options);
  s.Activate("Calculator");
  s.Start(tlvtest::Tolvane());
  s.WaitIdle();
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 0);
  HWND foreground = nullptr;
  std::string title;
  tlvtest::WithDevice([&] {
    foreground = GetForegroundWindow();
    WCHAR text[64] = {0};
    GetWindowTextW(foreground, text, 64);
    title = dev::ToUtf8(text);
  });
  EXPECT_EQ(title, "Tolvane");
}

TEST(FreeRoad, RunsWithoutAWindowAndEndsWithOneAlsoBesideARunningInstance) {
  dev::Profile profile = DeviceWithRunningInstance();
  auto session = tlvtest::Run(profile, {{"ShowMemStatus", 0}}, "-free");
  dev::Session& s = *session;
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 1);
  // The cleanup ends with a save of the options.
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "SettingsVersion"), 1u);
}

class NotTheFreeCommand : public ::testing::TestWithParam<const char*> {};

TEST_P(NotTheFreeCommand, StartsTheNormalProgram) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {}, GetParam());
  dev::Session& s = *session;
  ASSERT_FALSE(s.Exited());
  EXPECT_NE(s.MainWindow(), nullptr);
  s.Close();
  EXPECT_EQ(s.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, NotTheFreeCommand,
                         ::testing::Values("-FREE", "-Free", " -free", "-free ", "-free x", "free", "--free", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return tlvtest::CaseName(info.param);
                         });

TEST(Exit, ClosingSavesTheOptionsWithoutAQuestionUnlessBothOptionsAreSet) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {{"WarningOnClose", 1}, {"MinimizeToTray", 0}, {"ViewData", 0}});
  dev::Session& s = *session;
  s.Close();
  EXPECT_FALSE(s.OpenMessageBox().has_value());
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 0);
  // Saved on the way out: values that were never stored are there now.
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ShowIcon"), 1u);
}

TEST(Exit, AnsweringNoToTheTrayQuestionSavesRemovesTheTrayIconAndEnds) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {{"WarningOnClose", 1}, {"MinimizeToTray", 1}, {"Theme", 4}});
  dev::Session& s = *session;
  ASSERT_EQ(s.TrayIcons().size(), 1u);
  EXPECT_EQ(s.TrayIcons()[0].id, 101u);
  EXPECT_EQ(s.TrayIcons()[0].callbackMessage, 1125u);
  s.Close();
  auto box = s.OpenMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, "Свернуть в трей?");
  EXPECT_EQ(box->caption, "Tolvane");
  EXPECT_TRUE(s.AnswerMessageBox(IDNO));
  s.WaitIdle();
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_TRUE(s.TrayIcons().empty());
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "Theme"), 4u);
}

TEST(Exit, AnsweringYesMinimisesAndKeepsRunning) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {{"WarningOnClose", 1}, {"MinimizeToTray", 1}});
  dev::Session& s = *session;
  s.Close();
  ASSERT_TRUE(s.OpenMessageBox().has_value());
  s.AnswerMessageBox(IDYES);
  s.WaitIdle();
  EXPECT_FALSE(s.Exited());
  bool visible = true;
  HWND main = s.MainWindow();
  tlvtest::WithDevice([&] { visible = IsWindowVisible(main) != 0; });
  EXPECT_FALSE(visible);
  // Nothing was saved: the key holds no SettingsVersion yet.
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ShowIcon"), std::nullopt);
}

struct ViewCase {
  uint32_t saveView, viewData, defaultView;
  bool windowView;
};

class StartViewCase : public ::testing::TestWithParam<ViewCase> {};

TEST_P(StartViewCase, ListsTheExpectedView) {
  const ViewCase& c = GetParam();
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  profile.processes.back().windows.push_back(tlvtest::Window("Calculator"));
  auto session = tlvtest::Run(profile, {{"SaveViewOnClose", c.saveView}, {"ViewData", c.viewData}, {"DefaultView", c.defaultView}});
  dev::Session& s = *session;
  auto names = tlvtest::Names(s.MainListRows());
  bool hasWindow = std::find(names.begin(), names.end(), "Calculator") != names.end();
  bool hasProcess = std::find(names.begin(), names.end(), "calc.exe") != names.end();
  EXPECT_EQ(hasWindow, c.windowView);
  EXPECT_EQ(hasProcess, !c.windowView);
}

INSTANTIATE_TEST_SUITE_P(Options, StartViewCase,
                         ::testing::Values(ViewCase{0, 0, 1, true}, ViewCase{0, 1, 0, false}, ViewCase{1, 1, 0, true},
                                           ViewCase{1, 0, 1, false}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                           const ViewCase& c = info.param;
                           return "Save" + std::to_string(c.saveView) + "View" + std::to_string(c.viewData) +
                                  "Default" + std::to_string(c.defaultView);
                         });

TEST(Timer, NoTimerRefreshesWhileRefreshOnTimeIsOff) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile, {});
  dev::Session& s = *session;
  HWND main = s.MainWindow();
  tlvtest::WithDevice([&] { EXPECT_FALSE(KillTimer(main, 10000)); });
}

}  // namespace
