// The process and window tables behind the main list, their refresh, the
// memory texts, the sort order and the list operations the program shares.
// tolvane.rc includes this header for the numbers of the tasks' icons.
#pragma once

#include <windows.h>
#include <commctrl.h>

#define IDI_TERMINATE 135     // the terminate confirmation
#define IDI_SEND_MESSAGE 143  // the send-message dialog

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

// One entry of the main list as every part of the program reads it,
// whichever view shows it: a row of ProcessTable in the process view, of
// WindowTable in the window view. The texts are the table's own and last
// until the next refresh; a caller that keeps an entry longer copies them.
typedef struct TaskEntry {
  DWORD processId;
  const WCHAR* name;  // the executable's name, or the window's title
  const WCHAR* directory;
  const WCHAR* fullPath;
  DWORD memoryBytes;
  HICON icon;   // the row's own icon, at the size of the list's rows
  HWND window;  // null in the process view
} TaskEntry;

// Reads table row `row` (a list item's param) of the current view. 1 when
// the view has that row; else 0, with empty texts, zeros and null handles.
int GetTaskEntry(LPARAM row, TaskEntry* entry);

extern ProcessTableRecord ProcessTable;
extern WindowTableRecord WindowTable;
extern int SortColumn;
extern int SortAscending;
extern HIMAGELIST RowImageList;
extern const WCHAR* ConfirmText;

#define EXCLUDED_WINDOW_TITLE_COUNT 6
extern const WCHAR* const ExcludedWindowTitles[EXCLUDED_WINDOW_TITLE_COUNT];
// The entry "Desktop", excluded only while ShowDesktop is off.
#define DESKTOP_TITLE_INDEX 1
// 1 when `title` is one of the excluded titles, letter case aside; with
// `desktopAllowed` non-zero, "Desktop" is not among them.
int IsExcludedWindowTitle(const WCHAR* title, int desktopAllowed);

// How long, in milliseconds, the program waits for a window of another
// program to answer a message it sends. A window the system already knows to
// be hung is not waited for at all, so N windows never hold the program
// longer than N times this.
#define WINDOW_ANSWER_TIMEOUT 500

// Sends a message to a window that may belong to another program, waiting at
// most WINDOW_ANSWER_TIMEOUT. 1 with its answer, or 0 (answer 0) when it
// did not answer in time or is gone.
int AskWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer);

// The first large (or small) icon of an executable, or 0 when it has none.
HICON ExtractFileIcon(const WCHAR* path, int large);

void RefreshCurrentView(HWND list);
void RefreshProcessList(HWND list);
void RefreshWindowList(HWND list);
// The big-items option of the current view: 1 when its rows are large.
int CurrentViewHasBigItems(void);
// Fits the two columns of a list like the main list to the screen's width.
void FitColumnWidths(HWND list);
const WCHAR* FormatMemory(float bytes);
int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM column);

LRESULT ListInsertColumn(HWND list, int column, const WCHAR* text, int width);
int ListInsertItem(HWND list, int row, const WCHAR* text, LPARAM param);
void ListSetSubItemText(HWND list, int subItem, int row, const WCHAR* text);
LPARAM ListGetItemParam(HWND list, int row);
void ListSetItemParam(HWND list, int row, LPARAM param);
// Selects and focuses item `row` (the others keep their state) and scrolls
// it into view, part of it being enough.
void ListSelectItem(HWND list, int row);
