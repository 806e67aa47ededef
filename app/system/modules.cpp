// The modules loaded by one process.
#include "system/system.h"

#include <string.h>
#include <tlhelp32.h>

void ListProcessModules(DWORD processId, ModuleList* list) {
  list->count = 0;
  MODULEENTRY32 entry;
  memset(&entry, 0, sizeof(entry));
  entry.dwSize = sizeof(entry);

  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPNOHEAPS, processId);
  if (Module32First(snap, &entry)) {
    do {
      // A process with more than 300 modules is listed by its first 300.
      if (list->count == MODULELIST_MAX_MODULES) break;
      int i = list->count++;
      wcsncpy(list->names[i], entry.szModule, SYSTEM_TEXT_CHARS - 1);
      list->names[i][SYSTEM_TEXT_CHARS - 1] = 0;
      // A module whose path cannot be had is listed by its name, never by the
      // path an earlier fill left in the entry.
      if (GetModuleFileNameW((HMODULE)(ULONG_PTR)entry.th32ModuleID, list->paths[i], SYSTEM_TEXT_CHARS) == 0)
        wcscpy(list->paths[i], list->names[i]);
      list->paths[i][SYSTEM_TEXT_CHARS - 1] = 0;
    } while (Module32Next(snap, &entry));
  }
  CloseToolhelp32Snapshot(snap);
}
