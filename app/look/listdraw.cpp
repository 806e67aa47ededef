// The painters of the main list's rows and of the space below them.
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"
#include "tasks/tasks.h"

#include <string.h>

static void GetRowRects(HWND list, int item, RECT* rowRect, RECT* memRect) {
  rowRect->left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, (WPARAM)item, (LPARAM)rowRect);
  memRect->top = 1;
  memRect->left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, (WPARAM)item, (LPARAM)memRect);
}

// Icon, name and memory figure, laid out alike by both painters in the font
// and text colour the painter has chosen.
static void DrawRowContents(HWND list, const DRAWITEMSTRUCT* item, const RECT* rowRect, RECT memRect) {
  HDC dc = item->hDC;
  int big = CurrentViewHasBigItems();
  int iconWidth = GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
  int iconHeight = GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON);
  TaskEntry entry;
  int known = GetTaskEntry((LPARAM)item->itemData, &entry);

  if (Settings.ShowIcon) {
    int y = rowRect->top + (rowRect->bottom - iconHeight - rowRect->top) / 2;
    DrawIconEx(dc, rowRect->left + 1, y, entry.icon, iconWidth, iconHeight, 0, NULL, DI_NORMAL);
  }

  RECT nameRect = *rowRect;
  nameRect.right = memRect.left;
  nameRect.left = rowRect->left + (Settings.ShowIcon ? iconWidth : 0) + ScaleByDpi(big ? 4 : 2, DpiX);
  if (known) DrawTextEllipsis(dc, entry.name, -1, &nameRect, DT_SINGLELINE | DT_VCENTER);

  WCHAR memory[260];
  memory[0] = 0;
  LVITEMW request;
  memset(&request, 0, sizeof(request));
  request.iSubItem = 1;
  request.pszText = memory;
  request.cchTextMax = 260;
  SendMessageW(list, LVM_GETITEMTEXTW, (WPARAM)item->itemID, (LPARAM)&request);
  memRect.left += ScaleByDpi(2, DpiX);
  DrawTextEllipsis(dc, memory, -1, &memRect, DT_SINGLELINE | DT_VCENTER);
}

static void FillBackground(HDC dc, const RECT* rect) {
  if (Settings.GradientType)
    DrawTripleGradient(dc, rect, Settings.BkColor1, Settings.BkColor2, Settings.BkColor1, 0);
  else
    DrawDoubleGradient(dc, rect, Settings.BkColor1, Settings.BkColor2, 0);
}

int DrawListRow(HWND list, const DRAWITEMSTRUCT* item) {
  if (item->itemAction != ODA_DRAWENTIRE) return 0;
  RECT rowRect, memRect;
  GetRowRects(list, (int)item->itemID, &rowRect, &memRect);
  HDC dc = item->hDC;

  if (item->itemState & ODS_SELECTED) {
    SelectObject(dc, Settings.BoldFontOnSelect ? GdiResources.BoldFont : GdiResources.NormalFont);
    if (Settings.GradientType)
      DrawTripleGradient(dc, &rowRect, Settings.SelectColor1, Settings.SelectColor2, Settings.SelectColor1, 1);
    else
      DrawDoubleGradient(dc, &rowRect, Settings.SelectColor1, Settings.SelectColor2, 1);
    SetTextColor(dc, Settings.TextSelectColor);
  } else if (item->itemState & ODS_FOCUS) {
    SelectObject(dc, GdiResources.NormalFont);
    FillBackground(dc, &rowRect);
    SetTextColor(dc, Settings.TextNormalColor);
    DrawFocusRect(dc, &rowRect);
  } else {
    SelectObject(dc, GdiResources.NormalFont);
    FillBackground(dc, &rowRect);
    SetTextColor(dc, Settings.TextNormalColor);
    if (Settings.ShowLines) {
      SelectObject(dc, GdiResources.LinePen);
      MoveToEx(dc, rowRect.left, rowRect.bottom, NULL);
      LineTo(dc, rowRect.right, rowRect.bottom);
    }
  }
  DrawRowContents(list, item, &rowRect, memRect);
  return 0;
}

int DrawPlainListRow(HWND list, const DRAWITEMSTRUCT* item) {
  if (item->itemAction != ODA_DRAWENTIRE) return 0;
  RECT rowRect, memRect;
  GetRowRects(list, (int)item->itemID, &rowRect, &memRect);
  HDC dc = item->hDC;

  SelectObject(dc, GdiResources.NormalFont);
  if (item->itemState & ODS_SELECTED) {
    FillRect(dc, &rowRect, GdiResources.HighlightBrush);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &rowRect, GdiResources.StaticBrush);
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &rowRect);
  }
  DrawRowContents(list, item, &rowRect, memRect);
  return 0;
}

// Fills the part of the list below its last row (all of it when empty) with
// the rows' background gradient.
int PaintListBackground(HWND list, const NMCUSTOMDRAW* draw) {
  if (draw->dwDrawStage != CDDS_PREPAINT) return 0;
  RECT client;
  GetClientRect(list, &client);
  int count = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);

  RECT lastRect;
  lastRect.left = LVIR_BOUNDS;
  int haveRect = (int)SendMessageW(list, LVM_GETITEMRECT, (WPARAM)(count - 1), (LPARAM)&lastRect);
  POINT pos = {0, 0};
  SendMessageW(list, LVM_GETITEMPOSITION, (WPARAM)(count - 1), (LPARAM)&pos);

  RECT area;
  if (!haveRect) {
    area = client;
  } else if (PtInRect(&client, pos)) {
    area.left = client.left;
    area.top = lastRect.bottom;
    area.right = client.right;
    area.bottom = client.bottom;
  } else {
    return 0;
  }
  FillBackground(draw->hdc, &area);
  return 0;
}
