// The process and window tables behind the main list, their refresh, the
// memory texts, the sort order and the list operations the program shares.
#pragma once

#include <windows.h>
#include <commctrl.h>

#define TASK_TABLE_ROWS 32

typedef struct ProcessRecord {
  DWORD processId;
  WCHAR directory[MAX_PATH];
  WCHAR exeName[MAX_PATH];
  WCHAR fullPath[MAX_PATH];
  DWORD memoryBytes;
  HICON icon;
} ProcessRecord;

typedef struct ProcessTableRecord {
  ProcessRecord rows[TASK_TABLE_ROWS];
  int count;
} ProcessTableRecord;

typedef struct WindowRecord {
  HWND window;
  DWORD processId;
  WCHAR directory[MAX_PATH];
  WCHAR fullPath[MAX_PATH];
  WCHAR* title;
  DWORD memoryBytes;
  HICON icon;
  DWORD iconExtracted;
} WindowRecord;

typedef struct WindowTableRecord {
  WindowRecord rows[TASK_TABLE_ROWS];
  int count;
} WindowTableRecord;

extern ProcessTableRecord ProcessTable;
extern WindowTableRecord WindowTable;
extern int SortColumn;
extern int SortAscending;
extern HIMAGELIST RowImageList;
extern const WCHAR* ConfirmText;

#define EXCLUDED_WINDOW_TITLE_COUNT 6
extern const WCHAR* const ExcludedWindowTitles[EXCLUDED_WINDOW_TITLE_COUNT];

void RefreshCurrentView(HWND list);
void RefreshProcessList(HWND list);
void RefreshWindowList(HWND list);
void FitColumnWidths(void);
const WCHAR* FormatMemory(float bytes);
int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM column);

LRESULT ListInsertColumn(HWND list, int column, const WCHAR* text, int width);
int ListInsertItem(HWND list, int row, const WCHAR* text, LPARAM param);
void ListSetSubItemText(HWND list, int subItem, int row, const WCHAR* text);
LPARAM ListGetItemParam(HWND list, int row);
void ListSetItemParam(HWND list, int row, LPARAM param);
