// The memory cleanup as a user and the other programs see it: the messages
// every window gets, which windows are closed, the figures of the result
// dialog, the sound, the saved options and the "-free" start.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cleanup/cleanup.h"
#include "base/core.h"
#include "dialog_helpers.h"
#include "program_fixture.h"
#include "shell/tolvane.h"
#include "user/wm.h"

namespace {

using tlvtest::AddProcess;
using tlvtest::Command;
using tlvtest::Program;
using tlvtest::SmallDevice;
using tlvtest::TapControl;
using tlvtest::WithDevice;

constexpr UINT kFreeAll = 40012;
const char kKey[] = "\\SOFTWARE\\Kelvarin\\Tolvane";

std::vector<std::string> EventsWith(dev::Session& s, const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& e : s.Events())
    if (e.find(text) != std::string::npos) out.push_back(e);
  return out;
}

bool Got(dev::Session& s, const char* message, const std::string& title) {
  return !EventsWith(s, std::string("message ") + message + " to \"" + title + "\"").empty();
}

dev::WindowSpec Hidden(const char* title) {
  dev::WindowSpec w = tlvtest::Window(title);
  w.visible = false;
  return w;
}

// Windows of every kind the close rule tells apart.
dev::Profile WindowsDevice() {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec shell = Program("shell32.exe");
  shell.windows = {tlvtest::Window("Заметки"),  tlvtest::Window("pHoNe"),   tlvtest::Window("ТЕЛЕФОН"),
                   tlvtest::Window("desktop"),  tlvtest::Window("MS_SIPBUTTON"), tlvtest::Window("cursorwindow"),
                   tlvtest::Window("Pocket PC Emulation"), tlvtest::Window(""), Hidden("Скрытое")};
  for (dev::WindowSpec& w : shell.windows) w.closesOnClose = false;  // keep them all for the check
  AddProcess(profile, shell);
  return profile;
}

const std::vector<std::string> kTitles = {"Заметки", "pHoNe",   "ТЕЛЕФОН", "desktop", "MS_SIPBUTTON",
                                          "cursorwindow", "Pocket PC Emulation", "", "Скрытое"};

class CloseRule : public ::testing::TestWithParam<uint32_t> {};

TEST_P(CloseRule, EveryWindowHibernatesAndOnlyOpenProgramsWithTitlesAreClosed) {
  auto session = tlvtest::Run(WindowsDevice(), {{"CloseRunningProgram", GetParam()}, {"ShowMemStatus", 0}});
  dev::Session& s = *session;
  s.ClearEvents();
  Command(s, kFreeAll);
  for (const std::string& title : kTitles) EXPECT_TRUE(Got(s, "WM_HIBERNATE", title)) << title;
  std::vector<std::string> closed;
  for (const std::string& title : kTitles)
    if (Got(s, "WM_CLOSE", title)) closed.push_back(title);
  EXPECT_EQ(closed, GetParam() ? std::vector<std::string>{"Заметки"} : std::vector<std::string>{});
  // The program's own window is never closed.
  EXPECT_FALSE(s.Exited());
  EXPECT_NE(s.MainWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Settings, CloseRule, ::testing::Values(0u, 1u),
                         [](const auto& info) { return std::string(info.param ? "Closing" : "NotClosing"); });

// Closing a window that ends its process takes the process's other windows
// along; the walk goes on with the windows after them.
TEST(Walk, WindowsThatGoWithAClosedOneDoNotStopTheWalk) {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec first = Program("first.exe");
  first.windows = {tlvtest::Window("Первое"), tlvtest::Window("Его второе")};
  first.windows[0].endsProcessOnClose = true;
  AddProcess(profile, first);
  dev::ProcessSpec other = Program("other.exe");
  other.windows = {tlvtest::Window("Другое")};
  AddProcess(profile, other);
  auto session = tlvtest::Run(profile, {{"CloseRunningProgram", 1}, {"ShowMemStatus", 0}});
  dev::Session& s = *session;
  Command(s, kFreeAll);
  EXPECT_TRUE(Got(s, "WM_CLOSE", "Первое"));
  EXPECT_FALSE(Got(s, "WM_HIBERNATE", "Его второе"));
  EXPECT_TRUE(Got(s, "WM_HIBERNATE", "Другое"));
  EXPECT_TRUE(Got(s, "WM_CLOSE", "Другое"));
}

struct HungCase {
  const char* name;
  bool duringRun;  // hung just before the cleanup, not yet seen as hung by the system
  const char* ended;
};

class HungWalk : public ::testing::TestWithParam<HungCase> {};

TEST_P(HungWalk, HungWindowsDelayTheCleanupByAtMostTheTimeOutEachAndItEnds) {
  const HungCase& c = GetParam();
  const std::vector<std::string> titles{"Зависло 1", "Зависло 2", "Зависло 3"};
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec stuck = Program("stuck.exe");
  for (const std::string& title : titles) {
    stuck.windows.push_back(tlvtest::Window(title));
    stuck.windows.back().hangs = !c.duringRun;
  }
  stuck.windows.push_back(tlvtest::Window("Живое"));
  AddProcess(profile, stuck);
  auto session = tlvtest::Run(profile, {{"CloseRunningProgram", 1}, {"SoundPlay", 0}});
  dev::Session& s = *session;
  if (c.duringRun)
    for (const std::string& title : titles) s.HangWindow(title);
  s.ClearEvents();
  uint32_t start = 0, end = 0;
  WithDevice([&] { start = dev::NowMs(); });
  Command(s, kFreeAll);
  WithDevice([&] { end = dev::NowMs(); });
  // The result dialog is open: the walk came to its end.
  ASSERT_NE(tlvtest::OpenDialog(), nullptr);
  EXPECT_TRUE(Got(s, "WM_HIBERNATE", "Живое"));
  // Every message sent to a hung window ended the way the system sees it.
  std::vector<std::string> sent = EventsWith(s, "to \"Зависло");
  EXPECT_FALSE(sent.empty());
  for (const std::string& e : sent)
    if (e.find(" sent") != std::string::npos) {
      EXPECT_NE(e.find(c.ended), std::string::npos) << e;
    }
  EXPECT_LE(end - start, titles.size() * 2u * 500u);  // WM_HIBERNATE and WM_CLOSE to each hung window
}

INSTANTIATE_TEST_SUITE_P(
    Walk, HungWalk,
    ::testing::Values(HungCase{"HungFromTheStart", false, "timed out at once (SMTO_ABORTIFHUNG)"},
                      HungCase{"HungJustBefore", true, "timed out after 500 ms"}),
    [](const ::testing::TestParamInfo<HungCase>& info) { return std::string(info.param.name); });

// ---- The figures ----------------------------------------------------------------------

struct FiguresCase {
  const char* name;
  float before, after;
  const char *beforeText, *afterText, *freedText;
};

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, AreMegabytesWithFourAndThreeSignificantDigits) {
  const FiguresCase& c = GetParam();
  dev::Profile profile = SmallDevice();
  auto session = tlvtest::Run(profile);
  dev::Session& s = *session;
  static MemoryResult result;
  result = MemoryResult{c.before, c.after, c.after - c.before};
  WithDevice([&] {
    dev::user::RunOnUi([] { ShowProgramDialog(IDD_MEMORY_RESULT, MainWindow, MemoryResultDialogProc, (LPARAM)&result); });
    dev::Wake();
  });
  s.WaitIdle();
  ASSERT_NE(tlvtest::OpenDialog(), nullptr);
  EXPECT_EQ(s.ControlText(IDC_MEMORY_BEFORE), c.beforeText);
  EXPECT_EQ(s.ControlText(IDC_MEMORY_AFTER), c.afterText);
  EXPECT_EQ(s.ControlText(IDC_MEMORY_FREED), c.freedText);
  TapControl(s, IDOK);
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
}

constexpr float MB = 1048576.0f;
INSTANTIATE_TEST_SUITE_P(
    Amounts, Figures,
    ::testing::Values(FiguresCase{"Freed", 25.5f * MB, 27.25f * MB, "25.5", "27.25", "1.75"},
                      FiguresCase{"Lost", 25.5f * MB, 25.5f * MB - 32768.0f, "25.5", "25.47", "-0.0312"},
                      FiguresCase{"Nothing", 8.0f * MB, 8.0f * MB, "8", "8", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cleanup itself measures: 25.5 MB available, 1.75 MB given back by a
// hibernating window and the page-out (the device compacts no heaps here,
// so the program's own heap gives nothing back).
TEST(Result, ShowsWhatTheCleanupGaveBack) {
  dev::Profile profile = SmallDevice();
  profile.availPhys = static_cast<uint32_t>(25.5 * 1048576);
  profile.pageoutFrees = 512 * 1024;
  profile.hasHeapCompact = false;
  dev::ProcessSpec heavy = Program("heavy.exe", {1048576, 1048576});
  heavy.windows = {tlvtest::Window("Тяжёлое")};
  heavy.windows[0].hibernateFrees = 1280 * 1024;
  AddProcess(profile, heavy);
  auto session = tlvtest::Run(profile);
  dev::Session& s = *session;
  Command(s, kFreeAll);
  EXPECT_EQ(s.ControlText(IDC_MEMORY_BEFORE), "25.5");
  EXPECT_EQ(s.ControlText(IDC_MEMORY_AFTER), "27.25");
  EXPECT_EQ(s.ControlText(IDC_MEMORY_FREED), "1.75");
  EXPECT_EQ(s.ControlText(IDC_MEMORY_BEFORE_LABEL), "Памяти до освобождения:");
  TapControl(s, IDOK);
}

// ---- The dialog and the options ---------------------------------------------------------

TEST(Result, DoNotShowAgainIsStoredBeforeTheCleanupReturns) {
  auto session = tlvtest::Run(SmallDevice());
  dev::Session& s = *session;
  Command(s, kFreeAll);
  HWND box = s.FindControl(IDC_DONT_SHOW_AGAIN);
  ASSERT_NE(box, nullptr);
  WithDevice([&] { EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED); });
  TapControl(s, IDC_DONT_SHOW_AGAIN);
  TapControl(s, IDOK);
  // Stored by the cleanup's own save, while the program runs on.
  EXPECT_FALSE(s.Exited());
  EXPECT_EQ(s.RegistryDword(kKey, "ShowMemStatus"), 0u);
}

TEST(Result, WithShowMemStatusOffNoDialogOpensAndTheOptionsAreSavedAllTheSame) {
  auto session = tlvtest::Run(SmallDevice(), {{"ShowMemStatus", 0}, {"ShowLines", 0}});
  dev::Session& s = *session;
  WithDevice([&] {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kelvarin\\Tolvane", 0, 0, &key);
    RegDeleteValueW(key, u"ShowLines");
    RegCloseKey(key);
  });
  Command(s, kFreeAll);
  EXPECT_EQ(tlvtest::OpenDialog(), nullptr);
  EXPECT_EQ(s.RegistryDword(kKey, "ShowLines"), 0u);
}

// The cleanup compacts every heap of every process from the heap lists alone:
// all the blocks the command walks are those of the refresh it ends with.
TEST(Compaction, WalksNoBlockAndCompactsEveryHeapInWalkOrder) {
  dev::Profile profile = WindowsDevice();
  dev::ProcessSpec fat = Program("fat.exe", {100, 200, 300});
  fat.heaps.push_back(fat.heaps.front());
  AddProcess(profile, fat);
  auto session = tlvtest::Run(profile, {{"ShowMemStatus", 0}, {"SoundPlay", 0}});
  dev::Session& s = *session;
  s.ClearCalls();
  s.ClearEvents();
  Command(s, kFreeAll);
  dev::CallCounts cleanup = s.Calls();
  // A refresh of the heaps as the cleanup left them.
  s.ClearCalls();
  Command(s, 40010);
  dev::CallCounts refresh = s.Calls();
  using K = dev::CallKind;
  EXPECT_EQ(cleanup[K::Heap32Next], refresh[K::Heap32Next]);
  EXPECT_EQ(cleanup[K::Heap32First], refresh[K::Heap32First]);
  // One heap list per process of the snapshot, besides the refresh's walks.
  size_t processes = s.MainListRows().size();
  EXPECT_EQ(cleanup[K::Heap32ListFirst], refresh[K::Heap32ListFirst] + processes);
  // Every heap of every process, in the order of the walks.
  std::vector<std::string> expected;
  WithDevice([&] {
    HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof(pe);
    for (BOOL p = Process32First(processes, &pe); p; p = Process32Next(processes, &pe)) {
      HANDLE heaps = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, pe.th32ProcessID);
      HEAPLIST32 hl{};
      hl.dwSize = sizeof(hl);
      for (BOOL l = Heap32ListFirst(heaps, &hl); l; l = Heap32ListNext(heaps, &hl)) {
        char line[64];
        std::snprintf(line, sizeof line, "HeapCompact heap 0x%08X flags 1", static_cast<unsigned>(hl.th32HeapID));
        expected.push_back(line);
      }
      CloseToolhelp32Snapshot(heaps);
    }
    CloseToolhelp32Snapshot(processes);
  });
  std::vector<std::string> compacted;
  for (const std::string& e : EventsWith(s, "HeapCompact heap")) compacted.push_back(e.substr(e.find("HeapCompact")));
  EXPECT_EQ(compacted, expected);
}

struct MeasureCase {
  const char* name;
  uint32_t show;
  bool dialog;
  size_t measurements;
};

class Measurements : public ::testing::TestWithParam<MeasureCase> {};

// The figure after the cleanup is read only for the dialog that shows it.
TEST_P(Measurements, TheMemoryIsMeasuredOnceMoreOnlyForTheDialog) {
  const MeasureCase& c = GetParam();
  auto session = tlvtest::Run(SmallDevice(), {{"ShowMemStatus", c.show}});
  dev::Session& s = *session;
  s.ClearEvents();
  Command(s, kFreeAll);
  size_t measured = 0;
  for (const std::string& e : s.Events())
    if (e.rfind("GlobalMemoryStatus ", 0) == 0) ++measured;
  EXPECT_EQ(measured, c.measurements);
  EXPECT_EQ(tlvtest::OpenDialog() != nullptr, c.dialog);
  if (c.dialog) TapControl(s, IDOK);
}

INSTANTIATE_TEST_SUITE_P(ShowMemStatus, Measurements,
                         ::testing::Values(MeasureCase{"Off", 0, false, 1}, MeasureCase{"On", 1, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A WAV file of `ms` milliseconds: 8 kHz, 8 bits, mono.
std::string Wav(uint32_t ms) {
  uint32_t bytes = 8 * ms;
  auto le = [](uint32_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  std::string fmt = le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2);
  std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(bytes, 4) + std::string(bytes, '\x80');
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(Sound, PlaysToItsEndBeforeTheDialogOpens) {
  dev::Profile profile = SmallDevice();
  profile.files.push_back(dev::FileSpec{u"\\Windows\\notify.wav", std::nullopt, Wav(1500)});
  auto session = tlvtest::Run(profile, {{"SoundPlay", 1}});
  dev::Session& s = *session;
  uint32_t start = 0, opened = 0;
  WithDevice([&] { start = dev::NowMs(); });
  Command(s, kFreeAll);
  WithDevice([&] { opened = dev::NowMs(); });
  ASSERT_NE(tlvtest::OpenDialog(), nullptr);
  EXPECT_TRUE(s.HasEvent("sound \\Windows\\notify.wav"));
  EXPECT_GE(opened - start, 1500u);
  TapControl(s, IDOK);
}

TEST(Sound, AMissingFilePlaysNothing) {
  auto session = tlvtest::Run(SmallDevice(), {{"SoundPlay", 1}});
  dev::Session& s = *session;
  Command(s, kFreeAll);
  EXPECT_FALSE(s.HasEvent("sound "));
  EXPECT_NE(tlvtest::OpenDialog(), nullptr);
}

// ---- The "-free" start ------------------------------------------------------------------

// Another copy of the program is running: its main window is a window like
// any other, hibernated and, with CloseRunningProgram, closed.
TEST(FreeStart, RunsWithoutAWindowSavesAndEndsWithOneBesideAnotherCopy) {
  dev::Profile profile = SmallDevice();
  dev::ProcessSpec copy = Program("tolvane.exe");
  copy.windows = {tlvtest::Window("Tolvane", "TLVWC")};
  AddProcess(profile, copy);
  auto session = tlvtest::Run(profile, {{"CloseRunningProgram", 1}, {"ShowMemStatus", 0}}, "-free");
  dev::Session& s = *session;
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 1);
  EXPECT_EQ(s.RegistryDword(kKey, "SettingsVersion"), 1u);
  EXPECT_TRUE(Got(s, "WM_HIBERNATE", "Tolvane"));
  EXPECT_TRUE(Got(s, "WM_CLOSE", "Tolvane"));
}

TEST(FreeStart, ShowsItsResultWithoutAnOwnerAndEndsAfterIt) {
  auto session = tlvtest::Run(SmallDevice(), {}, "-free");
  dev::Session& s = *session;
  ASSERT_FALSE(s.Exited());
  HWND dialog = tlvtest::OpenDialog();
  ASSERT_NE(dialog, nullptr);
  WithDevice([&] { EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr); });
  EXPECT_EQ(s.MainWindow(), nullptr);
  TapControl(s, IDOK);
  ASSERT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 1);
}

}  // namespace
