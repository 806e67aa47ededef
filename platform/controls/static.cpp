// The STATIC control: text, icons, bitmaps, rectangles and frames. An icon
// or bitmap static named by an ordinal in a dialog template ("\xFFFF" and
// the number) loads that image from the dialog's module. Without SS_NOTIFY a
// static lets taps through to the window beneath.
#include "controls/control.h"
#include "controls/controls.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct StaticData {
  HWND hwnd = nullptr;
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
  HFONT font = nullptr;
};

constexpr MessageRange kOwnMessages{"STATIC", STM_SETICON, 0x017F};

DWORD Type(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK; }

HICON LoadNamedIcon(HINSTANCE instance, LPCWSTR name) {
  if (!name) return nullptr;
  if (!IS_INTRESOURCE(name) && name[0] == 0xFFFF) return LoadIconW(instance, MAKEINTRESOURCEW(name[1]));
  if (IS_INTRESOURCE(name) || name[0]) return LoadIconW(instance, name);
  return nullptr;
}

HBITMAP LoadNamedBitmap(HINSTANCE instance, LPCWSTR name) {
  if (!name) return nullptr;
  if (!IS_INTRESOURCE(name) && name[0] == 0xFFFF) return LoadBitmapW(instance, MAKEINTRESOURCEW(name[1]));
  if (IS_INTRESOURCE(name) || name[0]) return LoadBitmapW(instance, name);
  return nullptr;
}

void Paint(StaticData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(window, &rc);
  DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  DWORD type = style & SS_TYPEMASK;
  HWND parent = GetParent(window);
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (style & WS_DISABLED) ? ODS_DISABLED : 0;
    dis.hwndItem = window;
    dis.hDC = dc;
    dis.rcItem = rc;
    if (parent) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    EndPaint(window, &ps);
    return;
  }
  HBRUSH back = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(window)))
                       : GetSysColorBrush(COLOR_STATIC);
  switch (type) {
    case SS_BLACKRECT:
      FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYRECT:
      FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
      break;
    case SS_WHITERECT:
      FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_BLACKFRAME:
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYFRAME:
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
      break;
    case SS_WHITEFRAME:
      FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_ETCHEDFRAME:
      DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT);
      break;
    case SS_ICON:
      if (back) FillRect(dc, &rc, back);
      if (d.icon) {
        int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        int x = 0, y = 0;
        if (style & SS_CENTERIMAGE) {
          x = (rc.right - cx) / 2;
          y = (rc.bottom - cy) / 2;
        }
        DrawIconEx(dc, x, y, d.icon, cx, cy, 0, nullptr, DI_NORMAL);
      }
      break;
    case SS_BITMAP:
      if (back) FillRect(dc, &rc, back);
      if (d.bitmap) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, d.bitmap);
        BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      break;
    default: {
      if (back) FillRect(dc, &rc, back);
      HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d.font));
      if (style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      SetBkMode(dc, TRANSPARENT);
      UINT format = DT_WORDBREAK;
      if (type == SS_CENTER) format |= DT_CENTER;
      if (type == SS_RIGHT) format |= DT_RIGHT;
      if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE;
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      std::u16string text = WindowTextOf(window);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
      SelectObject(dc, oldFont);
      break;
    }
  }
  EndPaint(window, &ps);
}

// An icon static takes the size of its icon, whatever size it was made with,
// unless it centres the icon in the rectangle it was given.
void FitToIcon(HWND window, HICON icon) {
  if (!icon || Type(window) != SS_ICON || (GetWindowLongW(window, GWL_STYLE) & SS_CENTERIMAGE)) return;
  SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Dispatch(StaticData& record, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = record.hwnd;
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      if (Type(window) == SS_ICON && cs) {
        record.icon = LoadNamedIcon(cs->hInstance, cs->lpszName);
        FitToIcon(window, record.icon);
      }
      if (Type(window) == SS_BITMAP && cs) record.bitmap = LoadNamedBitmap(cs->hInstance, cs->lpszName);
      return 0;
    }
    case WM_NCHITTEST:
      return (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) {
        HWND parent = GetParent(window);
        if (parent)
          SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
      }
      return 0;
    case STM_SETICON: {
      HICON old = record.icon;
      record.icon = reinterpret_cast<HICON>(wParam);
      FitToIcon(window, record.icon);
      InvalidateRect(window, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(record.icon);
    case STM_SETIMAGE: {
      LRESULT old;
      if (wParam == IMAGE_BITMAP) {
        old = reinterpret_cast<LRESULT>(record.bitmap);
        record.bitmap = reinterpret_cast<HBITMAP>(lParam);
      } else {
        old = reinterpret_cast<LRESULT>(record.icon);
        record.icon = reinterpret_cast<HICON>(lParam);
        FitToIcon(window, record.icon);
      }
      InvalidateRect(window, nullptr, TRUE);
      return old;
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(record.bitmap) : reinterpret_cast<LRESULT>(record.icon);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return CommonControlMessage(kOwnMessages, record, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<StaticData, Dispatch>(window, message, wParam, lParam);
}


}  // namespace dev::controls
