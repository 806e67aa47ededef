// The threads of one process, from a snapshot of every thread of the system.
#include "system/system.h"

#include <string.h>
#include <tlhelp32.h>

void ListProcessThreads(DWORD processId, ThreadList* list) {
  list->count = 0;
  THREADENTRY32 entry;
  memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | TH32CS_SNAPNOHEAPS, 0);
  if (Thread32First(snap, &entry)) {
    do {
      if (entry.th32OwnerProcessID != processId) continue;
      // A process with more than 255 threads is listed by its first 255.
      if (list->count == THREADLIST_MAX_IDS) break;
      list->ids[list->count++] = entry.th32ThreadID;
    } while (Thread32Next(snap, &entry));
  }
  CloseToolhelp32Snapshot(snap);
}
