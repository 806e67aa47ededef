// Heap compaction of one process through the optional HeapCompact entry point.
#include "system/entrypoints.h"
#include "system/system.h"

#include <string.h>

int CompactProcessHeaps(DWORD processId) {
  // Without the entry point there is nothing to compact.
  if (HeapCompactProc == NULL) return 1;

  // Compaction needs the heap IDs alone: their blocks are not walked.
  HeapList heaps;
  memset(&heaps, 0, sizeof(heaps));
  ListProcessHeaps(processId, &heaps);

  DWORD previous = GrantAllProcessPermissions();
  for (int i = 0; i < heaps.count; i++) {
    HANDLE heap = (HANDLE)(ULONG_PTR)heaps.ids[i];
    WaitForSingleObject(heap, 200);
    HeapCompactProc(heap, HEAP_NO_SERIALIZE);
  }
  RestoreProcessPermissions(previous);
  return 1;
}
