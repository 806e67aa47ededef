// The process information dialog. It is full-screen, follows the screen
// between its portrait and landscape templates, and shows a snapshot taken
// when it opens.
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "system/system.h"
#include "tasks/actions.h"
#include "tasks/info.h"
#include "tasks/tasks.h"

#include <aygshell.h>
#include <string.h>

// The module column is wider than any screen; the list scrolls sideways.
#define MODULE_COLUMN_WIDTH 700
#define MODULE_TEXT_CHARS 260

static ModuleList InfoModules;
static ThreadList InfoThreads;
static HICON InfoIcon;

void ShowInfoDialog(void) {
  ShowProgramDialog(IDD_INFO_PORTRAIT, MainWindow, InfoDialogProc, 0);
}

static void FillModuleList(HWND list) {
  DWORD extended = (DWORD)SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(extended | LVS_EX_FULLROWSELECT));
  ListInsertColumn(list, 0, TEXT("Модуль"), ScaleByDpi(MODULE_COLUMN_WIDTH, DpiX));
  for (int i = 0; i < InfoModules.count; i++) ListInsertItem(list, i, InfoModules.paths[i], 0);
}

static void OnInitDialog(HWND dialog) {
  InitFullScreenDialog(dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU);

  // The entry is read once: the dialog shows a snapshot of the moment it
  // opened.
  TaskEntry entry;
  int known = GetTaskEntry(SelectedTableRow(), &entry);
  InfoIcon = known ? GetEntryIcon(&entry) : NULL;
  ListProcessModules(entry.processId, &InfoModules);
  FillModuleList(GetDlgItem(dialog, IDC_INFO_MODULES));

  SetDlgItemTextW(dialog, IDC_INFO_NAME, entry.name);
  SetDlgItemTextW(dialog, IDC_INFO_DIRECTORY, entry.directory);
  SetDlgItemInt(dialog, IDC_INFO_MODULE_COUNT, InfoModules.count, FALSE);
  ListProcessThreads(entry.processId, &InfoThreads);
  SetDlgItemInt(dialog, IDC_INFO_THREAD_COUNT, InfoThreads.count, FALSE);
  SendDlgItemMessageW(dialog, IDC_INFO_NAME, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
}

// The relayout puts the column back at the width of its template's list;
// the column's own width is set again after it.
static void OnSize(HWND dialog) {
  RelayoutDialog(AppInstance, dialog, LandscapeScreen() ? IDD_INFO_LANDSCAPE : IDD_INFO_PORTRAIT);
  int width = ScaleByDpi(MODULE_COLUMN_WIDTH, DpiX);
  SendDlgItemMessageW(dialog, IDC_INFO_MODULES, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM((WORD)width, 0));
}

static void OnPaint(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  if (InfoIcon)
    DrawIconEx(dc, 8, 8, InfoIcon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0, NULL, DI_NORMAL);
  EndPaint(dialog, &paint);
}

// The icon is given back once, whichever way the dialog closes.
static void CloseInfoDialog(HWND dialog) {
  ReleaseSelectedIcon(InfoIcon);
  InfoIcon = NULL;
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK InfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return FALSE;
    case WM_SIZE:
      OnSize(dialog);
      return 0;
    case WM_PAINT:
      OnPaint(dialog);
      return 0;
    case WM_DRAWITEM:
      return DrawModuleRow(GetDlgItem(dialog, IDC_INFO_MODULES), (const DRAWITEMSTRUCT*)lParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) CloseInfoDialog(dialog);
      return 0;
    case WM_CLOSE:
      CloseInfoDialog(dialog);
      return 0;
    default:
      return 0;
  }
}

int DrawModuleRow(HWND list, const DRAWITEMSTRUCT* item) {
  if (item->itemAction != ODA_DRAWENTIRE) return 0;
  HDC dc = item->hDC;
  RECT bounds;
  bounds.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, (WPARAM)item->itemID, (LPARAM)&bounds);

  if (item->itemState & ODS_SELECTED) {
    if (Settings.UseStdView) {
      FillRect(dc, &bounds, GdiResources.HighlightBrush);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      DrawDoubleGradient(dc, &bounds, Settings.SelectColor1, Settings.SelectColor2, 1);
      SetTextColor(dc, Settings.TextSelectColor);
    }
  } else {
    FillRect(dc, &bounds, (item->itemID & 1) ? GdiResources.WhiteBrush : GdiResources.LightGreyBrush);
    SetTextColor(dc, 0);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &bounds);
  }

  bounds.left += 2;
  WCHAR text[MODULE_TEXT_CHARS];
  text[0] = 0;
  LVITEMW request;
  memset(&request, 0, sizeof(request));
  request.iSubItem = 0;
  request.pszText = text;
  request.cchTextMax = MODULE_TEXT_CHARS;
  SendMessageW(list, LVM_GETITEMTEXTW, (WPARAM)item->itemID, (LPARAM)&request);
  SetBkMode(dc, TRANSPARENT);
  DrawTextEllipsis(dc, text, -1, &bounds, DT_SINGLELINE);
  return 0;
}
