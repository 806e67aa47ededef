// The EDIT control: one line (scrolling sideways with ES_AUTOHSCROLL) or
// several (ES_MULTILINE, lines broken at "\r\n" and wrapped to the width
// unless ES_AUTOHSCROLL). The edit keeps its text in its record and answers
// WM_GETTEXT itself; the window manager shows that text in the device's own
// views of the window. Changes by the user send EN_UPDATE and EN_CHANGE to
// the parent.
#include <algorithm>

#include "kernel/widetext.h"
#include "controls/control.h"
#include "controls/controls.h"
#include "windows.h"

namespace dev::controls {
namespace {

struct EditData {
  HWND hwnd = nullptr;
  size_t anchor = 0;  // the fixed end of the selection
  size_t caret = 0;   // the moving end
  size_t scroll = 0;  // first visible character (one line) or line (several)
  size_t limit = 0x7FFFFFFE;
  bool modified = false;
  bool focused = false;
  bool tracking = false;
  HFONT font = nullptr;
  char16_t password = 0;
  std::u16string text;  // what the edit holds (the window manager shows it)
  std::u16string undo;
  bool canUndo = false;
  int marginLeft = 1, marginRight = 1;
};

struct Line {
  size_t start, length;
};

std::u16string& Clipboard() {
  static auto* text = new std::u16string;
  return *text;
}

constexpr MessageRange kOwnMessages{"EDIT", EM_GETSEL, 0x00DF};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
bool Multi(HWND window) { return Style(window) & ES_MULTILINE; }

void Notify(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), reinterpret_cast<LPARAM>(window));
}

// Measures with the control's font on a DC of its own.
class Measure {
 public:
  explicit Measure(const EditData& d) : window_(d.hwnd), dc_(GetDC(d.hwnd)) {
    old_ = SelectObject(dc_, FontOrSystem(d.font));
  }
  ~Measure() {
    SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  int Width(const std::u16string& s, size_t from, size_t count) const {
    if (count == 0) return 0;
    SIZE sz{0, 0};
    GetTextExtentPoint32W(dc_, s.c_str() + from, static_cast<int>(count), &sz);
    return sz.cx;
  }
  int Height() const {
    SIZE sz{0, 0};
    GetTextExtentPoint32W(dc_, u"Ay", 2, &sz);
    return std::max<int>(1, sz.cy);
  }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

std::u16string Shown(EditData& d, const std::u16string& text) {
  HWND window = d.hwnd;
  if (!d.password || Multi(window)) return text;
  return std::u16string(text.size(), d.password);
}

std::vector<Line> Lines(HWND window, const std::u16string& text, const Measure& m, int width) {
  std::vector<Line> lines;
  bool wrap = Multi(window) && !(Style(window) & ES_AUTOHSCROLL);
  size_t start = 0;
  while (true) {
    size_t end = text.find(u"\r\n", start);
    size_t stop = end == std::u16string::npos ? text.size() : end;
    size_t pos = start;
    if (wrap && width > 0) {
      while (pos < stop && m.Width(text, pos, stop - pos) > width) {
        size_t fit = pos + 1;
        while (fit < stop && m.Width(text, pos, fit + 1 - pos) <= width) ++fit;
        size_t brk = text.rfind(u' ', fit - 1);
        if (brk == std::u16string::npos || brk < pos || brk + 1 <= pos) brk = fit;
        else brk += 1;
        lines.push_back(Line{pos, brk - pos});
        pos = brk;
      }
    }
    lines.push_back(Line{pos, stop - pos});
    if (end == std::u16string::npos) break;
    start = end + 2;
  }
  return lines;
}

size_t LineOf(const std::vector<Line>& lines, size_t index) {
  for (size_t i = lines.size(); i-- > 0;)
    if (index >= lines[i].start) return i;
  return 0;
}

RECT TextArea(EditData& d) {
  HWND window = d.hwnd;
  RECT rc;
  GetClientRect(window, &rc);
  rc.left += d.marginLeft;
  rc.right -= d.marginRight;
  return rc;
}

void ScrollToCaret(EditData& d) {
  HWND window = d.hwnd;
  Measure m(d);
  RECT area = TextArea(d);
  int width = area.right - area.left;
  std::u16string shown = Shown(d, d.text);
  if (!Multi(window)) {
    if (d.caret < d.scroll) d.scroll = d.caret;
    while (d.scroll < d.caret && m.Width(shown, d.scroll, d.caret - d.scroll) > width) ++d.scroll;
    return;
  }
  auto lines = Lines(window, shown, m, width);
  size_t line = LineOf(lines, d.caret);
  size_t visible = std::max<size_t>(1, static_cast<size_t>((area.bottom - area.top) / m.Height()));
  if (line < d.scroll) d.scroll = line;
  if (line >= d.scroll + visible) d.scroll = line + 1 - visible;
}

void Changed(EditData& d, bool notify) {
  HWND window = d.hwnd;
  d.modified = true;
  ScrollToCaret(d);
  InvalidateRect(window, nullptr, TRUE);
  if (notify) {
    Notify(window, EN_UPDATE);
    Notify(window, EN_CHANGE);
  }
}

void Replace(EditData& d, const std::u16string& insert, bool notify) {
  HWND window = d.hwnd;
  size_t from = std::min(d.anchor, d.caret), to = std::max(d.anchor, d.caret);
  std::u16string piece = insert;
  size_t room = d.limit > d.text.size() - (to - from) ? d.limit - (d.text.size() - (to - from)) : 0;
  if (piece.size() > room) {
    piece.resize(room);
    if (notify) Notify(window, EN_MAXTEXT);
  }
  if (piece.empty() && from == to) return;
  d.undo = d.text;
  d.canUndo = true;
  d.text.replace(from, to - from, piece);
  d.caret = d.anchor = from + piece.size();
  Changed(d, notify);
}

void MoveCaret(EditData& d, size_t to, bool extend) {
  HWND window = d.hwnd;
  d.caret = std::min(to, d.text.size());
  if (!extend) d.anchor = d.caret;
  ScrollToCaret(d);
  InvalidateRect(window, nullptr, TRUE);
}

size_t CharFromPoint(EditData& d, POINT p) {
  HWND window = d.hwnd;
  Measure m(d);
  RECT area = TextArea(d);
  std::u16string shown = Shown(d, d.text);
  size_t start = d.scroll, stop = shown.size();
  if (Multi(window)) {
    auto lines = Lines(window, shown, m, area.right - area.left);
    size_t line = d.scroll + static_cast<size_t>(std::max(0, static_cast<int>(p.y - area.top)) / m.Height());
    line = std::min(line, lines.size() - 1);
    start = lines[line].start;
    stop = start + lines[line].length;
  }
  int x = p.x - area.left;
  for (size_t i = start; i < stop; ++i) {
    int a = m.Width(shown, start, i - start), b = m.Width(shown, start, i + 1 - start);
    if (x < (a + b) / 2) return i;
  }
  return stop;
}

void Paint(EditData& d) {
  HWND window = d.hwnd;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (!dc) return;
  RECT rc;
  GetClientRect(window, &rc);
  DWORD style = Style(window);
  bool grey = (style & ES_READONLY) || (style & WS_DISABLED);
  HWND parent = GetParent(window);
  HBRUSH back =
      parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                     reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)))
             : GetSysColorBrush(COLOR_WINDOW);
  if (back) FillRect(dc, &rc, back);
  if (style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, FontOrSystem(d.font));
  {
    Measure m(d);
    RECT area = TextArea(d);
    int lineHeight = m.Height();
    std::u16string shown = Shown(d, d.text);
    std::vector<Line> lines;
    if (Multi(window))
      lines = Lines(window, shown, m, area.right - area.left);
    else
      lines.push_back(Line{d.scroll, shown.size() - std::min(d.scroll, shown.size())});
    size_t first = Multi(window) ? d.scroll : 0;
    int top = Multi(window) ? area.top : (rc.bottom - lineHeight) / 2;
    size_t selFrom = std::min(d.anchor, d.caret), selTo = std::max(d.anchor, d.caret);
    bool showSel = d.focused || (style & ES_NOHIDESEL);
    for (size_t i = first; i < lines.size(); ++i) {
      int y = top + static_cast<int>(i - first) * lineHeight;
      if (y >= rc.bottom) break;
      const Line& line = lines[i];
      int x = area.left;
      UINT align = style & (ES_CENTER | ES_RIGHT);
      int full = m.Width(shown, line.start, line.length);
      if (align == ES_CENTER) x = area.left + (area.right - area.left - full) / 2;
      if (align == ES_RIGHT) x = area.right - full;
      ExtTextOutW(dc, x, y, 0, nullptr, shown.c_str() + line.start, static_cast<UINT>(line.length), nullptr);
      size_t a = std::max(selFrom, line.start), b = std::min(selTo, line.start + line.length);
      if (showSel && a < b) {
        RECT hl{x + m.Width(shown, line.start, a - line.start), y, x + m.Width(shown, line.start, b - line.start),
                y + lineHeight};
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutW(dc, hl.left, y, 0, nullptr, shown.c_str() + a, static_cast<UINT>(b - a), nullptr);
        SetTextColor(dc, oldColor);
      }
      if (d.focused && selFrom == selTo && d.caret >= line.start && d.caret <= line.start + line.length &&
          (i + 1 == lines.size() || d.caret < lines[i + 1].start)) {
        int cx = x + m.Width(shown, line.start, d.caret - line.start);
        RECT caret{cx, y, cx + 1, y + lineHeight};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

bool AcceptChar(HWND window, char16_t ch) {
  DWORD style = Style(window);
  if (style & ES_NUMBER) return ch >= u'0' && ch <= u'9';
  return ch >= 32;
}

void OnChar(EditData& d, char16_t ch) {
  HWND window = d.hwnd;
  DWORD style = Style(window);
  if (style & ES_READONLY) return;
  if (ch == 8) {
    if (d.anchor == d.caret && d.caret > 0) d.anchor = d.caret - 1;
    Replace(d, u"", true);
    return;
  }
  if (ch == 13) {
    if (Multi(window)) Replace(d, u"\r\n", true);
    return;
  }
  if (!AcceptChar(window, ch)) return;
  if (style & ES_UPPERCASE) ch = wcrt::FoldUpper(ch);
  if (style & ES_LOWERCASE) ch = wcrt::FoldLower(ch);
  Replace(d, std::u16string(1, ch), true);
}

void OnKey(EditData& d, unsigned vk) {
  HWND window = d.hwnd;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  size_t n = d.text.size();
  switch (vk) {
    case VK_LEFT:
      if (d.caret > 0) MoveCaret(d, d.caret - ((d.caret >= 2 && d.text[d.caret - 2] == u'\r') ? 2 : 1), shift);
      else MoveCaret(d, 0, shift);
      break;
    case VK_RIGHT:
      MoveCaret(d, std::min(n, d.caret + ((d.caret + 1 < n && d.text[d.caret] == u'\r') ? 2 : 1)), shift);
      break;
    case VK_HOME: {
      size_t start = 0;
      if (Multi(window) && d.caret > 0) {
        size_t nl = d.text.rfind(u'\n', d.caret - 1);
        start = nl == std::u16string::npos ? 0 : nl + 1;
      }
      MoveCaret(d, start, shift);
      break;
    }
    case VK_END: {
      size_t end = Multi(window) ? d.text.find(u"\r\n", d.caret) : std::u16string::npos;
      MoveCaret(d, end == std::u16string::npos ? n : end, shift);
      break;
    }
    case VK_DELETE:
      if (Style(window) & ES_READONLY) break;
      if (d.anchor == d.caret && d.caret < n)
        d.anchor = d.caret + ((d.caret + 1 < n && d.text[d.caret] == u'\r') ? 2 : 1);
      Replace(d, u"", true);
      break;
    default:
      break;
  }
}

// ---- The messages ------------------------------------------------------------------

// A one-line edit keeps only the text before the first line break.
void CutToOneLine(EditData& d) {
  if (Multi(d.hwnd)) return;
  size_t cut = d.text.find_first_of(u"\r\n");
  if (cut != std::u16string::npos) d.text.resize(cut);
}

// Takes over the text the window was made with.
LRESULT OnCreate(EditData& d) {
  HWND window = d.hwnd;
  if (Style(window) & ES_PASSWORD) d.password = u'*';
  d.text = WindowTextOf(window);
  DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
  user::SetOwnText(window, &d.text);
  CutToOneLine(d);
  return 0;
}

LRESULT DialogCode(const EditData& d) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (Multi(d.hwnd) && (Style(d.hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT GetText(const EditData& d, WPARAM max, LPARAM out) {
  auto* buffer = reinterpret_cast<LPWSTR>(out);
  if (!buffer || static_cast<int>(max) <= 0) return 0;
  size_t n = std::min(d.text.size(), static_cast<size_t>(max) - 1);
  std::copy(d.text.begin(), d.text.begin() + static_cast<long>(n), buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT SetText(EditData& d, LPARAM text) {
  HWND window = d.hwnd;
  d.text = TextOf(reinterpret_cast<LPCWSTR>(text));
  CutToOneLine(d);
  d.anchor = d.caret = 0;
  d.scroll = 0;
  d.modified = false;
  d.canUndo = false;
  InvalidateRect(window, nullptr, TRUE);
  if (!Multi(window)) {
    Notify(window, EN_UPDATE);
    Notify(window, EN_CHANGE);
  }
  return TRUE;
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

LRESULT PointerDown(EditData& d, LPARAM at) {
  HWND window = d.hwnd;
  if (GetFocus() != window) SetFocus(window);
  MoveCaret(d, CharFromPoint(d, PointOf(at)), false);
  SetCapture(window);
  d.tracking = true;
  return 0;
}

LRESULT PointerMove(EditData& d, LPARAM at) {
  if (d.tracking) MoveCaret(d, CharFromPoint(d, PointOf(at)), true);
  return 0;
}

LRESULT PointerUp(EditData& d) {
  if (d.tracking) {
    d.tracking = false;
    ReleaseCapture();
  }
  return 0;
}

LRESULT FocusChange(EditData& d, bool focused) {
  d.focused = focused;
  InvalidateRect(d.hwnd, nullptr, TRUE);
  Notify(d.hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

LRESULT GetSelection(const EditData& d, WPARAM startOut, LPARAM endOut) {
  size_t from = std::min(d.anchor, d.caret), to = std::max(d.anchor, d.caret);
  if (startOut) *reinterpret_cast<DWORD*>(startOut) = static_cast<DWORD>(from);
  if (endOut) *reinterpret_cast<DWORD*>(endOut) = static_cast<DWORD>(to);
  return MAKELRESULT(std::min<size_t>(from, 0xFFFF), std::min<size_t>(to, 0xFFFF));
}

LRESULT SetSelection(EditData& d, WPARAM startIn, LPARAM endIn) {
  size_t n = d.text.size();
  auto start = static_cast<INT_PTR>(static_cast<int>(startIn));
  auto end = static_cast<INT_PTR>(static_cast<int>(endIn));
  if (start < 0) {
    d.anchor = d.caret;
  } else {
    d.anchor = std::min(static_cast<size_t>(start), n);
    d.caret = end < 0 ? n : std::min(static_cast<size_t>(end), n);
  }
  ScrollToCaret(d);
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

LRESULT SetReadOnly(EditData& d, bool readOnly) {
  LONG_PTR style = GetWindowLongW(d.hwnd, GWL_STYLE);
  SetWindowLongW(d.hwnd, GWL_STYLE, readOnly ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT SetPasswordChar(EditData& d, char16_t ch) {
  d.password = ch;
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

// EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_LINEFROMCHAR, EM_GETLINE
// and EM_GETFIRSTVISIBLELINE: questions about the lines as shown.
LRESULT LineMessage(EditData& d, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = d.hwnd;
  Measure m(d);
  RECT area = TextArea(d);
  auto lines = Multi(window) ? Lines(window, d.text, m, area.right - area.left) : std::vector<Line>{{0, d.text.size()}};
  if (message == EM_GETLINECOUNT) return static_cast<LRESULT>(lines.size());
  if (message == EM_GETFIRSTVISIBLELINE) return static_cast<LRESULT>(d.scroll);
  if (message == EM_LINEFROMCHAR) {
    auto index = static_cast<INT_PTR>(static_cast<int>(wParam));
    return static_cast<LRESULT>(LineOf(lines, index < 0 ? d.caret : static_cast<size_t>(index)));
  }
  if (message == EM_LINEINDEX) {
    auto line = static_cast<INT_PTR>(static_cast<int>(wParam));
    size_t l = line < 0 ? LineOf(lines, d.caret) : static_cast<size_t>(line);
    return l < lines.size() ? static_cast<LRESULT>(lines[l].start) : -1;
  }
  if (message == EM_LINELENGTH) {
    auto index = static_cast<INT_PTR>(static_cast<int>(wParam));
    size_t l = LineOf(lines, index < 0 ? d.caret : static_cast<size_t>(index));
    return static_cast<LRESULT>(lines[l].length);
  }
  size_t l = static_cast<size_t>(wParam);
  auto* buffer = reinterpret_cast<WCHAR*>(lParam);
  if (!buffer || l >= lines.size()) return 0;
  size_t max = *reinterpret_cast<WORD*>(buffer);
  size_t count = std::min(max, lines[l].length);
  std::copy(d.text.begin() + static_cast<long>(lines[l].start),
            d.text.begin() + static_cast<long>(lines[l].start + count), buffer);
  return static_cast<LRESULT>(count);
}

LRESULT ScrollCaret(EditData& d) {
  ScrollToCaret(d);
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT Undo(EditData& d) {
  if (!d.canUndo) return FALSE;
  std::swap(d.text, d.undo);
  d.anchor = d.caret = std::min(d.caret, d.text.size());
  Changed(d, true);
  return TRUE;
}

LRESULT EmptyUndo(EditData& d) {
  d.canUndo = false;
  d.undo.clear();
  return 0;
}

LRESULT SetMargins(EditData& d, WPARAM which, LPARAM margins) {
  if (which & EC_LEFTMARGIN) d.marginLeft = LOWORD(margins) == EC_USEFONTINFO ? 1 : LOWORD(margins);
  if (which & EC_RIGHTMARGIN) d.marginRight = HIWORD(margins) == EC_USEFONTINFO ? 1 : HIWORD(margins);
  InvalidateRect(d.hwnd, nullptr, TRUE);
  return 0;
}

// WM_COPY, WM_CUT and WM_CLEAR: the selection to the clipboard, out of the text, or both.
LRESULT ClipboardOut(EditData& d, bool copy, bool remove) {
  if (copy) {
    size_t from = std::min(d.anchor, d.caret), to = std::max(d.anchor, d.caret);
    Clipboard() = d.text.substr(from, to - from);
  }
  if (remove && !(Style(d.hwnd) & ES_READONLY)) Replace(d, u"", true);
  return 0;
}

LRESULT ReplaceUnlessReadOnly(EditData& d, const std::u16string& text) {
  if (!(Style(d.hwnd) & ES_READONLY)) Replace(d, text, true);
  return 0;
}

LRESULT Dispatch(EditData& record, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(record);
    case WM_GETDLGCODE:
      return DialogCode(record);
    case WM_GETTEXT:
      return GetText(record, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(record.text.size());
    case WM_SETTEXT:
      return SetText(record, lParam);
    case WM_CHAR:
      OnChar(record, static_cast<char16_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      OnKey(record, static_cast<unsigned>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return PointerDown(record, lParam);
    case WM_MOUSEMOVE:
      return PointerMove(record, lParam);
    case WM_LBUTTONUP:
      return PointerUp(record);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return FocusChange(record, message == WM_SETFOCUS);
    case EM_GETSEL:
      return GetSelection(record, wParam, lParam);
    case EM_SETSEL:
      return SetSelection(record, wParam, lParam);
    case EM_REPLACESEL:
      Replace(record, TextOf(reinterpret_cast<LPCWSTR>(lParam)), true);
      return 0;
    case EM_LIMITTEXT:
      record.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(record.limit);
    case EM_GETMODIFY:
      return record.modified;
    case EM_SETMODIFY:
      record.modified = wParam != 0;
      return 0;
    case EM_SETREADONLY:
      return SetReadOnly(record, wParam != 0);
    case EM_SETPASSWORDCHAR:
      return SetPasswordChar(record, static_cast<char16_t>(wParam));
    case EM_GETPASSWORDCHAR:
      return record.password;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
      return LineMessage(record, message, wParam, lParam);
    case EM_SCROLLCARET:
      return ScrollCaret(record);
    case EM_CANUNDO:
      return record.canUndo;
    case EM_UNDO:
    case WM_UNDO:
      return Undo(record);
    case EM_EMPTYUNDOBUFFER:
      return EmptyUndo(record);
    case EM_SETMARGINS:
      return SetMargins(record, wParam, lParam);
    case EM_GETMARGINS:
      return MAKELRESULT(record.marginLeft, record.marginRight);
    case WM_CLEAR:
    case WM_CUT:
    case WM_COPY:
      return ClipboardOut(record, message != WM_CLEAR, message != WM_COPY);
    case WM_PASTE:
      return ReplaceUnlessReadOnly(record, Clipboard());
    default:
      return CommonControlMessage(kOwnMessages, record, message, wParam, lParam, Paint);
  }
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlProc<EditData, Dispatch>(window, message, wParam, lParam);
}

}  // namespace dev::controls
