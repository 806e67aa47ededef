// The process table: boot from the profile, the program's own process, IDs,
// ending processes, giving memory back, and the views for automation.
#include "kernel/kernel.h"

#include <algorithm>
#include <cstdio>

#include "base/core.h"
#include "kernel/codepage.h"
#include "kernel/kernel_state.h"

namespace dev::kernel {

namespace {

// Which device thread the calling host thread is, and what an unbound thread
// keeps instead of a thread record.
struct Binding {
  uint32_t threadId = 0;
  uint32_t generation = 0;
  uint32_t lastError = 0;
  uint32_t permissions = 1;
  // The device thread `threadId` names, once looked up: the thread table
  // never lets go of a thread before the next boot, which makes a new
  // binding.
  Thread* thread = nullptr;
};
thread_local Binding tBinding;
uint32_t gBootGeneration = 0;

constexpr uint64_t kIdSeed = 0x70A1E5C0DE11ull;
constexpr uint32_t kFirstHeapId = 0x00050000;
constexpr uint32_t kFirstDllTop = 0x03FE0000;
constexpr uint32_t kDllFloor = 0x02000000;

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A fresh process, thread or module ID: top bit set, bit 0 clear, unique.
uint32_t NewId() {
  State& s = S();
  for (;;) {
    s.idSeed += 0x9E3779B97F4A7C15ull;
    uint32_t id = 0x80000000u | (static_cast<uint32_t>(Mix(s.idSeed)) & 0x7FFFFFFEu);
    if (s.usedIds.insert(id).second) return id;
  }
}

uint32_t RoundUp(uint64_t v, uint32_t to) { return static_cast<uint32_t>((v + to - 1) / to * to); }

bool HeapIdUsable(uint32_t id) {
  return id != 0 && id < kHeapIdLimit && (id & 1) == 0 && id != kProgramInstance && !S().usedHeapIds.count(id);
}

// Heap IDs are laid out like heap addresses: each heap gets room for its
// blocks, so block addresses of different heaps do not overlap. The IDs of
// ended heaps are given out again, each with the room it had, so that a
// device whose programs end and start again for ever keeps finding IDs.
uint32_t NewHeapId(const std::vector<Block>& blocks, uint32_t* room) {
  State& s = S();
  uint64_t span = 0x1000;
  for (const Block& b : blocks) span += b.size + kBlockHeader;
  uint32_t step = RoundUp(span, 0x10000);
  auto fits = s.freeHeapIds.end();
  for (auto it = s.freeHeapIds.begin(); it != s.freeHeapIds.end(); ++it)
    if (it->second >= step && (fits == s.freeHeapIds.end() || it->second < fits->second)) fits = it;
  if (fits != s.freeHeapIds.end()) {
    uint32_t id = fits->first;
    *room = fits->second;
    *fits = s.freeHeapIds.back();
    s.freeHeapIds.pop_back();
    s.usedHeapIds.insert(id);
    return id;
  }
  if (static_cast<uint64_t>(s.nextHeapId) + step < kHeapIdLimit) {
    while (!HeapIdUsable(s.nextHeapId)) s.nextHeapId += 0x10000;
    uint32_t id = s.nextHeapId;
    s.nextHeapId += step;
    s.usedHeapIds.insert(id);
    *room = step;
    return id;
  }
  // The address range is used up (a huge profile): any free 4 KB step will do.
  for (uint32_t id = 0x1000; id < kHeapIdLimit; id += 0x1000) {
    if (HeapIdUsable(id)) {
      s.usedHeapIds.insert(id);
      *room = 0x1000;
      return id;
    }
  }
  *room = 0;
  return 0;
}

// The lowest slot an ended process left, else the next unused one.
uint32_t NewSlot() {
  State& s = S();
  if (s.freeSlots.empty()) return s.nextSlot++;
  auto lowest = std::min_element(s.freeSlots.begin(), s.freeSlots.end());
  uint32_t slot = *lowest;
  *lowest = s.freeSlots.back();
  s.freeSlots.pop_back();
  return slot;
}

// How many ended processes stay known while no handle holds them.
constexpr size_t kEndedKept = 16;

// Drops an ended process's record with its threads, and frees its IDs.
void Forget(uint32_t pid) {
  State& s = S();
  auto it = std::find_if(s.processes.begin(), s.processes.end(),
                         [&](const std::unique_ptr<Process>& p) { return p->id == pid; });
  if (it == s.processes.end()) return;
  const Process& p = **it;
  for (uint32_t tid : p.threads) {
    s.threads.erase(tid);
    s.usedIds.erase(tid);
  }
  for (const Module& m : p.modules) s.usedIds.erase(m.moduleId);
  s.usedIds.erase(pid);
  s.processById.erase(pid);
  s.processes.erase(it);
}

// Forgets the oldest ended processes beyond the newest kEndedKept, passing
// over those a handle still holds.
void ForgetEnded() {
  State& s = S();
  size_t kept = 0;
  for (size_t i = s.endedPids.size(); i-- > 0;) {
    uint32_t pid = s.endedPids[i];
    auto found = s.processById.find(pid);
    bool held = found != s.processById.end() && found->second->handles > 0;
    if (kept < kEndedKept || held) {
      if (!held) ++kept;
      continue;
    }
    Forget(pid);
    s.endedPids.erase(s.endedPids.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

uint32_t AddProcess(const ProcessSpec& desc, bool isProgram) {
  State& s = S();
  auto owned = std::make_unique<Process>();
  Process& p = *owned;
  p.path = desc.path;
  p.name = desc.name.empty() ? FileNameOf(desc.path) : desc.name;
  p.pathUnavailable = desc.pathUnavailable;
  p.isProtected = desc.isProtected;
  p.isProgram = isProgram;
  p.compactFrees = desc.compactFrees;
  p.slot = NewSlot();
  p.accessKey = p.slot <= 32 ? 1u << (p.slot - 1) : 0;
  p.id = NewId();

  for (const HeapSpec& hs : desc.heaps) {
    auto blocks = std::make_shared<std::vector<Block>>();
    blocks->reserve(hs.blocks.size());
    for (const HeapBlockSpec& b : hs.blocks) blocks->push_back(Block{b.size, b.free});
    uint32_t id = 0, room = 0;
    if (hs.id != 0 && s.reservedHeapIds.erase(hs.id)) {
      id = hs.id;
    } else if (HeapIdUsable(hs.id)) {
      id = hs.id;
      s.usedHeapIds.insert(id);
    } else {
      id = NewHeapId(*blocks, &room);
    }
    s.heapOwner[id] = p.id;
    p.heaps.push_back(Heap{id, std::move(blocks), room, nullptr, nullptr});
  }

  std::vector<ThreadSpec> threads = desc.threads;
  if (isProgram && threads.empty()) threads.push_back(ThreadSpec{});
  for (const ThreadSpec& ts : threads) {
    Thread t;
    t.id = NewId();
    t.owner = p.id;
    t.level = std::clamp(ts.priority, 0, 7);
    t.refusesPriority = ts.refusePriority;
    t.permissions = p.accessKey | 1;  // its own slot and the kernel's
    p.threads.push_back(t.id);
    s.threads[t.id] = t;
  }

  for (const ModuleSpec& ms : desc.modules) {
    Module m;
    m.name = ms.name.empty() ? FileNameOf(ms.path) : ms.name;
    std::u16string path = ms.path.empty() ? u"\\Windows\\" + m.name : ms.path;
    Dll& dll = DllNamed(m.name, path);
    m.path = path;
    m.pathUnavailable = ms.pathUnavailable;
    m.moduleId = NewId();
    m.dll = dll.handle;
    s.moduleById[m.moduleId] = {p.id, p.modules.size()};
    p.modules.push_back(std::move(m));
  }

  uint32_t pid = p.id;
  s.processById[pid] = &p;
  s.processes.push_back(std::move(owned));
  return pid;
}

Binding& Bound() {
  if (tBinding.generation != gBootGeneration) tBinding = Binding{0, gBootGeneration};
  return tBinding;
}

}  // namespace

State gState;

// ---- Shared helpers ---------------------------------------------------------

Process* LiveProcess(uint32_t pid) {
  auto it = S().processById.find(pid);
  return it != S().processById.end() && it->second->alive ? it->second : nullptr;
}

Thread* LiveThread(uint32_t tid) {
  auto it = S().threads.find(tid);
  return it != S().threads.end() && it->second.alive ? &it->second : nullptr;
}

Thread* CurrentThread() {
  Binding& b = Bound();
  if (b.thread || b.threadId == 0) return b.thread;
  auto it = S().threads.find(b.threadId);
  if (it != S().threads.end()) b.thread = &it->second;
  return b.thread;
}

Process* CurrentProcess() {
  Thread* t = CurrentThread();
  return t ? LiveProcess(t->owner) : nullptr;
}

void SetError(uint32_t code) {
  if (Thread* t = CurrentThread()) {
    t->lastError = code;
  } else {
    Bound().lastError = code;
  }
}

uint32_t GetError() {
  Thread* t = CurrentThread();
  return t ? t->lastError : Bound().lastError;
}

uint32_t& CurrentPermissions() {
  Thread* t = CurrentThread();
  return t ? t->permissions : Bound().permissions;
}

Process* ProcessFromHandle(uint32_t value, Process** ended) {
  State& s = S();
  *ended = nullptr;
  uint32_t pid = 0;
  if (value == kCurrentProcessPseudo) {
    Process* p = CurrentProcess();
    return p;
  }
  if (ProcessHandle* ph = s.processHandles.Get(value)) {
    pid = ph->pid;
  } else {
    pid = value;
  }
  auto it = s.processById.find(pid);
  if (it == s.processById.end()) return nullptr;
  if (!it->second->alive) {
    *ended = it->second;
    return nullptr;
  }
  return it->second;
}

std::u16string Lower(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') {
      c = static_cast<char16_t>(c - u'A' + u'a');
    } else if (c >= 0x0410 && c <= 0x042F) {
      c = static_cast<char16_t>(c + 0x20);
    } else if (c == 0x0401) {
      c = 0x0451;
    }
  }
  return out;
}

std::u16string FileNameOf(std::u16string_view path) {
  size_t slash = path.find_last_of(u"\\/");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::string Hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

Dll& DllNamed(std::u16string_view fileName, std::u16string_view path) {
  State& s = S();
  std::u16string key = Lower(fileName);
  auto it = s.dlls.find(key);
  if (it != s.dlls.end()) return it->second;
  Dll d;
  d.name = key;
  d.path = std::u16string(path);
  d.handle = NewId();
  uint64_t h = 1469598103934665603ull;
  for (char16_t c : key) h = (h ^ c) * 1099511628211ull;
  d.size = 0x8000 + static_cast<uint32_t>(Mix(h) % 0x98) * 0x1000;
  uint32_t span = RoundUp(d.size, 0x10000);
  if (s.nextDllBase < kDllFloor + span) s.nextDllBase = kFirstDllTop;
  s.nextDllBase -= span;
  d.base = s.nextDllBase;
  Dll& stored = s.dlls.emplace(key, std::move(d)).first->second;
  s.dllByHandle[stored.handle] = &stored;
  return stored;
}

uint32_t HeapBytes(const Process& p, uint32_t* freeBytes, size_t* blocks) {
  uint32_t total = 0, free = 0;
  size_t count = 0;
  for (const Heap& h : p.heaps) {
    for (const Block& b : *h.blocks) {
      total += b.size;
      if (b.free) free += b.size;
    }
    count += h.blocks->size();
  }
  if (freeBytes) *freeBytes = free;
  if (blocks) *blocks = count;
  return total;
}

void AddAvailPhys(uint64_t bytes) {
  State& s = S();
  s.availPhys = static_cast<uint32_t>(std::min<uint64_t>(s.totalPhys, s.availPhys + bytes));
}

// ---- The interface of kernel.h ---------------------------------------------

void Boot(const Profile& profile) {
  State& s = S();
  s = State{};
  dev::SetCallFlush([] { CountBlockSteps(); });
  ++gBootGeneration;
  tBinding = Binding{0, gBootGeneration};
  s.bootGeneration = gBootGeneration;
  s.idSeed = kIdSeed;
  s.nextHeapId = kFirstHeapId;
  s.nextDllBase = kFirstDllTop;
  s.totalPhys = profile.totalPhys;
  s.availPhys = std::min(profile.availPhys, profile.totalPhys);
  s.pageoutNext = profile.pageoutFrees;
  s.hasForcePageout = profile.hasForcePageout;
  s.hasSetProcPermissions = profile.hasSetProcPermissions;
  s.hasHeapCompact = profile.hasHeapCompact;
  s.coredllLoads = profile.coredllLoads;
  s.htmlViewLoads = profile.htmlViewLoads;
  s.ansiCodePage = profile.codePage;

  DllNamed(u"coredll.dll", u"\\Windows\\coredll.dll");
  // Heap IDs the profile fixes are kept free for their heaps.
  for (const ProcessSpec& ps : profile.processes)
    for (const HeapSpec& hs : ps.heaps)
      if (HeapIdUsable(hs.id)) {
        s.usedHeapIds.insert(hs.id);
        s.reservedHeapIds.insert(hs.id);
      }
  for (const ProcessSpec& ps : profile.processes) s.profilePids.push_back(ps.running ? AddProcess(ps, false) : 0);
}

ProgramIds AddProgramProcess(const ProcessSpec& desc) {
  uint32_t pid = AddProcess(desc, true);
  Process* p = S().processById[pid];
  return ProgramIds{pid, p->threads.empty() ? 0 : p->threads.front()};
}

uint32_t StartProcess(const ProcessSpec& desc) {
  uint32_t pid = AddProcess(desc, false);
  Wake();
  return pid;
}

Process* ProgramProcess() {
  Process* current = CurrentProcess();
  if (current && current->isProgram) return current;
  for (auto it = S().processes.rbegin(); it != S().processes.rend(); ++it)
    if ((*it)->isProgram && (*it)->alive) return it->get();
  return nullptr;
}

void SetCurrentThread(uint32_t threadId) {
  Binding& b = Bound();
  b.threadId = threadId;
  b.thread = nullptr;
}

uint32_t CurrentThreadId() { return Bound().threadId; }

uint32_t CurrentProcessId() {
  Thread* t = CurrentThread();
  return t ? t->owner : 0;
}

uint32_t ProcessIdAt(size_t profileIndex) {
  const auto& pids = S().profilePids;
  return profileIndex < pids.size() ? pids[profileIndex] : 0;
}

bool ProcessAlive(uint32_t pid) { return LiveProcess(pid) != nullptr; }

uint32_t MainThreadOf(uint32_t pid) {
  Process* p = LiveProcess(pid);
  return p && !p->threads.empty() ? p->threads.front() : 0;
}

uint32_t ProcessOfThread(uint32_t threadId) {
  Thread* t = LiveThread(threadId);
  return t ? t->owner : 0;
}

void EndProcess(uint32_t pid, uint32_t exitCode) {
  State& s = S();
  Process* p = LiveProcess(pid);
  if (!p) return;
  p->alive = false;
  p->exitCode = exitCode;
  AddAvailPhys(HeapBytes(*p, nullptr, nullptr));
  // Its heap IDs and its slot are free for the processes that start later;
  // an ID the profile fixed waits for its own heap again.
  for (const Heap& h : p->heaps) {
    s.heapOwner.erase(h.id);
    if (h.room) {
      s.usedHeapIds.erase(h.id);
      s.freeHeapIds.emplace_back(h.id, h.room);
    } else {
      s.reservedHeapIds.insert(h.id);
    }
  }
  p->heaps.clear();
  s.freeSlots.push_back(p->slot);
  for (uint32_t tid : p->threads) s.threads[tid].alive = false;
  for (const Module& m : p->modules) s.moduleById.erase(m.moduleId);
  s.endedPids.push_back(pid);
  ForgetEnded();
  LogEvent("ProcessEnded " + ToUtf8(p->name));
  Wake();
  if (s.endedHook) {
    auto hook = s.endedHook;  // the hook may replace itself
    hook(pid);
  }
}

void SetProcessEndedHook(std::function<void(uint32_t)> hook) { S().endedHook = std::move(hook); }

void ProcessHandleClosed(uint32_t pid) {
  auto found = S().processById.find(pid);
  if (found == S().processById.end()) return;
  --found->second->handles;
  if (!found->second->alive) ForgetEnded();
}

uint32_t FreeHeapBytes(uint32_t pid, uint32_t bytes) {
  Process* p = LiveProcess(pid);
  if (!p || bytes == 0) return 0;
  uint32_t left = bytes;
  for (auto h = p->heaps.rbegin(); h != p->heaps.rend() && left > 0; ++h) {
    auto blocks = std::make_shared<std::vector<Block>>(*h->blocks);
    bool changed = false;
    for (size_t i = blocks->size(); i-- > 0 && left > 0;) {
      Block& b = (*blocks)[i];
      if (b.free) continue;
      changed = true;
      if (b.size <= left) {
        left -= b.size;
        blocks->erase(blocks->begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        b.size -= left;
        left = 0;
      }
    }
    if (changed) h->blocks = std::move(blocks);
  }
  uint32_t freed = bytes - left;
  AddAvailPhys(freed);
  Wake();
  return freed;
}

std::u16string ProcessPath(uint32_t pid) {
  Process* p = LiveProcess(pid);
  return p ? p->path : std::u16string();
}

std::u16string ProcessName(uint32_t pid) {
  Process* p = LiveProcess(pid);
  return p ? p->name : std::u16string();
}

uint32_t AvailPhys() { return S().availPhys; }
uint32_t TotalPhys() { return S().totalPhys; }

uint32_t ThreadPermissions(uint32_t threadId) {
  auto it = S().threads.find(threadId);
  return it != S().threads.end() ? it->second.permissions : 0;
}

int DefaultCodePage() { return S().ansiCodePage == kCodePageCyrillic ? kCodePageCyrillic : kCodePageWestern; }

int LibraryLoadCount(std::u16string_view dllName) {
  auto it = S().dlls.find(Lower(FileNameOf(dllName)));
  return it != S().dlls.end() ? it->second.loads : 0;
}

void RegisterExport(std::u16string_view dllName, std::u16string_view functionName, ExportedFunction fn) {
  Dll& d = DllNamed(Lower(FileNameOf(dllName)), u"\\Windows\\" + FileNameOf(dllName));
  d.exports[std::u16string(functionName)] = fn;
}

void RegisterCloseHandler(HandleKind kind, std::function<bool(uint32_t)> handler) {
  S().closeHandlers[static_cast<uint32_t>(kind)] = std::move(handler);
}

size_t OpenSnapshots() { return S().snapshots.LiveCount(); }
size_t OpenProcessHandles() { return S().processHandles.LiveCount(); }

std::vector<ProcessInfo> Processes(bool heaps) {
  State& s = S();
  std::vector<ProcessInfo> out;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& owned : s.processes) {
      const Process& p = *owned;
      if (p.alive != (pass == 0)) continue;
      ProcessInfo info;
      info.name = p.name;
      info.path = p.path;
      info.id = p.id;
      info.alive = p.alive;
      info.isProtected = p.isProtected;
      for (uint32_t tid : p.threads) {
        const Thread& t = s.threads[tid];
        info.threads.push_back(ThreadInfo{t.id, t.level, t.refusesPriority, t.permissions});
      }
      if (heaps) {
        info.heapCount = p.heaps.size();
        info.heapBytes = HeapBytes(p, &info.freeBytes, &info.blockCount);
      }
      out.push_back(std::move(info));
    }
  }
  return out;
}

std::string DumpProcesses() {
  State& s = S();
  std::string out = "memory total " + std::to_string(s.totalPhys) + " available " + std::to_string(s.availPhys) + "\n";
  for (const ProcessInfo& p : Processes()) {
    out += Hex8(p.id) + " " + ToUtf8(p.name);
    if (!p.alive) out += " ended";
    if (p.isProtected) out += " protected";
    out += " heaps " + std::to_string(p.heapCount) + " blocks " + std::to_string(p.blockCount) + " bytes " +
           std::to_string(p.heapBytes) + " free " + std::to_string(p.freeBytes) + " threads";
    auto found = s.processById.find(p.id);
    bool program = found != s.processById.end() && found->second->isProgram;
    for (const ThreadInfo& t : p.threads) {
      out += " " + Hex8(t.id) + ":" + std::to_string(t.level);
      if (t.refusesPriority) out += "!";
      if (program) out += "/perm " + Hex8(t.permissions);
    }
    out += "\n";
  }
  return out;
}

uint64_t SnapshotBlocksCopied() { return S().blocksCopied; }

TableSizes KernelTableSizes() {
  const State& s = S();
  TableSizes t;
  t.processes = s.processes.size();
  t.threads = s.threads.size();
  t.ids = s.usedIds.size();
  t.heapIds = s.usedHeapIds.size();
  t.freeHeapIds = s.freeHeapIds.size();
  t.slots = s.nextSlot - 1;
  return t;
}

}  // namespace dev::kernel

// ---- Last error (winbase.h) --------------------------------------------------

#include "winbase.h"

DWORD WINAPI GetLastError(void) { return dev::kernel::GetError(); }
void WINAPI SetLastError(DWORD dwErrCode) { dev::kernel::SetError(dwErrCode); }
