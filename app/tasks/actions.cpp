// Terminating, re-prioritising and finding the process of the selected entry.
#include "settings/settings.h"
#include "program/program.h"
#include "system/system.h"
#include "tasks/actions.h"
#include "tasks/tasks.h"

#include <stdio.h>
#include <string.h>

int TerminateDone;

static void ShowError(HWND owner, const WCHAR* text) {
  WCHAR message[160];
  swprintf(message, TEXT("%s\n\nКод ошибки: %d"), text, (int)GetLastError());
  MessageBoxW(owner, message, MAIN_WINDOW_TITLE, MB_TOPMOST | MB_ICONERROR);
}

// The program's own process is ended as the user closes the program, so
// that the options are saved first: terminating it would end the program
// on the spot with nothing saved.
static int TerminateProcessById(DWORD processId) {
  if (processId == GetCurrentProcessId()) {
    PostMessageW(MainWindow, WM_CLOSE, 0, 0);
    return 1;
  }
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
  if (!process) return 0;
  BOOL ended = TerminateProcess(process, 0);
  DWORD error = GetLastError();
  CloseHandle(process);
  SetLastError(error);
  return ended;
}

// The system lets a thread destroy only the windows it made itself. Another
// program's window is therefore asked to close, and counts as closed when it
// is gone afterwards; one that stays reports why it could not be destroyed.
// The program's own main window is closed as the user closes it, so that
// the options are saved and the program ends instead of running on without
// a window.
static int CloseWindowOf(HWND window) {
  if (window == MainWindow) {
    PostMessageW(MainWindow, WM_CLOSE, 0, 0);
    return 1;
  }
  if (DestroyWindow(window)) return 1;
  DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) return 0;
  DWORD_PTR answer = 0;
  if (!AskWindow(window, WM_CLOSE, 0, 0, &answer)) {
    if (!IsWindow(window)) return 1;
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (!IsWindow(window)) return 1;
  SetLastError(error);
  return 0;
}

// A window entry is closed, a process entry ended.
int TerminateSelected(void) {
  TerminateDone = 0;
  TaskEntry entry;
  if (!GetTaskEntry(SelectedTableRow(), &entry)) return 0;
  int result = entry.window ? CloseWindowOf(entry.window) : TerminateProcessById(entry.processId);
  if (result) {
    TerminateDone = 1;
    return result;
  }
  ShowError(GetForegroundWindow(), TEXT("Ошибка при завершении процесса"));
  return 0;
}

void ChangeSelectedPriority(int level) {
  if (Settings.WarningOnChangePriority &&
      MessageBoxW(MainWindow,
                  TEXT("Изменение класса приоритетета процесса может привести к нежелательным результатам\n\n")
                      TEXT("Вы действительно хотите изменить класс приоритета этого процесса?"),
                  TEXT("Изменение приоритета"), MB_TOPMOST | MB_ICONWARNING | MB_YESNO) != IDYES)
    return;
  if (!SetProcessPriorityLevel(GetSelectedProcessId(), level))
    ShowError(MainWindow, TEXT("Ошибка при изменении класса приоритета процесса"));
}

// With nothing selected in the window view there is no process to go to:
// the view stays as it is.
int GoToProcess(void) {
  if (Settings.ViewData == VIEW_PROCESSES) return 0;
  if (SendMessageW(MainList, LVM_GETNEXTITEM, (WPARAM)-1, MAKELPARAM(LVNI_SELECTED, 0)) == -1) return 0;
  DWORD processId = GetSelectedProcessId();
  Settings.ViewData = VIEW_PROCESSES;
  RefreshCurrentView(MainList);

  int found = 0;
  int count = (int)SendMessageW(MainList, LVM_GETITEMCOUNT, 0, 0);
  for (int i = 0; i < count && i < TASK_TABLE_ROWS; ++i) {
    TaskEntry entry;
    if (!GetTaskEntry(i, &entry) || entry.processId != processId) continue;
    for (int j = 0; j < count; ++j) {
      if ((int)ListGetItemParam(MainList, j) != i) continue;
      ListSelectItem(MainList, j);
      found = 1;
    }
  }
  return found;
}
