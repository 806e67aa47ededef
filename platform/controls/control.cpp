// The shared parts of every control: the common messages, the report of
// unhandled ones and sizes.
#include "controls/control.h"

#include <algorithm>
#include <cstdio>

#include "gdi/gdi.h"
#include "kernel/widetext.h"

namespace dev::controls {

LRESULT CommonControlMessage(const MessageRange& own, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             HFONT* font, void (*paint)(HWND)) {
  switch (message) {
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return r;
    }
    case WM_SETFONT:
      *font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(*font);
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (paint) paint(window);
      return 0;
    default:
      return NotHandled(own, window, message, wParam, lParam);
  }
}

std::u16string TextOf(LPCWSTR text) {
  if (!text || IS_INTRESOURCE(text)) return {};
  return std::u16string(text);
}

int FoldedCompare(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = wcrt::FoldLower(a[i]), y = wcrt::FoldLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::u16string WindowTextOf(HWND window) {
  std::u16string text(static_cast<size_t>(DefWindowProcW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, u'\0');
  LRESULT n = DefWindowProcW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

namespace {

std::vector<UnhandledMessage>& Unhandled() {
  static auto* seen = new std::vector<UnhandledMessage>;
  return *seen;
}

}  // namespace

LRESULT NotHandled(const MessageRange& range, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!range.Holds(message)) return DefWindowProcW(window, message, wParam, lParam);
  ReportUnhandled(range.className, message);
  return 0;
}

void ReportUnhandled(const char* className, UINT message) {
  for (UnhandledMessage& u : Unhandled()) {
    if (u.message == message && u.className == className) {
      ++u.count;
      return;
    }
  }
  Unhandled().push_back(UnhandledMessage{className, message, 1});
#ifndef NDEBUG
  std::fprintf(stderr, "%s: message 0x%04X is not handled\n", className, static_cast<unsigned>(message));
#endif
}

std::vector<UnhandledMessage> UnhandledMessages() { return Unhandled(); }

void ResetUnhandled() { Unhandled().clear(); }

namespace {
GestureRecognizer recognizer = nullptr;
}  // namespace

void SetGestureRecognizer(GestureRecognizer recognize) { recognizer = recognize; }

DWORD RecognizeGesture(SHRGINFO* info) { return recognizer ? recognizer(info) : 0; }

int FontCellHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  return tm.tmHeight;
}

}  // namespace dev::controls
