// The help dialog: the program's HTML help page in the device's HTML viewer,
// over the whole screen between the bars. It has no landscape template; a
// turn of the screen closes it.
#include "about/about.h"
#include "program/program.h"

#include <aygshell.h>
#include <htmlctrl.h>
#include <stdlib.h>
#include <string.h>

typedef BOOL(WINAPI* InitHtmlControlProc)(HINSTANCE instance);

FARPROC InitHtmlControlEntry;
// The library stays loaded while the dialog and its viewer live.
static HMODULE HtmlViewLibrary;

void ShowHelpDialog(void) {
  ShowProgramDialog(IDD_HELP, MainWindow, HelpDialogProc, 0);
  // The dialog and the viewer window are gone: the library can go.
  if (HtmlViewLibrary) {
    FreeLibrary(HtmlViewLibrary);
    HtmlViewLibrary = NULL;
  }
}

// The page's resource has no terminating NUL; the viewer gets its bytes
// followed by one.
HWND CreateHtmlView(HWND parent, int width, int height) {
  HWND view = CreateWindowExW(0, WC_HTML, NULL, WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent, NULL,
                              AppInstance, NULL);
  if (!view) return NULL;
  HRSRC found = FindResourceW(AppInstance, MAKEINTRESOURCE(IDR_HELP_PAGE), RT_HTML);
  HGLOBAL loaded = found ? LoadResource(AppInstance, found) : NULL;
  ShowWindow(view, SW_SHOW);
  SendMessageW(view, WM_ACTIVATE, 0, 0);
  if (loaded) {
    DWORD size = SizeofResource(AppInstance, found);
    char* text = (char*)malloc(size + 1);
    if (text) {
      memcpy(text, LockResource(loaded), size);
      text[size] = 0;
      SendMessageW(view, DTM_ADDTEXT, 0, (LPARAM)text);
      free(text);
    }
  }
  SendMessageW(view, DTM_ENDOFSOURCE, 0, 0);
  SendMessageW(view, DTM_ENABLECLEARTYPE, 0, 1);
  return view;
}

static void OnInitDialog(HWND dialog) {
  InitFullScreenDialog(dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU);

  // A second handle would be released only once; keep the one there is.
  if (!HtmlViewLibrary) HtmlViewLibrary = LoadLibraryW(TEXT("htmlview.dll"));
  InitHtmlControlEntry = NULL;
  if (HtmlViewLibrary) {
    InitHtmlControlEntry = GetProcAddressW(HtmlViewLibrary, TEXT("InitHTMLControl"));
    if (InitHtmlControlEntry) ((InitHtmlControlProc)(void (*)(void))InitHtmlControlEntry)(AppInstance);
  }

  // The viewer takes the main window's size.
  RECT place;
  GetMainWindowRect(&place);
  if (!CreateHtmlView(dialog, place.right - place.left, place.bottom - place.top))
    MessageBoxW(MainWindow, TEXT("Ошибка при создании HTML объекта"), TEXT("Tolvane"), MB_TOPMOST | MB_ICONERROR);
}

INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      return 0;
    case WM_CLOSE:
    case WM_SETTINGCHANGE:
      EndDialog(dialog, IDOK);
      return 0;
    default:
      return 0;
  }
}
