// The General page of the settings sheet: list refresh, the program's own
// priority, the priority warning and the view at start. Apply also has the
// refresh timer restarted and gives the user-interface thread its level at
// once.
#include "settings/settings.h"
#include "settings/sheet.h"
#include "program/program.h"
#include "system/system.h"

#include <commctrl.h>
#include <stdio.h>

#define REFRESH_TIME_CHARS 12

// Indexed by priority level.
static const WCHAR* const PriorityNames[PRIORITY_LEVEL_COUNT] = {
    TEXT("Реального времени"), TEXT("Очень высокий"), TEXT("Выше среднего"), TEXT("Средний"),
    TEXT("Ниже среднего"),     TEXT("Низкий"),        TEXT("Очень низкий"),  TEXT("Катастрофически низкий :)"),
};

// Indexed by view (VIEW_PROCESSES, VIEW_WINDOWS).
static const WCHAR* const ViewNames[2] = {TEXT("Процессы"), TEXT("Окна")};

static void FillComboBox(HWND page, int id, const WCHAR* const* texts, int count, LONG selected) {
  for (int i = 0; i < count; i++) SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, (LPARAM)texts[i]);
  // A stored value that is no index leaves the box without a selection.
  SendDlgItemMessageW(page, id, CB_SETCURSEL, (WPARAM)selected, 0);
}

static void LoadPage(HWND page) {
  EnablePageControl(page, IDC_GENERAL_REFRESH_TIME, Settings.RefreshOnTime);
  EnablePageControl(page, IDC_GENERAL_REFRESH_SPIN, Settings.RefreshOnTime);
  EnablePageControl(page, IDC_GENERAL_DEFAULT_VIEW, !Settings.SaveViewOnClose);
  SetPageCheck(page, IDC_GENERAL_REFRESH_ON_TIME, Settings.RefreshOnTime);
  SetPageCheck(page, IDC_GENERAL_REFRESH_ON_ACTIVATE, Settings.RefreshOnActivate);
  SetPageCheck(page, IDC_GENERAL_PRIORITY_WARNING, Settings.WarningOnChangePriority);
  SetPageCheck(page, IDC_GENERAL_SAVE_VIEW, Settings.SaveViewOnClose);

  // The lower limit goes in the high word: the arrows step the wrong way
  // round on purpose, as the page always has.
  SendDlgItemMessageW(page, IDC_GENERAL_REFRESH_SPIN, UDM_SETRANGE, 0,
                      MAKELPARAM(REFRESH_SPIN_UPPER, REFRESH_SPIN_LOWER));
  SendDlgItemMessageW(page, IDC_GENERAL_REFRESH_SPIN, UDM_SETBUDDY,
                      (WPARAM)GetDlgItem(page, IDC_GENERAL_REFRESH_TIME), 0);
  WCHAR seconds[REFRESH_TIME_CHARS];
  swprintf(seconds, TEXT("%u"), Settings.RefreshTime);
  SetDlgItemTextW(page, IDC_GENERAL_REFRESH_TIME, seconds);

  FillComboBox(page, IDC_GENERAL_PRIORITY, PriorityNames, PRIORITY_LEVEL_COUNT, Settings.MainPriority);
  FillComboBox(page, IDC_GENERAL_DEFAULT_VIEW, ViewNames, 2, Settings.DefaultView);
}

static void ConfirmPriorityWarningOff(HWND page) {
  if (PageCheck(page, IDC_GENERAL_PRIORITY_WARNING)) return;
  int answer = MessageBoxW(page,
                           TEXT("Вы уверенны что не хотите видеть предупреждение о смене класса приоритета "
                                "выбранного процесса?"),
                           MAIN_WINDOW_TITLE, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  if (answer != IDYES) SetPageCheck(page, IDC_GENERAL_PRIORITY_WARNING, 1);
}

static void OnCommand(HWND page, int id) {
  switch (id) {
    case IDC_GENERAL_REFRESH_ON_TIME: {
      DWORD on = PageCheck(page, IDC_GENERAL_REFRESH_ON_TIME);
      EnablePageControl(page, IDC_GENERAL_REFRESH_TIME, on);
      EnablePageControl(page, IDC_GENERAL_REFRESH_SPIN, on);
      break;
    }
    case IDC_GENERAL_PRIORITY_WARNING:
      ConfirmPriorityWarningOff(page);
      break;
    case IDC_GENERAL_SAVE_VIEW:
      EnablePageControl(page, IDC_GENERAL_DEFAULT_VIEW, !PageCheck(page, IDC_GENERAL_SAVE_VIEW));
      break;
    default:
      break;
  }
}

// The typed interval is stored as it stands, 0 and values past the arrows'
// limits included; an empty field is 0.
static void OnApply(HWND page) {
  LRESULT level = SendDlgItemMessageW(page, IDC_GENERAL_PRIORITY, CB_GETCURSEL, 0, 0);
  if ((ULONG_PTR)level < PRIORITY_LEVEL_COUNT) {
    Settings.MainPriority = (LONG)level;
    SetThreadPriority(GetCurrentThread(), (int)level);
  }
  Settings.RefreshOnTime = PageCheck(page, IDC_GENERAL_REFRESH_ON_TIME);
  Settings.RefreshTime = GetDlgItemInt(page, IDC_GENERAL_REFRESH_TIME, NULL, FALSE);

  SettingsChanged(SETTINGS_CHANGED_TIMER);

  Settings.RefreshOnActivate = PageCheck(page, IDC_GENERAL_REFRESH_ON_ACTIVATE);
  Settings.WarningOnChangePriority = PageCheck(page, IDC_GENERAL_PRIORITY_WARNING);
  Settings.DefaultView = (LONG)SendDlgItemMessageW(page, IDC_GENERAL_DEFAULT_VIEW, CB_GETCURSEL, 0, 0);
  Settings.SaveViewOnClose = PageCheck(page, IDC_GENERAL_SAVE_VIEW);
}

static const SettingsPageHandlers GeneralPage = {IDD_GENERAL_PORTRAIT, IDD_GENERAL_LANDSCAPE, LoadPage, OnCommand,
                                                  OnApply};

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SettingsPageMessage(&GeneralPage, page, message, wParam, lParam);
}
