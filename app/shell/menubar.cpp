// The command lists of the menus, and bringing a pop-up up to date as it
// opens.
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "shell/tolvane.h"
#include "system/system.h"
#include "tasks/actions.h"

#include <string.h>

const UINT PriorityCommands[PRIORITY_COMMAND_COUNT] = {
    IDM_PRIORITY_REALTIME,     IDM_PRIORITY_VERY_HIGH, IDM_PRIORITY_ABOVE_NORMAL, IDM_PRIORITY_NORMAL,
    IDM_PRIORITY_BELOW_NORMAL, IDM_PRIORITY_LOW,       IDM_PRIORITY_VERY_LOW,     IDM_PRIORITY_EXTREMELY_LOW,
};
// One command per priority level (a negative array size stops the build otherwise).
typedef char OneCommandPerPriorityLevel[PRIORITY_COMMAND_COUNT == PRIORITY_LEVEL_COUNT ? 1 : -1];

const UINT ThemeCommands[THEME_COMMAND_COUNT] = {
    IDM_THEME_CUSTOM, IDM_THEME1, IDM_THEME2, IDM_THEME3, IDM_THEME4,  IDM_THEME5,
    IDM_THEME6,       IDM_THEME7, IDM_THEME8, IDM_THEME9, IDM_THEME10,
};
// The custom theme and one command per built-in theme.
typedef char OneCommandPerTheme[THEME_COMMAND_COUNT == BUILT_IN_THEME_COUNT + 1 ? 1 : -1];

ViewMenuItem ViewMenuItemData[VIEW_MENU_ITEM_COUNT];

UINT PriorityLevelCommand(int level) {
  if (level < 0 || level >= PRIORITY_COMMAND_COUNT) return 0;
  return PriorityCommands[level];
}

int PriorityCommandLevel(UINT command) {
  for (int level = 0; level < PRIORITY_COMMAND_COUNT; level++)
    if (PriorityCommands[level] == command) return level;
  return PRIORITY_LEVEL_NONE;
}

void CheckMenuGroup(HMENU menu, const UINT* commands, int count, int checked) {
  for (int i = 0; i < count; i++) CheckMenuItem(menu, commands[i], MF_BYCOMMAND | MF_UNCHECKED);
  if (checked != -1) CheckMenuItem(menu, (UINT)checked, MF_BYCOMMAND | MF_CHECKED);
}

void EnableMenuGroup(HMENU menu, const UINT* commands, int count, int enable) {
  for (int i = 0; i < count; i++) EnableMenuItem(menu, commands[i], MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

static void EnableCommand(HMENU menu, UINT command, int enable) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

static void CheckCommand(HMENU menu, UINT command, DWORD setting) {
  CheckMenuItem(menu, command, MF_BYCOMMAND | (setting ? MF_CHECKED : MF_UNCHECKED));
}

// The view item's record and its owner-draw type. The icons are taken afresh
// each time: the drawing resources may have been made again meanwhile.
static void SetViewItem(HMENU menu, UINT command, ViewMenuItem* data, HICON icon, const WCHAR* text, int checked) {
  data->icon = icon;
  data->text = text;
  data->checked = (BYTE)(checked ? 1 : 0);
  MENUITEMINFOW info;
  memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE | MIIM_DATA;
  info.fType = MFT_OWNERDRAW | MFT_RADIOCHECK;
  info.dwItemData = (ULONG_PTR)data;
  SetMenuItemInfoW(menu, command, FALSE, &info);
}

int UpdateOptionsMenu(HMENU menu) {
  int windowsView = Settings.ViewData == VIEW_WINDOWS;
  SetViewItem(menu, IDM_VIEW_WINDOWS, &ViewMenuItemData[0], GdiResources.WindowsViewIcon, TEXT("Окна"), windowsView);
  SetViewItem(menu, IDM_VIEW_PROCESSES, &ViewMenuItemData[1], GdiResources.ProcessesViewIcon, TEXT("Процессы"),
              Settings.ViewData == VIEW_PROCESSES);
  CheckMenuRadioItem(menu, IDM_VIEW_WINDOWS, IDM_VIEW_PROCESSES,
                     Settings.ViewData == VIEW_PROCESSES ? IDM_VIEW_PROCESSES : IDM_VIEW_WINDOWS, MF_BYCOMMAND);

  int selected = (int)SendMessageW(MainList, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) != -1;
  EnableCommand(menu, IDM_COMPACT_SELECTED, selected);
  EnableCommand(menu, IDM_INFORMATION, selected);
  EnableCommand(menu, IDM_TERMINATE, selected);
  EnableCommand(menu, IDM_SEND_MESSAGE, selected && windowsView);
  EnableCommand(menu, IDM_GO_TO_PROCESS, selected && windowsView);
  EnableMenuGroup(menu, PriorityCommands, PRIORITY_COMMAND_COUNT, selected);

  // Without a selection the level is row 0's; its item is grayed then.
  int level = GetProcessPriorityLevel(GetSelectedProcessId());
  if (level >= 0 && level < PRIORITY_COMMAND_COUNT)
    CheckMenuGroup(menu, PriorityCommands, PRIORITY_COMMAND_COUNT, (int)PriorityCommands[level]);

  if (Settings.Theme >= 0 && Settings.Theme < THEME_COMMAND_COUNT)
    CheckMenuGroup(menu, ThemeCommands, THEME_COMMAND_COUNT, (int)ThemeCommands[Settings.Theme]);

  CheckMenuRadioItem(menu, IDM_GRADIENT_DOUBLE, IDM_GRADIENT_TRIPLE,
                     Settings.GradientType == 0 ? IDM_GRADIENT_DOUBLE : IDM_GRADIENT_TRIPLE, MF_BYCOMMAND);

  CheckCommand(menu, IDM_SHOW_ICONS, Settings.ShowIcon);
  CheckCommand(menu, IDM_BOLD_SELECTION, Settings.BoldFontOnSelect);
  CheckCommand(menu, IDM_SHOW_LINES, Settings.ShowLines);
  CheckCommand(menu, IDM_STD_VIEW, Settings.UseStdView);
  CheckCommand(menu, IDM_BIG_ITEMS,
               Settings.ViewData == VIEW_PROCESSES ? Settings.BigItemsProcess : Settings.BigItemsWindows);

  int themed = !Settings.UseStdView;
  EnableCommand(menu, IDM_SHOW_LINES, themed);
  EnableCommand(menu, IDM_GRADIENT_DOUBLE, themed);
  EnableCommand(menu, IDM_GRADIENT_TRIPLE, themed);
  EnableCommand(menu, IDM_BOLD_SELECTION, themed);
  EnableMenuGroup(menu, ThemeCommands, THEME_COMMAND_COUNT, themed);
  return 1;
}
