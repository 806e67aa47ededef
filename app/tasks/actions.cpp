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

// A process ID names the entry's process while a running process has it
// under the entry's name. One that no process has is left to the system
// calls, which fail with their own code; one that another program's process
// has now counts as gone too, with the code the system gives for an ID that
// names no process.
static int ProcessIsEntrys(const KeptEntry* entry) {
  WCHAR name[SYSTEM_TEXT_CHARS];
  if (!FindProcessName(entry->processId, name) || !_wcsicmp(name, entry->exeName)) return 1;
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

// Likewise a window handle: a window that has gone fails the calls on it;
// one of another process under the same handle counts as gone.
static int WindowIsEntrys(const KeptEntry* entry) {
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(entry->window, &processId) || processId == entry->processId) return 1;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return 0;
}

// The program's own process is ended as the user closes the program, so
// that the options are saved first: terminating it would end the program
// on the spot with nothing saved.
static int TerminateProcessOf(const KeptEntry* entry) {
  if (entry->processId == GetCurrentProcessId()) {
    PostMessageW(MainWindow, WM_CLOSE, 0, 0);
    return 1;
  }
  HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry->processId);
  if (!process) return 0;
  // The handle holds the process the ID names now: that is the one asked
  // about only while it still has the entry's name.
  BOOL ended = ProcessIsEntrys(entry) && TerminateProcess(process, 0);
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
static int CloseWindowOf(const KeptEntry* entry) {
  HWND window = entry->window;
  if (window == MainWindow) {
    PostMessageW(MainWindow, WM_CLOSE, 0, 0);
    return 1;
  }
  if (!WindowIsEntrys(entry)) return 0;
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
int TerminateEntry(const KeptEntry* entry) {
  TerminateDone = 0;
  if (!entry->taken) return 0;
  int result = entry->window ? CloseWindowOf(entry) : TerminateProcessOf(entry);
  if (result) {
    TerminateDone = 1;
    return result;
  }
  ShowError(GetForegroundWindow(), TEXT("Ошибка при завершении процесса"));
  return 0;
}

int TerminateSelected(void) {
  KeptEntry entry;
  TakeSelectedEntry(&entry);
  return TerminateEntry(&entry);
}

// The process is taken before the question: the answer changes the level
// of the process the user was asked about.
void ChangeSelectedPriority(int level) {
  KeptEntry entry;
  TakeSelectedEntry(&entry);
  if (Settings.WarningOnChangePriority &&
      MessageBoxW(MainWindow,
                  TEXT("Изменение класса приоритетета процесса может привести к нежелательным результатам\n\n")
                      TEXT("Вы действительно хотите изменить класс приоритета этого процесса?"),
                  TEXT("Изменение приоритета"), MB_TOPMOST | MB_ICONWARNING | MB_YESNO) != IDYES)
    return;
  if (!ProcessIsEntrys(&entry) || !SetProcessPriorityLevel(entry.processId, level))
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
