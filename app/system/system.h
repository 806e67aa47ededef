// Looking into other processes through toolhelp: the process walk, heap
// totals, threads, modules, priority levels and heap compaction. Nothing here
// talks to the user; callers report failures.
#pragma once

#include <windows.h>

#define SNAPSHOT_SLOTS 32
#define SNAPSHOT_MAX_COUNT 31
#define HEAPLIST_MAX_IDS 255
#define THREADLIST_MAX_IDS 255
#define MODULELIST_MAX_MODULES 300
#define SYSTEM_TEXT_CHARS 260

// One process walk. `count` is a 5-bit field in the low bits of the first
// 32-bit word; the other bits of that word are left as the caller set them.
// Slots 0 .. count-1 are valid, in walk order.
typedef struct ProcessSnapshot {
  DWORD count : 5;
  DWORD : 27;
  DWORD ids[SNAPSHOT_SLOTS];
  WCHAR names[SNAPSHOT_SLOTS][SYSTEM_TEXT_CHARS];  // executable file name
  WCHAR dirs[SNAPSHOT_SLOTS][SYSTEM_TEXT_CHARS];   // path up to its last backslash
  WCHAR paths[SNAPSHOT_SLOTS][SYSTEM_TEXT_CHARS];  // full path of the executable
} ProcessSnapshot;

// One heap walk: heap IDs in walk order and the byte total of every block
// (free ones too) of every heap.
typedef struct HeapList {
  LONG count;
  DWORD total;
  DWORD ids[HEAPLIST_MAX_IDS];
} HeapList;

typedef struct ThreadList {
  WORD count;
  DWORD ids[THREADLIST_MAX_IDS];
} ThreadList;

// Entry i of `names` and of `paths` describe the same module.
typedef struct ModuleList {
  WORD count;
  WCHAR names[MODULELIST_MAX_MODULES][SYSTEM_TEXT_CHARS];
  WCHAR paths[MODULELIST_MAX_MODULES][SYSTEM_TEXT_CHARS];
} ModuleList;

// Priority levels 0..7 equal the thread priorities THREAD_PRIORITY_TIME_CRITICAL
// .. THREAD_PRIORITY_IDLE; -1 means there is no level to report.
#define PRIORITY_LEVEL_COUNT 8
#define PRIORITY_LEVEL_NONE (-1)

// Fills a record handed in zero throughout with the running processes.
void TakeProcessSnapshot(ProcessSnapshot* snapshot);

// Makes a record that TakeProcessSnapshot filled zero throughout again,
// clearing only what the walk wrote: a zero record for the next walk without
// writing all of its slots.
void ClearProcessSnapshot(ProcessSnapshot* snapshot);

// The executable file name of the running process with that ID, in `name`
// of SYSTEM_TEXT_CHARS: 1, or 0 (name empty) when no running process has it.
int FindProcessName(DWORD processId, WCHAR* name);

// The full path of the process's executable and its directory (the path cut
// at its last backslash), both of SYSTEM_TEXT_CHARS. A path that cannot be
// had gives two empty texts; a path without a backslash gives an empty
// directory.
void GetProcessFilePaths(DWORD processId, WCHAR* path, WCHAR* dir);

// Appends the heap IDs of the process to a list handed in cleared, raises
// `count` by the heaps stored and sets `total`.
void WalkProcessHeaps(DWORD processId, HeapList* list);

// Appends the heap IDs of the process to a list handed in cleared, as
// WalkProcessHeaps does, without walking their blocks (`total` stays 0).
void ListProcessHeaps(DWORD processId, HeapList* list);

// Refill the list with the threads / modules of the process.
void ListProcessThreads(DWORD processId, ThreadList* list);
void ListProcessModules(DWORD processId, ModuleList* list);

// The level of the process's first thread, or -1.
int GetProcessPriorityLevel(DWORD processId);

// 1 when the process has a thread and every thread took the level, else 0
// (after a failed system call its last-error code is kept).
int SetProcessPriorityLevel(DWORD processId, int level);

// Compacts every heap of the process. Always 1.
int CompactProcessHeaps(DWORD processId);
