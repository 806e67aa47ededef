// The kernel's own state: the process table with its threads, heaps and
// modules, the DLLs, the open handles and physical memory. Private to
// platform/kernel; the rest of the device uses kernel.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/calls.h"
#include "base/handles.h"
#include "base/profile.h"
#include "kernel/kernel.h"
#include "tlhelp32.h"
#include "windef.h"

namespace dev::kernel {

// Windows CE gives every process a 32 MB slot; slot n starts at n * 32 MB.
constexpr uint32_t kSlotSize = 0x02000000;
// Heap IDs and block addresses stay below this (handle kind 0).
constexpr uint32_t kHeapIdLimit = 0x04000000;
// Pseudo-handles of GetCurrentThread and GetCurrentProcess (odd: never a
// table handle, an ID or a heap).
constexpr uint32_t kCurrentThreadPseudo = 0x41;
constexpr uint32_t kCurrentProcessPseudo = 0x42;
// Every block carries a small header before its data, as heap walks show in
// the distance between block addresses.
constexpr uint32_t kBlockHeader = 8;

struct Block {
  uint32_t size = 0;
  bool free = false;
};
// Heap blocks are shared copy-on-write between the table and the snapshots
// taken of it, so a snapshot costs one pointer per heap, not one per block.
using BlockList = std::shared_ptr<const std::vector<Block>>;

// A heap's blocks as Heap32First / Heap32Next hand them out, one finished
// record a block, so that a step of the walk is one copy. Made when the heap
// is first walked after its blocks changed, and shared with the snapshots.
using EntryList = std::shared_ptr<const std::vector<HEAPENTRY32>>;

struct Heap {
  uint32_t id = 0;
  BlockList blocks;
  // The address room given out with the ID, which the ID keeps when it is
  // given out again; 0 for an ID the profile fixed.
  uint32_t room = 0;
  EntryList entries;    // the records of `entriesOf`
  BlockList entriesOf;  // the blocks they were made from; stale unless == blocks
};

struct Thread {
  uint32_t id = 0;
  uint32_t owner = 0;
  int level = 3;
  bool refusesPriority = false;
  bool alive = true;
  uint32_t permissions = 0;
  uint32_t lastError = 0;
};

struct Module {
  std::u16string name;
  std::u16string path;
  bool pathUnavailable = false;
  uint32_t moduleId = 0;  // this process's use of the DLL
  uint32_t dll = 0;       // the DLL's module handle, shared by every process
};

struct Process {
  std::u16string name;
  std::u16string path;
  bool pathUnavailable = false;
  bool isProtected = false;
  bool isProgram = false;
  uint32_t id = 0;
  uint32_t slot = 0;       // 1-based; slot 0 is the kernel's own
  uint32_t accessKey = 0;  // 1 << (slot - 1) for the first 32 slots, else 0
  uint32_t compactFrees = 0;
  std::vector<Heap> heaps;
  std::vector<uint32_t> threads;
  std::vector<Module> modules;
  bool alive = true;
  uint32_t exitCode = 0x103;  // STILL_ACTIVE while it runs
  int handles = 0;            // OpenProcess handles not yet closed
};

struct Dll {
  std::u16string name;  // lower case file name
  std::u16string path;
  uint32_t handle = 0;
  uint32_t base = 0;
  uint32_t size = 0;
  int loads = 0;  // LoadLibraryW minus FreeLibrary
  std::map<std::u16string, ExportedFunction, std::less<>> exports;
};

struct ProcessHandle {
  uint32_t pid = 0;
  uint32_t access = 0;
};

struct SnapProcess {
  uint32_t id, defaultHeap, threads, memoryBase, accessKey;
  std::u16string name;
};
struct SnapThread {
  uint32_t id, owner, accessKey;
  int level;
};
struct SnapModule {
  uint32_t moduleId, pid, dll, base, size, users;
  std::u16string name, path;
};
struct SnapHeap {
  uint32_t pid, id;
  bool isDefault;
  BlockList blocks;
  EntryList entries;  // null until the heap's records are first needed
};

struct Snapshot {
  std::vector<SnapProcess> processes;
  std::vector<SnapThread> threads;
  std::vector<SnapModule> modules;
  std::vector<SnapHeap> heaps;  // every heap the snapshot copied
  size_t listBegin = 0, listEnd = 0;  // the heap list: heaps[listBegin, listEnd)
  size_t nextProcess = 0, nextThread = 0, nextModule = 0, nextList = 0;
  // The block cursor of Heap32First / Heap32Next: the records of the heap
  // Heap32First named, [next, end).
  static constexpr size_t kNoHeap = static_cast<size_t>(-1);
  const HEAPENTRY32* next = nullptr;
  const HEAPENTRY32* end = nullptr;
};

struct State {
  uint32_t totalPhys = 0;
  uint32_t availPhys = 0;
  uint32_t pageoutNext = 0;
  bool hasForcePageout = true;
  bool hasSetProcPermissions = true;
  bool hasHeapCompact = true;
  bool coredllLoads = true;
  bool htmlViewLoads = true;
  int ansiCodePage = 1252;

  std::vector<std::unique_ptr<Process>> processes;  // creation order; walks skip ended ones
  // Ended processes in the order they ended. The newest few stay known (to
  // dumps, and to an ID or handle that names them); an older one is
  // forgotten once no handle holds it, its IDs free to be given out again.
  std::deque<uint32_t> endedPids;
  std::unordered_map<uint32_t, Process*> processById;
  std::unordered_map<uint32_t, Thread> threads;
  std::unordered_map<uint32_t, uint32_t> heapOwner;                 // heap ID -> pid
  std::unordered_map<uint32_t, std::pair<uint32_t, size_t>> moduleById;  // module ID -> pid, index
  std::vector<uint32_t> profilePids;
  uint32_t nextSlot = 1;
  std::vector<uint32_t> freeSlots;  // slots of ended processes, given out again lowest first

  std::map<std::u16string, Dll, std::less<>> dlls;  // by lower-case name
  std::unordered_map<uint32_t, Dll*> dllByHandle;

  HandleTable<ProcessHandle> processHandles{HandleKind::Process};
  HandleTable<Snapshot> snapshots{HandleKind::Snapshot};
  // The block walk last stepped through: its snapshot and that snapshot's
  // cursor, held here while it walks so that a step needs no handle look-up
  // (the snapshot's own cursor is brought up to date when the walk moves to
  // another snapshot). Let go whenever the table of snapshots changes.
  static constexpr uintptr_t kNoWalk = 1;  // odd: never a handle
  uintptr_t walkHandle = kNoWalk;
  Snapshot* walkSnapshot = nullptr;
  const HEAPENTRY32* walkNext = nullptr;
  const HEAPENTRY32* walkEnd = nullptr;
  // Where the held cursor stood when its Heap32Next steps were last
  // counted: a step that hands out a block is counted by how far the cursor
  // moved, when the walk is let go or the counts are read.
  const HEAPENTRY32* walkCounted = nullptr;
  std::unordered_map<uint32_t, std::function<bool(uint32_t)>> closeHandlers;  // by kind
  std::function<void(uint32_t)> endedHook;

  std::unordered_set<uint32_t> usedIds;
  std::unordered_set<uint32_t> usedHeapIds;
  std::unordered_set<uint32_t> reservedHeapIds;  // fixed by the profile, not yet given out
  std::vector<std::pair<uint32_t, uint32_t>> freeHeapIds;  // IDs of ended heaps with their room
  uint64_t idSeed = 0;
  uint32_t nextHeapId = 0;
  uint32_t nextDllBase = 0;
  uint64_t blocksCopied = 0;
  uint32_t bootGeneration = 0;
};

extern State gState;
inline State& S() { return gState; }

// Counts the Heap32Next steps of the held cursor so far.
inline void CountBlockSteps() {
  State& s = S();
  dev::CountCalls(dev::CallKind::Heap32Next, static_cast<uint64_t>(s.walkNext - s.walkCounted));
  s.walkCounted = s.walkNext;
}

// Puts the held cursor back into its snapshot and holds none.
inline void ForgetBlockWalk() {
  State& s = S();
  CountBlockSteps();
  if (s.walkSnapshot) s.walkSnapshot->next = s.walkNext;
  s.walkHandle = State::kNoWalk;
  s.walkSnapshot = nullptr;
  s.walkNext = s.walkEnd = s.walkCounted = nullptr;
}

// Lookups (nullptr / 0 when absent or ended).
Process* LiveProcess(uint32_t pid);
Thread* LiveThread(uint32_t tid);
Process* CurrentProcess();
// The program's process: the caller's when it is one, else the newest.
Process* ProgramProcess();
Thread* CurrentThread();

// The calling device thread's last error and permission mask.
void SetError(uint32_t code);
uint32_t GetError();
uint32_t& CurrentPermissions();

// A HANDLE or HMODULE argument as a 32-bit value; false for values beyond
// 32 bits (they name nothing on the device).
inline bool Value32(const void* h, uint32_t* out) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v > 0xFFFFFFFFu) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// Resolves a process given as an OpenProcess handle, a process ID or the
// current-process pseudo-handle; `*ended` tells a known but ended process.
Process* ProcessFromHandle(uint32_t value, Process** ended);

// Text helpers.
std::u16string Lower(std::u16string_view s);
std::u16string FileNameOf(std::u16string_view path);
std::string Hex8(uint32_t v);

Dll& DllNamed(std::u16string_view fileName, std::u16string_view path);

// A process handle was closed: an ended process it held may be forgotten.
void ProcessHandleClosed(uint32_t pid);

uint32_t HeapBytes(const Process& p, uint32_t* freeBytes, size_t* blocks);
void AddAvailPhys(uint64_t bytes);

}  // namespace dev::kernel
