// The main window: its creation, its list, re-placement after a setting
// change, and the switchboard that hands every message, notification and
// command on to the part of the program that does the work.
#include "about/about.h"
#include "cleanup/cleanup.h"
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "shell/tolvane.h"
#include "system/system.h"
#include "tasks/actions.h"
#include "tasks/info.h"
#include "tasks/tasks.h"

#include <string.h>

// Behind the rows and their texts: the system's static colour in the plain
// style, the rows' second background colour in any other.
static void SetMainListBackground(void) {
  COLORREF background = Settings.UseStdView ? GetSysColor(COLOR_STATIC) : Settings.BkColor2;
  SendMessageW(MainList, LVM_SETBKCOLOR, 0, (LPARAM)background);
  SendMessageW(MainList, LVM_SETTEXTBKCOLOR, 0, (LPARAM)background);
}

static void RepaintMainList(void) { InvalidateRect(MainList, NULL, TRUE); }

static void StartRefreshTimer(HWND window) {
  if (Settings.RefreshOnTime) RefreshTimerId = SetTimer(window, REFRESH_TIMER_ID, Settings.RefreshTime * 1000, NULL);
}

// The one place where stored options take effect on the main window, in
// the order the settings header gives.
static void ApplySettingsChange(UINT changes) {
  if (changes & SETTINGS_CHANGED_TIMER) {
    KillTimer(MainWindow, RefreshTimerId);
    StartRefreshTimer(MainWindow);
  }
  if (changes & SETTINGS_CHANGED_TRAY) {
    if (Settings.MinimizeToTray)
      ShowTrayIcon();
    else
      HideTrayIcon();
  }
  if (changes & SETTINGS_CHANGED_COLOURS) SetMainListBackground();
  if (changes & SETTINGS_CHANGED_ROWS)
    RefreshCurrentView(MainList);
  else if (changes & (SETTINGS_CHANGED_COLOURS | SETTINGS_CHANGED_LOOK))
    RepaintMainList();
}

// The list fills the main window.
void CreateMainList(HWND parent) {
  RECT place;
  GetMainWindowRect(&place);
  int width = place.right - place.left;
  MainList = CreateWindowExW(0, TEXT("SysListView32"), NULL,
                             WS_VISIBLE | WS_TABSTOP | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                                 LVS_REPORT,
                             0, 0, width, place.bottom - place.top, parent, (HMENU)MAIN_LIST_ID, AppInstance, NULL);

  DWORD extended = (DWORD)SendMessageW(MainList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  SendMessageW(MainList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(extended | LVS_EX_FULLROWSELECT));
  SendMessageW(MainList, CCM_SETVERSION, 0x020C, 0);

  ListInsertColumn(MainList, 0, TEXT("Процессы/Окна"), width - width / 5 - GetSystemMetrics(SM_CXVSCROLL));
  ListInsertColumn(MainList, 1, TEXT("Память"), width / 5);

  if (!Settings.SaveViewOnClose) Settings.ViewData = Settings.DefaultView;
  ApplySettingsChange(SETTINGS_CHANGED_COLOURS | SETTINGS_CHANGED_ROWS);
}

// The main window keeps its place in the Z order: sending it to the bottom
// on every turn of the screen would hide it behind the other programs.
void RelayoutMainWindow(void) {
  RECT place;
  GetMainWindowRect(&place);
  int width = place.right - place.left;
  int height = place.bottom - place.top;
  SetWindowPos(MainWindow, NULL, place.left, place.top, width, height, SWP_NOZORDER);
  SetWindowPos(MainList, HWND_BOTTOM, 0, 0, width, height, 0);
  // Widths made for the other side of the screen may be too wide for this
  // one: the list then has a horizontal scroll bar, fewer rows fit, and the
  // fit leaves room for a vertical bar that is not there. Once the columns
  // fit, the second pass sees the list's room as it now is.
  FitColumnWidths(MainList);
  FitColumnWidths(MainList);
  SetFocus(MainList);
}

static LRESULT OnCreate(HWND window) {
  memset(&MainActivateInfo, 0, sizeof(MainActivateInfo));
  MainActivateInfo.cbSize = sizeof(MainActivateInfo);
  SetSettingsChangeHandler(ApplySettingsChange);
  CreateMainList(window);
  CreateMenuBar(AppInstance, IDR_MAIN_MENUBAR, window, SHCMBF_HIDESIPBUTTON);
  StartRefreshTimer(window);
  return 0;
}

// Tap-and-hold on the list: with a row selected, the pop-up of the current
// view at the point of the gesture. The menu is loaded for each gesture and
// destroyed after it, also when it was not shown.
static void ShowListPopup(const NMRGINFO* gesture) {
  HMENU menu = LoadMenuW(AppInstance, MAKEINTRESOURCE(IDR_LIST_POPUPS));
  if (!menu) return;
  if (SendMessageW(MainList, LVM_GETSELECTEDCOUNT, 0, 0) != 0) {
    HMENU popup = GetSubMenu(menu, Settings.ViewData == VIEW_WINDOWS ? 1 : 0);
    TrackPopupMenuEx(popup, 0, gesture->ptAction.x, gesture->ptAction.y, MainWindow, NULL);
  }
  DestroyMenu(menu);
}

static void OnListKey(WORD key) {
  if (Settings.ViewData == VIEW_PROCESSES && key == VK_LEFT) {
    Settings.ViewData = VIEW_WINDOWS;
    RefreshCurrentView(MainList);
  } else if (Settings.ViewData == VIEW_WINDOWS && key == VK_RIGHT) {
    GoToProcess();
  }
}

static LRESULT OnNotify(const NMHDR* header, LPARAM lParam) {
  if (header->hwndFrom != MainList) return 0;
  switch (header->code) {
    case GN_CONTEXTMENU:
      ShowListPopup((const NMRGINFO*)lParam);
      return 0;
    case LVN_KEYDOWN:
      OnListKey(((const NMLVKEYDOWN*)lParam)->wVKey);
      return 0;
    case LVN_COLUMNCLICK:
      SortAscending = SortAscending ? 0 : 1;
      SortColumn = ((const NMLISTVIEW*)lParam)->iSubItem;
      SendMessageW(MainList, LVM_SORTITEMS, (WPARAM)SortColumn, (LPARAM)CompareEntries);
      return 0;
    case NM_CUSTOMDRAW:
      if (Settings.UseStdView) return 0;
      return PaintListBackground(MainList, (const NMCUSTOMDRAW*)lParam);
    default:
      return 0;
  }
}

static DWORD Flip(DWORD value) { return value == 0 ? 1 : 0; }

// A display option changed by hand: the list shows it and the look is no
// longer one of the built-in themes.
static void AfterManualLook(UINT change) {
  ApplySettingsChange(change);
  Settings.Theme = 0;
}

static void ShowView(LONG view) {
  if (Settings.ViewData == view) return;
  Settings.ViewData = view;
  RefreshCurrentView(MainList);
}

// Built-in theme n (1..10), the row n - 1 of the table.
static void ChooseTheme(int theme) {
  ApplyTheme(&BuiltInThemes[theme - 1]);
  Settings.Theme = theme;
}

static int ThemeOfCommand(UINT command) {
  for (int theme = 1; theme < THEME_COMMAND_COUNT; theme++)
    if (ThemeCommands[theme] == command) return theme;
  return 0;
}

static void OnCommand(UINT command) {
  int theme = ThemeOfCommand(command);
  if (theme) {
    ChooseTheme(theme);
    return;
  }
  int level = PriorityCommandLevel(command);
  if (level != PRIORITY_LEVEL_NONE) {
    ChangeSelectedPriority(level);
    return;
  }
  switch (command) {
    case IDM_TERMINATE:
      ShowProgramDialog(IDD_TERMINATE, MainWindow, TerminateDialogProc, 0);
      if (TerminateDone) RefreshCurrentView(MainList);
      break;
    case IDM_SEND_MESSAGE:
      ShowProgramDialog(IDD_SEND_MESSAGE, MainWindow, SendMessageDialogProc, 0);
      if (MessageSent) RefreshCurrentView(MainList);
      break;
    case IDM_GO_TO_PROCESS:
      GoToProcess();
      break;
    case IDM_SETTINGS:
      ShowSettingsSheet(SETTINGS_PAGE_GENERAL);
      break;
    case IDM_THEME_CUSTOM:
      ShowSettingsSheet(SETTINGS_PAGE_VIEW);
      break;
    case IDM_REFRESH:
      RefreshCurrentView(MainList);
      break;
    case IDM_COMPACT_SELECTED:
      if (CompactProcessHeaps(GetSelectedProcessId())) RefreshCurrentView(MainList);
      break;
    case IDM_COMPACT_ALL:
      FreeMemory(MainWindow);
      RefreshCurrentView(MainList);
      break;
    case IDM_ABOUT:
      ShowAboutDialog();
      break;
    case IDM_HELP:
      ShowHelpDialog();
      break;
    case IDM_EXIT:
      RequestExit();
      break;
    case IDM_INFORMATION:
      ShowInfoDialog();
      break;
    case IDM_VIEW_WINDOWS:
      ShowView(VIEW_WINDOWS);
      break;
    case IDM_VIEW_PROCESSES:
      ShowView(VIEW_PROCESSES);
      break;
    case IDM_SHOW_LINES:
      Settings.ShowLines = Flip(Settings.ShowLines);
      AfterManualLook(SETTINGS_CHANGED_LOOK);
      break;
    case IDM_BIG_ITEMS:
      if (Settings.ViewData == VIEW_PROCESSES)
        Settings.BigItemsProcess = Flip(Settings.BigItemsProcess);
      else
        Settings.BigItemsWindows = Flip(Settings.BigItemsWindows);
      AfterManualLook(SETTINGS_CHANGED_ROWS);
      break;
    case IDM_STD_VIEW:
      // The plain style is not a colour choice: the theme stays as it was.
      Settings.UseStdView = Flip(Settings.UseStdView);
      ApplySettingsChange(SETTINGS_CHANGED_COLOURS);
      break;
    case IDM_SHOW_ICONS:
      Settings.ShowIcon = Flip(Settings.ShowIcon);
      AfterManualLook(SETTINGS_CHANGED_LOOK);
      break;
    case IDM_GRADIENT_DOUBLE:
      Settings.GradientType = 0;
      AfterManualLook(SETTINGS_CHANGED_LOOK);
      break;
    case IDM_GRADIENT_TRIPLE:
      Settings.GradientType = 1;
      AfterManualLook(SETTINGS_CHANGED_LOOK);
      break;
    case IDM_BOLD_SELECTION:
      Settings.BoldFontOnSelect = Flip(Settings.BoldFontOnSelect);
      AfterManualLook(SETTINGS_CHANGED_LOOK);
      break;
    default:
      break;
  }
}

static void OnActivate(HWND window, WPARAM wParam, LPARAM lParam) {
  SHHandleWMActivate(window, wParam, lParam, &MainActivateInfo, 0);
  SetFocus(MainList);
  if (Settings.RefreshOnActivate && LOWORD(wParam) == WA_ACTIVE && HIWORD(wParam) == 0)
    RefreshCurrentView(MainList);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_ACTIVATE:
      OnActivate(window, wParam, lParam);
      return 0;
    case WM_TIMER:
      RefreshCurrentView(MainList);
      return 0;
    case WM_CLOSE:
      RequestExit();
      return 0;
    case WM_SETTINGCHANGE:
      SHHandleWMSettingChange(window, wParam, lParam, &MainActivateInfo);
      RelayoutMainWindow();
      return 0;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
      if (wParam == 0) return DrawViewMenuItem(item);
      if (wParam == MAIN_LIST_ID)
        return Settings.UseStdView ? DrawPlainListRow(MainList, item) : DrawListRow(MainList, item);
      return 0;
    }
    case WM_MEASUREITEM:
      return MeasureViewMenuItem((MEASUREITEMSTRUCT*)lParam);
    case WM_NOTIFY:
      return OnNotify((const NMHDR*)lParam, lParam);
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_INITMENUPOPUP:
      return UpdateOptionsMenu((HMENU)wParam);
    case TRAY_CALLBACK_MESSAGE:
      if (wParam == TRAY_ICON_ID && lParam == WM_LBUTTONDOWN) SetForegroundWindow(MainWindow);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
