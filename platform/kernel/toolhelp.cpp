// Toolhelp snapshots: a copy of the process table taken at the call, walked
// with the First/Next pairs.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/calls.h"
#include "base/record_sizes.h"
#include "base/core.h"
#include "kernel/kernel_state.h"
#include "tlhelp32.h"
#include "winbase.h"
#include "winerror.h"

namespace dev::kernel {
namespace {

// The platform is 32-bit: its entry structures have the sizes tlhelp32.h
// names, which programs put in dwSize. On this 64-bit host the structures
// holding a HANDLE or a pointer grow (HEAPENTRY32: 36 -> 48, MODULEENTRY32:
// 1076 -> 1096); the others keep their size. The device takes either number
// as naming the structure, and always writes the host layout.
constexpr bool kWide = sizeof(void*) == 8;

static_assert(sizeof(PROCESSENTRY32) == PROCESSENTRY32_SIZE);
static_assert(offsetof(PROCESSENTRY32, szExeFile) == 36 && offsetof(PROCESSENTRY32, th32AccessKey) == 560);
static_assert(sizeof(THREADENTRY32) == THREADENTRY32_SIZE);
static_assert(sizeof(HEAPLIST32) == HEAPLIST32_SIZE);
static_assert(sizeof(HEAPENTRY32) == (kWide ? 48 : HEAPENTRY32_SIZE));
static_assert(offsetof(HEAPENTRY32, dwAddress) == (kWide ? 16 : 8));
static_assert(offsetof(HEAPENTRY32, th32HeapID) == (kWide ? 40 : 32));
static_assert(sizeof(MODULEENTRY32) == (kWide ? 1096 : MODULEENTRY32_SIZE));
static_assert(offsetof(MODULEENTRY32, szModule) == (kWide ? 48 : 32));
static_assert(offsetof(MODULEENTRY32, dwFlags) == (kWide ? 1088 : 1072));

template <class T>
bool SizeNames(const T* entry, DWORD platformSize) {
  return entry && (entry->dwSize == platformSize || entry->dwSize == sizeof(T));
}

Snapshot* SnapshotOf(HANDLE h) {
  uint32_t v = 0;
  Snapshot* snap = Value32(h, &v) ? S().snapshots.Get(v) : nullptr;
  if (!snap) SetError(ERROR_INVALID_HANDLE);
  return snap;
}

void CopyText(WCHAR* dst, size_t capacity, std::u16string_view src) {
  size_t n = std::min(src.size(), capacity - 1);
  std::copy_n(src.data(), n, dst);
  dst[n] = 0;
}

// Appends the heaps of `p` to the snapshot; returns where they start.
size_t CopyHeaps(Snapshot& snap, const Process& p) {
  size_t begin = snap.heaps.size();
  for (size_t i = 0; i < p.heaps.size(); ++i) {
    const Heap& h = p.heaps[i];
    snap.heaps.push_back(SnapHeap{p.id, h.id, i == 0, h.blocks, h.entriesOf == h.blocks ? h.entries : nullptr});
    S().blocksCopied += h.blocks->size();
  }
  return begin;
}

// The walk's records of a heap's blocks: each block's address follows the
// one before it, past its header and its size rounded up to 4 bytes.
EntryList MakeEntries(const SnapHeap& h) {
  const std::vector<Block>& blocks = *h.blocks;
  auto entries = std::make_shared<std::vector<HEAPENTRY32>>(blocks.size());  // zeroed
  HEAPENTRY32* e = entries->data();
  uint32_t address = h.id + 0x20;
  for (const Block& b : blocks) {
    e->dwSize = sizeof(HEAPENTRY32);
    e->hHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(address));
    e->dwAddress = address;
    e->dwBlockSize = b.size;
    e->dwFlags = b.free ? LF32_FREE : LF32_FIXED;
    e->th32ProcessID = h.pid;
    e->th32HeapID = h.id;
    ++e;
    address += (b.size + 3) / 4 * 4 + kBlockHeader;
  }
  return entries;
}

// The records of a snapshot's heap, made once per change of the heap: kept
// with the process's heap while it still has the blocks the snapshot copied.
const EntryList& EntriesOf(SnapHeap& h) {
  if (h.entries) return h.entries;
  Process* p = LiveProcess(h.pid);
  Heap* live = nullptr;
  if (p)
    for (Heap& candidate : p->heaps)
      if (candidate.id == h.id && candidate.blocks == h.blocks) live = &candidate;
  if (live && live->entriesOf == live->blocks) {
    h.entries = live->entries;
  } else {
    h.entries = MakeEntries(h);
    if (live) {
      live->entries = h.entries;
      live->entriesOf = live->blocks;
    }
  }
  return h.entries;
}

// Everything of a prepared record but its dwSize, which stays the caller's.
inline void CopyRecord(HEAPENTRY32* e, const HEAPENTRY32* record) {
  std::memcpy(reinterpret_cast<char*>(e) + offsetof(HEAPENTRY32, hHandle),
              reinterpret_cast<const char*>(record) + offsetof(HEAPENTRY32, hHandle),
              sizeof(HEAPENTRY32) - offsetof(HEAPENTRY32, hHandle));
}

// A failed step: out of line, so that the step itself needs no frame.
[[gnu::noinline, gnu::cold]] BOOL FailStep(uint32_t code, bool count) {
  if (count) dev::CountCall(dev::CallKind::Heap32Next);
  SetError(code);
  return FALSE;
}

// Hands out the record under the held cursor and moves it on; the caller's
// dwSize stays as it gave it (the record's other 40 bytes are copied). A
// step that fails is counted here when `count` says so; one that hands out
// a block, by the cursor's move (CountBlockSteps).
inline BOOL StepBlock(State& s, HEAPENTRY32* e, bool count) {
  if (!e || (e->dwSize != sizeof(HEAPENTRY32) && e->dwSize != HEAPENTRY32_SIZE))
    return FailStep(ERROR_INVALID_PARAMETER, count);
  const HEAPENTRY32* next = s.walkNext;
  if (next == s.walkEnd) return FailStep(ERROR_NO_MORE_FILES, count);
  s.walkNext = next + 1;
  CopyRecord(e, next);
  return TRUE;
}

// Makes `snap`, named by `h`, the walk whose cursor is held.
void HoldBlockWalk(HANDLE h, Snapshot* snap) {
  ForgetBlockWalk();
  State& s = S();
  s.walkHandle = reinterpret_cast<uintptr_t>(h);
  s.walkSnapshot = snap;
  s.walkNext = s.walkCounted = snap->next;
  s.walkEnd = snap->end;
}

// A Heap32Next step that is not the common one: in a snapshot other than
// the held one, with the platform's entry size, at the end of a heap, or
// one that fails.
[[gnu::noinline]] BOOL StepSlowly(HANDLE h, HEAPENTRY32* e) {
  State& s = S();
  if (reinterpret_cast<uintptr_t>(h) != s.walkHandle) {
    Snapshot* snap = SnapshotOf(h);
    if (!snap) {
      dev::CountCall(dev::CallKind::Heap32Next);
      return FALSE;
    }
    HoldBlockWalk(h, snap);
  }
  return StepBlock(s, e, true);
}

void FillProcess(const SnapProcess& p, PROCESSENTRY32* e) {
  e->cntUsage = 1;
  e->th32ProcessID = p.id;
  e->th32DefaultHeapID = p.defaultHeap;
  e->th32ModuleID = 0;
  e->cntThreads = p.threads;
  e->th32ParentProcessID = 0;
  e->pcPriClassBase = THREAD_PRIORITY_NORMAL;
  e->dwFlags = 0;
  CopyText(e->szExeFile, MAX_PATH, p.name);
  e->th32MemoryBase = p.memoryBase;
  e->th32AccessKey = p.accessKey;
}

void FillThread(const SnapThread& t, THREADENTRY32* e) {
  e->cntUsage = 1;
  e->th32ThreadID = t.id;
  e->th32OwnerProcessID = t.owner;
  e->tpBasePri = 248 + t.level;
  e->tpDeltaPri = 0;
  e->dwFlags = 0;
  e->th32AccessKey = t.accessKey;
  e->th32CurrentProcessID = t.owner;
}

void FillModule(const SnapModule& m, MODULEENTRY32* e) {
  e->th32ModuleID = m.moduleId;
  e->th32ProcessID = m.pid;
  e->GlblcntUsage = m.users;
  e->ProccntUsage = 1;
  e->modBaseAddr = reinterpret_cast<BYTE*>(static_cast<uintptr_t>(m.base));
  e->modBaseSize = m.size;
  e->hModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(m.dll));
  CopyText(e->szModule, MAX_PATH, m.name);
  CopyText(e->szExePath, MAX_PATH, m.path);
  e->dwFlags = 0;
}

void FillHeapList(const SnapHeap& h, HEAPLIST32* e) {
  e->th32ProcessID = h.pid;
  e->th32HeapID = h.id;
  e->dwFlags = h.isDefault ? HF32_DEFAULT : 0;
}

template <class Item, class Entry, class Fill>
BOOL Walk(HANDLE h, Entry* e, DWORD platformSize, std::vector<Item> Snapshot::*items, size_t Snapshot::*next,
          bool first, Fill fill) {
  Snapshot* snap = SnapshotOf(h);
  if (!snap) return FALSE;
  if (!SizeNames(e, platformSize)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (first) snap->*next = 0;
  const std::vector<Item>& list = snap->*items;
  if (snap->*next >= list.size()) {
    SetError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill(list[(snap->*next)++], e);
  return TRUE;
}


}  // namespace
}  // namespace dev::kernel

using namespace dev::kernel;

HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  dev::CountCall(dev::CallKind::CreateToolhelp32Snapshot);
  State& s = S();
  bool allModules = (dwFlags & TH32CS_GETALLMODS) != 0;
  bool wantsHeaps = (dwFlags & TH32CS_SNAPHEAPLIST) && !(dwFlags & TH32CS_SNAPNOHEAPS);
  bool needsTarget = wantsHeaps || ((dwFlags & TH32CS_SNAPMODULE) && !allModules);
  Process* target = th32ProcessID == 0 ? CurrentProcess() : LiveProcess(th32ProcessID);
  if (needsTarget && !target) {
    SetError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }

  ForgetBlockWalk();  // the table may move its snapshots
  Snapshot snap;
  bool copiedAll = false;
  size_t targetHeaps = 0;
  if (dwFlags & TH32CS_SNAPPROCESS) {
    for (const auto& owned : s.processes) {
      const Process& p = *owned;
      if (!p.alive) continue;
      snap.processes.push_back(SnapProcess{p.id, p.heaps.empty() ? 0 : p.heaps.front().id,
                                           static_cast<uint32_t>(p.threads.size()), p.slot * kSlotSize, p.accessKey,
                                           p.name});
      // Without TH32CS_SNAPNOHEAPS the platform copies every process's heap
      // list into a process snapshot.
      if (!(dwFlags & TH32CS_SNAPNOHEAPS)) {
        size_t at = CopyHeaps(snap, p);
        if (&p == target) targetHeaps = at;
        copiedAll = true;
      }
    }
  }
  if (dwFlags & TH32CS_SNAPTHREAD) {
    for (const auto& owned : s.processes) {
      if (!owned->alive) continue;
      for (uint32_t tid : owned->threads) {
        const Thread& t = s.threads[tid];
        snap.threads.push_back(SnapThread{t.id, t.owner, owned->accessKey, t.level});
      }
    }
  }
  if (dwFlags & TH32CS_SNAPMODULE) {
    auto users = [&](uint32_t dll) {
      uint32_t n = 0;
      for (const auto& owned : s.processes)
        if (owned->alive)
          for (const Module& m : owned->modules) n += m.dll == dll;
      return n;
    };
    auto add = [&](const Module& m, uint32_t pid, uint32_t moduleId) {
      const Dll& d = *s.dllByHandle[m.dll];
      snap.modules.push_back(SnapModule{moduleId, pid, d.handle, d.base, d.size, users(m.dll), m.name,
                                        m.pathUnavailable ? std::u16string() : m.path});
    };
    if (allModules) {
      std::vector<uint32_t> seen;
      for (const auto& owned : s.processes) {
        if (!owned->alive) continue;
        for (const Module& m : owned->modules) {
          if (std::find(seen.begin(), seen.end(), m.dll) != seen.end()) continue;
          seen.push_back(m.dll);
          add(m, 0, m.moduleId);
        }
      }
    } else {
      for (const Module& m : target->modules) add(m, target->id, m.moduleId);
    }
  }
  if (wantsHeaps) {
    snap.listBegin = copiedAll ? targetHeaps : CopyHeaps(snap, *target);
    snap.listEnd = snap.listBegin + target->heaps.size();
  }
  return dev::FromHandleValue<HANDLE>(s.snapshots.Add(std::move(snap)));
}

BOOL WINAPI CloseToolhelp32Snapshot(HANDLE hSnapshot) {
  dev::CountCall(dev::CallKind::CloseToolhelp32Snapshot);
  uint32_t v = 0;
  ForgetBlockWalk();
  if (!Value32(hSnapshot, &v) || !S().snapshots.Remove(v)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI Process32First(HANDLE h, LPPROCESSENTRY32 e) {
  dev::CountCall(dev::CallKind::Process32First);
  return Walk(h, e, PROCESSENTRY32_SIZE, &Snapshot::processes, &Snapshot::nextProcess, true, FillProcess);
}
BOOL WINAPI Process32Next(HANDLE h, LPPROCESSENTRY32 e) {
  dev::CountCall(dev::CallKind::Process32Next);
  return Walk(h, e, PROCESSENTRY32_SIZE, &Snapshot::processes, &Snapshot::nextProcess, false, FillProcess);
}
BOOL WINAPI Thread32First(HANDLE h, LPTHREADENTRY32 e) {
  dev::CountCall(dev::CallKind::Thread32First);
  return Walk(h, e, THREADENTRY32_SIZE, &Snapshot::threads, &Snapshot::nextThread, true, FillThread);
}
BOOL WINAPI Thread32Next(HANDLE h, LPTHREADENTRY32 e) {
  dev::CountCall(dev::CallKind::Thread32Next);
  return Walk(h, e, THREADENTRY32_SIZE, &Snapshot::threads, &Snapshot::nextThread, false, FillThread);
}
BOOL WINAPI Module32First(HANDLE h, LPMODULEENTRY32 e) {
  dev::CountCall(dev::CallKind::Module32First);
  return Walk(h, e, MODULEENTRY32_SIZE, &Snapshot::modules, &Snapshot::nextModule, true, FillModule);
}
BOOL WINAPI Module32Next(HANDLE h, LPMODULEENTRY32 e) {
  dev::CountCall(dev::CallKind::Module32Next);
  return Walk(h, e, MODULEENTRY32_SIZE, &Snapshot::modules, &Snapshot::nextModule, false, FillModule);
}

static BOOL HeapListStep(HANDLE h, LPHEAPLIST32 e, bool first) {
  Snapshot* snap = SnapshotOf(h);
  if (!snap) return FALSE;
  if (!SizeNames(e, HEAPLIST32_SIZE)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (first) snap->nextList = 0;
  size_t at = snap->listBegin + snap->nextList;
  if (at >= snap->listEnd) {
    SetError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  ++snap->nextList;
  FillHeapList(snap->heaps[at], e);
  return TRUE;
}

BOOL WINAPI Heap32ListFirst(HANDLE h, LPHEAPLIST32 e) {
  dev::CountCall(dev::CallKind::Heap32ListFirst);
  return HeapListStep(h, e, true);
}
BOOL WINAPI Heap32ListNext(HANDLE h, LPHEAPLIST32 e) {
  dev::CountCall(dev::CallKind::Heap32ListNext);
  return HeapListStep(h, e, false);
}

BOOL WINAPI Heap32First(HANDLE h, LPHEAPENTRY32 e, DWORD th32ProcessID, DWORD th32HeapID) {
  dev::CountCall(dev::CallKind::Heap32First);
  Snapshot* snap = SnapshotOf(h);
  if (!snap) return FALSE;
  if (!SizeNames(e, HEAPENTRY32_SIZE)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ForgetBlockWalk();  // the held cursor may be this snapshot's
  uint32_t pid = th32ProcessID != 0 ? th32ProcessID : CurrentProcessId();
  auto matches = [&](const SnapHeap& sh) { return sh.pid == pid && sh.id == th32HeapID; };
  // The usual walk asks for the heap the heap-list walk just handed out.
  size_t found = Snapshot::kNoHeap;
  size_t listed = snap->listBegin + snap->nextList;
  if (snap->nextList > 0 && listed <= snap->listEnd && matches(snap->heaps[listed - 1])) {
    found = listed - 1;
  } else {
    auto it = std::find_if(snap->heaps.begin(), snap->heaps.end(), matches);
    if (it != snap->heaps.end()) found = static_cast<size_t>(it - snap->heaps.begin());
  }
  snap->next = snap->end = nullptr;
  if (found != Snapshot::kNoHeap) {
    const std::vector<HEAPENTRY32>& entries = *EntriesOf(snap->heaps[found]);
    snap->next = entries.data();
    snap->end = entries.data() + entries.size();
  }
  HoldBlockWalk(h, snap);
  if (found == Snapshot::kNoHeap) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State& s = S();
  BOOL ok = StepBlock(s, e, false);
  s.walkCounted = s.walkNext;  // this step is Heap32First's
  return ok;
}

// The step a heap walk takes for every block: the snapshot the last step
// used is known without a look-up, and the record is copied as it was made.
BOOL WINAPI Heap32Next(HANDLE h, LPHEAPENTRY32 e) {
  State& s = S();
  if (reinterpret_cast<uintptr_t>(h) == s.walkHandle && e && e->dwSize == sizeof(HEAPENTRY32)) {
    const HEAPENTRY32* next = s.walkNext;
    if (next != s.walkEnd) {
      s.walkNext = next + 1;
      CopyRecord(e, next);
      return TRUE;
    }
  }
  return StepSlowly(h, e);
}
