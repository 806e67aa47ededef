// The Advanced page of the settings sheet: the window view's "Desktop" entry,
// the tray icon and the close question, row sizes, grid lines and memory
// unit letters. Apply has the tray icon shown or hidden, and the main list
// rebuilt once a toggle has asked for it.
#include "settings/settings.h"
#include "settings/sheet.h"

BOOL ListRebuildPending;

// Each check box of the page and the option it holds, in the order Apply
// stores them.
typedef struct AdvancedOption {
  int id;
  DWORD* option;
} AdvancedOption;

static const AdvancedOption AdvancedOptions[] = {
    {IDC_ADVANCED_SHOW_DESKTOP, &Settings.ShowDesktop},
    {IDC_ADVANCED_TRAY, &Settings.MinimizeToTray},
    {IDC_ADVANCED_WARN_ON_CLOSE, &Settings.WarningOnClose},
    {IDC_ADVANCED_BIG_WINDOWS, &Settings.BigItemsWindows},
    {IDC_ADVANCED_BIG_PROCESSES, &Settings.BigItemsProcess},
    {IDC_ADVANCED_SHOW_LINES, &Settings.ShowLines},
    {IDC_ADVANCED_SHOW_CHAR, &Settings.ShowChar},
};
#define ADVANCED_OPTION_COUNT (int)(sizeof(AdvancedOptions) / sizeof(AdvancedOptions[0]))

static void LoadPage(HWND page) {
  for (int i = 0; i < ADVANCED_OPTION_COUNT; i++) SetPageCheck(page, AdvancedOptions[i].id, *AdvancedOptions[i].option);
  // The close question is only meaningful with the tray icon.
  EnablePageControl(page, IDC_ADVANCED_WARN_ON_CLOSE, Settings.MinimizeToTray);
}

static void OnCommand(HWND page, int id) {
  switch (id) {
    case IDC_ADVANCED_TRAY:
      EnablePageControl(page, IDC_ADVANCED_WARN_ON_CLOSE, PageCheck(page, IDC_ADVANCED_TRAY));
      break;
    // Row heights and memory texts are set as the rows are made.
    case IDC_ADVANCED_BIG_WINDOWS:
    case IDC_ADVANCED_BIG_PROCESSES:
    case IDC_ADVANCED_SHOW_CHAR:
      ListRebuildPending = TRUE;
      break;
    default:
      break;
  }
}

static void OnApply(HWND page) {
  for (int i = 0; i < ADVANCED_OPTION_COUNT; i++) *AdvancedOptions[i].option = PageCheck(page, AdvancedOptions[i].id);
  // Adding an icon that is already there changes nothing.
  SettingsChanged(SETTINGS_CHANGED_TRAY | (ListRebuildPending ? SETTINGS_CHANGED_ROWS : 0));
}

static const SettingsPageHandlers AdvancedPage = {IDD_ADVANCED_PORTRAIT, IDD_ADVANCED_LANDSCAPE, LoadPage, OnCommand,
                                                   OnApply};

INT_PTR CALLBACK AdvancedPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SettingsPageMessage(&AdvancedPage, page, message, wParam, lParam);
}
