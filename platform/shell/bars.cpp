// The navigation bar and the menu-bar band: two device windows that stay on
// top of everything, never take activation, and draw what the shell knows
// about the foreground window.
#include <algorithm>

#include "controls/control.h"
#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "shell/shell_state.h"
#include "aygshell.h"
#include "shellapi.h"

namespace dev::shell {
namespace {

// The bars' look: a dark blue band with white text; the menu-bar band a
// shade lighter, with a light rule along its top edge.
constexpr COLORREF kNavColor = RGB(16, 52, 112);
constexpr COLORREF kNavRule = RGB(8, 28, 64);
constexpr COLORREF kBandColor = RGB(28, 68, 132);
constexpr COLORREF kBandRule = RGB(96, 132, 190);
constexpr COLORREF kKeySeparator = RGB(84, 116, 170);
constexpr COLORREF kText = RGB(255, 255, 255);

HFONT MakeFont(int pixelHeight, bool bold) {
  LOGFONTW lf{};
  lf.lfHeight = -pixelHeight;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Text(HDC dc, const std::u16string& text, RECT r, UINT format, HFONT font) {
  if (text.empty()) return;
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kText);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, old);
}

// The right end of the navigation bar: where the Done or close button sits.
RECT ButtonRect(int width, int height, TitleButton button) {
  if (button == TitleButton::None) return RECT{width, 0, width, 0};
  int w = BarHeight();
  return RECT{width - w, 0, width, height};
}

BarLook CurrentLook() {
  ShellState& s = State();
  BarLook look;
  look.width = gdi::ScreenWidth();
  look.height = BarHeight();
  NavigationView nav = Navigation();
  look.foreground = nav.foreground;
  look.title = nav.title;
  look.button = nav.button;
  for (const TrayIcon& t : s.tray) look.icons.emplace_back(t.id, t.icon);
  look.keys = SoftKeys();
  look.startOpen = s.startMenuOpen;
  return look;
}

// The Start flag: a white pennant on a pole, on a lighter square while the
// Start menu is open.
void PaintStartFlag(HDC dc, const BarLook& look) {
  RECT slot = StartButtonRect();
  if (look.startOpen) Fill(dc, RECT{slot.left, slot.top, slot.right, slot.bottom - 1}, kBandColor);
  int h = look.height, unit = std::max(1, h / 13);
  int poleX = slot.left + h / 3, top = h / 4, bottom = h - h / 4;
  Fill(dc, RECT{poleX, top, poleX + unit, bottom}, kText);
  HBRUSH brush = CreateSolidBrush(kText);
  HPEN pen = CreatePen(PS_SOLID, 1, kText);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  POINT flag[3] = {{poleX + unit, top}, {slot.right - h / 5, top + (h / 2 - top) / 2 + unit}, {poleX + unit, h / 2 + unit}};
  Polygon(dc, flag, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void PaintNavBar(HDC dc, const BarLook& look) {
  ShellState& s = State();
  int w = look.width, h = look.height;
  Fill(dc, RECT{0, 0, w, h}, kNavColor);
  Fill(dc, RECT{0, h - 1, w, h}, kNavRule);

  RECT button = ButtonRect(w, h, look.button);
  int titleRight = button.left;
  int small = gdi::SmallIconSize();
  for (const TrayIcon& t : s.tray) {
    titleRight = std::min<int>(titleRight, t.rect.left);
    if (t.icon)
      DrawIconEx(dc, t.rect.left + (t.rect.right - t.rect.left - small) / 2,
                 t.rect.top + (t.rect.bottom - t.rect.top - small) / 2, t.icon, small, small, 0, nullptr, DI_NORMAL);
  }

  PaintStartFlag(dc, look);
  HFONT bold = MakeFont(gdi::Scale(12), true);
  Text(dc, look.title, RECT{StartButtonRect().right + gdi::Scale(2), 0, titleRight - gdi::Scale(4), h - 1},
       DT_LEFT | DT_END_ELLIPSIS, bold);
  if (look.button != TitleButton::None) {
    // A round button outlined in white: "ok" for Done, a cross for close.
    int inset = gdi::Scale(3);
    RECT ring{button.left + inset / 2, inset, button.right - inset, h - inset - 1};
    HPEN pen = CreatePen(PS_SOLID, 1, kText);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int round = ring.bottom - ring.top;
    RoundRect(dc, ring.left, ring.top, ring.right, ring.bottom, round, round);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    HFONT small = MakeFont(gdi::Scale(10), true);
    Text(dc, look.button == TitleButton::Done ? u"ok" : u"\u00D7", ring, DT_CENTER, small);
    DeleteObject(small);
  }
  DeleteObject(bold);
}

void PaintBand(HDC dc, const BarLook& look) {
  int w = look.width, h = look.height;
  Fill(dc, RECT{0, 0, w, h}, kBandColor);
  Fill(dc, RECT{0, 0, w, 1}, kBandRule);
  if (look.keys.empty()) return;
  HFONT font = MakeFont(gdi::Scale(12), true);
  if (look.keys.size() == 1) {
    Text(dc, look.keys[0], RECT{0, 1, w / 2, h}, DT_CENTER | DT_END_ELLIPSIS, font);
  } else {
    Text(dc, look.keys[0], RECT{0, 1, w / 2, h}, DT_CENTER | DT_END_ELLIPSIS, font);
    Text(dc, look.keys[1], RECT{w / 2, 1, w, h}, DT_CENTER | DT_END_ELLIPSIS, font);
    int gap = gdi::Scale(5);
    Fill(dc, RECT{w / 2, 1 + gap, w / 2 + 1, h - gap}, kKeySeparator);
  }
  DeleteObject(font);
}

void PaintBarsNow(const BarLook& look) {
  ShellState& s = State();
  if (HDC dc = GetDC(s.navBar)) {
    PaintNavBar(dc, look);
    ReleaseDC(s.navBar, dc);
  }
  if (HDC dc = GetDC(s.band)) {
    PaintBand(dc, look);
    ReleaseDC(s.band, dc);
  }
  s.painted = look;
  s.havePainted = true;
}

// The cross only minimises: the program keeps running, behind the Today
// screen. Over a dialog the program goes back with it: the dialog, then the
// windows that own it, so that the screen behind the program shows; the
// Start menu brings the program back with its dialog.
void SmartMinimize(HWND window) {
  std::vector<HWND> chain;
  for (HWND w = window; w && chain.size() < 16; w = GetWindow(w, GW_OWNER)) chain.push_back(w);
  for (HWND w : chain) ShowWindow(w, SW_MINIMIZE);
}

// Which tray icon (or the title button, or the Start flag) a press went down on.
int pressedTray = -1;
bool pressedButton = false;
bool pressedStart = false;

LRESULT CALLBACK NavBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PlaceTrayIcons();
      BarLook look = CurrentLook();
      PaintNavBar(dc, look);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      PlaceTrayIcons();
      ShellState& s = State();
      pressedTray = -1;
      pressedButton = false;
      RECT start = StartButtonRect();
      pressedStart = PtInRect(&start, p) != FALSE;
      if (pressedStart) return 0;
      for (size_t i = 0; i < s.tray.size(); ++i) {
        if (PtInRect(&s.tray[i].rect, p)) {
          pressedTray = static_cast<int>(i);
          if (s.tray[i].flags & NIF_MESSAGE)
            PostMessageW(s.tray[i].window, s.tray[i].callbackMessage, s.tray[i].id, WM_LBUTTONDOWN);
          return 0;
        }
      }
      NavigationView nav = Navigation();
      pressedButton = nav.button != TitleButton::None && PtInRect(&nav.buttonRect, p);
      return 0;
    }
    case WM_LBUTTONUP: {
      POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      if (pressedTray >= 0) {
        TapTrayIcon(static_cast<size_t>(pressedTray));
        pressedTray = -1;
        return 0;
      }
      if (pressedStart) {
        pressedStart = false;
        RECT start = StartButtonRect();
        if (PtInRect(&start, p)) OpenStartMenu();
        return 0;
      }
      if (pressedButton) {
        pressedButton = false;
        NavigationView nav = Navigation();
        if (!PtInRect(&nav.buttonRect, p) || !nav.foreground) return 0;
        switch (nav.button) {
          case TitleButton::Done:
            PostMessageW(nav.foreground, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
            break;
          case TitleButton::Cancel:
            PostMessageW(nav.foreground, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            break;
          case TitleButton::Close:
            SmartMinimize(nav.foreground);
            break;
          case TitleButton::None:
            break;
        }
      }
      return 0;
    }
    case WM_SETTINGCHANGE:
      LayoutForScreen();
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK BandProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintBand(dc, CurrentLook());
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONUP: {
      int x = static_cast<int16_t>(LOWORD(lParam));
      TapSoftKey(x < gdi::ScreenWidth() / 2 ? 0 : 1);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

HWND CreateBar(const char16_t* className, const RECT& r) {
  return CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, u"", WS_POPUP | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

ShellState& State() {
  static ShellState* state = new ShellState;
  return *state;
}

int BarHeight() { return user::NavBarHeight(); }
HWND NavigationBar() { return State().navBar; }
HWND MenuBand() { return State().band; }

RECT NavBarRect() { return RECT{0, 0, gdi::ScreenWidth(), BarHeight()}; }

RECT BandRect() {
  int h = gdi::ScreenHeight();
  return RECT{0, h - BarHeight(), gdi::ScreenWidth(), h};
}

void Boot(const Profile& profile) {
  controls::SetGestureRecognizer(SHRecognizeGesture);
  // gdi has dropped every object of an earlier boot, icon copies included.
  ShellState& s = State();
  s = ShellState{};
  s.programs = &profile.processes;

  WNDCLASSW wc{};
  wc.lpfnWndProc = NavBarProc;
  wc.lpszClassName = kNavBarClass;
  user::RegisterSystemClass(wc);
  wc.lpfnWndProc = BandProc;
  wc.lpszClassName = kBandClass;
  user::RegisterSystemClass(wc);
  RegisterMenuBarClass();
  BootHtmlView(profile);
  ForgetMail();

  s.navBar = CreateBar(kNavBarClass, NavBarRect());
  s.band = CreateBar(kBandClass, BandRect());
  // The bars belong to the shell's process when the profile runs one.
  for (const kernel::ProcessInfo& p : kernel::Processes(false)) {
    if (p.alive && (p.name == u"shell32.exe" || p.name == u"explorer.exe") && !p.threads.empty()) {
      user::SetWindowOwnerProcess(s.navBar, p.id, p.threads[0].id);
      user::SetWindowOwnerProcess(s.band, p.id, p.threads[0].id);
      break;
    }
  }
  UpdateBars();
}

NavigationView Navigation() {
  ShellState& s = State();
  NavigationView nav;
  HWND fg = user::ForegroundWindow();
  std::optional<user::WindowInfo> info = fg ? user::GetWindowInfo(fg) : std::nullopt;
  if (!info || fg == s.navBar || fg == s.band) return nav;
  nav.foreground = fg;
  nav.title = info->text;
  // The Done button (WS_EX_CAPTIONOKBTN: SHIDIF_DONEBUTTON, SHDoneButton)
  // sends IDOK; SHDB_SHOWCANCEL makes the cross send IDCANCEL. Every other
  // window, a dialog without the Done button included, has the Smart
  // Minimize cross unless its style says WS_NONAVDONEBUTTON; a window that a
  // modal child disables takes no input and has none.
  if (user::OpenMessageBox()) {
    nav.button = TitleButton::None;
  } else if (info->exStyle & WS_EX_CAPTIONOKBTN) {
    nav.button = TitleButton::Done;
  } else if (std::find(s.cancelButtons.begin(), s.cancelButtons.end(), fg) != s.cancelButtons.end()) {
    nav.button = TitleButton::Cancel;
  } else if ((info->style & WS_NONAVDONEBUTTON) || !info->enabled) {
    nav.button = TitleButton::None;
  } else if (info->visible) {
    nav.button = TitleButton::Close;
  }
  RECT b = ButtonRect(gdi::ScreenWidth(), BarHeight(), nav.button);
  if (nav.button != TitleButton::None) nav.buttonRect = b;
  return nav;
}

void PlaceTrayIcons() {
  ShellState& s = State();
  NavigationView nav = Navigation();
  int right = nav.button != TitleButton::None ? static_cast<int>(nav.buttonRect.left) : gdi::ScreenWidth();
  int slot = gdi::Scale(20);
  for (TrayIcon& t : s.tray) {
    t.rect = RECT{right - slot, 0, right, BarHeight() - 1};
    right -= slot;
  }
}

std::vector<TrayIcon> TrayIcons() {
  PlaceTrayIcons();
  return State().tray;
}

void UpdateBars() {
  ShellState& s = State();
  if (!s.navBar) return;
  PlaceTrayIcons();
  BarLook look = CurrentLook();
  if (s.havePainted && look == s.painted) return;
  PaintBarsNow(look);
}

namespace {

// Moves a window to `r` unless it is there already (a window the window
// manager has re-sized for the new screen hears of its size once).
void PlaceAt(HWND w, const RECT& r) {
  RECT now;
  if (GetWindowRect(w, &now) && EqualRect(&now, &r)) return;
  SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void LayoutForScreen() {
  ShellState& s = State();
  RECT band = BandRect();
  PlaceAt(s.navBar, NavBarRect());
  PlaceAt(s.band, band);
  DropDeadMenuBars();
  for (const MenuBarRecord& m : s.menuBars) PlaceAt(m.bar, band);
  std::erase_if(s.dialogs, [](const FullScreenDialog& d) { return !IsWindow(d.dialog); });
  std::vector<FullScreenDialog> dialogs = s.dialogs;  // a WM_SIZE handler may open or end dialogs
  for (const FullScreenDialog& d : dialogs)
    if (IsWindow(d.dialog)) PlaceAt(d.dialog, FullScreenRect(d.flags));
  s.havePainted = false;
  UpdateBars();
}

}  // namespace dev::shell
