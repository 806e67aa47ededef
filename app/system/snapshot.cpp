// The process walk and the per-process heap walk.
#include "system/system.h"

#include <string.h>
#include <tlhelp32.h>

void GetProcessFilePaths(DWORD processId, WCHAR* path, WCHAR* dir) {
  // The buffer starts empty so that a failed look-up leaves no older text.
  path[0] = 0;
  GetModuleFileNameW((HMODULE)(ULONG_PTR)processId, path, SYSTEM_TEXT_CHARS);
  path[SYSTEM_TEXT_CHARS - 1] = 0;

  // A path without a backslash names no directory.
  wcscpy(dir, path);
  WCHAR* lastSlash = wcsrchr(dir, TEXT('\\'));
  if (lastSlash != NULL)
    *lastSlash = 0;
  else
    dir[0] = 0;
}

void TakeProcessSnapshot(ProcessSnapshot* snapshot) {
  PROCESSENTRY32 entry;
  memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  if (Process32First(snap, &entry)) {
    do {
      // A walk that reports more processes than the record holds keeps the
      // first 31: the 5-bit count would wrap onto slot 0 at the 32nd.
      if (snapshot->count == SNAPSHOT_MAX_COUNT) break;
      DWORD slot = snapshot->count;
      snapshot->count = (snapshot->count + 1) & SNAPSHOT_MAX_COUNT;

      wcsncpy(snapshot->names[slot], entry.szExeFile, SYSTEM_TEXT_CHARS - 1);
      snapshot->names[slot][SYSTEM_TEXT_CHARS - 1] = 0;
      GetProcessFilePaths(entry.th32ProcessID, snapshot->paths[slot], snapshot->dirs[slot]);
      snapshot->ids[slot] = entry.th32ProcessID;
    } while (Process32Next(snap, &entry));
  }
  CloseToolhelp32Snapshot(snap);
}

// A slot's name was copied in padded with zeros to its last character; its
// path and directory text were written no further than the path's end (the
// directory is the path cut short).
void ClearProcessSnapshot(ProcessSnapshot* snapshot) {
  for (DWORD i = 0; i < snapshot->count; ++i) {
    size_t pathChars = wcslen(snapshot->paths[i]) + 1;
    memset(snapshot->names[i], 0, (wcslen(snapshot->names[i]) + 1) * sizeof(WCHAR));
    memset(snapshot->paths[i], 0, pathChars * sizeof(WCHAR));
    memset(snapshot->dirs[i], 0, pathChars * sizeof(WCHAR));
    snapshot->ids[i] = 0;
  }
  snapshot->count = 0;
}

// The heap IDs of the process in walk order, from the heap list alone:
// `total` stays as the caller left it. For callers that need no block.
void ListProcessHeaps(DWORD processId, HeapList* list) {
  HEAPLIST32 heap;
  memset(&heap, 0, sizeof(heap));
  heap.dwSize = sizeof(heap);

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, processId);
  if (Heap32ListFirst(snap, &heap)) {
    do {
      if (list->count >= 0 && list->count < HEAPLIST_MAX_IDS) list->ids[list->count++] = (DWORD)heap.th32HeapID;
    } while (Heap32ListNext(snap, &heap));
  }
  CloseToolhelp32Snapshot(snap);
}

int FindProcessName(DWORD processId, WCHAR* name) {
  PROCESSENTRY32 entry;
  memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);
  name[0] = 0;
  int found = 0;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  if (Process32First(snap, &entry)) {
    do {
      if (entry.th32ProcessID != processId) continue;
      wcsncpy(name, entry.szExeFile, SYSTEM_TEXT_CHARS - 1);
      name[SYSTEM_TEXT_CHARS - 1] = 0;
      found = 1;
      break;
    } while (Process32Next(snap, &entry));
  }
  CloseToolhelp32Snapshot(snap);
  return found;
}

void WalkProcessHeaps(DWORD processId, HeapList* list) {
  HEAPLIST32 heap;
  memset(&heap, 0, sizeof(heap));
  heap.dwSize = sizeof(heap);
  HEAPENTRY32 block;
  memset(&block, 0, sizeof(block));
  block.dwSize = sizeof(block);
  DWORD sum = 0;

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, processId);
  if (Heap32ListFirst(snap, &heap)) {
    do {
      // Past 255 heaps the IDs are dropped but their blocks still count.
      if (list->count >= 0 && list->count < HEAPLIST_MAX_IDS) list->ids[list->count++] = (DWORD)heap.th32HeapID;
      // Every block counts, free ones too.
      if (Heap32First(snap, &block, processId, heap.th32HeapID)) {
        do {
          sum += block.dwBlockSize;
        } while (Heap32Next(snap, &block));
      }
    } while (Heap32ListNext(snap, &heap));
  }
  CloseToolhelp32Snapshot(snap);
  list->total = sum;
}
