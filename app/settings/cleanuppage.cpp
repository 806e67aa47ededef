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
// The shortcut is written under this name beside it, then moved into place.
#define SHORTCUT_TEMP_NAME TEXT("\\DizeVAR.lnk.tmp")
#define SHORTCUT_TEMP_NAME_CHARS 16
#define SHORTCUT_ERROR_CHARS 160
// Enough of an existing file's first line to see whether it is a shortcut.
#define SHORTCUT_LINE_CHARS (2 * MAX_PATH)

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

// What the shell reads as a shortcut: digits, '#', and a command line whose
// first word (in double quotes when it holds spaces) names a program.
static int IsShortcutLine(const WCHAR* line) {
  const WCHAR* at = line;
  while (*at >= TEXT('0') && *at <= TEXT('9')) at++;
  if (at == line || *at != TEXT('#')) return 0;
  at++;
  while (*at == TEXT(' ') || *at == TEXT('\t')) at++;
  if (*at == TEXT('"')) {
    const WCHAR* close = wcschr(at + 1, TEXT('"'));
    return close && close > at + 1;
  }
  return *at != 0 && *at != TEXT('\r') && *at != TEXT('\n');
}

// 1 when a shortcut stands under the name already, whichever program it
// starts; 0 when there is no file, or one that is no shortcut (an empty or
// damaged one), which is to be replaced.
static int ShortcutExists(const WCHAR* path, int* fileExists) {
  *fileExists = 0;
  FILE* existing = _wfopen(path, TEXT("r"));
  if (!existing) return 0;
  *fileExists = 1;
  WCHAR line[SHORTCUT_LINE_CHARS];
  int valid = fgetws(line, SHORTCUT_LINE_CHARS, existing) != NULL && IsShortcutLine(line);
  fclose(existing);
  return valid;
}

// The shortcut is written whole under a temporary name in the same folder
// and then moved into place, so that the Start menu holds it entire or not
// at all, whenever the program is stopped. A file that cannot be written is
// not left behind: the user is told, and success is told only for a
// shortcut that was written, closed and put in place.
void CreateCleanupShortcut(HWND page) {
  WCHAR modulePath[MAX_PATH];
  WCHAR shortcutPath[MAX_PATH];
  WCHAR tempPath[MAX_PATH];
  memset(modulePath, 0, sizeof(modulePath));
  memset(shortcutPath, 0, sizeof(shortcutPath));
  GetModuleFileNameW(AppInstance, modulePath, MAX_PATH);
  SHGetSpecialFolderPath(page, shortcutPath, CSIDL_PROGRAMS, TRUE);
  if (wcslen(shortcutPath) + SHORTCUT_TEMP_NAME_CHARS >= MAX_PATH) {
    ShowShortcutError(page, ERROR_INSUFFICIENT_BUFFER);
    return;
  }
  wcscpy(tempPath, shortcutPath);
  wcscat(tempPath, SHORTCUT_TEMP_NAME);
  wcscat(shortcutPath, SHORTCUT_NAME);

  int damaged;
  if (ShortcutExists(shortcutPath, &damaged)) {
    ShowShortcutInfo(page, TEXT("Ярлык в меню уже есть"));
    return;
  }

  SetLastError(0);
  FILE* file = _wfopen(tempPath, TEXT("w"));
  if (!file) {
    ShowShortcutError(page, GetLastError());
    return;
  }
  if (!WriteShortcut(file, modulePath) || (damaged && !DeleteFileW(shortcutPath)) ||
      !MoveFileW(tempPath, shortcutPath)) {
    DWORD error = GetLastError();
    DeleteFileW(tempPath);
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
