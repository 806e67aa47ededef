// The memory column's text, the sort callback and the column widths.
#include "settings/settings.h"
#include "tasks/tasks.h"

#include <stdio.h>
#include <string.h>

// One buffer shared by every call: 7 characters and the terminator.
static WCHAR MemoryText[8];

// Three significant digits, at least three characters wide, a blank and the
// unit. A text that would not fit the buffer (totals below about 100 bytes,
// or of about 1000 M and more) is written with fewer significant digits
// until it fits, so it is never cut in the middle of a number or unit.
const WCHAR* FormatMemory(float bytes) {
  float k = bytes * (1.0f / 1024.0f);
  const WCHAR* unit;
  // A total of exactly 999 K stays "999 K": the switch to megabytes comes
  // only above 999.
  if (k > 999.0f) {
    k = k * (1.0f / 1024.0f);
    unit = TEXT("M");
  } else {
    unit = TEXT("K");
  }
  if (!Settings.ShowChar) unit = TEXT("");

  for (int digits = 3; digits >= 1; --digits) {
    int n = _snwprintf(MemoryText, 7, TEXT("%3.*g %s"), digits, (double)k, unit);
    if (n >= 0 && n <= 7) {
      MemoryText[n] = 0;
      return MemoryText;
    }
  }
  MemoryText[7] = 0;
  return MemoryText;
}

// Names compare case-insensitively; memory answers 1 only when the first is
// larger, so equal totals compare as 0 either way round. A row no table
// holds (in a view that is neither, every row) has an empty name and no
// memory.
int CALLBACK CompareEntries(LPARAM a, LPARAM b, LPARAM column) {
  TaskEntry first, second;
  GetTaskEntry(SortAscending ? a : b, &first);
  GetTaskEntry(SortAscending ? b : a, &second);
  if (column == 0) return _wcsicmp(first.name, second.name);
  if (column == 1) return first.memoryBytes > second.memoryBytes ? 1 : 0;
  return 0;
}

// Column 1 takes a fifth of the screen; column 0 the rest, less the scroll
// bar when the rows do not fit. Only while the first row is at the top.
void FitColumnWidths(HWND list) {
  int w = GetSystemMetrics(SM_CXSCREEN);
  int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  if (SendMessageW(list, LVM_GETTOPINDEX, 0, 0) != 0) return;
  int perPage = (int)SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0);
  int first = w - w / 5;
  if (perPage < n) first -= GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(first, 0));
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(w / 5, 0));
}
