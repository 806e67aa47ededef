// The memory-cleanup page of the settings sheet: the three options of the
// cleanup and the button that puts "DizeVAR.lnk" into the Start menu, which
// starts the program with "-free".
#include "look/look.h"
#include "settings/settings.h"
#include "settings/sheet.h"
#include "program/program.h"

#include <shellapi.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>

#define SHORTCUT_NAME TEXT("\\DizeVAR.lnk")
#define SHORTCUT_NAME_CHARS 12
#define SHORTCUT_ERROR_CHARS 160

static void ShowShortcutInfo(HWND page, const WCHAR* text) {
  MessageBoxW(page, text, MAIN_WINDOW_TITLE, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
}

static void ShowShortcutError(HWND page, DWORD error) {
  WCHAR text[SHORTCUT_ERROR_CHARS];
  swprintf(text, TEXT("Не удалось создать ярлык в меню \"Пуск\"\n\nКод ошибки: %d"), (int)error);
  MessageBoxW(page, text, MAIN_WINDOW_TITLE, MB_OK | MB_ICONERROR | MB_TOPMOST);
}

// Writes the shortcut's one line: a count, '#', and the command line, the
// module path quoted when it holds a space. The count stays 33 whatever the
// line's length, as the shell only looks for the '#'. Stored as the
// runtime's text stream stores it, with no line end and no terminating zero.
// 0 (with the last error kept) when any step of writing or closing fails.
static int WriteShortcut(FILE* file, const WCHAR* modulePath) {
  const WCHAR* format = wcschr(modulePath, TEXT(' ')) ? TEXT("33#\"%s\" -free") : TEXT("33#%s -free");
  int written = fwprintf(file, format, modulePath) >= 0;
  if (fflush(file) != 0) written = 0;
  if (fclose(file) != 0) written = 0;
  return written;
}

// A file that cannot be written is not left half-written: what was made of
// it is deleted, and the user is told; success is told only for a file that
// was written and closed.
void CreateCleanupShortcut(HWND page) {
  WCHAR modulePath[MAX_PATH];
  WCHAR shortcutPath[MAX_PATH];
  memset(modulePath, 0, sizeof(modulePath));
  memset(shortcutPath, 0, sizeof(shortcutPath));
  GetModuleFileNameW(AppInstance, modulePath, MAX_PATH);
  SHGetSpecialFolderPath(page, shortcutPath, CSIDL_PROGRAMS, TRUE);
  if (wcslen(shortcutPath) + SHORTCUT_NAME_CHARS >= MAX_PATH) {
    ShowShortcutError(page, ERROR_INSUFFICIENT_BUFFER);
    return;
  }
  wcscat(shortcutPath, SHORTCUT_NAME);

  FILE* existing = _wfopen(shortcutPath, TEXT("r"));
  if (existing) {
    fclose(existing);
    ShowShortcutInfo(page, TEXT("Ярлык в меню уже есть"));
    return;
  }

  SetLastError(0);
  FILE* file = _wfopen(shortcutPath, TEXT("w"));
  if (!file) {
    ShowShortcutError(page, GetLastError());
    return;
  }
  if (!WriteShortcut(file, modulePath)) {
    DWORD error = GetLastError();
    DeleteFileW(shortcutPath);
    ShowShortcutError(page, error);
    return;
  }
  ShowShortcutInfo(page, TEXT("Ярлык успешно создан"));
}

static void LoadPage(HWND page) {
  SetPageCheck(page, IDC_CLEANUP_CLOSE_PROGRAMS, Settings.CloseRunningProgram);
  SetPageCheck(page, IDC_CLEANUP_SHOW_RESULT, Settings.ShowMemStatus);
  SetPageCheck(page, IDC_CLEANUP_SOUND, Settings.SoundPlay);
}

static void OnApply(HWND page) {
  Settings.CloseRunningProgram = PageCheck(page, IDC_CLEANUP_CLOSE_PROGRAMS);
  Settings.ShowMemStatus = PageCheck(page, IDC_CLEANUP_SHOW_RESULT);
  Settings.SoundPlay = PageCheck(page, IDC_CLEANUP_SOUND);
}

static void OnCommand(HWND page, int id) {
  if (id == IDC_CLEANUP_SHORTCUT) CreateCleanupShortcut(page);
}

static const SettingsPageHandlers CleanupPage = {IDD_CLEANUP_PORTRAIT, IDD_CLEANUP_LANDSCAPE, LoadPage, OnCommand,
                                                  OnApply};

INT_PTR CALLBACK CleanupPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DRAWITEM) return SettingsPageMessage(&CleanupPage, page, message, wParam, lParam);
  if (wParam != IDC_CLEANUP_SHORTCUT) return 0;
  return DrawOwnerButton(GetDlgItem(page, IDC_CLEANUP_SHORTCUT), (const DRAWITEMSTRUCT*)lParam);
}
