// The two view items of the menu "Показать": a large icon on a gradient
// column, the text on the menu colour, a light box under the highlighted item
// and a pointing hand on the current view's item.
#include "look/look.h"
#include "program/program.h"

// Every owner-drawn menu item is as wide as this on any screen; its height
// follows the icon and the screen.
#define VIEW_ITEM_WIDTH 190

#define ICON_COLUMN_LEFT_COLOR 0x00FFFFFF
#define ICON_COLUMN_RIGHT_COLOR 0x00AFC0C8
#define SELECTION_FILL_COLOR 0x00FFDCDC
#define SELECTION_OUTLINE_COLOR 0x005A1E1E

int MeasureViewMenuItem(MEASUREITEMSTRUCT* item) {
  if (item->CtlType != ODT_MENU) return 0;
  item->itemWidth = VIEW_ITEM_WIDTH;
  item->itemHeight = GetSystemMetrics(SM_CYICON) + 2 * ScaleByDpi(6, DpiY);
  return 1;
}

static void FillSolid(HDC dc, const RECT* rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, rect, brush);
  DeleteObject(brush);
}

int DrawViewMenuItem(const DRAWITEMSTRUCT* item) {
  if (item->CtlType != ODT_MENU) return 0;
  HDC dc = item->hDC;
  const ViewMenuItem* data = (const ViewMenuItem*)item->itemData;
  int iconW = GetSystemMetrics(SM_CXICON);
  int iconH = GetSystemMetrics(SM_CYICON);
  LONG left = item->rcItem.left, top = item->rcItem.top, right = item->rcItem.right, bottom = item->rcItem.bottom;
  LONG columnRight = left + iconW + ScaleByDpi(12, DpiX);

  RECT iconColumn = {left, top, columnRight, bottom};
  RECT textArea = {columnRight, top, right, bottom};
  RECT selBox = {left + ScaleByDpi(3, DpiX), top + ScaleByDpi(3, DpiY), right, bottom - ScaleByDpi(3, DpiY)};
  RECT textRect = {columnRight + ScaleByDpi(3, DpiX), top, right, bottom};
  int iconX = left + ScaleByDpi(6, DpiX);
  int iconY = top + ScaleByDpi(6, DpiY);

  if (item->itemState & ODS_SELECTED) {
    HPEN pen = CreatePen(PS_SOLID, 0, SELECTION_OUTLINE_COLOR);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetTextColor(dc, 0x00000000);
    SetBkMode(dc, TRANSPARENT);
    DrawDoubleGradient(dc, &iconColumn, ICON_COLUMN_LEFT_COLOR, ICON_COLUMN_RIGHT_COLOR, 0);
    FillSolid(dc, &textArea, GetSysColor(COLOR_MENU));
    FillSolid(dc, &selBox, SELECTION_FILL_COLOR);
    POINT outline[5] = {{selBox.left, selBox.top},
                        {selBox.right, selBox.top},
                        {selBox.right, selBox.bottom},
                        {selBox.left, selBox.bottom},
                        {selBox.left, selBox.top}};
    Polyline(dc, outline, 5);
    DrawIconEx(dc, iconX, iconY, data->icon, iconW, iconH, 0, NULL, DI_NORMAL);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawDoubleGradient(dc, &iconColumn, ICON_COLUMN_LEFT_COLOR, ICON_COLUMN_RIGHT_COLOR, 0);
    FillSolid(dc, &textArea, GetSysColor(COLOR_MENU));
    DrawIconEx(dc, iconX, iconY, data->icon, iconW, iconH, 0, NULL, DI_NORMAL);
  }

  DrawTextEllipsis(dc, data->text, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
  if (data->checked)
    DrawIconEx(dc, right - ScaleByDpi(3, DpiX) - iconW, iconY, GdiResources.ViewMarkIcon, iconW, iconH, 0, NULL,
               DI_NORMAL);
  return 1;
}
