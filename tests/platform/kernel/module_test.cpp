#include "kernel_fixture.h"
#include "pkfuncs.h"

using namespace ktest;

namespace {

constexpr char kDevice[] = R"(
memory 64M
available 20M
pageout 1M
process "NK.EXE" protected no-path
  heap
    block 64
  thread
process "calc.exe" compact-frees 4K
  heap
    block 100
    free 200
    block 300
  heap
    free 50
  thread
  module "coredll.dll"
  module "secret.dll" no-path
process "pword.exe" path "\Program Files\Word\pword.exe"
  heap
    free 1000
  thread
  modules coredll.dll
)";

std::u16string FileName(HMODULE h, DWORD size = MAX_PATH, DWORD* length = nullptr) {
  WCHAR buf[MAX_PATH];
  std::fill(std::begin(buf), std::end(buf), u'#');
  DWORD n = GetModuleFileNameW(h, buf, size);
  if (length) *length = n;
  return n ? std::u16string(buf) : std::u16string(u"#") + (buf[0] == u'#' ? u"untouched" : u"written");
}

TEST(ModuleFileName, AcceptsModuleHandlesModuleIdsAndProcessIds) {
  Boot(kDevice);
  std::vector<MODULEENTRY32> calcModules = WalkModules(Pid(1));
  ASSERT_EQ(calcModules.size(), 2u);
  struct Case {
    const char* what;
    HMODULE h;
    std::u16string path;  // empty: fails
    DWORD error;
  };
  const Case cases[] = {
      {"NULL: the caller's executable", nullptr, u"\\Program Files\\Tolvane\\tolvane.exe", 0},
      {"the program's instance", M(dev::kProgramInstance), u"\\Program Files\\Tolvane\\tolvane.exe", 0},
      {"a process ID", M(Pid(2)), u"\\Program Files\\Word\\pword.exe", 0},
      {"a process ID, default path", M(Pid(1)), u"\\Windows\\calc.exe", 0},
      {"a module ID", M(calcModules[0].th32ModuleID), u"\\Windows\\coredll.dll", 0},
      {"a DLL handle", calcModules[0].hModule, u"\\Windows\\coredll.dll", 0},
      {"a process whose path is unavailable", M(Pid(0)), u"", ERROR_ACCESS_DENIED},
      {"a module whose path is unavailable", M(calcModules[1].th32ModuleID), u"", ERROR_ACCESS_DENIED},
      {"no module at all", M(0x12345678), u"", ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    std::u16string got = FileName(c.h);
    if (c.path.empty()) {
      EXPECT_EQ(got, u"#untouched");
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      EXPECT_EQ(got, c.path);
    }
  }
  dev::kernel::EndProcess(Pid(2));
  EXPECT_EQ(FileName(M(Pid(2))), u"#untouched");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(ModuleFileName, TruncatesToTheBuffer) {
  Boot(kDevice);
  DWORD n = 0;
  EXPECT_EQ(FileName(M(Pid(1)), 5, &n), u"\\Win");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(FileName(M(Pid(1)), 0, &n), u"#untouched");
  std::u16string full = u"\\Windows\\calc.exe";
  EXPECT_EQ(FileName(M(Pid(1)), DWORD(full.size() + 1), &n), full);
  EXPECT_EQ(n, full.size());
}

TEST(EntryPoints, ExistAsTheProfileSays) {
  struct Case {
    const char* profile;
    bool loads, setProcPermissions, heapCompact, forcePageout;
  };
  const Case cases[] = {
      {"", true, true, true, true},
      {"coredll exports HeapCompact ForcePageout", true, false, true, true},
      {"coredll exports SetProcPermissions", true, true, false, false},
      {"coredll exports none", true, false, false, false},
      {"coredll missing", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    Boot(c.profile);
    HMODULE core = LoadLibraryW(u"coredll.dll");
    ASSERT_EQ(core != nullptr, c.loads);
    if (!core) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
      continue;
    }
    EXPECT_EQ(LoadLibraryW(u"\\Windows\\COREDLL.DLL"), core);
    EXPECT_EQ(dev::kernel::LibraryLoadCount(u"coredll.dll"), 2);
    const std::pair<const char16_t*, bool> names[] = {
        {u"SetProcPermissions", c.setProcPermissions},
        {u"HeapCompact", c.heapCompact},
        {u"ForcePageout", c.forcePageout},
        {u"heapcompact", false},  // names are exact
        {u"NoSuchFunction", false},
    };
    for (auto [name, exists] : names) {
      SetLastError(0);
      FARPROC f = GetProcAddressW(core, name);
      EXPECT_EQ(f != nullptr, exists) << dev::ToUtf8(name);
      if (!f) {
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
      }
    }
    EXPECT_EQ(GetProcAddressW(core, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_TRUE(FreeLibrary(core));
    EXPECT_EQ(dev::kernel::LibraryLoadCount(u"coredll.dll"), 0);
  }
}

TEST(EntryPoints, UnknownLibrariesAndHandles) {
  Boot(kDevice);
  EXPECT_EQ(LoadLibraryW(u"nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetProcAddressW(M(0x12345678), u"HeapCompact"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(FreeLibrary(M(0x12345678)));
  EXPECT_EQ(GetModuleHandleW(nullptr), M(dev::kProgramInstance));
  EXPECT_EQ(GetModuleHandleW(u"coredll"), LoadLibraryW(u"coredll.dll"));
  // DLLs that some process uses load too, and other parts may export from them.
  HMODULE secret = LoadLibraryW(u"secret.dll");
  ASSERT_NE(secret, nullptr);
  static int calls = 0;
  dev::kernel::RegisterExport(u"htmlview.dll", u"InitHTMLControl", [] { ++calls; });
  HMODULE html = LoadLibraryW(u"htmlview.dll");
  ASSERT_NE(html, nullptr);
  FARPROC init = GetProcAddressW(html, u"InitHTMLControl");
  ASSERT_NE(init, nullptr);
  reinterpret_cast<void (*)()>(init)();
  EXPECT_EQ(calls, 1);
}

template <class F>
F Lookup(const char16_t* name) {
  HMODULE core = LoadLibraryW(u"coredll.dll");
  F f = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddressW(core, name)));
  FreeLibrary(core);
  return f;
}

TEST(SetProcPermissions, ReturnsThePreviousMaskOfTheCallingThread) {
  dev::kernel::ProgramIds program = Boot(kDevice);
  auto setPermissions = Lookup<PFN_SETPROCPERMISSIONS>(u"SetProcPermissions");
  ASSERT_NE(setPermissions, nullptr);
  uint32_t initial = dev::kernel::ThreadPermissions(program.threadId);
  EXPECT_EQ(initial, 0x9u);  // its own slot (the fourth) and the kernel's
  DWORD previous = setPermissions(0xFFFFFFFF);
  EXPECT_EQ(previous, initial);
  EXPECT_EQ(dev::kernel::ThreadPermissions(program.threadId), 0xFFFFFFFFu);
  // Another device thread keeps its own mask.
  uint32_t other = dev::kernel::MainThreadOf(Pid(1));
  EXPECT_EQ(dev::kernel::ThreadPermissions(other), 0x3u);
  EXPECT_EQ(setPermissions(previous), 0xFFFFFFFFu);
  EXPECT_EQ(dev::kernel::ThreadPermissions(program.threadId), initial);
  EXPECT_EQ(dev::Events(), (std::vector<std::string>{"SetProcPermissions 0xFFFFFFFF (was 0x00000009)",
                                                     "SetProcPermissions 0x00000009 (was 0xFFFFFFFF)"}));
}

TEST(HeapCompact, GivesFreeBlocksBackToAvailableMemory) {
  Boot(kDevice);
  auto setPermissions = Lookup<PFN_SETPROCPERMISSIONS>(u"SetProcPermissions");
  auto compact = Lookup<PFN_HEAPCOMPACT>(u"HeapCompact");
  ASSERT_NE(compact, nullptr);
  uint32_t calc = Pid(1);
  HeapWalk before = WalkHeaps(calc);
  ASSERT_EQ(before.heaps.size(), 2u);
  uint32_t avail = dev::kernel::AvailPhys();

  DWORD previous = setPermissions(0xFFFFFFFF);
  compact(H(before.heaps[0].th32HeapID), HEAP_NO_SERIALIZE);
  // The free block is gone from the walk; its bytes and the process's extra
  // 4 KB are available now.
  HeapWalk after = WalkHeaps(calc);
  EXPECT_EQ(after.total, 100u + 300u + 50u);
  EXPECT_EQ(dev::kernel::AvailPhys(), avail + 200 + 4096);
  compact(H(before.heaps[0].th32HeapID), HEAP_NO_SERIALIZE);  // nothing left to give
  EXPECT_EQ(dev::kernel::AvailPhys(), avail + 200 + 4096);
  compact(H(before.heaps[1].th32HeapID), HEAP_NO_SERIALIZE);
  EXPECT_EQ(dev::kernel::AvailPhys(), avail + 250 + 4096);
  EXPECT_EQ(WalkHeaps(calc).heaps.size(), 2u);  // an empty heap is still a heap
  setPermissions(previous);

  std::string id = dev::Events()[1].substr(17, 10);
  EXPECT_EQ(dev::Events()[1], "HeapCompact heap " + id + " flags 1");
  EXPECT_EQ(compact(H(0x00000400), 1), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(HeapCompact, AnotherProcessHeapNeedsPermission) {
  struct Case {
    const char* profile;
    bool raise;
    bool compacts;
  };
  const std::string device = kDevice;
  const Case cases[] = {
      {"", false, false},
      {"", true, true},
      // Without SetProcPermissions there is nothing to ask for.
      {"coredll exports HeapCompact\n", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.raise ? "raised" : "not raised"));
    Boot(c.profile + device);
    auto compact = Lookup<PFN_HEAPCOMPACT>(u"HeapCompact");
    DWORD previous = 0;
    if (c.raise) previous = Lookup<PFN_SETPROCPERMISSIONS>(u"SetProcPermissions")(0xFFFFFFFF);
    uint32_t avail = dev::kernel::AvailPhys();
    compact(H(WalkHeaps(Pid(2)).heaps[0].th32HeapID), 1);
    EXPECT_EQ(dev::kernel::AvailPhys(), c.compacts ? avail + 1000 : avail);
    if (!c.compacts) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    if (c.raise) Lookup<PFN_SETPROCPERMISSIONS>(u"SetProcPermissions")(previous);
    // The program's own heap needs no permission.
    compact(H(WalkHeaps(GetCurrentProcessId()).heaps[0].th32HeapID), 1);
    EXPECT_NE(dev::Events().back().find("flags 1"), std::string::npos);
    EXPECT_EQ(dev::Events().back().find("denied"), std::string::npos);
  }
}

TEST(ForcePageout, GivesLessEachTime) {
  Boot(kDevice);
  auto pageout = Lookup<PFN_FORCEPAGEOUT>(u"ForcePageout");
  ASSERT_NE(pageout, nullptr);
  uint32_t avail = dev::kernel::AvailPhys();
  const uint32_t gains[] = {1u << 20, 256u << 10, 64u << 10, 16u << 10, 4u << 10, 0, 0};
  for (uint32_t gain : gains) {
    pageout();
    EXPECT_EQ(dev::kernel::AvailPhys(), avail + gain);
    avail = dev::kernel::AvailPhys();
  }
  EXPECT_EQ(dev::Events(), std::vector<std::string>(std::size(gains), "ForcePageout"));
}

}  // namespace
