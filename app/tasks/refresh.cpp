// Rebuilding the tables and the rows of the two views.
#include "system/system.h"
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "tasks/tasks.h"

#include <stdlib.h>
#include <string.h>

ProcessTableRecord ProcessTable;
WindowTableRecord WindowTable;
int SortColumn = 0;
int SortAscending = 1;
HIMAGELIST RowImageList;
const WCHAR* ConfirmText;

const WCHAR* const ExcludedWindowTitles[EXCLUDED_WINDOW_TITLE_COUNT] = {
    TEXT("Phone"),        TEXT("Desktop"),      TEXT("Телефон"),
    TEXT("MS_SIPBUTTON"), TEXT("CursorWindow"), TEXT("Pocket PC Emulation"),
};

int CurrentViewHasBigItems(void) {
  return Settings.ViewData == VIEW_WINDOWS ? (Settings.BigItemsWindows != 0) : (Settings.BigItemsProcess != 0);
}

static int IsDefaultIcon(HICON icon) {
  return icon == GdiResources.DefaultIconLarge || icon == GdiResources.DefaultIconSmall;
}

// What every refresh does before it rebuilds its table: the wait cursor, the
// selection to restore, an empty list, and the image list that gives the
// rows their height for the current view.
static int BeginRefresh(HWND list, HCURSOR* previousCursor) {
  *previousCursor = SetCursor(LoadCursorW(AppInstance, IDC_WAIT));
  int previous = (int)SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, MAKELPARAM(LVNI_SELECTED, 0));
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);

  int big = CurrentViewHasBigItems();
  int cx = GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
  int cy = GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON);
  if (!RowImageList) RowImageList = ImageList_Create(cx, cy, ILC_MASK, 0, 0);
  if (RowImageList) {
    ImageList_SetIconSize(RowImageList, cx, cy);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)RowImageList);
  }
  return previous;
}

// Sorts, re-selects by position and hands the list the focus again.
static void EndRefresh(HWND list, int previous, HCURSOR previousCursor) {
  FitColumnWidths(list);
  SendMessageW(list, LVM_SORTITEMS, (WPARAM)SortColumn, (LPARAM)CompareEntries);

  // Without an earlier selection, the first row; the list was emptied, so it
  // is already in view.
  ListSelectItem(list, previous == -1 ? 0 : previous);

  SetCursor(previousCursor);
  SetFocus(list);
}

HICON ExtractFileIcon(const WCHAR* path, int large) {
  HICON icon = NULL;
  UINT got = large ? ExtractIconExW(path, 0, &icon, NULL, 1) : ExtractIconExW(path, 0, NULL, &icon, 1);
  return got > 0 ? icon : NULL;
}

void RefreshProcessList(HWND list) {
  HCURSOR previousCursor;
  int previous = BeginRefresh(list, &previousCursor);

  for (int i = 0; i < ProcessTable.count; ++i) {
    HICON icon = ProcessTable.rows[i].icon;
    if (icon && !IsDefaultIcon(icon)) DestroyIcon(icon);
    ProcessTable.rows[i].icon = NULL;
  }
  ProcessTable.count = 0;

  static ProcessSnapshot snapshot;  // over 50 KB: kept off the stack, zero from the start
  TakeProcessSnapshot(&snapshot);

  int count = (int)snapshot.count;
  if (count > TASK_TABLE_ROWS) count = TASK_TABLE_ROWS;
  for (int i = 0; i < count; ++i) {
    ProcessRecord* row = &ProcessTable.rows[i];
    HeapList heaps;
    memset(&heaps, 0, sizeof(heaps));
    WalkProcessHeaps(snapshot.ids[i], &heaps);
    wcscpy(row->exeName, snapshot.names[i]);
    wcscpy(row->directory, snapshot.dirs[i]);
    wcscpy(row->fullPath, snapshot.paths[i]);
    row->memoryBytes = heaps.total;
    row->processId = snapshot.ids[i];
    row->icon = NULL;
    if (Settings.ShowIcon) {
      row->icon = ExtractFileIcon(row->fullPath, Settings.BigItemsProcess);
      if (!row->icon) row->icon = Settings.BigItemsProcess ? GdiResources.DefaultIconLarge : GdiResources.DefaultIconSmall;
    }
  }
  ProcessTable.count = count;
  ClearProcessSnapshot(&snapshot);

  for (int j = 0; j < ProcessTable.count; ++j) {
    ListInsertItem(list, j, ProcessTable.rows[j].exeName, j);
    ListSetSubItemText(list, 1, j, FormatMemory((float)ProcessTable.rows[j].memoryBytes));
  }
  EndRefresh(list, previous, previousCursor);
}

int IsExcludedWindowTitle(const WCHAR* title, int desktopAllowed) {
  for (int i = 0; i < EXCLUDED_WINDOW_TITLE_COUNT; ++i) {
    if (i == DESKTOP_TITLE_INDEX && desktopAllowed) continue;
    if (_wcsicmp(title, ExcludedWindowTitles[i]) == 0) return 1;
  }
  return 0;
}

// The window's own icon, else one extracted from its executable, else the
// default icon; the flag tells whether the row owns the icon.
// A window that does not answer in time counts as having no icon, so a hung
// program never hangs the refresh.
static void FindWindowIcon(WindowRecord* row, int big) {
  row->iconExtracted = 0;
  DWORD_PTR answer = 0;
  AskWindow(row->window, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0, &answer);
  row->icon = (HICON)answer;
  if (row->icon) return;
  row->icon = ExtractFileIcon(row->fullPath, big);
  if (row->icon) {
    row->iconExtracted = 1;
    return;
  }
  row->icon = big ? GdiResources.DefaultIconLarge : GdiResources.DefaultIconSmall;
}

// The heap total of a window's process: walked once per refresh, and taken
// from an earlier row of the same process when there is one (rows 0 ..
// rowsFilled - 1 are this refresh's).
static DWORD ProcessHeapTotal(DWORD processId, int rowsFilled) {
  for (int i = 0; i < rowsFilled; ++i)
    if (WindowTable.rows[i].processId == processId) return WindowTable.rows[i].memoryBytes;
  HeapList heaps;
  memset(&heaps, 0, sizeof(heaps));
  WalkProcessHeaps(processId, &heaps);
  return heaps.total;
}

void RefreshWindowList(HWND list) {
  HCURSOR previousCursor;
  int previous = BeginRefresh(list, &previousCursor);

  for (int i = 0; i < WindowTable.count; ++i) {
    WindowRecord* row = &WindowTable.rows[i];
    if (row->iconExtracted && row->icon) DestroyIcon(row->icon);
    row->icon = NULL;
    row->iconExtracted = 0;
    free(row->title);
    row->title = NULL;
  }
  WindowTable.count = 0;

  int count = 0;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT)) {
    // The table holds 32 rows; windows past them are not listed.
    if (count == TASK_TABLE_ROWS) break;
    if (!IsWindowVisible(window)) continue;
    int n = GetWindowTextLengthW(window);
    if (n == 0) continue;
    WCHAR* title = (WCHAR*)malloc(sizeof(WCHAR) * (n + 1));
    if (!title) continue;
    title[0] = 0;
    GetWindowTextW(window, title, n + 1);
    if (IsExcludedWindowTitle(title, Settings.ShowDesktop)) {
      free(title);
      continue;
    }

    WindowRecord* row = &WindowTable.rows[count];
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The same path rules as the process view: a path the system cannot
    // give leaves both fields empty, one without a backslash no directory.
    GetProcessFilePaths(processId, row->fullPath, row->directory);

    row->window = window;
    row->processId = processId;
    row->memoryBytes = ProcessHeapTotal(processId, count);
    row->title = title;
    FindWindowIcon(row, Settings.BigItemsWindows);
    ++count;
  }
  WindowTable.count = count;

  for (int j = 0; j < WindowTable.count; ++j) {
    ListInsertItem(list, j, WindowTable.rows[j].title, j);
    ListSetSubItemText(list, 1, j, FormatMemory((float)WindowTable.rows[j].memoryBytes));
  }
  EndRefresh(list, previous, previousCursor);
}

void RefreshCurrentView(HWND list) {
  if (Settings.ViewData == VIEW_PROCESSES) {
    RefreshProcessList(list);
    ConfirmText = TEXT("Вы действительно хотите завершить выбранный процесс?");
  } else if (Settings.ViewData == VIEW_WINDOWS) {
    RefreshWindowList(list);
    ConfirmText = TEXT("Вы действительно хотите закрыть выбранное окно?");
  }
}
