// What the actions read about the entry selected in the main list.
#include "look/look.h"
#include "program/program.h"
#include "system/system.h"
#include "tasks/actions.h"
#include "tasks/tasks.h"

#include <string.h>

// The icon a window answered for itself last; it stays its program's.
static HICON BorrowedIcon;

// The table row of the selected list item. A list without a selection gives
// row 0, as a failed item query leaves the param at 0.
int SelectedTableRow(void) {
  int item = (int)SendMessageW(MainList, LVM_GETNEXTITEM, (WPARAM)-1, MAKELPARAM(LVNI_SELECTED, 0));
  int row = (int)ListGetItemParam(MainList, item);
  if (row < 0 || row >= TASK_TABLE_ROWS) row = 0;
  return row;
}

DWORD GetSelectedProcessId(void) {
  TaskEntry entry;
  GetTaskEntry(SelectedTableRow(), &entry);
  return entry.processId;
}

const WCHAR* GetSelectedName(void) {
  TaskEntry entry;
  if (!GetTaskEntry(SelectedTableRow(), &entry)) return NULL;
  return entry.name;
}

void TakeSelectedEntry(KeptEntry* kept) {
  memset(kept, 0, sizeof(*kept));
  TaskEntry entry;
  kept->taken = GetTaskEntry(SelectedTableRow(), &entry);
  if (!kept->taken) return;
  kept->processId = entry.processId;
  kept->window = entry.window;
  // A window's name is its title: its process is named by the system.
  if (entry.window)
    FindProcessName(entry.processId, kept->exeName);
  else
    wcsncpy(kept->exeName, entry.name, MAX_PATH - 1);
}

// A window is asked for its own large icon first; a process, or a window
// without one, gets its executable's, else the program's.
HICON GetEntryIcon(const TaskEntry* entry) {
  if (entry->window) {
    DWORD_PTR answer = 0;
    AskWindow(entry->window, WM_GETICON, ICON_BIG, 0, &answer);
    if (answer) {
      BorrowedIcon = (HICON)answer;
      return BorrowedIcon;
    }
  }
  HICON icon = ExtractFileIcon(entry->fullPath, 1);
  if (!icon) icon = ExtractFileIcon(entry->fullPath, 0);
  if (!icon)
    icon = (HICON)LoadImageW(AppInstance, MAKEINTRESOURCE(IDI_DEFAULT_APP), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  return icon;
}

HICON GetSelectedIcon(void) {
  TaskEntry entry;
  if (!GetTaskEntry(SelectedTableRow(), &entry)) return NULL;
  return GetEntryIcon(&entry);
}

// An icon a window answered belongs to its program, which goes on using it:
// the dialogs leave it alone, as they leave the shared default icon.
void ReleaseSelectedIcon(HICON icon) {
  if (!icon || icon == GdiResources.DefaultIconLarge || icon == BorrowedIcon) return;
  DestroyIcon(icon);
}
