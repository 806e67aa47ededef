#include <algorithm>
#include <set>

#include "base/calls.h"
#include "kernel_fixture.h"

using namespace ktest;

namespace {

constexpr char kThree[] = R"(
process "NK.EXE" protected
  heap
    block 64
  thread level 1
process "calc.exe"
  heap
    block 100
    free 200
    block 300
  heap
    blocks 3 x 16
  thread level 3
  thread level 5
  modules coredll.dll aygshell.dll
process "tmail.exe" path "\Windows\tmail.exe"
  heap
    block 40
  thread
  modules coredll.dll cemapi.dll
)";

TEST(ProcessWalk, ListsTheProfileInOrderThenTheProgram) {
  dev::kernel::ProgramIds program = Boot(kThree);
  std::vector<PROCESSENTRY32> all = WalkProcesses();
  ASSERT_EQ(all.size(), 4u);
  const char16_t* names[] = {u"NK.EXE", u"calc.exe", u"tmail.exe", u"tolvane.exe"};
  const DWORD threads[] = {1, 2, 1, 1};
  std::set<DWORD> keys;
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::u16string(all[i].szExeFile), names[i]);
    EXPECT_EQ(all[i].th32ProcessID, i < 3 ? Pid(i) : program.processId);
    EXPECT_EQ(all[i].cntThreads, threads[i]);
    EXPECT_EQ(all[i].pcPriClassBase, THREAD_PRIORITY_NORMAL);
    keys.insert(all[i].th32AccessKey);
    // The default heap is the first one of the heap list.
    HeapWalk w = WalkHeaps(all[i].th32ProcessID);
    ASSERT_FALSE(w.heaps.empty());
    EXPECT_EQ(all[i].th32DefaultHeapID, w.heaps[0].th32HeapID);
    EXPECT_EQ(w.heaps[0].dwFlags, DWORD(HF32_DEFAULT));
  }
  EXPECT_EQ(keys.size(), 4u);  // one slot each
}

TEST(ProcessWalk, IdsAreDistinctEvenAndNeverHandleValues) {
  Boot(kThree);
  std::vector<uint32_t> ids;
  for (const PROCESSENTRY32& p : WalkProcesses()) {
    ids.push_back(p.th32ProcessID);
    for (const MODULEENTRY32& m : WalkModules(p.th32ProcessID)) {
      ids.push_back(m.th32ModuleID);
      ids.push_back(dev::HandleValue(m.hModule));
    }
  }
  for (const THREADENTRY32& t : WalkThreads()) ids.push_back(t.th32ThreadID);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());  // a DLL's handle is shared
  for (uint32_t id : ids) {
    EXPECT_EQ(id & 1, 0u) << std::hex << id;
    EXPECT_GE(id, 0x80000000u) << std::hex << id;  // handle tables stay below 0x40000000
  }
  std::set<uint32_t> heapIds;
  for (const PROCESSENTRY32& p : WalkProcesses())
    for (const HEAPLIST32& h : WalkHeaps(p.th32ProcessID).heaps) {
      EXPECT_LT(h.th32HeapID, 0x04000000u);
      EXPECT_NE(h.th32HeapID, dev::kProgramInstance);
      EXPECT_TRUE(heapIds.insert(h.th32HeapID).second);
    }
}

TEST(HeapWalk, TotalCountsFreeBlocksAndFlagsThem) {
  Boot(kThree);
  HeapWalk w = WalkHeaps(Pid(1));
  ASSERT_EQ(w.heaps.size(), 2u);
  EXPECT_EQ(w.total, 100u + 200u + 300u + 3u * 16u);
  ASSERT_EQ(w.blocks.size(), 6u);
  const DWORD flags[] = {LF32_FIXED, LF32_FREE, LF32_FIXED};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w.blocks[i].dwFlags, flags[i]);
    EXPECT_EQ(w.blocks[i].th32HeapID, w.heaps[0].th32HeapID);
    EXPECT_EQ(w.blocks[i].th32ProcessID, Pid(1));
    if (i > 0) {
      EXPECT_GE(w.blocks[i].dwAddress, w.blocks[i - 1].dwAddress + w.blocks[i - 1].dwBlockSize);
    }
  }
  EXPECT_EQ(w.heaps[1].dwFlags, 0u);
}

TEST(HeapWalk, Heap32FirstPositionsOnTheNamedHeap) {
  Boot(kThree);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, Pid(1));
  HeapWalk w = WalkHeapsIn(snap, Pid(1));
  ASSERT_EQ(w.heaps.size(), 2u);
  // Straight to the second heap, then back to the first: no heap-list walk.
  HEAPENTRY32 e{};
  e.dwSize = 36;
  ASSERT_TRUE(Heap32First(snap, &e, Pid(1), w.heaps[1].th32HeapID));
  EXPECT_EQ(e.dwBlockSize, 16u);
  ASSERT_TRUE(Heap32First(snap, &e, Pid(1), w.heaps[0].th32HeapID));
  EXPECT_EQ(e.dwBlockSize, 100u);
  ASSERT_TRUE(Heap32Next(snap, &e));
  EXPECT_EQ(e.dwBlockSize, 200u);
  // A heap the snapshot does not hold.
  EXPECT_FALSE(Heap32First(snap, &e, Pid(2), w.heaps[0].th32HeapID));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  CloseToolhelp32Snapshot(snap);
}

TEST(Snapshot, IsACopyTakenAtTheCall) {
  Boot(kThree);
  uint32_t calc = Pid(1);
  HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  HANDLE heaps = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, calc);
  HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  dev::kernel::FreeHeapBytes(calc, 300);
  dev::kernel::EndProcess(calc);

  PROCESSENTRY32 p{};
  p.dwSize = 564;
  std::vector<uint32_t> listed;
  for (BOOL ok = Process32First(processes, &p); ok; ok = Process32Next(processes, &p)) listed.push_back(p.th32ProcessID);
  EXPECT_NE(std::find(listed.begin(), listed.end(), calc), listed.end());
  EXPECT_EQ(WalkHeapsIn(heaps, calc).total, 648u);
  THREADENTRY32 t{};
  t.dwSize = 36;
  int calcThreads = 0;
  for (BOOL ok = Thread32First(threads, &t); ok; ok = Thread32Next(threads, &t))
    calcThreads += t.th32OwnerProcessID == calc;
  EXPECT_EQ(calcThreads, 2);

  // A snapshot taken now no longer has it.
  for (const PROCESSENTRY32& e : WalkProcesses()) EXPECT_NE(e.th32ProcessID, calc);
  EXPECT_EQ(CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, calc), INVALID_HANDLE_VALUE);
  for (HANDLE h : {processes, heaps, threads}) EXPECT_TRUE(CloseToolhelp32Snapshot(h));
  EXPECT_EQ(dev::kernel::OpenSnapshots(), 0u);
}

TEST(Snapshot, NoHeapsFlagKeepsHeapsOutOfIt) {
  Boot(kThree);
  uint64_t before = dev::kernel::SnapshotBlocksCopied();
  CloseToolhelp32Snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0));
  EXPECT_EQ(dev::kernel::SnapshotBlocksCopied(), before);
  // Without the flag a process snapshot copies every block of every process.
  CloseToolhelp32Snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  EXPECT_EQ(dev::kernel::SnapshotBlocksCopied(), before + 1 + 6 + 1 + 1);
  HANDLE both = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST | TH32CS_SNAPNOHEAPS, Pid(1));
  HEAPLIST32 list{};
  list.dwSize = 16;
  EXPECT_FALSE(Heap32ListFirst(both, &list));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  CloseToolhelp32Snapshot(both);
}

// Every toolhelp entry point counts its calls, failed ones too: the counts
// are what tests hold the program's walks to.
TEST(Walks, CountEveryCallByKind) {
  Boot(kThree);
  dev::ClearCalls();
  WalkProcesses();
  HeapWalk w = WalkHeaps(Pid(1));  // heaps of 3 and 3 blocks
  ASSERT_EQ(w.blocks.size(), 6u);
  WalkThreads();
  using K = dev::CallKind;
  const dev::CallCounts& c = dev::Calls();
  EXPECT_EQ(c[K::CreateToolhelp32Snapshot], 3u);
  EXPECT_EQ(c[K::CloseToolhelp32Snapshot], 3u);
  EXPECT_EQ(c[K::Process32First], 1u);
  EXPECT_EQ(c[K::Process32Next], 4u);  // three more processes, then the end
  EXPECT_EQ(c[K::Thread32First], 1u);
  EXPECT_EQ(c[K::Heap32ListFirst], 1u);
  EXPECT_EQ(c[K::Heap32ListNext], 2u);
  EXPECT_EQ(c[K::Heap32First], 2u);
  EXPECT_EQ(c[K::Heap32Next], 6u);  // two more blocks of each heap, then its end
  EXPECT_EQ(c[K::Module32First], 0u);
  EXPECT_EQ(c[K::Send], 0u);
  std::string dump = dev::DumpCalls(c);
  EXPECT_NE(dump.find("Heap32Next 6\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("SendMessageW 0\n"), std::string::npos) << dump;
  dev::ClearCalls();
  EXPECT_EQ(dev::Calls()[K::Heap32Next], 0u);
}

// Block walks of two snapshots taken in turns each go on where they were,
// with the same records and counts as walks one after the other.
TEST(HeapWalk, WalksInTurnKeepTheirOwnPlace) {
  Boot(kThree);
  HeapWalk alone = WalkHeaps(Pid(1));
  HANDLE a = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, Pid(1));
  HANDLE b = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, Pid(1));
  uint32_t heapId = alone.heaps.at(0).th32HeapID;
  HEAPENTRY32 ea{}, eb{};
  ea.dwSize = 36;  // the platform's size on one walk, the host's on the other
  eb.dwSize = sizeof(HEAPENTRY32);
  dev::ClearCalls();
  std::vector<DWORD> seenA, seenB;
  ASSERT_TRUE(Heap32First(a, &ea, Pid(1), heapId));
  seenA.push_back(ea.dwAddress);
  ASSERT_TRUE(Heap32First(b, &eb, Pid(1), heapId));
  seenB.push_back(eb.dwAddress);
  for (int step = 0; step < 3; ++step) {
    BOOL okA = Heap32Next(a, &ea);
    BOOL okB = Heap32Next(b, &eb);
    ASSERT_EQ(okA, okB);
    if (okA) {
      seenA.push_back(ea.dwAddress);
      seenB.push_back(eb.dwAddress);
    }
  }
  EXPECT_EQ(ea.dwSize, 36u);
  EXPECT_EQ(eb.dwSize, sizeof(HEAPENTRY32));
  std::vector<DWORD> expected;
  for (size_t i = 0; i < 3; ++i) expected.push_back(alone.blocks[i].dwAddress);
  EXPECT_EQ(seenA, expected);
  EXPECT_EQ(seenB, expected);
  // Counted as they happened, a walk still under way included.
  EXPECT_EQ(dev::Calls()[dev::CallKind::Heap32First], 2u);
  EXPECT_EQ(dev::Calls()[dev::CallKind::Heap32Next], 6u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  // A closed snapshot walks no more, whichever way it was closed.
  EXPECT_TRUE(CloseHandle(b));
  SetLastError(0);
  EXPECT_FALSE(Heap32Next(b, &eb));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(CloseToolhelp32Snapshot(a));
  EXPECT_FALSE(Heap32Next(a, &ea));
  EXPECT_FALSE(Heap32Next(a, nullptr));
  EXPECT_EQ(dev::Calls()[dev::CallKind::Heap32Next], 9u);
}

TEST(ThreadWalk, ReportsOwnersAndSchedulerPriorities) {
  dev::kernel::ProgramIds program = Boot(kThree);
  std::vector<THREADENTRY32> all = WalkThreads();
  ASSERT_EQ(all.size(), 5u);
  const uint32_t owners[] = {Pid(0), Pid(1), Pid(1), Pid(2), program.processId};
  const LONG priorities[] = {249, 251, 253, 251, 251};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].th32OwnerProcessID, owners[i]) << i;
    EXPECT_EQ(all[i].tpBasePri, priorities[i]) << i;
    EXPECT_EQ(all[i].tpDeltaPri, 0);
  }
  EXPECT_EQ(all[4].th32ThreadID, program.threadId);
}

TEST(ModuleWalk, ListsTheProcessModulesWithSharedDllHandles) {
  Boot(kThree);
  std::vector<MODULEENTRY32> calc = WalkModules(Pid(1));
  std::vector<MODULEENTRY32> mail = WalkModules(Pid(2));
  ASSERT_EQ(calc.size(), 2u);
  ASSERT_EQ(mail.size(), 2u);
  EXPECT_EQ(std::u16string(calc[0].szModule), u"coredll.dll");
  EXPECT_EQ(std::u16string(calc[0].szExePath), u"\\Windows\\coredll.dll");
  EXPECT_EQ(std::u16string(calc[1].szModule), u"aygshell.dll");
  EXPECT_EQ(calc[0].th32ProcessID, Pid(1));
  EXPECT_EQ(calc[0].hModule, mail[0].hModule);           // one coredll.dll
  EXPECT_NE(calc[0].th32ModuleID, mail[0].th32ModuleID);  // used by two processes
  EXPECT_EQ(calc[0].GlblcntUsage, 2u);
  EXPECT_TRUE(WalkModules(Pid(0)).empty());
  // TH32CS_GETALLMODS: every DLL of the system once.
  EXPECT_EQ(WalkModules(0, TH32CS_GETALLMODS).size(), 3u);
}

TEST(Walks, EndWithNoMoreFilesAndRefuseClosedSnapshots) {
  Boot(kThree);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, Pid(0));
  HEAPLIST32 list{};
  list.dwSize = 16;
  HEAPENTRY32 e{};
  e.dwSize = 36;
  ASSERT_TRUE(Heap32ListFirst(snap, &list));
  EXPECT_FALSE(Heap32ListNext(snap, &list));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_FALSE(Heap32Next(snap, &e));  // no Heap32First yet
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  ASSERT_TRUE(Heap32First(snap, &e, Pid(0), list.th32HeapID));
  EXPECT_FALSE(Heap32Next(snap, &e));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(CloseHandle(snap));  // CloseHandle closes a snapshot too
  EXPECT_FALSE(Heap32ListFirst(snap, &list));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseToolhelp32Snapshot(snap));
}

// Each entry structure names itself by dwSize: the platform's number or the
// host's sizeof, nothing else.
TEST(Walks, CheckTheEntrySize) {
  Boot(kThree);
  uint32_t calc = Pid(1);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPALL, calc);
  uint32_t heapId = WalkHeaps(calc).heaps.at(0).th32HeapID;
  struct Case {
    const char* call;
    DWORD platformSize, hostSize;
    std::function<BOOL(DWORD)> run;
  };
  const Case cases[] = {
      {"Process32First", 564, sizeof(PROCESSENTRY32),
       [&](DWORD n) { PROCESSENTRY32 e{}; e.dwSize = n; return Process32First(snap, &e); }},
      {"Thread32First", 36, sizeof(THREADENTRY32),
       [&](DWORD n) { THREADENTRY32 e{}; e.dwSize = n; return Thread32First(snap, &e); }},
      {"Module32First", 1076, sizeof(MODULEENTRY32),
       [&](DWORD n) { MODULEENTRY32 e{}; e.dwSize = n; return Module32First(snap, &e); }},
      {"Heap32ListFirst", 16, sizeof(HEAPLIST32),
       [&](DWORD n) { HEAPLIST32 e{}; e.dwSize = n; return Heap32ListFirst(snap, &e); }},
      {"Heap32First", 36, sizeof(HEAPENTRY32),
       [&](DWORD n) { HEAPENTRY32 e{}; e.dwSize = n; return Heap32First(snap, &e, calc, heapId); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_TRUE(c.run(c.platformSize));
    EXPECT_TRUE(c.run(c.hostSize));
    for (DWORD bad : {DWORD(0), c.platformSize - 4, c.hostSize + 4}) {
      SetLastError(0);
      EXPECT_FALSE(c.run(bad)) << bad;
      EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
  }
  CloseToolhelp32Snapshot(snap);
}

}  // namespace
