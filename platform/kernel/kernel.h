// The device's kernel: processes, threads, heaps, modules, physical memory,
// handles and toolhelp snapshots, as the other parts of the device and the
// automation see them. Call everything with the device lock held (or on the
// user-interface thread, which holds it).
//
// IDs. Process, thread and module IDs are distinct 32-bit values with the top
// bit set and bit 0 clear (0x8xxxxxxx-style, like the platform's), so they
// never collide with each other or with a handle table value (those stay
// below 0x40000000). Heap IDs look like addresses below 0x04000000 (handle
// kind 0, which no handle table uses), so they resolve as no handle at all.
//
// Event log lines written here:
//   "HeapCompact heap 0x00A50000 flags 1"
//   "ForcePageout"
//   "SetProcPermissions 0xFFFFFFFF (was 0x00000041)"
//   "TerminateProcess tmail.exe"
//   "ProcessEnded tmail.exe"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"
#include "base/profile.h"

namespace dev::kernel {

// Builds the process table from the profile: every process, its heaps,
// threads and modules, and physical memory. Forgets everything from before.
void Boot(const Profile& profile);

struct ProgramIds {
  uint32_t processId = 0;
  uint32_t threadId = 0;  // the first thread: the one that runs WinMain
};
// Adds the program's own process at the end of the process table (it appears
// in every walk like the others). A process given without threads gets one at level 3.
// A second instance of the program is a second such process; the program's
// module handle (kProgramInstance) names the calling one's executable.
ProgramIds AddProgramProcess(const ProcessSpec& desc);

// Starts another process (a program that ShellExecuteEx runs): it joins the
// end of the process table like the others. Returns its process ID.
uint32_t StartProcess(const ProcessSpec& desc);

// Binds the calling host thread to a device thread (thread_local). Drives
// GetCurrentThreadId, GetCurrentProcessId, the last error and the permissions
// of SetProcPermissions. 0 unbinds.
void SetCurrentThread(uint32_t threadId);
uint32_t CurrentThreadId();
uint32_t CurrentProcessId();

// The process ID of the profile's process number `profileIndex` (0 if there
// is no such process). Stays the same after the process has ended.
uint32_t ProcessIdAt(size_t profileIndex);
bool ProcessAlive(uint32_t pid);
// The process's first thread (0 for an unknown or ended process).
uint32_t MainThreadOf(uint32_t pid);
// The owner of a live thread (0 if none).
uint32_t ProcessOfThread(uint32_t threadId);

// Ends a process: it leaves the process table, its handles become signalled,
// its memory goes back to available physical memory, its slot and heap IDs
// are free for later processes, and the hook (the window manager) is told so
// that it can destroy the process's windows. The newest ended processes stay
// known (the dump lists them; their IDs and handles answer as an ended
// process's); an older one is forgotten once no handle holds it.
void EndProcess(uint32_t pid, uint32_t exitCode = 0);
void SetProcessEndedHook(std::function<void(uint32_t pid)> hook);

// A program gives memory back (a window's WM_HIBERNATE): used blocks of its
// heaps shrink or vanish, from the last block backwards, and available
// physical memory rises by the same amount. Returns the bytes freed (less
// than asked when the process holds less).
uint32_t FreeHeapBytes(uint32_t pid, uint32_t bytes);

// Full path of the process's executable ("" when unknown).
std::u16string ProcessPath(uint32_t pid);
std::u16string ProcessName(uint32_t pid);

// Available and total physical memory, as GlobalMemoryStatus reports them.
uint32_t AvailPhys();
uint32_t TotalPhys();

// Permission mask of a device thread (what SetProcPermissions sets), so tests
// check that the program left it as it found it.
uint32_t ThreadPermissions(uint32_t threadId);

// LoadLibraryW calls minus FreeLibrary calls on a module, by file name.
int LibraryLoadCount(std::u16string_view dllName);

// Other parts export functions from device DLLs (e.g. the shell's
// "InitHTMLControl" from htmlview.dll); LoadLibraryW then finds the DLL and
// GetProcAddressW the function. Cleared by Boot.
using ExportedFunction = void (*)();
void RegisterExport(std::u16string_view dllName, std::u16string_view functionName, ExportedFunction fn);

// CloseHandle hands values of these kinds to the part that owns them; the
// handler returns false for a value it does not know. Cleared by Boot.
void RegisterCloseHandler(HandleKind kind, std::function<bool(uint32_t value)> handler);

// Handles the program holds open, so tests check that it closes them.
size_t OpenSnapshots();
size_t OpenProcessHandles();

// The process table for automation dumps.
struct ThreadInfo {
  uint32_t id = 0;
  int level = 3;
  bool refusesPriority = false;
  uint32_t permissions = 0;
};
struct ProcessInfo {
  std::u16string name;
  std::u16string path;
  uint32_t id = 0;
  bool alive = true;
  bool isProtected = false;
  std::vector<ThreadInfo> threads;
  size_t heapCount = 0;
  size_t blockCount = 0;
  uint32_t heapBytes = 0;  // every block, free ones included
  uint32_t freeBytes = 0;  // the free blocks alone
};
// Every process of the table in walk order, followed by the ended ones still
// known. Without `heaps` the heap figures stay 0 and no block is counted.
std::vector<ProcessInfo> Processes(bool heaps = true);
// Readable text of Processes() plus memory, one process per line.
std::string DumpProcesses();

// The sizes of the kernel's own tables, so that tests hold them bounded on
// a device whose programs end and start again.
struct TableSizes {
  size_t processes = 0;  // records, running and ended
  size_t threads = 0;
  size_t ids = 0;      // process, thread and module IDs in use
  size_t heapIds = 0;  // heap IDs in use or kept for the profile's heaps
  size_t freeHeapIds = 0;
  uint32_t slots = 0;  // slots ever given out
  bool operator==(const TableSizes&) const = default;
};
TableSizes KernelTableSizes();

// How many heap blocks snapshots have copied since boot (TH32CS_SNAPNOHEAPS
// keeps a process snapshot from copying any).
uint64_t SnapshotBlocksCopied();

}  // namespace dev::kernel

namespace dev {
// The optional coredll entry points, handed out only through GetProcAddressW
// (a program keeps variables of these names). Each logs its call.
uint32_t SetProcPermissions(uint32_t newPermissions);
unsigned HeapCompact(void* heap, uint32_t flags);
void ForcePageout();
}  // namespace dev
