// The terminate confirmation: the selected entry's icon and name, the
// question of the current view, and "Да" / "Нет".
#include "look/look.h"
#include "program/program.h"
#include "tasks/actions.h"
#include "tasks/tasks.h"

static HICON TerminateIcon;
// The entry the question is about, taken when it opens.
static KeptEntry ConfirmedEntry;

static void EndTerminateDialog(HWND dialog) {
  ReleaseSelectedIcon(TerminateIcon);
  TerminateIcon = NULL;
  EndDialog(dialog, IDOK);
}

// The entry's icon below the dialog's own, at a place that grows with the
// density as the template's controls do.
static void PaintTerminateDialog(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  if (TerminateIcon)
    DrawIconEx(dc, ScaleByDpi(9, DpiX), ScaleByDpi(55, DpiY), TerminateIcon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0, NULL,
               DI_NORMAL);
  EndPaint(dialog, &paint);
}

INT_PTR CALLBACK TerminateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      TakeSelectedEntry(&ConfirmedEntry);
      TerminateIcon = GetSelectedIcon();
      SendDlgItemMessageW(dialog, IDC_ENTRY_NAME, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
      SetDlgItemTextW(dialog, IDC_CONFIRM_TEXT, ConfirmText ? ConfirmText : TEXT(""));
      SetDlgItemTextW(dialog, IDC_ENTRY_NAME, GetSelectedName());
      SetFocus(GetDlgItem(dialog, IDC_TERMINATE_NO));
      MessageBeep(MB_ICONWARNING);
      TerminateDone = 0;
      return FALSE;
    case WM_PAINT:
      PaintTerminateDialog(dialog);
      return TRUE;
    case WM_DRAWITEM:
      if (wParam != IDC_TERMINATE_YES && wParam != IDC_TERMINATE_NO) return FALSE;
      return DrawOwnerButton(GetDlgItem(dialog, (int)wParam), (const DRAWITEMSTRUCT*)lParam);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_TERMINATE_YES:
          TerminateEntry(&ConfirmedEntry);
          EndTerminateDialog(dialog);
          return TRUE;
        case IDC_TERMINATE_NO:
          EndTerminateDialog(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndTerminateDialog(dialog);
      return TRUE;
    case WM_SETTINGCHANGE:
      CentreDialogInWorkArea(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}
