// The memory cleanup: every heap compacted, every top-level window asked to
// give memory back (and the open programs closed when the user wants it),
// the system paged out, then the figures.
#include "cleanup/cleanup.h"
#include "settings/settings.h"
#include "program/program.h"
#include "system/entrypoints.h"
#include "system/system.h"
#include "tasks/tasks.h"

#include <mmsystem.h>
#include <shellapi.h>
#include <string.h>

static float AvailablePhysicalMemory(void) {
  MEMORYSTATUS status;
  memset(&status, 0, sizeof(status));
  status.dwLength = sizeof(status);
  GlobalMemoryStatus(&status);
  return (float)status.dwAvailPhys;
}

static int IsToBeClosed(HWND window) {
  if (!Settings.CloseRunningProgram || !IsWindowVisible(window) || window == MainWindow) return 0;
  if (GetWindowTextLengthW(window) == 0) return 0;
  WCHAR title[MAX_PATH];
  title[0] = 0;
  GetWindowTextW(window, title, MAX_PATH);
  // The windows the list never shows are never closed, "Desktop" included.
  return title[0] != 0 && !IsExcludedWindowTitle(title, 0);
}

// The top-level windows are listed before the first message goes out, in Z
// order: a close may take more windows with it than the one closed (a
// program that ends with its window takes its other windows along), and a
// walk from window to window would stop at the first that went. Windows that
// are gone by their turn are skipped; more windows than the list holds are
// more than a device shows, and the rest are left alone.
#define CLEANUP_WINDOW_SLOTS 512
static HWND CleanupWindows[CLEANUP_WINDOW_SLOTS];

static int ListTopLevelWindows(void) {
  int count = 0;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_HWNDFIRST); window && count < CLEANUP_WINDOW_SLOTS;
       window = GetWindow(window, GW_HWNDNEXT))
    CleanupWindows[count++] = window;
  return count;
}

// Each window is sent its messages with the time-out of every message to
// another program, so hung windows delay the walk by at most that each.
static void HibernateAndCloseWindows(void) {
  int count = ListTopLevelWindows();
  for (int i = 0; i < count; ++i) {
    HWND window = CleanupWindows[i];
    if (!IsWindow(window)) continue;
    DWORD_PTR answer = 0;
    AskWindow(window, WM_HIBERNATE, 0, 0, &answer);
    if (IsWindow(window) && IsToBeClosed(window)) AskWindow(window, WM_CLOSE, 0, 0, &answer);
  }
}

int FreeMemory(HWND owner) {
  HCURSOR previousCursor = SetCursor(LoadCursorW(NULL, IDC_WAIT));
  static ProcessSnapshot snapshot;  // over 50 KB: kept off the stack
  memset(&snapshot, 0, sizeof(snapshot));
  TakeProcessSnapshot(&snapshot);

  MemoryResult result;
  result.before = AvailablePhysicalMemory();
  result.after = result.before;
  result.freed = 0;

  for (int i = 0; i < (int)snapshot.count; ++i) CompactProcessHeaps(snapshot.ids[i]);
  HibernateAndCloseWindows();
  // A system without the entry point has nothing to page out on request;
  // the cleanup reports what the other steps gave back.
  if (ForcePageout) ForcePageout();
  SetCursor(previousCursor);

  if (Settings.SoundPlay) PlaySoundW(TEXT("\\Windows\\notify.wav"), NULL, SND_SYNC | SND_NODEFAULT);
  if (Settings.ShowMemStatus) {
    result.after = AvailablePhysicalMemory();
    result.freed = result.after - result.before;
    ShowProgramDialog(IDD_MEMORY_RESULT, owner, MemoryResultDialogProc, (LPARAM)&result);
  }
  SaveSettings();
  return 1;
}
