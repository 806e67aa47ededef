// The automation session on a tiny program of the test's own: booting from a
// small profile, the program's process, waiting for idle through a message
// box, a blocked program, timers under Advance, and the list rows.
#include <gtest/gtest.h>

#include <memory>

#include "device/automation.h"
#include "device/boot.h"
#include "kernel/kernel.h"
#include "test_program.h"
#include "tlhelp32.h"
#include "windows.h"

namespace dev {
namespace {

TEST(Session, StartsTheProgramAsAProcessOfTheDevice) {
  Session s(kTinyProfile);
  s.Start(kTestProgram);
  s.WaitIdle();
  ASSERT_NE(s.ProgramProcessId(), 0u);
  DeviceLock lock;
  bool found = false;
  for (const kernel::ProcessInfo& p : kernel::Processes()) {
    if (p.id != s.ProgramProcessId()) continue;
    found = true;
    EXPECT_EQ(ToUtf8(p.name), "tolvane.exe");
    EXPECT_EQ(ToUtf8(p.path), "\\Program Files\\Tolvane\\tolvane.exe");
    ASSERT_EQ(p.threads.size(), 1u);
    EXPECT_EQ(p.threads[0].level, 3);
    EXPECT_EQ(p.heapCount, 1u);
    EXPECT_GE(p.blockCount, 200u);
    EXPECT_GT(p.freeBytes, 0u);
  }
  EXPECT_TRUE(found);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, s.ProgramProcessId());
  std::vector<std::string> modules;
  MODULEENTRY32 me{};
  me.dwSize = sizeof(me);
  for (BOOL ok = Module32First(snap, &me); ok; ok = Module32Next(snap, &me)) modules.push_back(ToUtf8(me.szModule));
  CloseToolhelp32Snapshot(snap);
  EXPECT_EQ(modules, (std::vector<std::string>{"tolvane.exe", "coredll.dll", "aygshell.dll", "commctrl.dll"}));
}

// A profile's program section shapes the program's own process; read-only
// stores refuse the program's changes.
TEST(Session, TheProfileDescribesTheProgramsProcessAndReadOnlyStores) {
  Session s(std::string(kTinyProfile) +
            "\nregistry read-only\nstore read-only\nprogram\n  threads 2\n  thread refuses-priority\n  threads 2\n");
  s.Start(kTestProgram);
  s.WaitIdle();
  DeviceLock lock;
  for (const kernel::ProcessInfo& p : kernel::Processes()) {
    if (p.id != s.ProgramProcessId()) continue;
    ASSERT_EQ(p.threads.size(), 5u);
    // A thread's ID is its handle, as on the platform.
    EXPECT_FALSE(SetThreadPriority(FromHandleValue<HANDLE>(p.threads[2].id), THREAD_PRIORITY_IDLE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(SetThreadPriority(FromHandleValue<HANDLE>(p.threads[3].id), THREAD_PRIORITY_IDLE));
  }
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(CreateDirectoryW(u"\\Temp\\new", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The live GDI objects and icons, read without a probe inside the program.
TEST(Session, CountsTheLiveGdiObjectsAndIcons) {
  Session s(kTinyProfile);
  s.Start(kTestProgram);
  s.WaitIdle();
  const std::string before = s.GdiObjects();
  HBRUSH brush;
  {
    DeviceLock lock;
    brush = CreateSolidBrush(RGB(1, 2, 3));
  }
  EXPECT_EQ(before, "fonts 0, pens 0, brushes 0, bitmaps 0, icons 0, dcs 0");
  EXPECT_EQ(s.GdiObjects(), "fonts 0, pens 0, brushes 1, bitmaps 0, icons 0, dcs 0");
  DeviceLock lock;
  DeleteObject(brush);
}

TEST(Session, MainListRowsInListOrder) {
  Session s(kTinyProfile);
  s.Start(kTestProgram);
  s.WaitIdle();
  std::vector<RowView> rows = s.MainListRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name(), "calc.exe");
  EXPECT_EQ(rows[0].memory(), "12K");
  EXPECT_EQ(JoinRow(rows[1]), "gwes.exe\t1.2M");
  EXPECT_EQ(s.ListColumns(s.MainList()), (std::vector<std::string>{"Процессы/Окна", "Память"}));
}

// The device knows no program's windows: only what Start was told is driven.
TEST(Session, WithoutTheMainWindowsClassNoWindowIsDriven) {
  Session s(kTinyProfile);
  s.Start(TestMain);
  s.WaitIdle();
  EXPECT_EQ(s.MainWindow(), nullptr);
  EXPECT_TRUE(s.MainListRows().empty());
  EXPECT_THROW(s.Close(), AutomationError);
}

TEST(Session, TheListIsFoundByTheIdStartWasTold) {
  Session s(kTinyProfile);
  s.Start(Program{TestMain, u"ProbeWC", 99});  // the right window, a wrong list ID
  s.WaitIdle();
  EXPECT_NE(s.MainWindow(), nullptr);
  EXPECT_EQ(s.MainList(), nullptr);
  s.Close();
  EXPECT_TRUE(s.Exited());
}

TEST(Session, WaitsThroughAMessageBoxToTheExitCode) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "ask");
  s.WaitIdle();
  EXPECT_FALSE(s.OpenMessageBox());

  s.Close();
  std::optional<MessageBoxView> box = s.OpenMessageBox();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, "Выйти?");
  EXPECT_EQ(box->caption, "Tolvane");
  EXPECT_EQ(box->style & 0xF, static_cast<unsigned>(MB_YESNO));
  EXPECT_FALSE(s.AnswerMessageBox(IDOK)) << "a Yes/No box has no OK button";
  EXPECT_TRUE(s.AnswerMessageBox(IDNO));
  EXPECT_FALSE(s.OpenMessageBox());
  EXPECT_FALSE(s.Exited());
  EXPECT_THROW(s.ExitCode(), AutomationError);

  s.Close();
  EXPECT_TRUE(s.AnswerMessageBox(IDYES));
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(s.ExitCode(), 7);
}

TEST(Session, ABlockedProgramIsReportedWithWhereItWaits) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "hang");
  s.WaitIdle();
  s.Close();
  EXPECT_EQ(s.LastIdle(), IdleResult::Blocked);
  EXPECT_NE(s.LastIdleReason().find("Hung"), std::string::npos) << s.LastIdleReason();
  try {
    s.WaitIdle();
    ADD_FAILURE() << "WaitIdle returned on a blocked program";
  } catch (const AutomationError& e) {
    EXPECT_NE(std::string(e.what()).find("blocked"), std::string::npos) << e.what();
  }
}

// A host that ends its session without closing the program (a test that
// simply returns, a benchmark) must not have the program run on while the
// host's objects are destroyed: its thread is stopped at its next wait, and
// a due timer or a pending paint is never handled.
TEST(Session, EndingWithTheProgramRunningStopsItForGood) {
  auto s = std::make_unique<Session>(kTinyProfile);
  s->Start(kTestProgram, "timer");
  s->WaitIdle();
  HWND main = s->MainWindow();
  {
    DeviceLock lock;
    InvalidateRect(main, nullptr, TRUE);
  }
  int ticks = TestProgramTicks();
  s.reset();
  DeviceLock lock;
  AdvanceClock(5000);
  std::string why;
  EXPECT_EQ(WaitForIdle(lock.get(), &why), IdleResult::Blocked);
  EXPECT_NE(why.find("shut down"), std::string::npos) << why;
  EXPECT_EQ(TestProgramTicks(), ticks);
}

TEST(Session, AdvanceFiresATimerOncePerPeriod) {
  Session s(kTinyProfile);
  s.Start(kTestProgram, "timer");
  s.WaitIdle();
  s.Advance(3500);
  EXPECT_EQ(TestProgramTicks(), 3);
  s.Advance(500);
  EXPECT_EQ(TestProgramTicks(), 4);
}

TEST(Session, BadProfileTextFailsWithItsLine) {
  SessionOptions options;
  options.profileText = "screen 240 x 320\nbogus line\n";
  options.profileName = "tiny.dev";
  try {
    Session s(options);
    ADD_FAILURE() << "a bad profile booted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("tiny.dev:2:", 0), 0u) << e.what();
  }
}

TEST(Session, RegistryReadsOfTheCurrentUser) {
  Session s(kTinyProfile);
  {
    DeviceLock lock;
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Kelvarin\\Tolvane", 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    DWORD one = 1;
    RegSetValueExW(key, u"ViewData", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
    RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"Окна"), 10);
    RegCloseKey(key);
  }
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "ViewData"), 1u);
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "Name"), std::nullopt) << "a string is no DWORD";
  EXPECT_EQ(s.RegistryString("\\SOFTWARE\\Kelvarin\\Tolvane", "Name"), "Окна");
  EXPECT_EQ(s.RegistryDword("\\SOFTWARE\\Kelvarin\\Tolvane", "Theme"), std::nullopt);
  EXPECT_TRUE(s.RegistryKeyExists("SOFTWARE\\Kelvarin"));
  EXPECT_FALSE(s.RegistryKeyExists("SOFTWARE\\Other"));
}

}  // namespace
}  // namespace dev
