// What the actions read about the entry selected in the main list.
#include "look/look.h"
#include "settings/settings.h"
#include "shell/tolvane.h"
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
  if (Settings.ViewData == 0) return ProcessTable.rows[SelectedTableRow()].processId;
  if (Settings.ViewData == 1) return WindowTable.rows[SelectedTableRow()].processId;
  return 0;
}

const WCHAR* GetSelectedName(void) {
  if (Settings.ViewData == 0) return ProcessTable.rows[SelectedTableRow()].exeName;
  if (Settings.ViewData == 1) {
    const WCHAR* title = WindowTable.rows[SelectedTableRow()].title;
    return title ? title : TEXT("");
  }
  return NULL;
}

void TakeSelectedEntry(TaskEntry* entry) {
  memset(entry, 0, sizeof(*entry));
  entry->view = Settings.ViewData;
  if (Settings.ViewData == VIEW_PROCESSES) {
    const ProcessRecord* row = &ProcessTable.rows[SelectedTableRow()];
    entry->processId = row->processId;
    wcsncpy(entry->exeName, row->exeName, MAX_PATH - 1);
  } else if (Settings.ViewData == VIEW_WINDOWS) {
    const WindowRecord* row = &WindowTable.rows[SelectedTableRow()];
    entry->processId = row->processId;
    entry->window = row->window;
    FindProcessName(row->processId, entry->exeName);
  }
}

HICON GetSelectedIcon(void) {
  const WCHAR* path;
  if (Settings.ViewData == 0) {
    path = ProcessTable.rows[SelectedTableRow()].fullPath;
  } else if (Settings.ViewData == 1) {
    const WindowRecord* row = &WindowTable.rows[SelectedTableRow()];
    DWORD_PTR answer = 0;
    AskWindow(row->window, WM_GETICON, ICON_BIG, 0, &answer);
    if (answer) {
      BorrowedIcon = (HICON)answer;
      return BorrowedIcon;
    }
    path = row->fullPath;
  } else {
    return NULL;
  }
  HICON icon = ExtractFileIcon(path, 1);
  if (!icon) icon = ExtractFileIcon(path, 0);
  if (!icon)
    icon = (HICON)LoadImageW(AppInstance, MAKEINTRESOURCE(IDI_DEFAULT_APP), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  return icon;
}

// An icon a window answered belongs to its program, which goes on using it:
// the dialogs leave it alone, as they leave the shared default icon.
void ReleaseSelectedIcon(HICON icon) {
  if (!icon || icon == GdiResources.DefaultIconLarge || icon == BorrowedIcon) return;
  DestroyIcon(icon);
}
