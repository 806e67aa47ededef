// The common controls of the device, as automation and the boot sequence see
// them: class registration at boot, and read-only views of a list view's
// content for tests and scripts.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace dev::controls {

// Registers the window classes of the common controls (SysListView32,
// SysHeader32) with the window manager. Called once at boot, after user.
void Boot();

// One row of a list view, as the user sees it: the text of every column (the
// item text first, then each sub-item), the item's param and its state.
struct ListRow {
  std::vector<std::u16string> texts;
  LPARAM param = 0;
  bool selected = false;
  bool focused = false;
};

// Every row in list order; empty when `list` is not a list view.
std::vector<ListRow> ListViewRows(HWND list);

// The column header texts in column order; empty when `list` is not a list view.
std::vector<std::u16string> ListViewColumns(HWND list);

// The column widths in pixels, in the order of ListViewColumns.
std::vector<int> ListViewColumnWidths(HWND list);

// The first visible row and the number of rows that fit wholly on a page, as
// LVM_GETTOPINDEX and LVM_GETCOUNTPERPAGE report them; -1 when `list` is not
// a list view.
int ListViewTopIndex(HWND list);
int ListViewCountPerPage(HWND list);

// True when `window` is a live list view.
bool IsListView(HWND window);

}  // namespace dev::controls
