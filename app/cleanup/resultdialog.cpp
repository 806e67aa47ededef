// The result of a memory cleanup: the available memory before and after and
// the amount freed, in megabytes, and "do not show again".
#include "cleanup/cleanup.h"
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"

#include <stdio.h>

static void SetMegabytes(HWND dialog, int id, float bytes, const WCHAR* format) {
  WCHAR text[32];
  swprintf(text, format, (double)(bytes * (1.0f / 1048576.0f)));
  SetDlgItemTextW(dialog, id, text);
  SendDlgItemMessageW(dialog, id, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
}

static void InitResultDialog(HWND dialog, const MemoryResult* result) {
  SetMegabytes(dialog, IDC_MEMORY_BEFORE, result->before, TEXT("%.4g"));
  SetMegabytes(dialog, IDC_MEMORY_AFTER, result->after, TEXT("%.4g"));
  SetMegabytes(dialog, IDC_MEMORY_FREED, result->freed, TEXT("%.3g"));
  CheckDlgButton(dialog, IDC_DONT_SHOW_AGAIN, Settings.ShowMemStatus ? BST_UNCHECKED : BST_CHECKED);
  SetFocus(GetDlgItem(dialog, IDOK));
}

INT_PTR CALLBACK MemoryResultDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitResultDialog(dialog, (const MemoryResult*)lParam);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_DONT_SHOW_AGAIN:
          Settings.ShowMemStatus = IsDlgButtonChecked(dialog, IDC_DONT_SHOW_AGAIN) == BST_CHECKED ? 0 : 1;
          return TRUE;
        case IDOK:
          EndDialog(dialog, IDOK);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndDialog(dialog, IDOK);
      return TRUE;
    case WM_SETTINGCHANGE:
      CentreDialogInWorkArea(dialog);
      return TRUE;
    case WM_DRAWITEM:
      return DrawOwnerButton(GetDlgItem(dialog, (int)wParam), (const DRAWITEMSTRUCT*)lParam);
    default:
      return FALSE;
  }
}
