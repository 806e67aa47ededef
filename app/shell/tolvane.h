// The main window: start-up and exit, the window and its list, the tray
// icon, the menus and their commands. It stands on the program-wide header,
// which it includes. tolvane.rc includes this header for the numbers of the
// main window's resources and commands, and the launcher for the window's
// class and its list's ID.
#pragma once

#include <windows.h>
#include <aygshell.h>

#include "../program/program.h"

#define MAIN_WINDOW_CLASS TEXT("TLVWC")
#define MAIN_LIST_ID 91
#define REFRESH_TIMER_ID 10000
#define TRAY_ICON_ID 101
#define TRAY_CALLBACK_MESSAGE 1125

// Resources.
#define IDR_MAIN_MENUBAR 101        // the soft keys of the main window
#define IDR_LIST_POPUPS 112         // tap-and-hold on the main list: 0 processes, 1 windows

// Commands of the menus.
#define IDM_TERMINATE 40001
#define IDM_SETTINGS 40002
#define IDM_REFRESH 40010
#define IDM_COMPACT_SELECTED 40011
#define IDM_COMPACT_ALL 40012
#define IDM_ABOUT 40015
#define IDM_EXIT 40016
#define IDM_INFORMATION 40019
// The priority commands do not follow the levels: see PriorityCommands.
#define IDM_PRIORITY_VERY_HIGH 40066       // level 1
#define IDM_PRIORITY_ABOVE_NORMAL 40067    // level 2
#define IDM_PRIORITY_REALTIME 40068        // level 0
#define IDM_PRIORITY_NORMAL 40069          // level 3
#define IDM_PRIORITY_BELOW_NORMAL 40070    // level 4
#define IDM_PRIORITY_LOW 40071             // level 5
#define IDM_PRIORITY_VERY_LOW 40072        // level 6
#define IDM_PRIORITY_EXTREMELY_LOW 40073   // level 7
#define IDM_HELP 40085
#define IDM_VIEW_WINDOWS 40090
#define IDM_VIEW_PROCESSES 40091
#define IDM_SEND_MESSAGE 40095
#define IDM_GO_TO_PROCESS 40097
#define IDM_SHOW_LINES 40115
#define IDM_BIG_ITEMS 40116
#define IDM_STD_VIEW 40117
// Themes 1 to 7 are contiguous; 8 to 10 are not.
#define IDM_THEME1 40118
#define IDM_THEME2 40119
#define IDM_THEME3 40120
#define IDM_THEME4 40121
#define IDM_THEME5 40122
#define IDM_THEME6 40123
#define IDM_THEME7 40124
#define IDM_SHOW_ICONS 40130
#define IDM_GRADIENT_DOUBLE 40132
#define IDM_GRADIENT_TRIPLE 40133
#define IDM_BOLD_SELECTION 40134
#define IDM_THEME_CUSTOM 40137
#define IDM_THEME8 40139
#define IDM_THEME9 40141
#define IDM_THEME10 40143

extern UINT_PTR RefreshTimerId;
extern SHACTIVATEINFO MainActivateInfo;

void ShowTrayIcon(void);
void HideTrayIcon(void);
void RequestExit(void);
void RelayoutMainWindow(void);
void CreateMainList(HWND parent);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The priority commands in level order: entry k sets level k.
#define PRIORITY_COMMAND_COUNT 8
extern const UINT PriorityCommands[PRIORITY_COMMAND_COUNT];

// The theme commands in Theme order: entry 0 is the custom theme
// ("Настроить"), entry n sets built-in theme n.
#define THEME_COMMAND_COUNT 11
extern const UINT ThemeCommands[THEME_COMMAND_COUNT];

// The owner-draw records of the view items 40090 (windows, entry 0) and
// 40091 (processes, entry 1); the menus keep pointers to them.
#define VIEW_MENU_ITEM_COUNT 2
extern struct ViewMenuItem ViewMenuItemData[VIEW_MENU_ITEM_COUNT];

// Clears the check of every listed command, then checks `checked` unless it
// is -1.
void CheckMenuGroup(HMENU menu, const UINT* commands, int count, int checked);
// Enables (non-zero) or grays every listed command.
void EnableMenuGroup(HMENU menu, const UINT* commands, int count, int enable);
// Brings a pop-up that is about to open up to date: the view items, the
// checks and radio marks, and what the selection, the view and the plain
// style allow. Always 1.
int UpdateOptionsMenu(HMENU menu);

// The command that sets a level, and back. 0 / -1 for a value that is not a
// level / not such a command.
UINT PriorityLevelCommand(int level);
int PriorityCommandLevel(UINT command);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
