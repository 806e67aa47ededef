#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/calls.h"
#include "base/core.h"
#include "base/profile.h"
#include "kernel/profile_parser.h"
#include "system/entrypoints.h"
#include "system/system.h"
#include "kernel/kernel.h"

namespace {

std::string Utf8(const WCHAR* s) { return dev::ToUtf8(s); }

dev::ProcessSpec Process(const char16_t* name, const char16_t* path) {
  dev::ProcessSpec p;
  p.name = name;
  p.path = path;
  p.threads.push_back({});
  return p;
}

dev::ProcessSpec WithThreadLevels(dev::ProcessSpec p, std::vector<int> levels) {
  p.threads.clear();
  for (int level : levels) p.threads.push_back({level, false});
  return p;
}

// A record followed by a guard word, to see that a fill stops at the end of
// its table.
template <typename T>
struct Guarded {
  T record;
  DWORD guard;
};

template <typename T>
std::unique_ptr<Guarded<T>> MakeGuarded() {
  auto g = std::make_unique<Guarded<T>>();
  memset(g.get(), 0, sizeof(*g));
  g->guard = 0xA5A5A5A5;
  return g;
}

class SystemWalks : public ::testing::Test {
 protected:
  void Boot(const dev::Profile& profile) {
    if (!dev::IsUiThread()) dev::BecomeUiThread();
    dev::kernel::Boot(profile);
    dev::ProcessSpec self = Process(u"tolvane.exe", u"\\Program Files\\Tolvane\\tolvane.exe");
    program = dev::kernel::AddProgramProcess(self);
    dev::kernel::SetCurrentThread(program.threadId);
    LoadOptionalEntryPoints();
  }

  void Boot(std::vector<dev::ProcessSpec> processes) {
    dev::Profile profile;
    profile.processes = std::move(processes);
    Boot(profile);
  }

  void Boot(const char* profileText) {
    dev::Profile profile;
    std::string error;
    ASSERT_TRUE(dev::ParseProfile(profileText, "test.dev", &profile, &error)) << error;
    Boot(profile);
  }

  std::vector<dev::kernel::ThreadInfo> ThreadsOf(uint32_t pid) {
    for (const auto& p : dev::kernel::Processes())
      if (p.id == pid) return p.threads;
    return {};
  }

  std::vector<int> LevelsOf(uint32_t pid) {
    std::vector<int> levels;
    for (const auto& t : ThreadsOf(pid)) levels.push_back(t.level);
    return levels;
  }

  uint32_t MyPermissions() { return dev::kernel::ThreadPermissions(program.threadId); }

  std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& e : dev::Events())
      if (e.rfind(prefix, 0) == 0) found.push_back(e);
    return found;
  }

  dev::kernel::ProgramIds program;
  const DWORD kNoSuchProcess = 0x8FFFFFF0;
};

TEST_F(SystemWalks, SnapshotHoldsNameDirectoryAndPathOfEveryProcessInWalkOrder) {
  dev::ProcessSpec unavailable = Process(u"ghost.exe", u"\\Windows\\ghost.exe");
  unavailable.pathUnavailable = true;
  Boot({Process(u"calc.exe", u"\\Windows\\calc.exe"), Process(u"boot.exe", u"\\boot.exe"), unavailable,
        Process(u"bare.exe", u"bare.exe"), Process(u"deep.exe", u"\\Program Files\\A\\B\\deep.exe")});

  struct Row {
    const char* name;
    const char* dir;
    const char* path;
  };
  // A path that cannot be had leaves both texts empty (never the previous
  // process's); a path without a backslash names no directory.
  const std::vector<Row> expected = {
      {"calc.exe", "\\Windows", "\\Windows\\calc.exe"},
      {"boot.exe", "", "\\boot.exe"},
      {"ghost.exe", "", ""},
      {"bare.exe", "", "bare.exe"},
      {"deep.exe", "\\Program Files\\A\\B", "\\Program Files\\A\\B\\deep.exe"},
      {"tolvane.exe", "\\Program Files\\Tolvane", "\\Program Files\\Tolvane\\tolvane.exe"},
  };
  auto snapshot = std::make_unique<ProcessSnapshot>();
  memset(snapshot.get(), 0, sizeof(*snapshot));
  TakeProcessSnapshot(snapshot.get());

  ASSERT_EQ((size_t)snapshot->count, expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(Utf8(snapshot->names[i]), expected[i].name);
    EXPECT_EQ(Utf8(snapshot->dirs[i]), expected[i].dir);
    EXPECT_EQ(Utf8(snapshot->paths[i]), expected[i].path);
    EXPECT_EQ(snapshot->ids[i], i + 1 < expected.size() ? dev::kernel::ProcessIdAt(i) : program.processId);
  }
}

// A refresh reuses one record: clearing what a walk wrote leaves it as zero
// as it was, over paths cut at the record's width and paths it cannot have.
TEST_F(SystemWalks, ClearingASnapshotLeavesEveryByteZero) {
  dev::ProcessSpec unavailable = Process(u"ghost.exe", u"\\Windows\\ghost.exe");
  unavailable.pathUnavailable = true;
  std::u16string longPath = u"\\" + std::u16string(200, u'd') + u"\\" + std::u16string(150, u'n') + u".exe";
  Boot({Process(u"calc.exe", u"\\Windows\\calc.exe"), Process(u"bare.exe", u"bare.exe"), unavailable,
        Process(u"long.exe", longPath.c_str())});
  auto snapshot = std::make_unique<ProcessSnapshot>();
  memset(snapshot.get(), 0, sizeof(*snapshot));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TakeProcessSnapshot(snapshot.get());
    ASSERT_EQ((DWORD)snapshot->count, 5u);
    ClearProcessSnapshot(snapshot.get());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(snapshot.get());
    EXPECT_EQ(std::count(bytes, bytes + sizeof(*snapshot), 0), (long)sizeof(*snapshot));
  }
}

TEST_F(SystemWalks, SnapshotKeepsTheFirst31ProcessesInTheLowFiveBits) {
  struct Case {
    size_t others;  // processes besides the program
    DWORD count;
  };
  for (Case c : {Case{30, 31}, Case{31, 31}}) {
    SCOPED_TRACE(c.others);
    std::vector<dev::ProcessSpec> processes;
    for (size_t i = 0; i < c.others; i++) {
      std::u16string name = u"p" + dev::FromUtf8(std::to_string(i)) + u".exe";
      processes.push_back(Process(name.c_str(), (u"\\Windows\\" + name).c_str()));
    }
    Boot(processes);

    auto snapshot = MakeGuarded<ProcessSnapshot>();
    // The bits above the count belong to the caller.
    DWORD firstWord = 0xFFFFFFE0;
    memcpy(&snapshot->record, &firstWord, sizeof(firstWord));
    TakeProcessSnapshot(&snapshot->record);

    memcpy(&firstWord, &snapshot->record, sizeof(firstWord));
    EXPECT_EQ(firstWord, 0xFFFFFFE0 | c.count);
    EXPECT_EQ((DWORD)snapshot->record.count, c.count);
    for (DWORD i = 0; i < c.count; i++) {
      std::string name = i < c.others ? "p" + std::to_string(i) + ".exe" : "tolvane.exe";
      EXPECT_EQ(Utf8(snapshot->record.names[i]), name) << "slot " << i;
    }
    // Slot 31 is never written.
    EXPECT_EQ(snapshot->record.ids[SNAPSHOT_MAX_COUNT], 0u);
    EXPECT_EQ(snapshot->record.names[SNAPSHOT_MAX_COUNT][0], 0);
    EXPECT_EQ(snapshot->guard, 0xA5A5A5A5);
  }
}

TEST_F(SystemWalks, HeapWalkListsHeapIdsAndCountsEveryBlockFreeOnesToo) {
  dev::ProcessSpec one = Process(u"one.exe", u"\\one.exe");
  one.heaps.push_back({0x00A50000, {{100, false}, {200, true}, {300, false}}});
  dev::ProcessSpec two = Process(u"two.exe", u"\\two.exe");
  two.heaps.push_back({0x00B10000, {{16, false}}});
  two.heaps.push_back({0x00B20000, {{32, true}, {64, false}}});
  dev::ProcessSpec none = Process(u"none.exe", u"\\none.exe");
  Boot({one, two, none});

  struct Case {
    const char* what;
    DWORD pid;
    std::vector<DWORD> ids;
    DWORD total;
  };
  const std::vector<Case> cases = {
      {"one heap of three blocks", dev::kernel::ProcessIdAt(0), {0x00A50000}, 600},
      {"two heaps", dev::kernel::ProcessIdAt(1), {0x00B10000, 0x00B20000}, 112},
      {"no heaps", dev::kernel::ProcessIdAt(2), {}, 0},
      {"no such process", kNoSuchProcess, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeapList list;
    memset(&list, 0, sizeof(list));
    list.total = 12345;  // set anew by every walk
    WalkProcessHeaps(c.pid, &list);
    EXPECT_EQ(std::vector<DWORD>(list.ids, list.ids + list.count), c.ids);
    EXPECT_EQ(list.total, c.total);
  }
}

TEST_F(SystemWalks, HeapWalkStoresAt255IdsButCountsTheBlocksOfEveryHeap) {
  for (int heaps : {255, 256, 300}) {
    SCOPED_TRACE(heaps);
    dev::ProcessSpec many = Process(u"many.exe", u"\\many.exe");
    for (int i = 0; i < heaps; i++) many.heaps.push_back({(uint32_t)(0x00100000 + i * 0x1000), {{10, false}}});
    Boot({many});

    auto list = MakeGuarded<HeapList>();
    WalkProcessHeaps(dev::kernel::ProcessIdAt(0), &list->record);
    EXPECT_EQ(list->record.count, HEAPLIST_MAX_IDS);
    EXPECT_EQ(list->record.total, (DWORD)heaps * 10);
    EXPECT_EQ(list->record.ids[0], 0x00100000u);
    EXPECT_EQ(list->record.ids[254], 0x00100000u + 254 * 0x1000);
    EXPECT_EQ(list->guard, 0xA5A5A5A5);
  }
}

TEST_F(SystemWalks, ThreadListHoldsTheProcessThreadsAloneInWalkOrder) {
  Boot({WithThreadLevels(Process(u"a.exe", u"\\a.exe"), {3, 3}),
        WithThreadLevels(Process(u"b.exe", u"\\b.exe"), {1, 2, 3})});
  uint32_t pid = dev::kernel::ProcessIdAt(1);
  std::vector<DWORD> expected;
  for (const auto& t : ThreadsOf(pid)) expected.push_back(t.id);
  ASSERT_EQ(expected.size(), 3u);

  ThreadList list;
  memset(&list, 0xEE, sizeof(list));  // a refill starts again at entry 0
  ListProcessThreads(pid, &list);
  EXPECT_EQ(std::vector<DWORD>(list.ids, list.ids + list.count), expected);

  ListProcessThreads(kNoSuchProcess, &list);
  EXPECT_EQ(list.count, 0);
}

TEST_F(SystemWalks, ThreadListFillsAt255) {
  for (size_t threads : {255u, 256u}) {
    SCOPED_TRACE(threads);
    Boot({WithThreadLevels(Process(u"busy.exe", u"\\busy.exe"), std::vector<int>(threads, 3))});
    uint32_t pid = dev::kernel::ProcessIdAt(0);
    auto list = MakeGuarded<ThreadList>();
    ListProcessThreads(pid, &list->record);
    ASSERT_EQ(list->record.count, THREADLIST_MAX_IDS);
    std::vector<dev::kernel::ThreadInfo> all = ThreadsOf(pid);
    EXPECT_EQ(list->record.ids[0], all[0].id);
    EXPECT_EQ(list->record.ids[254], all[254].id);
    EXPECT_EQ(list->guard, 0xA5A5A5A5);
  }
}

TEST_F(SystemWalks, ModuleListPairsNamesWithPaths) {
  dev::ProcessSpec p = Process(u"app.exe", u"\\Windows\\app.exe");
  p.modules = {{u"coredll.dll", u"\\Windows\\coredll.dll", false},
               {u"hidden.dll", u"\\Windows\\hidden.dll", true},
               {u"aygshell.dll", u"\\Windows\\aygshell.dll", false}};
  dev::ProcessSpec small = Process(u"small.exe", u"\\small.exe");
  small.modules = {{u"only.dll", u"\\only.dll", false}};
  Boot({p, small});

  auto list = std::make_unique<ModuleList>();
  ListProcessModules(dev::kernel::ProcessIdAt(0), list.get());
  ASSERT_EQ(list->count, 3);
  EXPECT_EQ(Utf8(list->names[0]), "coredll.dll");
  EXPECT_EQ(Utf8(list->paths[0]), "\\Windows\\coredll.dll");
  // A module whose path cannot be had is listed by its name.
  EXPECT_EQ(Utf8(list->names[1]), "hidden.dll");
  EXPECT_EQ(Utf8(list->paths[1]), "hidden.dll");
  EXPECT_EQ(Utf8(list->paths[2]), "\\Windows\\aygshell.dll");

  ListProcessModules(dev::kernel::ProcessIdAt(1), list.get());
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(Utf8(list->paths[0]), "\\only.dll");

  ListProcessModules(kNoSuchProcess, list.get());
  EXPECT_EQ(list->count, 0);
}

TEST_F(SystemWalks, ModuleListStopsAt300) {
  dev::ProcessSpec p = Process(u"big.exe", u"\\big.exe");
  for (int i = 0; i < 301; i++) {
    std::u16string name = u"m" + dev::FromUtf8(std::to_string(i)) + u".dll";
    p.modules.push_back({name, u"\\Windows\\" + name, false});
  }
  Boot({p});
  auto list = MakeGuarded<ModuleList>();
  ListProcessModules(dev::kernel::ProcessIdAt(0), &list->record);
  ASSERT_EQ(list->record.count, MODULELIST_MAX_MODULES);
  EXPECT_EQ(Utf8(list->record.paths[299]), "\\Windows\\m299.dll");
  EXPECT_EQ(list->guard, 0xA5A5A5A5);
}

TEST_F(SystemWalks, PriorityLevelIsThatOfTheFirstThread) {
  Boot({WithThreadLevels(Process(u"normal.exe", u"\\n.exe"), {3, 0, 7}),
        WithThreadLevels(Process(u"critical.exe", u"\\c.exe"), {0, 3}),
        WithThreadLevels(Process(u"idle.exe", u"\\i.exe"), {7})});
  uint32_t before = MyPermissions();
  EXPECT_EQ(GetProcessPriorityLevel(dev::kernel::ProcessIdAt(0)), THREAD_PRIORITY_NORMAL);
  EXPECT_EQ(GetProcessPriorityLevel(dev::kernel::ProcessIdAt(1)), THREAD_PRIORITY_TIME_CRITICAL);
  EXPECT_EQ(GetProcessPriorityLevel(dev::kernel::ProcessIdAt(2)), THREAD_PRIORITY_IDLE);
  EXPECT_EQ(GetProcessPriorityLevel(kNoSuchProcess), -1);
  EXPECT_EQ(MyPermissions(), before);
}

TEST_F(SystemWalks, SettingALevelReachesEveryThread) {
  Boot({WithThreadLevels(Process(u"a.exe", u"\\a.exe"), {3, 4, 5}), Process(u"other.exe", u"\\o.exe")});
  uint32_t pid = dev::kernel::ProcessIdAt(0);
  uint32_t before = MyPermissions();
  EXPECT_EQ(SetProcessPriorityLevel(pid, 1), 1);
  EXPECT_EQ(LevelsOf(pid), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(LevelsOf(dev::kernel::ProcessIdAt(1)), (std::vector<int>{3}));
  EXPECT_EQ(GetProcessPriorityLevel(pid), 1);
  EXPECT_EQ(MyPermissions(), before);

  EXPECT_EQ(SetProcessPriorityLevel(kNoSuchProcess, 1), 0);
}

TEST_F(SystemWalks, AFailedThreadStopsTheChangeKeepsItsErrorAndRestoresPermissions) {
  Boot(R"(
process "stubborn.exe" path "\Windows\stubborn.exe"
  threads 2 level 3
  thread level 3 refuses-priority
  threads 2 level 3
)");
  uint32_t pid = dev::kernel::ProcessIdAt(0);
  uint32_t before = MyPermissions();

  SetLastError(0);
  EXPECT_EQ(SetProcessPriorityLevel(pid, 6), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
  EXPECT_EQ(LevelsOf(pid), (std::vector<int>{6, 6, 3, 3, 3}));
  EXPECT_EQ(MyPermissions(), before);
}

TEST_F(SystemWalks, CompactionCompactsEveryHeapInWalkOrderUnderFullPermissions) {
  dev::ProcessSpec p = Process(u"fat.exe", u"\\fat.exe");
  p.heaps.push_back({0x00A50000, {{100, false}, {200, true}}});
  p.heaps.push_back({0x00A60000, {{300, true}}});
  Boot({p});
  uint32_t before = MyPermissions();
  dev::ClearEvents();
  dev::ClearCalls();

  EXPECT_EQ(CompactProcessHeaps(dev::kernel::ProcessIdAt(0)), 1);
  // The heap IDs come from the heap list alone: no block is walked.
  using K = dev::CallKind;
  EXPECT_EQ(dev::Calls()[K::CreateToolhelp32Snapshot], 1u);
  EXPECT_EQ(dev::Calls()[K::Heap32ListFirst], 1u);
  EXPECT_EQ(dev::Calls()[K::Heap32ListNext], 2u);
  EXPECT_EQ(dev::Calls()[K::Heap32First], 0u);
  EXPECT_EQ(dev::Calls()[K::Heap32Next], 0u);
  EXPECT_EQ(dev::Calls()[K::CloseToolhelp32Snapshot], 1u);
  // Permissions are raised first and put back last; each heap is compacted
  // with HEAP_NO_SERIALIZE.
  std::vector<std::string> events;
  for (const std::string& e : dev::Events()) {
    if (e.rfind("HeapCompact", 0) == 0) events.push_back(e);
    if (e.rfind("SetProcPermissions", 0) == 0)
      events.push_back(e.find("(was 0xFFFFFFFF)") != std::string::npos ? "restore" : "grant");
  }
  EXPECT_EQ(events, (std::vector<std::string>{"grant", "HeapCompact heap 0x00A50000 flags 1",
                                              "HeapCompact heap 0x00A60000 flags 1", "restore"}));
  EXPECT_EQ(MyPermissions(), before);

  dev::ClearEvents();
  EXPECT_EQ(CompactProcessHeaps(kNoSuchProcess), 1);
  EXPECT_TRUE(EventsStartingWith("HeapCompact").empty());
}

TEST_F(SystemWalks, EntryPointsComeFromCoredllAndMissingOnesAreNeverCalled) {
  struct Case {
    const char* what;
    bool loads, permissions, compact;
    int result;
  };
  const std::vector<Case> cases = {
      {"all there", true, true, true, 1},
      {"no SetProcPermissions", true, false, true, 1},
      {"no HeapCompact", true, true, false, 1},
      {"no coredll", false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dev::Profile profile;
    profile.coredllLoads = c.loads;
    profile.hasSetProcPermissions = c.permissions;
    profile.hasHeapCompact = c.compact;
    dev::ProcessSpec p = WithThreadLevels(Process(u"x.exe", u"\\x.exe"), {3, 3});
    p.heaps.push_back({0x00A50000, {{100, true}}});
    profile.processes = {p};
    Boot(profile);
    SetProcPermissions = NULL;
    HeapCompactProc = NULL;
    EXPECT_EQ(LoadOptionalEntryPoints(), c.result);
    EXPECT_EQ(SetProcPermissions != NULL, c.loads && c.permissions);
    EXPECT_EQ(HeapCompactProc != NULL, c.loads && c.compact);
    EXPECT_EQ(dev::kernel::LibraryLoadCount(u"coredll.dll"), 0);

    // The operations go on without the missing entry points.
    uint32_t pid = dev::kernel::ProcessIdAt(0);
    dev::ClearEvents();
    EXPECT_EQ(SetProcessPriorityLevel(pid, 2), 1);
    EXPECT_EQ(LevelsOf(pid), (std::vector<int>{2, 2}));
    EXPECT_EQ(CompactProcessHeaps(pid), 1);
    EXPECT_EQ(EventsStartingWith("SetProcPermissions").empty(), SetProcPermissions == NULL);
    EXPECT_EQ(EventsStartingWith("HeapCompact").size(), HeapCompactProc != NULL ? 1u : 0u);
  }
}

}  // namespace
