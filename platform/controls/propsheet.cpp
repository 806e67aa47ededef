// The property sheet: a full-screen dialog between the navigation bar and the
// menu bar, holding a tab control over its whole client area and one child
// dialog per page in the tab's display area. A page is made from its template
// only when its tab is first shown, the start page first. OK (the menu bar's
// or the navigation bar's command IDOK) asks the current page
// (PSN_KILLACTIVE), then sends PSN_APPLY to every page that has been made, in
// tab order, and ends the sheet with 1; Cancel (IDCANCEL, WM_CLOSE) asks the
// current page (PSN_QUERYCANCEL), sends PSN_RESET to the pages made and ends
// it with 0. Every sheet fills the screen, as on the Pocket PC; the screen's
// turn resizes it, and its pages with it (each page gets WM_SIZE).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commctrl.h"
#include "controls/control.h"
#include "controls/controls.h"
#include "user/dlgtemplate.h"
#include "user/control_support.h"
#include "user/user.h"
#include "windows.h"

namespace dev::controls {
namespace {

constexpr int kTabId = 0x3020;  // the tab control's child ID on the platform

struct Page {
  PROPSHEETPAGEW desc{};
  std::u16string title;
  HWND window = nullptr;
  bool refused = false;  // its callback answered PSPCB_CREATE with 0
};

struct Sheet {
  HWND hwnd = nullptr;
  HWND tab = nullptr;
  PROPSHEETHEADERW header{};
  std::vector<Page> pages;
  int current = -1;
  int version = 0;  // the callback's answer to PSCB_GETVERSION
  bool applied = false;
  bool modeless = false;  // then the window owns this record
};

Sheet* SheetOf(HWND window) {
  return reinterpret_cast<Sheet*>(dev::user::WindowLongPtr(window, DWL_USER));
}

const void* PageTemplate(const PROPSHEETPAGEW& p) {
  if (p.dwFlags & PSP_DLGINDIRECT) return p.pResource;
  HRSRC res = FindResourceW(p.hInstance, p.pszTemplate, RT_DIALOG);
  HGLOBAL data = res ? LoadResource(p.hInstance, res) : nullptr;
  return data ? LockResource(data) : nullptr;
}

std::u16string PageTitle(const PROPSHEETPAGEW& p) {
  if ((p.dwFlags & PSP_USETITLE) && p.pszTitle) {
    if (IS_INTRESOURCE(p.pszTitle)) {
      WCHAR buf[128] = {};
      LoadStringW(p.hInstance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(p.pszTitle)), buf, 128);
      return buf;
    }
    return p.pszTitle;
  }
  user::DialogTemplate t;
  const void* data = PageTemplate(p);
  if (data && user::ReadDialogTemplate(data, 0, &t)) return t.title;
  return u"";
}

RECT DisplayArea(const Sheet& s) {
  RECT r;
  GetClientRect(s.hwnd, &r);
  SendMessageW(s.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

// The tab over the whole client area, every page made in its display area.
void Layout(Sheet& s) {
  RECT c;
  GetClientRect(s.hwnd, &c);
  SetWindowPos(s.tab, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT d = DisplayArea(s);
  for (Page& p : s.pages)
    if (p.window)
      SetWindowPos(p.window, HWND_TOP, d.left, d.top, d.right - d.left, d.bottom - d.top, SWP_NOACTIVATE);
}

LRESULT NotifyPage(Sheet& s, HWND page, UINT code, LPARAM lParam) {
  PSHNOTIFY nm{};
  nm.hdr.hwndFrom = s.hwnd;
  nm.hdr.idFrom = 0;
  nm.hdr.code = code;
  nm.lParam = lParam;
  SetWindowLongW(page, DWL_MSGRESULT, 0);
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

bool MakePage(Sheet& s, int index) {
  Page& p = s.pages[static_cast<size_t>(index)];
  if (p.window) return true;
  if (p.refused) return false;
  if ((p.desc.dwFlags & PSP_USECALLBACK) && p.desc.pfnCallback && !p.desc.pfnCallback(nullptr, PSPCB_CREATE, &p.desc)) {
    p.refused = true;
    return false;
  }
  HWND sheet = s.hwnd;
  HWND page = user::CreateChildDialog(p.desc.hInstance, PageTemplate(p.desc), sheet, p.desc.pfnDlgProc,
                                      reinterpret_cast<LPARAM>(&p.desc));
  if (!IsWindow(sheet)) return false;
  if (!page) {
    p.refused = true;
    return false;
  }
  p.window = page;
  RECT d = DisplayArea(s);
  SetWindowPos(page, HWND_TOP, d.left, d.top, d.right - d.left, d.bottom - d.top, SWP_NOACTIVATE);
  return true;
}

// Shows page `index`, making it first when needed; false when it cannot be made.
bool ShowPage(Sheet& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.pages.size())) return false;
  if (!MakePage(s, index)) return false;
  HWND page = s.pages[static_cast<size_t>(index)].window;
  int old = s.current;
  s.current = index;
  SendMessageW(s.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (old >= 0 && old != index && s.pages[static_cast<size_t>(old)].window)
    ShowWindow(s.pages[static_cast<size_t>(old)].window, SW_HIDE);
  NotifyPage(s, page, PSN_SETACTIVE, 0);
  ShowWindow(page, SW_SHOW);
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  SetFocus(first ? first : page);
  return true;
}

HWND CurrentPage(const Sheet& s) {
  return s.current >= 0 ? s.pages[static_cast<size_t>(s.current)].window : nullptr;
}

bool Apply(Sheet& s, bool closing) {
  if (HWND page = CurrentPage(s))
    if (NotifyPage(s, page, PSN_KILLACTIVE, 0)) return false;
  for (size_t i = 0; i < s.pages.size(); ++i) {
    HWND page = s.pages[i].window;
    if (!page || !IsWindow(page)) continue;
    LRESULT r = NotifyPage(s, page, PSN_APPLY, closing ? TRUE : FALSE);
    if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) {
      if (r == PSNRET_INVALID) ShowPage(s, static_cast<int>(i));
      return false;
    }
  }
  s.applied = true;
  return true;
}

void Cancel(Sheet& s) {
  if (HWND page = CurrentPage(s))
    if (NotifyPage(s, page, PSN_QUERYCANCEL, 0)) return;
  for (Page& p : s.pages)
    if (p.window && IsWindow(p.window)) NotifyPage(s, p.window, PSN_RESET, 0);
  EndDialog(s.hwnd, s.applied ? 1 : 0);
}

INT_PTR CALLBACK SheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    dev::user::SetWindowLongPtr(window, DWL_USER, lParam);
    return FALSE;
  }
  Sheet* s = SheetOf(window);
  if (!s) return FALSE;
  auto answer = [window](LRESULT r) {
    SetWindowLongW(window, DWL_MSGRESULT, r);
    return TRUE;
  };
  switch (message) {
    case WM_SIZE:
      if (s->tab) Layout(*s);
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
      if (!nm || nm->hwndFrom != s->tab) return FALSE;
      if (nm->code == TCN_SELCHANGING) {
        HWND page = CurrentPage(*s);
        return answer(page ? NotifyPage(*s, page, PSN_KILLACTIVE, 0) : 0);
      }
      if (nm->code == TCN_SELCHANGE) {
        int chosen = static_cast<int>(SendMessageW(s->tab, TCM_GETCURSEL, 0, 0));
        if (!ShowPage(*s, chosen)) SendMessageW(s->tab, TCM_SETCURSEL, static_cast<WPARAM>(s->current), 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        if (Apply(*s, true)) EndDialog(window, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        Cancel(*s);
        return TRUE;
      }
      // Commands of a page's own menu bar or controls reach the page.
      if (HWND page = CurrentPage(*s)) SendMessageW(page, WM_COMMAND, wParam, lParam);
      return TRUE;
    case WM_CLOSE:
      Cancel(*s);
      return TRUE;
    case WM_NCDESTROY:
      if (s->modeless) {
        SetWindowLongW(window, DWL_USER, 0);
        delete s;
      }
      return FALSE;
    case PSM_SETCURSEL: {
      int index = static_cast<int>(wParam);
      if (lParam)
        for (size_t i = 0; i < s->pages.size(); ++i)
          if (reinterpret_cast<LPARAM>(&s->pages[i].desc) == lParam) index = static_cast<int>(i);
      return answer(ShowPage(*s, index));
    }
    case PSM_GETTABCONTROL:
      return answer(reinterpret_cast<LRESULT>(s->tab));
    case PSM_GETCURRENTPAGEHWND:
      return answer(reinterpret_cast<LRESULT>(CurrentPage(*s)));
    case PSM_APPLY:
      return answer(Apply(*s, false));
    case PSM_PRESSBUTTON:
      if (wParam == PSBTN_OK) PostMessageW(window, WM_COMMAND, IDOK, 0);
      if (wParam == PSBTN_CANCEL) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
      if (wParam == PSBTN_APPLYNOW) Apply(*s, false);
      return answer(TRUE);
    case PSM_QUERYSIBLINGS:
      for (Page& p : s->pages)
        if (p.window)
          if (LRESULT r = SendMessageW(p.window, PSM_QUERYSIBLINGS, wParam, lParam)) return answer(r);
      return answer(0);
    // The sheet has no Apply button of its own to enable or disable.
    case PSM_CHANGED:
    case PSM_UNCHANGED:
    case PSM_CANCELTOCLOSE:
      return answer(0);
    default:
      return FALSE;
  }
}

RECT SheetRect() {
  int bar = user::NavBarHeight();
  return RECT{0, bar, gdi::ScreenWidth(), gdi::ScreenHeight() - bar};
}

bool HeaderSizeOk(DWORD size) { return size >= sizeof(PROPSHEETHEADERW) - sizeof(PFNPROPSHEETCALLBACK); }

}  // namespace
}  // namespace dev::controls

using namespace dev::controls;

INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW header) {
  if (!header || !HeaderSizeOk(header->dwSize) || !header->nPages || !header->ppsp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto s = std::make_unique<Sheet>();
  s->header = *header;
  if (header->dwSize < sizeof(PROPSHEETHEADERW)) s->header.pfnCallback = nullptr;
  for (UINT i = 0; i < header->nPages; ++i) {
    Page p;
    if (header->dwFlags & PSH_PROPSHEETPAGE) {
      const PROPSHEETPAGEW& src = header->ppsp[i];
      p.desc = src;
    } else {
      const PROPSHEETPAGEW* src = reinterpret_cast<const PROPSHEETPAGEW*>(header->phpage[i]);
      if (!src) continue;
      p.desc = *src;
    }
    p.title = PageTitle(p.desc);
    s->pages.push_back(p);
  }
  PFNPROPSHEETCALLBACK callback = (header->dwFlags & PSH_USECALLBACK) ? s->header.pfnCallback : nullptr;
  if (callback) {
    s->version = callback(nullptr, PSCB_GETVERSION, 0);
    DLGTEMPLATE precreate{};
    precreate.style = WS_POPUP | WS_VISIBLE | DS_MODALFRAME;
    callback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&precreate));
  }
  HWND owner = header->hwndParent;
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  HWND ownerTop = owner ? dev::user::TopLevelOf(owner) : nullptr;
  std::u16string caption = header->pszCaption && !IS_INTRESOURCE(header->pszCaption) ? header->pszCaption : u"";
  HWND sheet = dev::user::CreateDeviceDialog(ownerTop, WS_POPUP | WS_CLIPCHILDREN,
                                             WS_EX_CONTROLPARENT, SheetRect(), caption, SheetProc,
                                             reinterpret_cast<LPARAM>(s.get()));
  if (!sheet) return -1;
  s->hwnd = sheet;
  RECT c;
  GetClientRect(sheet, &c);
  s->tab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, c.right, c.bottom,
                           sheet, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabId)), header->hInstance, nullptr);
  SendMessageW(s->tab, WM_SETFONT, SendMessageW(sheet, WM_GETFONT, 0, 0), FALSE);
  for (size_t i = 0; i < s->pages.size(); ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = s->pages[i].title.data();
    SendMessageW(s->tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  if (callback) callback(sheet, PSCB_INITIALIZED, reinterpret_cast<LPARAM>(header->hInstance));
  if (!IsWindow(sheet)) return -1;
  Layout(*s);
  int start = 0;
  if (header->dwFlags & PSH_USEPSTARTPAGE) {
    if (header->pStartPage && !IS_INTRESOURCE(header->pStartPage))
      for (size_t i = 0; i < s->pages.size(); ++i)
        if (s->pages[i].title == header->pStartPage) start = static_cast<int>(i);
  } else if (header->nStartPage < s->pages.size()) {
    start = static_cast<int>(header->nStartPage);
  }
  if (!ShowPage(*s, start)) {
    bool shown = false;
    for (int i = 0; i < static_cast<int>(s->pages.size()) && !shown; ++i) shown = ShowPage(*s, i);
    if (!shown) {
      DestroyWindow(sheet);
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return -1;
    }
  }
  if (header->dwFlags & PSH_MODELESS) {
    ShowWindow(sheet, SW_SHOW);
    s->modeless = true;
    s.release();  // freed at the window's WM_NCDESTROY
    return reinterpret_cast<INT_PTR>(sheet);
  }
  INT_PTR result = dev::user::RunDeviceDialog(sheet, ownerTop);
  for (Page& p : s->pages)
    if ((p.desc.dwFlags & PSP_USECALLBACK) && p.desc.pfnCallback) p.desc.pfnCallback(nullptr, PSPCB_RELEASE, &p.desc);
  return result;
}

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
  if (!page || page->dwSize < sizeof(PROPSHEETPAGEW) - sizeof(UINT*) - sizeof(LPFNPSPCALLBACKW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* copy = new PROPSHEETPAGEW(*page);
  return reinterpret_cast<HPROPSHEETPAGE>(copy);
}

BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  delete reinterpret_cast<PROPSHEETPAGEW*>(page);
  return page != nullptr;
}
