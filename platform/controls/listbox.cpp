// The LISTBOX control, single selection: strings with an item data value
// each, kept sorted with LBS_SORT (case folded, equal texts in arrival
// order), one current selection, taps and the up and down keys to move it,
// and LBN_SELCHANGE to the parent with LBS_NOTIFY. The device has no
// multiple-selection list box; LBS_MULTIPLESEL and LBS_EXTENDEDSEL are taken
// as single selection.
#include <algorithm>

#include "controls/control.h"
#include "controls/controls.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct ListBoxItem {
  std::u16string text;
  LPARAM data = 0;
};

struct ListBoxData {
  HWND hwnd = nullptr;
  std::vector<ListBoxItem> items;
  int selected = -1;
  int top = 0;
  HFONT font = nullptr;
};

constexpr MessageRange kOwnMessages{"LISTBOX", LB_ADDSTRING, 0x01B3};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

int Count(const ListBoxData& d) { return static_cast<int>(d.items.size()); }

int RowHeight(const ListBoxData& d) { return std::max(1, FontCellHeight(d.font)); }

int RowsPerPage(const ListBoxData& d) {
  RECT rc;
  GetClientRect(d.hwnd, &rc);
  return std::max(1, static_cast<int>(rc.bottom) / RowHeight(d));
}

void Notify(HWND window, WORD code) {
  if (!(Style(window) & LBS_NOTIFY)) return;
  if (HWND parent = GetParent(window))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

// Scrolls just enough to show row `index` whole.
void ShowRow(ListBoxData& d, int index) {
  if (index < 0) return;
  int page = RowsPerPage(d);
  if (index < d.top) d.top = index;
  if (index >= d.top + page) d.top = index - page + 1;
}

LRESULT Insert(ListBoxData& d, int at, const char16_t* text) {
  HWND window = d.hwnd;
  if (!text) return LB_ERR;
  ListBoxItem item{text, 0};
  if (at == -1 || at > Count(d)) at = Count(d);
  if (at < 0) return LB_ERR;
  d.items.insert(d.items.begin() + at, std::move(item));
  if (d.selected >= at) ++d.selected;
  InvalidateRect(window, nullptr, TRUE);
  return at;
}

LRESULT Add(ListBoxData& d, const char16_t* text) {
  HWND window = d.hwnd;
  if (!text) return LB_ERR;
  if (!(Style(window) & LBS_SORT)) return Insert(d, -1, text);
  std::u16string s(text);
  auto at = std::upper_bound(d.items.begin(), d.items.end(), s, [](const std::u16string& v, const ListBoxItem& e) {
    return FoldedCompare(v, e.text) < 0;
  });
  return Insert(d, static_cast<int>(at - d.items.begin()), text);
}

LRESULT Delete(ListBoxData& d, int index) {
  HWND window = d.hwnd;
  if (index < 0 || index >= Count(d)) return LB_ERR;
  d.items.erase(d.items.begin() + index);
  if (d.selected == index)
    d.selected = -1;
  else if (d.selected > index)
    --d.selected;
  d.top = std::clamp(d.top, 0, std::max(0, Count(d) - 1));
  InvalidateRect(window, nullptr, TRUE);
  return Count(d);
}

// -1 clears the selection and, as on the platform, reports LB_ERR although
// nothing failed; an index past the end also clears it and fails.
LRESULT SetSelection(ListBoxData& d, int index) {
  HWND window = d.hwnd;
  bool valid = index >= 0 && index < Count(d);
  int now = valid ? index : -1;
  if (now != d.selected) {
    d.selected = now;
    InvalidateRect(window, nullptr, TRUE);
  }
  if (!valid) return LB_ERR;
  ShowRow(d, index);
  return index;
}

void SelectByUser(ListBoxData& d, int index) {
  HWND window = d.hwnd;
  if (Count(d) == 0) return;
  index = std::clamp(index, 0, Count(d) - 1);
  if (index == d.selected) return;
  SetSelection(d, index);
  Notify(window, LBN_SELCHANGE);
}

LRESULT CopyText(ListBoxData& d, int index, char16_t* out) {
  if (index < 0 || index >= Count(d) || !out) return LB_ERR;
  const std::u16string& t = d.items[static_cast<size_t>(index)].text;
  std::copy(t.begin(), t.end(), out);
  out[t.size()] = 0;
  return static_cast<LRESULT>(t.size());
}

LRESULT FindExact(ListBoxData& d, int after, const char16_t* text) {
  if (!text || Count(d) == 0) return LB_ERR;
  std::u16string s(text);
  int n = Count(d);
  int start = (after < -1 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    if (FoldedCompare(d.items[static_cast<size_t>(i)].text, s) == 0) return i;
  }
  return LB_ERR;
}

void Paint(ListBoxData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(window, &rc);
  HWND parent = GetParent(window);
  HBRUSH back = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORLISTBOX,
                                                               reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(window)))
                       : nullptr;
  if (!back) back = GetSysColorBrush(COLOR_WINDOW);
  COLORREF text = GetTextColor(dc);
  FillRect(dc, &rc, back);
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d.font));
  SetBkMode(dc, TRANSPARENT);
  int h = RowHeight(d);
  for (int i = d.top, y = 0; i < Count(d) && y < rc.bottom; ++i, y += h) {
    RECT row{0, y, rc.right, y + h};
    bool selected = i == d.selected;
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    RECT inner{row.left + 2, row.top, row.right, row.bottom};
    const std::u16string& t = d.items[static_cast<size_t>(i)].text;
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

LRESULT Dispatch(ListBoxData& record, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = record.hwnd;
  ListBoxData* d = &record;
  auto* text = reinterpret_cast<const char16_t*>(lParam);
  int index = static_cast<int>(wParam);
  switch (message) {
    case LB_ADDSTRING:
      return Add(record, text);
    case LB_INSERTSTRING:
      return Insert(record, index, text);
    case LB_DELETESTRING:
      return Delete(record, index);
    case LB_RESETCONTENT:
      d->items.clear();
      d->selected = -1;
      d->top = 0;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT:
      return Count(record);
    case LB_GETCURSEL:
      return d->selected;
    case LB_SETCURSEL:
      return SetSelection(record, index);
    case LB_GETTEXT:
      return CopyText(record, index, reinterpret_cast<char16_t*>(lParam));
    case LB_GETTEXTLEN:
      return index >= 0 && index < Count(record) ? static_cast<LRESULT>(d->items[static_cast<size_t>(index)].text.size())
                                            : LB_ERR;
    case LB_GETITEMDATA:
      return index >= 0 && index < Count(record) ? d->items[static_cast<size_t>(index)].data : LB_ERR;
    case LB_SETITEMDATA:
      if (index < 0 || index >= Count(record)) return LB_ERR;
      d->items[static_cast<size_t>(index)].data = lParam;
      return 0;
    case LB_FINDSTRINGEXACT:
      return FindExact(record, index, text);
    case LB_GETTOPINDEX:
      return d->top;
    case LB_SETTOPINDEX:
      if (index < 0 || (index >= Count(record) && Count(record) > 0)) return LB_ERR;
      d->top = index;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT:
      return RowHeight(record);
    case WM_LBUTTONDOWN: {
      SetFocus(window);
      int row = d->top + static_cast<short>(HIWORD(lParam)) / RowHeight(record);
      if (row < Count(record)) SelectByUser(record, row);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_DOWN) SelectByUser(record, d->selected + 1);
      if (wParam == VK_UP) SelectByUser(record, d->selected < 0 ? 0 : d->selected - 1);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    default:
      return CommonControlMessage(kOwnMessages, record, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<ListBoxData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls
