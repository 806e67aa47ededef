// The BUTTON control: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons. A click (tap released inside, the space key, or
// BM_CLICK) sends WM_COMMAND with BN_CLICKED to the parent; automatic check
// boxes and radio buttons change their check first.
//
// An owner-drawn button (BS_OWNERDRAW) asks its parent to draw it with
// WM_DRAWITEM: the whole button when it paints (ODA_DRAWENTIRE), only its
// pressed state when that changes (ODA_SELECT) and only its focus when that
// changes (ODA_FOCUS), each time with the states it has then (ODS_SELECTED,
// ODS_FOCUS, ODS_DISABLED). A tap on a button without the focus therefore
// draws ODA_FOCUS, then ODA_SELECT pressed, then ODA_SELECT released.
#include <algorithm>

#include "controls/control.h"
#include "controls/controls.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct ButtonData {
  HWND hwnd = nullptr;
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;
  HFONT font = nullptr;
  HANDLE image = nullptr;
};

constexpr MessageRange kOwnMessages{"BUTTON", BM_GETCHECK, 0x00FF};

UINT Type(HWND window) { return static_cast<UINT>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK; }

bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

void Redraw(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void DrawOwner(ButtonData& d, HDC dc, UINT action) {
  HWND window = d.hwnd;
  HWND parent = GetParent(window);
  if (!parent) return;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  dis.itemAction = action;
  dis.itemState = (d.pushed ? ODS_SELECTED : 0) | (d.focused ? ODS_FOCUS : 0) |
                  ((GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) ? ODS_DISABLED : 0);
  dis.hwndItem = window;
  dis.hDC = dc;
  GetClientRect(window, &dis.rcItem);
  SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// A change of the pressed state or the focus: an owner-drawn button has only
// that change drawn, at once; the others paint themselves again.
void ShowChange(ButtonData& d, UINT action) {
  HWND window = d.hwnd;
  if (Type(window) != BS_OWNERDRAW) {
    Redraw(window);
    return;
  }
  if (!IsWindowVisible(window)) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  DrawOwner(d, dc, action);
  ReleaseDC(window, dc);
}

void SetPushed(ButtonData& d, bool pushed) {
  if (d.pushed == pushed) return;
  d.pushed = pushed;
  ShowChange(d, ODA_SELECT);
}

void Notify(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

bool IsButton(HWND window) {
  WCHAR name[8] = {};
  return GetClassNameW(window, name, 8) && _wcsicmp(name, u"BUTTON") == 0;
}

// An automatic radio button unchecks the others of its group.
void CheckInGroup(HWND window) {
  HWND parent = GetParent(window);
  if (!parent) return;
  HWND start = window;
  for (HWND w = window; w;) {
    if (GetWindowLongW(w, GWL_STYLE) & WS_GROUP) {
      start = w;
      break;
    }
    HWND prev = GetWindow(w, GW_HWNDPREV);
    if (!prev) {
      start = w;
      break;
    }
    w = prev;
  }
  for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != start && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w == window) continue;
    if (IsButton(w) && Type(w) == BS_AUTORADIOBUTTON) SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(ButtonData& d) {
  HWND window = d.hwnd;
  switch (Type(window)) {
    case BS_AUTOCHECKBOX:
      SendMessageW(window, BM_SETCHECK, d.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    case BS_AUTO3STATE:
      SendMessageW(window, BM_SETCHECK, (d.check + 1) % 3, 0);
      break;
    case BS_AUTORADIOBUTTON:
      SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
      CheckInGroup(window);
      break;
    default:
      break;
  }
  Notify(window, BN_CLICKED);
}

void PaintCheckMark(HDC dc, const RECT& box) {
  int w = box.right - box.left;
  HPEN pen = CreatePen(0, std::max(1, w / 8), 0);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, box.left + w / 5, box.top + w / 2, nullptr);
  LineTo(dc, box.left + w * 2 / 5, box.bottom - w / 4);
  LineTo(dc, box.right - w / 6, box.top + w / 5);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Paint(ButtonData& d) {
  HWND window = d.hwnd;
  DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(window, &rc);
  UINT type = Type(window);
  bool disabled = style & WS_DISABLED;
  HWND parent = GetParent(window);
  if (type == BS_OWNERDRAW) {
    DrawOwner(d, dc, ODA_DRAWENTIRE);
    EndPaint(window, &ps);
    return;
  }
  bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
  UINT colorMessage = push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  HBRUSH back = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, colorMessage, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(window)))
                       : GetSysColorBrush(COLOR_BTNFACE);
  if (back) FillRect(dc, &rc, back);
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d.font));
  SetBkMode(dc, TRANSPARENT);
  COLORREF textColor = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  const std::u16string text = WindowTextOf(window);
  int n = static_cast<int>(text.size());
  if (push) {
    bool lit = d.pushed || (d.check == BST_CHECKED && (style & BS_PUSHLIKE));
    // The face is the brush the parent answers WM_CTLCOLORBTN with (the
    // button face colour by default), as on the platform.
    FillRect(dc, &rc, lit ? GetSysColorBrush(COLOR_HIGHLIGHT) : back ? back : GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (type == BS_DEFPUSHBUTTON) {
      RECT inner = rc;
      InflateRect(&inner, -1, -1);
      FrameRect(dc, &inner, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    SetTextColor(dc, lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
    RECT t = rc;
    DrawTextW(dc, text.c_str(), n, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (d.focused) {
      RECT f = rc;
      InflateRect(&f, -Scale(3), -Scale(3));
      DrawFocusRect(dc, &f);
    }
  } else if (type == BS_GROUPBOX) {
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), n, &extent);
    RECT frame = rc;
    frame.top += extent.cy / 2;
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT t{rc.left + Scale(8), rc.top, rc.left + Scale(8) + extent.cx + Scale(4), rc.top + extent.cy};
    if (back) FillRect(dc, &t, back);
    SetTextColor(dc, textColor);
    t.left += Scale(2);
    DrawTextW(dc, text.c_str(), n, &t, DT_LEFT | DT_SINGLELINE);
  } else {
    int size = Scale(13);
    bool right = style & BS_LEFTTEXT;
    int top = (rc.top + rc.bottom - size) / 2;
    RECT box = right ? RECT{rc.right - size, top, rc.right, top + size} : RECT{rc.left, top, rc.left + size, top + size};
    HBRUSH field = GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (IsRadio(type)) {
      HGDIOBJ oldBrush = SelectObject(dc, field);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      Ellipse(dc, box.left, box.top, box.right, box.bottom);
      if (d.check == BST_CHECKED) {
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        int inset = size / 4 + 1;
        Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
      }
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
    } else {
      FillRect(dc, &box, d.check == BST_INDETERMINATE ? GetSysColorBrush(COLOR_BTNSHADOW) : field);
      FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
      if (d.check == BST_CHECKED) PaintCheckMark(dc, box);
    }
    RECT t = rc;
    if (right)
      t.right = box.left - Scale(4);
    else
      t.left = box.right + Scale(4);
    SetTextColor(dc, textColor);
    UINT format = DT_VCENTER | DT_SINGLELINE | (right ? DT_RIGHT : DT_LEFT);
    if (style & BS_MULTILINE) format = DT_WORDBREAK | (right ? DT_RIGHT : DT_LEFT);
    DrawTextW(dc, text.c_str(), n, &t, format);
    if (d.focused) DrawFocusRect(dc, &t);
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

LRESULT Dispatch(ButtonData& record, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = record.hwnd;
  UINT type = Type(window);
  switch (message) {
    case WM_GETDLGCODE:
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      SetFocus(window);
      SetCapture(window);
      record.tracking = true;
      SetPushed(record, true);
      return 0;
    case WM_LBUTTONUP: {
      if (!record.tracking) return 0;
      record.tracking = false;
      ReleaseCapture();
      SetPushed(record, false);
      RECT rc;
      GetClientRect(window, &rc);
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (PtInRect(&rc, p)) Click(record);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) SetPushed(record, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && record.pushed) {
        SetPushed(record, false);
        Click(record);
      }
      return 0;
    case BM_CLICK:
      Click(record);
      return 0;
    case BM_GETCHECK:
      return IsCheck(type) || IsRadio(type) || (GetWindowLongW(window, GWL_STYLE) & BS_PUSHLIKE) ? record.check : 0;
    case BM_SETCHECK:
      if (IsCheck(type) || IsRadio(type)) {
        UINT check = static_cast<UINT>(wParam);
        if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
          check = BST_CHECKED;
        if (check != record.check) {
          record.check = check;
          InvalidateRect(window, nullptr, TRUE);
        }
      }
      return 0;
    case BM_GETSTATE:
      return record.check | (record.pushed ? BST_PUSHED : 0) | (record.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(record, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      LONG_PTR style = GetWindowLongW(window, GWL_STYLE);
      SetWindowLongW(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(0xFFFF)) | (wParam & 0xFFFF));
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(record.image);
    case BM_SETIMAGE: {
      HANDLE old = record.image;
      record.image = reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETFOCUS:
      record.focused = true;
      if (type == BS_OWNERDRAW)
        ShowChange(record, ODA_FOCUS);
      else
        InvalidateRect(window, nullptr, TRUE);
      if (GetWindowLongW(window, GWL_STYLE) & BS_NOTIFY) Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      record.focused = false;
      if (type == BS_OWNERDRAW) {
        ShowChange(record, ODA_FOCUS);
        SetPushed(record, false);
      } else {
        record.pushed = false;
        InvalidateRect(window, nullptr, TRUE);
      }
      if (GetWindowLongW(window, GWL_STYLE) & BS_NOTIFY) Notify(window, BN_KILLFOCUS);
      return 0;
    default:
      return CommonControlMessage(kOwnMessages, record, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<ButtonData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls
