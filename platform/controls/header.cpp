// The header control (SysHeader32): a row of column buttons. The list view
// keeps one as its child; a tap on an item sends HDN_ITEMCLICKW to the
// parent, a drag on a divider resizes the item left of it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/listview.h"

namespace dev::controls {

namespace {

struct HeaderItem {
  std::u16string text;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = -1;
  int order = 0;
};

struct Header {
  HWND hwnd = nullptr;
  DWORD style = 0;
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  std::vector<HeaderItem> items;
  int pressed = -1;       // the item a tap went down on
  bool pressedIn = false;  // the pointer is still over it
  int tracking = -1;      // the item whose right divider is dragged
  int trackOffset = 0;
};

constexpr MessageRange kOwnMessages{"SysHeader32", HDM_FIRST, HDM_FIRST + 0xFF};

RECT ItemRect(const Header& h, int index) {
  RECT client{};
  GetClientRect(h.hwnd, &client);
  int left = 0;
  for (int i = 0; i < index; ++i) left += std::max(h.items[static_cast<size_t>(i)].width, 0);
  return RECT{left, 0, left + std::max(h.items[static_cast<size_t>(index)].width, 0), client.bottom};
}

bool Valid(const Header& h, int index) { return index >= 0 && index < static_cast<int>(h.items.size()); }

LRESULT NotifyParent(Header& h, NMHEADERW* nm, UINT code) {
  nm->hdr.hwndFrom = h.hwnd;
  nm->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h.hwnd));
  nm->hdr.code = code;
  HWND parent = GetParent(h.hwnd);
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, nm->hdr.idFrom, reinterpret_cast<LPARAM>(nm));
}

// HDHITTESTINFO flags and item for a point in client coordinates.
void HitTest(const Header& h, HDHITTESTINFO* info) {
  RECT client{};
  GetClientRect(h.hwnd, &client);
  POINT pt = info->pt;
  info->iItem = -1;
  info->flags = 0;
  if (pt.y < client.top) info->flags |= HHT_ABOVE;
  if (pt.y >= client.bottom) info->flags |= HHT_BELOW;
  if (pt.x < client.left) info->flags |= HHT_TOLEFT;
  if (pt.x >= client.right) info->flags |= HHT_TORIGHT;
  if (info->flags) return;
  // A point near an item's right edge is on its divider; of two dividers
  // close together the later one wins, so a zero-width item can be widened.
  int slop = Scale(4);
  for (int i = 0; i < static_cast<int>(h.items.size()); ++i) {
    RECT r = ItemRect(h, i);
    if (std::abs(pt.x - r.right) <= slop && r.right > 0) {
      info->flags = HHT_ONDIVIDER;
      info->iItem = i;
    }
  }
  if (info->flags == HHT_ONDIVIDER) return;
  for (int i = 0; i < static_cast<int>(h.items.size()); ++i) {
    RECT r = ItemRect(h, i);
    if (pt.x >= r.left && pt.x < r.right) {
      info->flags = HHT_ONHEADER;
      info->iItem = i;
      return;
    }
  }
  info->flags = HHT_NOWHERE;
}

void ToItem(const HeaderItem& from, HDITEMW* out) {
  if (out->mask & HDI_WIDTH) out->cxy = from.width;
  if (out->mask & HDI_TEXT) {
    if (out->pszText && out->cchTextMax > 0) {
      int n = std::min(static_cast<int>(from.text.size()), out->cchTextMax - 1);
      std::memcpy(out->pszText, from.text.data(), static_cast<size_t>(n) * sizeof(char16_t));
      out->pszText[n] = 0;
    }
  }
  if (out->mask & HDI_FORMAT) out->fmt = from.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = from.param;
  if (out->mask & HDI_IMAGE) out->iImage = from.image;
  if (out->mask & HDI_ORDER) out->iOrder = from.order;
}

void FromItem(const HDITEMW& in, HeaderItem* to) {
  if (in.mask & HDI_WIDTH) to->width = std::max(in.cxy, 0);
  if (in.mask & HDI_TEXT) to->text = in.pszText && in.pszText != LPSTR_TEXTCALLBACKW ? in.pszText : u"";
  if (in.mask & HDI_FORMAT) to->fmt = in.fmt;
  if (in.mask & HDI_LPARAM) to->param = in.lParam;
  if (in.mask & HDI_IMAGE) to->image = in.iImage;
  if (in.mask & HDI_ORDER) to->order = in.iOrder;
}

LRESULT SetItem(Header& h, int index, const HDITEMW* in) {
  if (!in || !Valid(h, index)) return FALSE;
  NMHEADERW nm{};
  nm.iItem = index;
  nm.pitem = const_cast<HDITEMW*>(in);
  HWND hwnd = h.hwnd;
  if (NotifyParent(h, &nm, HDN_ITEMCHANGINGW)) return FALSE;
  if (!IsWindow(hwnd) || !Valid(h, index)) return FALSE;
  FromItem(*in, &h.items[static_cast<size_t>(index)]);
  InvalidateRect(h.hwnd, nullptr, TRUE);
  NotifyParent(h, &nm, HDN_ITEMCHANGEDW);
  return TRUE;
}

void SetWidthByDrag(Header& h, int index, int width) {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(width, 0);
  if (Valid(h, index) && h.items[static_cast<size_t>(index)].width != item.cxy) SetItem(h, index, &item);
}

void Paint(Header& h, HDC dc) {
  RECT client{};
  GetClientRect(h.hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, h.font ? static_cast<HGDIOBJ>(h.font) : GetStockObject(SYSTEM_FONT));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int right = 0;
  for (int i = 0; i < static_cast<int>(h.items.size()); ++i) {
    RECT r = ItemRect(h, i);
    right = r.right;
    if (r.right <= r.left) continue;
    bool down = i == h.pressed && h.pressedIn;
    RECT edge = r;
    DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const HeaderItem& item = h.items[static_cast<size_t>(i)];
    RECT text = r;
    text.left += Scale(6);
    text.right -= Scale(6);
    if (down) OffsetRect(&text, 1, 1);
    UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
                 : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                              : DT_LEFT;
    if (text.right > text.left)
      DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
  }
  if (right < client.right) {
    RECT rest{right, 0, client.right, client.bottom};
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// ---- The messages ------------------------------------------------------------------

LRESULT StyleChanged(Header& h) {
  h.style = static_cast<DWORD>(GetWindowLongW(h.hwnd, GWL_STYLE));
  InvalidateRect(h.hwnd, nullptr, TRUE);
  return 0;
}

LRESULT SetFont(Header& h, HFONT font, bool redraw) {
  h.font = font;
  if (redraw) InvalidateRect(h.hwnd, nullptr, TRUE);
  return 0;
}

LRESULT PaintMessage(Header& h) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(h.hwnd, &ps);
  if (dc) Paint(h, dc);
  EndPaint(h.hwnd, &ps);
  return 0;
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

bool Inside(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// A tap on a divider starts a drag of the column's width (unless the parent
// refuses it); one on an item of a button header presses it.
LRESULT PointerDown(Header& h, LPARAM at) {
  HWND hwnd = h.hwnd;
  HDHITTESTINFO info{};
  info.pt = PointOf(at);
  HitTest(h, &info);
  if (info.flags == HHT_ONDIVIDER) {
    NMHEADERW nm{};
    nm.iItem = info.iItem;
    if (NotifyParent(h, &nm, HDN_BEGINTRACKW)) return 0;
    if (!IsWindow(hwnd)) return 0;
    h.tracking = info.iItem;
    h.trackOffset = info.pt.x - ItemRect(h, info.iItem).right;
    SetCapture(hwnd);
  } else if (info.flags == HHT_ONHEADER && (h.style & HDS_BUTTONS)) {
    h.pressed = info.iItem;
    h.pressedIn = true;
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return 0;
}

LRESULT PointerMove(Header& h, LPARAM at) {
  POINT pt = PointOf(at);
  if (Valid(h, h.tracking)) {
    RECT r = ItemRect(h, h.tracking);
    SetWidthByDrag(h, h.tracking, pt.x - h.trackOffset - r.left);
  } else if (Valid(h, h.pressed)) {
    bool in = Inside(ItemRect(h, h.pressed), pt);
    if (in != h.pressedIn) {
      h.pressedIn = in;
      InvalidateRect(h.hwnd, nullptr, TRUE);
    }
  }
  return 0;
}

// The end of a width drag (HDN_ENDTRACKW), or of a press: a click when the
// pointer comes up over the pressed item.
LRESULT PointerUp(Header& h, LPARAM at) {
  HWND hwnd = h.hwnd;
  POINT pt = PointOf(at);
  if (Valid(h, h.tracking)) {
    int index = h.tracking;
    SetWidthByDrag(h, index, pt.x - h.trackOffset - ItemRect(h, index).left);
    h.tracking = -1;
    ReleaseCapture();
    NMHEADERW nm{};
    nm.iItem = index;
    if (IsWindow(hwnd)) NotifyParent(h, &nm, HDN_ENDTRACKW);
    return 0;
  }
  int pressed = h.pressed;
  bool in = Valid(h, pressed) && Inside(ItemRect(h, pressed), pt);
  h.pressed = -1;
  h.pressedIn = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (pressed >= 0) InvalidateRect(hwnd, nullptr, TRUE);
  if (in) {
    NMHEADERW nm{};
    nm.iItem = pressed;
    nm.iButton = 0;
    NotifyParent(h, &nm, HDN_ITEMCLICKW);
  }
  return 0;
}

LRESULT CaptureChanged(Header& h, HWND taker) {
  if (taker != h.hwnd) {
    h.tracking = -1;
    if (h.pressed >= 0) InvalidateRect(h.hwnd, nullptr, TRUE);
    h.pressed = -1;
    h.pressedIn = false;
  }
  return 0;
}

LRESULT InsertItem(Header& h, int at, const HDITEMW* in) {
  if (!in) return -1;
  int index = std::clamp(at, 0, static_cast<int>(h.items.size()));
  HeaderItem item;
  item.order = index;
  FromItem(*in, &item);
  h.items.insert(h.items.begin() + index, std::move(item));
  InvalidateRect(h.hwnd, nullptr, TRUE);
  return index;
}

LRESULT DeleteItem(Header& h, int index) {
  if (!Valid(h, index)) return FALSE;
  h.items.erase(h.items.begin() + index);
  InvalidateRect(h.hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetItem(const Header& h, int index, HDITEMW* out) {
  if (!out || !Valid(h, index)) return FALSE;
  ToItem(h.items[static_cast<size_t>(index)], out);
  return TRUE;
}

// HDM_LAYOUT: the header takes the top of the rectangle, as high as its font
// needs (nothing when hidden).
LRESULT Layout(const Header& h, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  int height = (h.style & HDS_HIDDEN) ? 0 : HeaderHeightFor(FontCellHeight(h.font));
  WINDOWPOS* pos = layout->pwpos;
  pos->hwnd = h.hwnd;
  pos->hwndInsertAfter = nullptr;
  pos->x = layout->prc->left;
  pos->y = layout->prc->top;
  pos->cx = layout->prc->right - layout->prc->left;
  pos->cy = height;
  pos->flags = SWP_NOZORDER;
  layout->prc->top += height;
  return TRUE;
}

LRESULT HitTestMessage(const Header& h, HDHITTESTINFO* info) {
  if (!info) return -1;
  HitTest(h, info);
  return info->iItem;
}

LRESULT GetItemRect(const Header& h, int index, RECT* r) {
  if (!r || !Valid(h, index)) return FALSE;
  *r = ItemRect(h, index);
  return TRUE;
}

LRESULT SetImageList(Header& h, HIMAGELIST images) {
  HIMAGELIST old = h.images;
  h.images = images;
  return reinterpret_cast<LRESULT>(old);
}

LRESULT Dispatch(Header& h, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = h.hwnd;
  switch (message) {
    case WM_NCCREATE:
      h.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CREATE:
      h.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      return 0;
    case WM_DESTROY:
      DropRecord(hwnd);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_STYLECHANGED:
      return StyleChanged(h);
    case WM_SETFONT:
      return SetFont(h, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(h.font);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      return PaintMessage(h);
    case WM_PRINTCLIENT:
      Paint(h, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      return PointerDown(h, lParam);
    case WM_MOUSEMOVE:
      return PointerMove(h, lParam);
    case WM_LBUTTONUP:
      return PointerUp(h, lParam);
    case WM_CAPTURECHANGED:
      return CaptureChanged(h, reinterpret_cast<HWND>(lParam));

    case HDM_GETITEMCOUNT:
      return static_cast<LRESULT>(h.items.size());
    case HDM_INSERTITEMW:
      return InsertItem(h, static_cast<int>(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM:
      return DeleteItem(h, static_cast<int>(wParam));
    case HDM_GETITEMW:
      return GetItem(h, static_cast<int>(wParam), reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW:
      return SetItem(h, static_cast<int>(wParam), reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_LAYOUT:
      return Layout(h, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST:
      return HitTestMessage(h, reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_GETITEMRECT:
      return GetItemRect(h, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case HDM_SETIMAGELIST:
      return SetImageList(h, reinterpret_cast<HIMAGELIST>(lParam));
    case HDM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(h.images);
    case HDM_ORDERTOINDEX:
      return static_cast<LRESULT>(wParam);
    default:
      return NotHandled(kOwnMessages, hwnd, message, wParam, lParam);
  }
}

}  // namespace

int HeaderHeightFor(int textHeight) { return textHeight + Scale(6); }

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<Header, Dispatch>(hwnd, message, wParam, lParam);
}

}  // namespace dev::controls
