// The About dialog: icon, version, terms of use and the support address,
// which starts the device's mail client with a prepared message when tapped.
// It follows the screen between its portrait and landscape templates.
#include "about/about.h"
#include "look/look.h"
#include "program/program.h"

#include <aygshell.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>

WNDPROC MailLinkPreviousProc;

void ShowAboutDialog(void) {
  ShowProgramDialog(IDD_ABOUT_PORTRAIT, MainWindow, AboutDialogProc, 0);
}

// A new message to the support address with a subject and a greeting.
static void StartSupportMail(void) {
  WCHAR parameters[256];
  _snwprintf(parameters, 255,
             TEXT("-to \"%s\" -subject \"Вопрос по программе Tolvane\" -body \"Привет Ostrovel!\n\n\""),
             SUPPORT_MAIL_ADDRESS);
  parameters[255] = 0;
  SHELLEXECUTEINFO info;
  memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.lpFile = TEXT("\\Windows\\tmail.exe");
  info.lpParameters = parameters;
  ShellExecuteEx(&info);
}

// A tap on the address starts the mail client and goes no further. Every
// other message gets the control's own answer, so that it goes on painting
// and, above all, answering the hit test that brings it the taps.
LRESULT CALLBACK MailLinkProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    StartSupportMail();
    return 0;
  }
  return CallWindowProcW(MailLinkPreviousProc, control, message, wParam, lParam);
}

static void OnInitDialog(HWND dialog) {
  InitFullScreenDialog(dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
  SendDlgItemMessageW(dialog, IDC_ABOUT_VERSION, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
  SendDlgItemMessageW(dialog, IDC_ABOUT_MAIL, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
  HWND mail = GetDlgItem(dialog, IDC_ABOUT_MAIL);
  MailLinkPreviousProc = (WNDPROC)(LONG_PTR)SetWindowLongW(mail, GWL_WNDPROC, (LONG)(LONG_PTR)MailLinkProc);
}

// The templates leave the version and the address empty (the relayout
// empties them again on every turn); both are set after it.
static void OnSize(HWND dialog) {
  RelayoutDialog(AppInstance, dialog, LandscapeScreen() ? IDD_ABOUT_LANDSCAPE : IDD_ABOUT_PORTRAIT);
  SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, VERSION_TEXT);
  SetDlgItemTextW(dialog, IDC_ABOUT_MAIL, SUPPORT_MAIL_ADDRESS);
}

static INT_PTR OnControlColor(HDC dc, HWND control) {
  if (GetDlgCtrlID(control) != IDC_ABOUT_MAIL) return 0;
  SetTextColor(dc, RGB(0, 0, 255));
  return (INT_PTR)GdiResources.WhiteBrush;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return FALSE;
    case WM_SIZE:
      OnSize(dialog);
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColor((HDC)wParam, (HWND)lParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      return 0;
    case WM_CLOSE:
      EndDialog(dialog, IDOK);
      return 0;
    default:
      return 0;
  }
}
