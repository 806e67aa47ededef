// Opening the program's dialogs from their templates, and making one
// full-screen with the one-key menu bar.
#include "shell/tolvane.h"

#include <string.h>

INT_PTR ShowProgramDialog(int id, HWND owner, DLGPROC proc, LPARAM param) {
  HRSRC found = FindResourceW(AppInstance, MAKEINTRESOURCE(id), RT_DIALOG);
  if (!found) return -1;
  HGLOBAL loaded = LoadResource(AppInstance, found);
  if (!loaded) return -1;
  return DialogBoxIndirectParamW(AppInstance, (LPCDLGTEMPLATEW)LockResource(loaded), owner, proc, param);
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
