// The settings sheet: a full-screen property sheet of four pages with the
// tabs at the bottom and OK/Cancel on the menu bar, and what every page does
// the same way.
#include "settings/settings.h"
#include "settings/sheet.h"
#include "program/program.h"

#include <aygshell.h>
#include <commctrl.h>
#include <string.h>

// Asked of the sheet's callback: the Pocket PC form of the sheet.
#define POCKET_PC_SHEET_VERSION 0x20C
#define CLASS_NAME_CHARS 32

typedef struct SettingsPageRecord {
  int portraitTemplate;
  DLGPROC proc;
} SettingsPageRecord;

// In tab order; the tab text is the template's caption.
static const SettingsPageRecord SettingsPages[SETTINGS_PAGE_COUNT] = {
    {IDD_GENERAL_PORTRAIT, GeneralPageProc},
    {IDD_VIEW_PORTRAIT, ViewPageProc},
    {IDD_CLEANUP_PORTRAIT, CleanupPageProc},
    {IDD_ADVANCED_PORTRAIT, AdvancedPageProc},
};

void ShowSettingsSheet(int firstPage) {
  PROPSHEETPAGEW pages[SETTINGS_PAGE_COUNT];
  memset(pages, 0, sizeof(pages));
  for (int i = 0; i < SETTINGS_PAGE_COUNT; i++) {
    pages[i].dwSize = sizeof(PROPSHEETPAGEW);
    pages[i].dwFlags = PSP_DEFAULT;
    pages[i].hInstance = AppInstance;
    pages[i].pszTemplate = MAKEINTRESOURCE(SettingsPages[i].portraitTemplate);
    pages[i].pfnDlgProc = SettingsPages[i].proc;
  }

  PROPSHEETHEADERW header;
  memset(&header, 0, sizeof(header));
  header.dwSize = sizeof(PROPSHEETHEADERW);
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE;
  header.hwndParent = MainWindow;
  header.hInstance = AppInstance;
  header.pszCaption = TEXT("Настройки");
  header.nPages = SETTINGS_PAGE_COUNT;
  header.nStartPage = (UINT)firstPage;
  header.ppsp = pages;
  header.pfnCallback = SettingsSheetCallback;
  PropertySheetW(&header);
}

// Puts the tabs of the sheet's tab control at the bottom edge.
static void MoveTabsToBottom(HWND sheet) {
  WCHAR className[CLASS_NAME_CHARS];
  for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    className[0] = 0;
    GetClassNameW(child, className, CLASS_NAME_CHARS);
    if (wcscmp(className, WC_TABCONTROLW) == 0) {
      SetWindowLongW(child, GWL_STYLE, GetWindowLongW(child, GWL_STYLE) | TCS_BOTTOM);
      return;
    }
  }
}

int CALLBACK SettingsSheetCallback(HWND sheet, UINT message, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case PSCB_INITIALIZED:
      CreateMenuBar(AppInstance, IDR_OK_CANCEL_MENUBAR, sheet, SHCMBF_HIDESIPBUTTON);
      MoveTabsToBottom(sheet);
      return 0;
    case PSCB_GETVERSION:
      return POCKET_PC_SHEET_VERSION;
    default:
      return 0;
  }
}

static void InitSettingsPage(HWND page) {
  SHINITDLGINFO init;
  memset(&init, 0, sizeof(init));
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = page;
  init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&init);
}

// A square screen counts as portrait.
INT_PTR SettingsPageMessage(const SettingsPageHandlers* handlers, HWND page, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitSettingsPage(page);
      handlers->load(page);
      return 0;
    case WM_SIZE:
      RelayoutDialog(AppInstance, page,
                     LandscapeScreen() ? handlers->landscapeTemplate : handlers->portraitTemplate);
      return 0;
    case WM_COMMAND:
      if (handlers->command) handlers->command(page, LOWORD(wParam));
      return 0;
    case WM_NOTIFY:
      if (((const NMHDR*)lParam)->code == PSN_APPLY) handlers->apply(page);
      return 0;
    case WM_CLOSE:
      EndDialog(page, 1);
      return 0;
    default:
      return 0;
  }
}

void SetPageCheck(HWND page, int id, DWORD flag) { CheckDlgButton(page, id, flag ? BST_CHECKED : BST_UNCHECKED); }

DWORD PageCheck(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0; }

void EnablePageControl(HWND page, int id, BOOL enable) { EnableWindow(GetDlgItem(page, id), enable ? TRUE : FALSE); }
