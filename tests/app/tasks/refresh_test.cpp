// The two views as a user sees them after refreshes: rows, filter, bounds,
// selection, sorting, and what each refresh leaves behind.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>

#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "user/user.h"
#include "program_fixture.h"
#include "shell/tolvane.h"
#include "tasks/tasks.h"

namespace {

using tlvtest::AddProcess;
using tlvtest::Names;
using tlvtest::Program;
using tlvtest::SmallDevice;
using tlvtest::Window;

const char kKey[] = "\\SOFTWARE\\Kelvarin\\Tolvane";

TEST(ProcessView, ListsEveryProcessByNameWithItsHeapTotal) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("zeta.exe", {1024, 1024}));
  AddProcess(profile, Program("Alpha.exe", {300, 200, 100}));
  profile.processes.back().heaps[0].blocks[1].free = true;  // free blocks count too
  AddProcess(profile, Program("beta.exe", {1048576}));
  auto session = tlvtest::Run(profile, {{"ShowChar", 1}});
  dev::Session& s = *session;
  auto rows = s.MainListRows();
  auto names = Names(rows);
  // The program's own process is one of them.
  ASSERT_NE(std::find(names.begin(), names.end(), "tolvane.exe"), names.end());
  names.erase(std::remove(names.begin(), names.end(), "tolvane.exe"), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha.exe", "beta.exe", "zeta.exe"}));
  std::map<std::string, std::string> memory;
  for (const auto& row : rows) memory[row.name()] = row.memory();
  EXPECT_EQ(memory["Alpha.exe"], "0.586 K");
  EXPECT_EQ(memory["beta.exe"], "  1 M");
  EXPECT_EQ(memory["zeta.exe"], "  2 K");
}

dev::Profile WindowsDevice(std::vector<dev::WindowSpec> windows) {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec process = Program("shell32.exe", {4096});
  process.windows = std::move(windows);
  AddProcess(profile, process);
  return profile;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::vector<std::string> WindowNames(dev::Session& s) {
  auto names = Names(s.MainListRows());
  std::sort(names.begin(), names.end());
  return names;
}

struct FilterCase {
  uint32_t showDesktop;
  std::vector<std::string> listed;
};

class WindowFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(WindowFilter, ListsOnlyWhatAUserSwitchesTo) {
  dev::WindowSpec hidden = Window("Hidden");
  hidden.visible = false;
  dev::Profile profile =
      WindowsDevice({Window("pHoNe"), Window("DESKTOP"), Window("ТЕЛЕФОН"), Window("ms_sipbutton"),
                     Window("CursorWindow"), Window("Pocket PC Emulation"), Window(""), hidden, Window("Календарь"),
                     Window("Phone book")});
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"ShowDesktop", GetParam().showDesktop},
                             {"RefreshOnTime", 1}, {"RefreshTime", 10}});
  dev::Session& s = *session;
  // The first list is made while the main window is being created and is
  // not visible yet; the next refresh lists the program's own window too.
  auto before = WindowNames(s);
  EXPECT_EQ(std::count(before.begin(), before.end(), "Tolvane"), 0);
  s.Advance(10000);
  EXPECT_EQ(WindowNames(s), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, WindowFilter,
    ::testing::Values(FilterCase{0, {"Phone book", "Tolvane", "Календарь"}},
                      FilterCase{1, {"DESKTOP", "Phone book", "Tolvane", "Календарь"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      return std::string(info.param.showDesktop ? "DesktopShown" : "DesktopHidden");
    });

TEST(WindowView, MoreWindowsThanTheTableHoldsAreCutAtThirtyTwoRows) {
  std::vector<dev::WindowSpec> windows;
  for (int i = 0; i < 45; ++i) windows.push_back(Window("Window " + std::to_string(100 + i)));
  dev::Profile profile = WindowsDevice(windows);
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}});
  dev::Session& s = *session;
  EXPECT_EQ(s.MainListRows().size(), 32u);
}

// Each process is walked once a refresh, however many windows it has; every
// window of it shows the same total.
TEST(WindowView, ARefreshWalksTheHeapsOfEachListedProcessOnce) {
  dev::Profile profile = WindowsDevice({Window("Почта"), Window("Заметки"), Window("Задачи")});
  dev::ProcessSpec calc = Program("calc.exe", {100, 200});
  calc.windows = {Window("Калькулятор")};
  AddProcess(profile, calc);
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"ShowChar", 1}});
  dev::Session& s = *session;
  s.ClearCalls();
  s.Command(40010);
  s.WaitIdle();
  dev::CallCounts calls = s.Calls();
  // shell32.exe, calc.exe and the program itself.
  EXPECT_EQ(calls[dev::CallKind::Heap32ListFirst], 3u);
  EXPECT_EQ(calls[dev::CallKind::CreateToolhelp32Snapshot], 3u);
  std::map<std::string, std::string> memory;
  for (const auto& row : s.MainListRows()) memory[row.name()] = row.memory();
  EXPECT_EQ(memory["Почта"], "  4 K");
  EXPECT_EQ(memory["Заметки"], "  4 K");
  EXPECT_EQ(memory["Задачи"], "  4 K");
  EXPECT_EQ(memory["Калькулятор"], "0.293 K");
}

TEST(WindowView, AHungWindowDoesNotHangTheRefreshAndGetsTheDefaultIcon) {
  dev::WindowSpec hung = Window("Зависшее окно");
  hung.hangs = true;
  dev::Profile profile = WindowsDevice({hung, Window("Calendar")});
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"RefreshOnTime", 1}, {"RefreshTime", 10}});
  dev::Session& s = *session;
  s.Advance(10000);
  EXPECT_EQ(WindowNames(s), (std::vector<std::string>{"Calendar", "Tolvane", "Зависшее окно"}));
}

// A window that stops answering during the run is not yet hung to the
// system: the icon request waits the program's time-out and the refresh goes
// on; once the window has long not answered, the request fails at once.
TEST(WindowView, AWindowThatHangsDuringTheRunCostsTheTimeOutUntilItCountsAsHung) {
  dev::Profile profile = WindowsDevice({Window("Календарь"), Window("Заметки")});
  auto session = tlvtest::Run(profile, {{"ViewData", 1}, {"SaveViewOnClose", 1}, {"RefreshOnTime", 1}, {"RefreshTime", 2}});
  dev::Session& s = *session;
  auto iconRequests = [&s](const std::string& ended) {
    int n = 0;
    for (const std::string& e : s.Events())
      if (e.find("message WM_GETICON to \"Календарь\"") == 0 && e.find(ended) != std::string::npos) ++n;
    return n;
  };
  const std::vector<std::string> all{"Tolvane", "Заметки", "Календарь"};
  s.HangWindow("Календарь");
  s.ClearEvents();
  s.Advance(2000);  // the next refresh, two seconds after the window hung
  EXPECT_GT(iconRequests("sent, timed out after 500 ms"), 0) << Joined(s.Events());
  EXPECT_EQ(iconRequests("timed out at once"), 0);
  EXPECT_EQ(WindowNames(s), all);
  EXPECT_EQ(s.LastIdle(), dev::IdleResult::Idle) << s.LastIdleReason();
  s.ClearEvents();
  s.Advance(6000);  // refreshes past five seconds since it hung
  EXPECT_GT(iconRequests("sent, timed out at once (SMTO_ABORTIFHUNG)"), 0) << Joined(s.Events());
  EXPECT_EQ(WindowNames(s), all);
}

TEST(Selection, NothingSelectedBeforeGivesRowZeroSelectedAndFocused) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("a.exe"));
  AddProcess(profile, Program("b.exe"));
  auto session = tlvtest::Run(profile, {});
  dev::Session& s = *session;
  auto rows = s.MainListRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_TRUE(rows[0].selected);
  EXPECT_TRUE(rows[0].focused);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].selected);
}

// 2,147,484 s is past the longest timer the platform keeps: the timer runs
// at that longest elapse, the program stays responsive and keeps its value.
TEST(RefreshTimer, ARefreshTimeBeyondTheTimerMaximumLeavesTheProgramIdle) {
  auto session = tlvtest::Run(SmallDevice(), {{"RefreshOnTime", 1}, {"RefreshTime", 2147484}});
  dev::Session& s = *session;
  s.Advance(60000);
  EXPECT_EQ(s.LastIdle(), dev::IdleResult::Idle) << s.LastIdleReason();
  s.Key(VK_DOWN);
  EXPECT_EQ(s.LastIdle(), dev::IdleResult::Idle) << s.LastIdleReason();
  EXPECT_EQ(s.RegistryDword(kKey, "RefreshTime"), 2147484u);
}

TEST(Selection, IsRestoredByPositionAndLostWhenThePositionIsGone) {
  dev::Profile profile = SmallDevice();
  for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe", "e.exe", "f.exe"}) AddProcess(profile, Program(name));
  auto session = tlvtest::Run(profile, {{"RefreshOnTime", 1}, {"RefreshTime", 10}});
  dev::Session& s = *session;
  HWND list = s.MainList();
  RECT row5 = tlvtest::RowRect(list, 5);
  s.Tap((row5.left + row5.right) / 2, (row5.top + row5.bottom) / 2);
  ASSERT_TRUE(s.MainListRows()[5].selected);

  // A refresh with the same rows keeps row 5.
  s.Advance(10000);
  EXPECT_TRUE(s.MainListRows()[5].selected);

  // Four processes end: 3 rows are left (two and the program) and nothing is selected.
  tlvtest::WithDevice([&] {
    for (size_t i = 0; i < 4; ++i) dev::kernel::EndProcess(dev::kernel::ProcessIdAt(i));
  });
  s.Advance(10000);
  auto rows = s.MainListRows();
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) EXPECT_FALSE(row.selected);
}

// A dialog's list (the module list of the information dialog) is fitted like
// the main list, and fitting it leaves the main list alone.
TEST(ColumnWidths, AreFittedOnTheListGivenNotOnTheMainList) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("calc.exe"));
  auto session = tlvtest::Run(profile);
  HWND main = session->MainList();
  HWND other = nullptr;
  tlvtest::WithDevice([&] {
    SendMessageW(main, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(10, 0));
    other = CreateWindowExW(0, WC_LISTVIEWW, nullptr, WS_VISIBLE | LVS_REPORT, 0, 0, 200, 100, MainWindow, nullptr,
                            AppInstance, nullptr);
    ListInsertColumn(other, 0, u"a", 10);
    ListInsertColumn(other, 1, u"b", 10);
    FitColumnWidths(other);
  });
  session->WaitIdle();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(tlvtest::ColumnWidth(other, 0), 240 - 48);
  EXPECT_EQ(tlvtest::ColumnWidth(other, 1), 48);
  EXPECT_EQ(tlvtest::ColumnWidth(main, 0), 10);
}

TEST(Sorting, TheFirstClickOnTheMemoryColumnSortsLargestFirstAndTheNextReverses) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("small.exe", {100}));
  AddProcess(profile, Program("large.exe", {900000}));
  AddProcess(profile, Program("middle.exe", {50000}));
  auto session = tlvtest::Run(profile, {{"RefreshOnTime", 1}, {"RefreshTime", 10}});
  dev::Session& s = *session;
  RECT row0 = tlvtest::RowRect(s.MainList(), 0);
  int headerY = row0.top - 4;  // the header stands right above the first row
  int memoryX = 240 - 48 / 2;

  auto names = [&] {
    auto n = Names(s.MainListRows());
    n.erase(std::remove(n.begin(), n.end(), "tolvane.exe"), n.end());
    return n;
  };
  s.Tap(memoryX, headerY);
  EXPECT_EQ(names(), (std::vector<std::string>{"large.exe", "middle.exe", "small.exe"}));
  s.Advance(10000);  // a refresh keeps the column and the direction
  EXPECT_EQ(names(), (std::vector<std::string>{"large.exe", "middle.exe", "small.exe"}));
  s.Tap(memoryX, headerY);
  EXPECT_EQ(names(), (std::vector<std::string>{"small.exe", "middle.exe", "large.exe"}));
}

class Icons : public ::testing::TestWithParam<uint32_t> {};

// Over a hundred refreshes of one view, no icon (nor any other GDI object)
// is left behind and none is destroyed twice: extracted icons are released,
// windows' own icons and the default icons are not.
TEST_P(Icons, ARefreshReleasesWhatThePreviousOneMadeAndNothingElse) {
  dev::Profile profile = SmallDevice();
  AddProcess(profile, Program("withicon.exe"));
  AddProcess(profile, Program("noicon.exe"), false);
  dev::ProcessSpec owner = Program("owner.exe");
  dev::WindowSpec own = Window("Own icon");
  own.icon = dev::IconSpec{0x000000FF, u'O'};
  dev::WindowSpec silent = Window("Extracted icon");
  silent.answersGetIcon = false;
  owner.windows = {own, silent};
  AddProcess(profile, owner);
  dev::ProcessSpec plain = Program("plain.exe");
  plain.windows = {Window("Default icon")};
  plain.windows[0].answersGetIcon = false;
  AddProcess(profile, plain, false);

  auto session = tlvtest::Run(profile, {{"RefreshOnTime", 1}, {"RefreshTime", 1}, {"ViewData", GetParam()}, {"SaveViewOnClose", 1}});
  dev::Session& s = *session;
  s.Advance(1000);  // from here on every refresh lists the same rows
  ASSERT_GE(s.MainListRows().size(), 3u);
  dev::gdi::ObjectCounts first{};
  tlvtest::WithDevice([&] { first = dev::gdi::LiveObjects(); });
  for (int i = 0; i < 100; ++i) s.Advance(1000);
  dev::gdi::ObjectCounts later{};
  tlvtest::WithDevice([&] { later = dev::gdi::LiveObjects(); });
  EXPECT_EQ(later.icons, first.icons);
  EXPECT_EQ(later.fonts, first.fonts);
  EXPECT_EQ(later.brushes, first.brushes);
  EXPECT_EQ(later.pens, first.pens);
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Views, Icons, ::testing::Values(0u, 1u), [](const ::testing::TestParamInfo<uint32_t>& info) {
  return std::string(info.param ? "Windows" : "Processes");
});

}  // namespace

namespace {

TEST(Cursor, TheWaitCursorOfARefreshGivesWayToTheOneBefore) {
  dev::Profile profile = tlvtest::SmallDevice();
  tlvtest::AddProcess(profile, tlvtest::Program("calc.exe"));
  HCURSOR before = nullptr, wait = nullptr, after = nullptr;
  {
    auto session = tlvtest::Run(profile, {{"RefreshOnTime", 1}, {"RefreshTime", 10}});
    tlvtest::WithDevice([&] {
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      before = dev::user::CurrentCursor();
      wait = LoadCursorW(nullptr, IDC_WAIT);
    });
    session->Advance(10000);
    tlvtest::WithDevice([&] { after = dev::user::CurrentCursor(); });
  }
  EXPECT_NE(before, wait);
  EXPECT_EQ(after, before);
}

}  // namespace
