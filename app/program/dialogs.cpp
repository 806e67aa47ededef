// Opening the program's dialogs from their templates, putting a menu
// resource on the Pocket PC menu bar of a window, and making a dialog
// full-screen with the one-key menu bar.
#include "program/program.h"

#include <aygshell.h>
#include <string.h>

HWND CreateMenuBar(HINSTANCE instance, int menuId, HWND parent, DWORD flags) {
  HWND existing = SHFindMenuBar(parent);
  if (existing) DestroyWindow(existing);

  SHMENUBARINFO info;
  memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.hwndParent = parent;
  info.dwFlags = flags | SHCMBF_HMENU;
  info.nToolBarId = (UINT)menuId;
  info.hInstRes = instance;
  if (!SHCreateMenuBar(&info)) return NULL;
  return info.hwndMB;
}

INT_PTR ShowProgramDialog(int id, HWND owner, DLGPROC proc, LPARAM param) {
  HRSRC found = FindResourceW(AppInstance, MAKEINTRESOURCE(id), RT_DIALOG);
  if (!found) return -1;
  HGLOBAL loaded = LoadResource(AppInstance, found);
  if (!loaded) return -1;
  return DialogBoxIndirectParamW(AppInstance, (LPCDLGTEMPLATEW)LockResource(loaded), owner, proc, param);
}

void CentreDialogInWorkArea(HWND dialog) {
  RECT work, now;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) || !GetWindowRect(dialog, &now)) return;
  // The menu bar's band at the bottom of the screen stays on top of the dialog.
  work.bottom -= ScaleByDpi(SHELL_BAR_HEIGHT, DpiY);
  int width = now.right - now.left, height = now.bottom - now.top;
  int x = work.left + (work.right - work.left - width) / 2;
  int y = work.top + (work.bottom - work.top - height) / 2;
  // One larger than the work area keeps its top left corner in view.
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitFullScreenDialog(HWND dialog, DWORD flags) {
  SHINITDLGINFO init;
  memset(&init, 0, sizeof(init));
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  init.dwFlags = flags;
  SHInitDialog(&init);
  CreateMenuBar(AppInstance, IDR_OK_MENUBAR, dialog, SHCMBF_HIDESIPBUTTON);
}
