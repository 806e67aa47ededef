// The View page of the settings sheet: the seven list colours in a small
// owner-drawn list (a double tap opens the colour picker), icons, the plain
// style, bold selection and the gradient type. A picked colour is stored at
// once; the rest waits for Apply. Any change makes the colours custom.
#include "look/look.h"
#include "settings/settings.h"
#include "settings/sheet.h"
#include "program/program.h"
#include "tasks/tasks.h"

#include <commctrl.h>
#include <string.h>

#define COLOUR_ROW_TEXT_CHARS 260
#define COLOUR_ROW_TEXT_INDENT 2
// Unselected rows of a disabled list stand out, as the page always drew them.
#define DISABLED_ROW_TEXT_COLOUR 0x00FF00FF

// Row n shows Settings.Colors[n].
static const WCHAR* const ColourRowNames[SETTINGS_COLOR_COUNT] = {
    TEXT("Цвет фона (Лев.)"),     TEXT("Цвет фона (Прав.)"),    TEXT("Цвет линий"),          TEXT("Цвет текста"),
    TEXT("Цвет текста (Сел.)"),   TEXT("Цвет селекта (Верх.)"), TEXT("Цвет селекта (Низ.)"),
};

static const WCHAR* const GradientNames[2] = {TEXT("Двойной"), TEXT("Тройной")};

static int ColourNameWidth(void) {
  return LandscapeScreen() ? COLOUR_NAME_WIDTH_LANDSCAPE : COLOUR_NAME_WIDTH_PORTRAIT;
}

// The list, the gradient type and bold selection mean nothing in the plain style.
static void EnableCustomLook(HWND page) {
  BOOL custom = !PageCheck(page, IDC_VIEW_STD_VIEW);
  EnablePageControl(page, IDC_VIEW_COLOURS, custom);
  EnablePageControl(page, IDC_VIEW_GRADIENT, custom);
  EnablePageControl(page, IDC_VIEW_BOLD, custom);
}

static void LoadPage(HWND page) {
  HWND list = GetDlgItem(page, IDC_VIEW_COLOURS);
  DWORD extended = (DWORD)SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(extended | LVS_EX_FULLROWSELECT));
  ListInsertColumn(list, 0, TEXT(""), ColourNameWidth());
  ListInsertColumn(list, 1, TEXT(""), COLOUR_SWATCH_WIDTH);
  for (int row = 0; row < SETTINGS_COLOR_COUNT; row++)
    ListInsertItem(list, row, ColourRowNames[row], (LPARAM)Settings.Colors[row]);

  SetPageCheck(page, IDC_VIEW_SHOW_ICONS, Settings.ShowIcon);
  SetPageCheck(page, IDC_VIEW_STD_VIEW, Settings.UseStdView);
  SetPageCheck(page, IDC_VIEW_BOLD, Settings.BoldFontOnSelect);
  for (int i = 0; i < 2; i++) SendDlgItemMessageW(page, IDC_VIEW_GRADIENT, CB_ADDSTRING, 0, (LPARAM)GradientNames[i]);
  SendDlgItemMessageW(page, IDC_VIEW_GRADIENT, CB_SETCURSEL, (WPARAM)Settings.GradientType, 0);
  EnableCustomLook(page);
}

// The relayout gives the list its template's size; the name column's width
// follows the screen's shape, not the list's.
static void SetNameColumnWidth(HWND page) {
  SendDlgItemMessageW(page, IDC_VIEW_COLOURS, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(ColourNameWidth(), 0));
}

static void OnCommand(HWND page, int id) {
  switch (id) {
    case IDC_VIEW_STD_VIEW:
      EnableCustomLook(page);
      Settings.Theme = 0;
      break;
    // Any notification of the combo box counts, its focus included.
    case IDC_VIEW_SHOW_ICONS:
    case IDC_VIEW_GRADIENT:
    case IDC_VIEW_BOLD:
      Settings.Theme = 0;
      break;
    default:
      break;
  }
}

// A double tap on a row: the picked colour goes into the row, Settings and,
// for the line colour, the line pen at once; Cancel on the sheet keeps it.
static void PickRowColour(HWND page, int row) {
  if (row < 0 || row >= SETTINGS_COLOR_COUNT) return;
  HWND list = GetDlgItem(page, IDC_VIEW_COLOURS);
  ColourPickRequest request;
  memset(&request, 0, sizeof(request));
  request.parent = page;
  request.instance = AppInstance;
  request.initial = (COLORREF)ListGetItemParam(list, row);
  if (!PickColour(&request)) return;
  ListSetItemParam(list, row, (LPARAM)request.chosen);
  Settings.Colors[row] = request.chosen;
  Settings.Theme = 0;
  if (row == COLOR_INDEX_LINE) CreateGdiResources();
}

static void OnApply(HWND page) {
  Settings.ShowIcon = PageCheck(page, IDC_VIEW_SHOW_ICONS);
  Settings.UseStdView = PageCheck(page, IDC_VIEW_STD_VIEW);
  Settings.BoldFontOnSelect = PageCheck(page, IDC_VIEW_BOLD);
  SettingsChanged(SETTINGS_CHANGED_COLOURS);
  Settings.GradientType = (LONG)SendDlgItemMessageW(page, IDC_VIEW_GRADIENT, CB_GETCURSEL, 0, 0);
}

static const SettingsPageHandlers ViewPage = {IDD_VIEW_PORTRAIT, IDD_VIEW_LANDSCAPE, LoadPage, OnCommand, OnApply};

// The list's double taps are the page's own; any other notification (Apply
// among them) goes the common way.
INT_PTR CALLBACK ViewPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      SettingsPageMessage(&ViewPage, page, message, wParam, lParam);
      SetNameColumnWidth(page);
      return 0;
    case WM_DRAWITEM:
      if (wParam != IDC_VIEW_COLOURS) return 0;
      return DrawColourRow(GetDlgItem(page, IDC_VIEW_COLOURS), (const DRAWITEMSTRUCT*)lParam);
    case WM_NOTIFY: {
      const NMHDR* header = (const NMHDR*)lParam;
      if (header->idFrom != IDC_VIEW_COLOURS) return SettingsPageMessage(&ViewPage, page, message, wParam, lParam);
      if (header->code == NM_DBLCLK) PickRowColour(page, ((const NMITEMACTIVATE*)header)->iItem);
      return 0;
    }
    default:
      return SettingsPageMessage(&ViewPage, page, message, wParam, lParam);
  }
}

// The swatch brush is made and released within the paint.
static void FillSwatch(HDC dc, RECT* swatch, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, swatch, brush);
  DeleteObject(brush);
  DrawEdge(dc, swatch, EDGE_ETCHED, BF_RECT);
}

int DrawColourRow(HWND list, const DRAWITEMSTRUCT* item) {
  if (item->itemAction != ODA_DRAWENTIRE) return 0;
  HDC dc = item->hDC;
  int row = (int)item->itemID;
  RECT bounds, swatch;
  bounds.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, (WPARAM)row, (LPARAM)&bounds);
  swatch.top = 1;
  swatch.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, (WPARAM)row, (LPARAM)&swatch);
  RECT text = bounds;
  text.right = swatch.left;
  HBRUSH parity = (row & 1) ? GdiResources.WhiteBrush : GdiResources.LightGreyBrush;
  COLORREF colour = (COLORREF)ListGetItemParam(list, row);

  if (item->itemState & ODS_SELECTED) {
    DrawDoubleGradient(dc, &text, Settings.SelectColor1, Settings.SelectColor2, 1);
    FillSwatch(dc, &swatch, colour);
    SetTextColor(dc, Settings.TextSelectColor);
  } else if (item->itemState & ODS_FOCUS) {
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    FillRect(dc, &bounds, parity);
    FillSwatch(dc, &swatch, colour);
    DrawFocusRect(dc, &bounds);
  } else {
    BOOL greyed = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    SetTextColor(dc, greyed ? DISABLED_ROW_TEXT_COLOUR : GetSysColor(COLOR_STATICTEXT));
    FillRect(dc, &bounds, parity);
    FillSwatch(dc, &swatch, colour);
  }

  text.left += COLOUR_ROW_TEXT_INDENT;
  WCHAR name[COLOUR_ROW_TEXT_CHARS];
  name[0] = 0;
  LVITEMW query;
  memset(&query, 0, sizeof(query));
  query.pszText = name;
  query.cchTextMax = COLOUR_ROW_TEXT_CHARS;
  SendMessageW(list, LVM_GETITEMTEXTW, (WPARAM)row, (LPARAM)&query);
  DrawTextEllipsis(dc, name, -1, &text, DT_SINGLELINE | DT_VCENTER);
  return 0;
}
