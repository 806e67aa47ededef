#include "kernel_fixture.h"

using namespace ktest;

namespace {

constexpr char kDevice[] = R"(
memory 32M
available 8M
process "NK.EXE" protected
  heap
    block 64
  thread level 2
process "calc.exe"
  heap
    block 100
    free 200
    block 300
  thread level 3
  thread level 3
  thread level 3 refuses-priority
  thread level 6
process "tmail.exe"
  heap
    block 4000
  thread
)";

std::vector<int> Levels(uint32_t pid) {
  std::vector<int> out;
  for (const THREADENTRY32& t : WalkThreads())
    if (t.th32OwnerProcessID == pid) out.push_back(t.tpBasePri - 248);
  return out;
}

TEST(Processes, OpenTerminateAndCloseEndTheProcess) {
  Boot(kDevice);
  uint32_t calc = Pid(1);
  std::vector<uint32_t> ended;
  dev::kernel::SetProcessEndedHook([&](uint32_t pid) { ended.push_back(pid); });
  uint32_t availBefore = dev::kernel::AvailPhys();

  HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, calc);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dev::kernel::OpenProcessHandles(), 1u);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_TRUE(TerminateProcess(h, 7));
  EXPECT_FALSE(dev::kernel::ProcessAlive(calc));
  EXPECT_EQ(ended, std::vector<uint32_t>{calc});
  EXPECT_EQ(dev::kernel::AvailPhys(), availBefore + 600);  // its heaps go back
  ASSERT_TRUE(GetExitCodeProcess(h, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(WaitForSingleObject(h, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(dev::kernel::OpenProcessHandles(), 0u);
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  // Gone for the next attempt, by ID or by a new open.
  EXPECT_FALSE(TerminateProcess(H(calc), 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, calc), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(dev::Events(), (std::vector<std::string>{"TerminateProcess calc.exe", "ProcessEnded calc.exe"}));
}

TEST(Processes, AProtectedProcessRefusesToBeOpenedOrTerminated) {
  Boot(kDevice);
  uint32_t nk = Pid(0);
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, nk), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(TerminateProcess(H(nk), 0));  // the ID in place of a handle
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(dev::kernel::ProcessAlive(nk));
  EXPECT_TRUE(dev::Events().empty());
}

// The built-in device's kernel and system servers are protected; the other
// programs are not.
TEST(Processes, TheBuiltInDeviceProtectsTheSystemsOwnProcesses) {
  const dev::Profile& profile = dev::DefaultProfile();
  for (const dev::ProcessSpec& p : profile.processes) {
    bool system = p.name == u"NK.EXE" || p.name == u"filesys.exe" || p.name == u"device.exe" || p.name == u"gwes.exe";
    EXPECT_EQ(p.isProtected, system) << dev::ToUtf8(p.name);
  }
}

TEST(Waits, FailAtOnceOnWhatIsNotWaitable) {
  dev::kernel::ProgramIds program = Boot(kDevice);
  uint32_t heapId = WalkHeaps(Pid(1)).heaps.at(0).th32HeapID;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  struct Case {
    const char* what;
    HANDLE h;
  };
  const Case cases[] = {
      {"heap ID", H(heapId)},
      {"snapshot", snap},
      {"no handle at all", H(0x12345678)},
      {"the program's module", H(dev::kProgramInstance)},
      {"null", nullptr},
      {"beyond 32 bits", reinterpret_cast<HANDLE>(uintptr_t(program.processId) | (uintptr_t(1) << 40))},
  };
  uint32_t start = dev::NowMs();
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(c.h, 200), DWORD(WAIT_FAILED)) << c.what;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
  }
  EXPECT_EQ(dev::NowMs(), start);
  CloseToolhelp32Snapshot(snap);
}

TEST(Waits, ATimedWaitRunsOnTheDeviceClock) {
  Boot(kDevice);
  uint32_t start = dev::NowMs();
  DWORD result = 0;
  WithAutomation([&] {
    result = WaitForSingleObject(H(Pid(1)), 200);
    Sleep(1500);
  });
  EXPECT_EQ(result, DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount() - start, 1700u);
  EXPECT_TRUE(dev::kernel::ProcessAlive(Pid(1)));
  EXPECT_EQ(WaitForSingleObject(H(Pid(1)), 0), DWORD(WAIT_TIMEOUT));
}

TEST(Waits, AnEndlessWaitEndsWhenTheProcessEnds) {
  Boot(kDevice);
  uint32_t calc = Pid(1);
  uint32_t thread = dev::kernel::MainThreadOf(calc);
  HANDLE h = OpenProcess(0, FALSE, calc);
  DWORD result = 0;
  WithAutomation([&] { result = WaitForSingleObject(h, INFINITE); },
                 [&] { dev::kernel::EndProcess(calc); });
  EXPECT_EQ(result, DWORD(WAIT_OBJECT_0));
  // A thread of the process is signalled with it.
  EXPECT_EQ(WaitForSingleObject(H(thread), 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(H(dev::kernel::MainThreadOf(Pid(2))), 0), DWORD(WAIT_TIMEOUT));
  CloseHandle(h);
}

TEST(Priorities, EveryLevelRoundTripsThroughTheThreadId) {
  Boot(kDevice);
  uint32_t thread = 0;
  for (const THREADENTRY32& t : WalkThreads())
    if (t.th32OwnerProcessID == Pid(2)) thread = t.th32ThreadID;
  ASSERT_NE(thread, 0u);
  for (int level = THREAD_PRIORITY_TIME_CRITICAL; level <= THREAD_PRIORITY_IDLE; ++level) {
    ASSERT_TRUE(SetThreadPriority(H(thread), level)) << level;
    EXPECT_EQ(GetThreadPriority(H(thread)), level);
    EXPECT_EQ(Levels(Pid(2)), std::vector<int>{level});
  }
  for (int bad : {-1, 8, 251}) {
    EXPECT_FALSE(SetThreadPriority(H(thread), bad)) << bad;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
}

TEST(Priorities, ARefusingThreadStopsAWalkThatSetsEveryThread) {
  Boot(kDevice);
  std::vector<uint32_t> threads;
  for (const THREADENTRY32& t : WalkThreads())
    if (t.th32OwnerProcessID == Pid(1)) threads.push_back(t.th32ThreadID);
  ASSERT_EQ(threads.size(), 4u);
  size_t i = 0;
  for (; i < threads.size(); ++i)
    if (!SetThreadPriority(H(threads[i]), THREAD_PRIORITY_HIGHEST)) break;
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Levels(Pid(1)), (std::vector<int>{1, 1, 3, 6}));
  EXPECT_EQ(GetThreadPriority(H(threads[2])), 3);  // reading it is allowed
}

TEST(Priorities, BadThreadsAndTheCurrentThreadPseudoHandle) {
  dev::kernel::ProgramIds program = Boot(kDevice);
  for (uint32_t bad : {Pid(1), 0x12345678u, 0u}) {
    SetLastError(0);
    EXPECT_EQ(GetThreadPriority(H(bad)), THREAD_PRIORITY_ERROR_RETURN) << bad;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(SetThreadPriority(H(bad), 3));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  }
  ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(H(program.threadId)), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_EQ(GetCurrentThreadId(), program.threadId);
  EXPECT_EQ(GetCurrentProcessId(), program.processId);
  EXPECT_EQ(dev::kernel::ProcessOfThread(program.threadId), program.processId);
  EXPECT_EQ(dev::kernel::MainThreadOf(program.processId), program.threadId);
}

TEST(Processes, StartedOnesAndASecondProgramJoinTheEndOfTheWalk) {
  dev::kernel::ProgramIds first = Boot(kDevice);
  dev::ProcessSpec mail;
  mail.path = u"\\Windows\\pmail.exe";
  uint32_t started = dev::kernel::StartProcess(mail);
  dev::ProcessSpec second = ProgramSpec();
  second.path = u"\\Storage Card\\tolvane.exe";
  dev::kernel::ProgramIds again = dev::kernel::AddProgramProcess(second);
  std::vector<PROCESSENTRY32> all = WalkProcesses();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(std::u16string(all[4].szExeFile), u"pmail.exe");
  EXPECT_EQ(all[4].th32ProcessID, started);
  EXPECT_EQ(all[4].cntThreads, 0u);
  EXPECT_EQ(all[5].th32ProcessID, again.processId);
  // The program's module names the calling instance's executable.
  WCHAR path[MAX_PATH];
  GetModuleFileNameW(M(dev::kProgramInstance), path, MAX_PATH);
  EXPECT_EQ(std::u16string(path), u"\\Program Files\\Tolvane\\tolvane.exe");
  dev::kernel::SetCurrentThread(again.threadId);
  GetModuleFileNameW(M(dev::kProgramInstance), path, MAX_PATH);
  EXPECT_EQ(std::u16string(path), u"\\Storage Card\\tolvane.exe");
  dev::kernel::SetCurrentThread(first.threadId);
}

// A started process takes the lowest slot an ended one left, and a heap ID
// an ended heap left with room enough for its blocks.
TEST(Processes, AStartedProcessTakesTheSlotAndHeapIdsAnEndedOneLeft) {
  Boot(kDevice);
  uint32_t tmail = Pid(2);
  std::vector<PROCESSENTRY32> before = WalkProcesses();
  ASSERT_EQ(before[2].th32ProcessID, tmail);
  uint32_t tmailHeap = WalkHeaps(tmail).heaps.at(0).th32HeapID;
  dev::kernel::EndProcess(tmail);
  dev::ProcessSpec mail;
  mail.path = u"\\Windows\\pmail.exe";
  mail.heaps.push_back(dev::HeapSpec{0, {dev::HeapBlockSpec{1000, false}}});
  uint32_t started = dev::kernel::StartProcess(mail);
  std::vector<PROCESSENTRY32> after = WalkProcesses();
  ASSERT_EQ(after.back().th32ProcessID, started);
  EXPECT_EQ(after.back().th32MemoryBase, before[2].th32MemoryBase);
  EXPECT_EQ(after.back().th32AccessKey, before[2].th32AccessKey);
  EXPECT_EQ(WalkHeaps(started).heaps.at(0).th32HeapID, tmailHeap);
}

// Programs that end and start again for ever: the newest ended ones stay
// known, an older one only while a handle holds it, and the tables keep
// their size.
TEST(Processes, EndedOnesAreForgottenOnceNoHandleHoldsThem) {
  Boot(kDevice);
  uint32_t calc = Pid(1);
  HANDLE held = OpenProcess(PROCESS_TERMINATE, FALSE, calc);
  ASSERT_TRUE(TerminateProcess(held, 7));
  dev::ProcessSpec mail;
  mail.path = u"\\Windows\\pmail.exe";
  mail.heaps.push_back(dev::HeapSpec{0, {dev::HeapBlockSpec{1000, false}}});
  mail.threads.resize(2);
  auto churn = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) dev::kernel::EndProcess(dev::kernel::StartProcess(mail));
  };
  churn(40);
  dev::kernel::TableSizes early = dev::kernel::KernelTableSizes();
  churn(400);
  EXPECT_EQ(dev::kernel::KernelTableSizes(), early);

  auto known = [](uint32_t pid) {
    for (const dev::kernel::ProcessInfo& p : dev::kernel::Processes())
      if (p.id == pid) return true;
    return false;
  };
  DWORD code = 0;
  ASSERT_TRUE(known(calc));
  EXPECT_TRUE(GetExitCodeProcess(held, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(WaitForSingleObject(held, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_TRUE(CloseHandle(held));
  EXPECT_FALSE(known(calc));
  EXPECT_EQ(dev::kernel::KernelTableSizes().processes, early.processes - 1);
  // Its ID names nothing now.
  EXPECT_FALSE(GetExitCodeProcess(H(calc), &code));
  EXPECT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, calc), nullptr);
}

TEST(LastError, IsKeptPerDeviceThread) {
  dev::kernel::ProgramIds program = Boot(kDevice);
  uint32_t other = dev::kernel::MainThreadOf(Pid(2));
  SetLastError(ERROR_ACCESS_DENIED);
  dev::kernel::SetCurrentThread(other);
  EXPECT_EQ(GetLastError(), 0u);
  SetLastError(ERROR_TIMEOUT);
  dev::kernel::SetCurrentThread(program.threadId);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  dev::kernel::SetCurrentThread(other);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TIMEOUT));
}

TEST(Memory, FreeHeapBytesShrinksUsedBlocksFromTheEnd) {
  Boot(kDevice);
  uint32_t calc = Pid(1);
  MEMORYSTATUS before{};
  GlobalMemoryStatus(&before);
  EXPECT_EQ(before.dwLength, sizeof(MEMORYSTATUS));
  EXPECT_EQ(before.dwTotalPhys, 32u << 20);
  EXPECT_EQ(before.dwAvailPhys, 8u << 20);
  EXPECT_EQ(before.dwMemoryLoad, 75u);

  EXPECT_EQ(dev::kernel::FreeHeapBytes(calc, 350), 350u);
  HeapWalk w = WalkHeaps(calc);
  ASSERT_EQ(w.blocks.size(), 2u);  // the 300 went, the 100 shrank to 50, the free 200 stays
  EXPECT_EQ(w.blocks[0].dwBlockSize, 50u);
  EXPECT_EQ(w.blocks[1].dwFlags, DWORD(LF32_FREE));
  // More than it holds in use: what it holds.
  EXPECT_EQ(dev::kernel::FreeHeapBytes(calc, 10000), 50u);
  EXPECT_EQ(dev::kernel::FreeHeapBytes(0x12345678, 100), 0u);
  MEMORYSTATUS after{};
  GlobalMemoryStatus(&after);
  EXPECT_EQ(after.dwAvailPhys, before.dwAvailPhys + 400);
}

TEST(Memory, AvailableMemoryNeverPassesTheTotal) {
  Boot(R"(
memory 1M
available 1020K
process "big.exe"
  heap
    block 64K
)");
  dev::kernel::EndProcess(Pid(0));
  EXPECT_EQ(dev::kernel::AvailPhys(), 1u << 20);
}

TEST(Dump, ShowsEveryProcessAndTheProgramThreadPermissions) {
  dev::kernel::ProgramIds program = Boot(kDevice);
  dev::kernel::EndProcess(Pid(2));
  std::vector<dev::kernel::ProcessInfo> all = dev::kernel::Processes();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[1].heapBytes, 600u);
  EXPECT_EQ(all[1].freeBytes, 200u);
  EXPECT_EQ(all[1].blockCount, 3u);
  EXPECT_TRUE(all[1].threads[2].refusesPriority);
  EXPECT_EQ(all[2].id, program.processId);
  EXPECT_EQ(all[3].name, u"tmail.exe");  // ended ones come last
  EXPECT_FALSE(all[3].alive);
  std::string dump = dev::kernel::DumpProcesses();
  EXPECT_NE(dump.find("memory total 33554432 available 8392608"), std::string::npos) << dump;
  EXPECT_NE(dump.find("calc.exe heaps 1 blocks 3 bytes 600 free 200"), std::string::npos) << dump;
  EXPECT_NE(dump.find("tmail.exe ended"), std::string::npos) << dump;
  EXPECT_NE(dump.find("/perm 0x00000009"), std::string::npos) << dump;  // slot 4 and the kernel's
}

}  // namespace
