// Small list-view operations shared by the program's lists. A row index
// below 0 stands for the row count, i.e. the place after the last row.
#include "tasks/tasks.h"

#include <string.h>

static int ResolveRow(HWND list, int row) {
  if (row < 0) row = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  return row;
}

LRESULT ListInsertColumn(HWND list, int column, const WCHAR* text, int width) {
  LVCOLUMNW col;
  memset(&col, 0, sizeof(col));
  col.mask = LVCF_TEXT;
  col.pszText = (WCHAR*)text;
  if (width > 0) {
    col.mask |= LVCF_WIDTH;
    col.cx = width;
  }
  return SendMessageW(list, LVM_INSERTCOLUMNW, (WPARAM)column, (LPARAM)&col);
}

int ListInsertItem(HWND list, int row, const WCHAR* text, LPARAM param) {
  LVITEMW item;
  memset(&item, 0, sizeof(item));
  item.mask = LVIF_PARAM;
  item.iItem = ResolveRow(list, row);
  item.lParam = param;
  if (text) {
    item.mask |= LVIF_TEXT;
    item.pszText = (WCHAR*)text;
    item.cchTextMax = MAX_PATH;
  }
  return (int)SendMessageW(list, LVM_INSERTITEMW, 0, (LPARAM)&item);
}

void ListSetSubItemText(HWND list, int subItem, int row, const WCHAR* text) {
  LVITEMW item;
  memset(&item, 0, sizeof(item));
  item.iItem = ResolveRow(list, row);
  item.iSubItem = subItem;
  if (text) {
    item.mask = LVIF_TEXT;
    item.pszText = (WCHAR*)text;
    item.cchTextMax = MAX_PATH;
  }
  SendMessageW(list, LVM_SETITEMW, 0, (LPARAM)&item);
}

LPARAM ListGetItemParam(HWND list, int row) {
  LVITEMW item;
  memset(&item, 0, sizeof(item));
  item.mask = LVIF_PARAM;
  item.iItem = ResolveRow(list, row);
  SendMessageW(list, LVM_GETITEMW, 0, (LPARAM)&item);
  return item.lParam;
}

void ListSelectItem(HWND list, int row) {
  LVITEMW state;
  memset(&state, 0, sizeof(state));
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)&state);
  SendMessageW(list, LVM_ENSUREVISIBLE, (WPARAM)row, TRUE);
}

void ListSetItemParam(HWND list, int row, LPARAM param) {
  LVITEMW item;
  memset(&item, 0, sizeof(item));
  item.mask = LVIF_PARAM;
  item.iItem = ResolveRow(list, row);
  item.lParam = param;
  SendMessageW(list, LVM_SETITEMW, 0, (LPARAM)&item);
}
