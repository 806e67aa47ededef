// System metrics and parameters, screen rotation, beeps, and the window
// queries automation reads.
#include <cstdio>

#include "base/core.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {

// The platform resizes full-screen top-level windows (those reaching the
// work area's top, left and right edges and the menu bar below) to the
// turned screen, with WM_SIZE, and then sends every top-level window
// WM_SETTINGCHANGE with SETTINGCHANGE_RESET.
void Rotate() {
  RunOnUi([] {
    State& s = S();
    int oldW = gdi::ScreenWidth(), oldH = gdi::ScreenHeight();
    gdi::SetScreenSize(oldH, oldW);
    int width = oldH, height = oldW;
    if (Window* d = W(s.desktop)) d->rect = RECT{0, 0, width, height};
    std::vector<uint32_t> all = s.topLevel;
    for (uint32_t v : all) {
      Window* w = W(v);
      if (!w) continue;
      RECT r = w->rect;
      bool full = r.left <= 0 && r.right >= oldW && r.top <= NavBarHeight() && r.bottom >= oldH - NavBarHeight();
      if (!full) continue;
      int right = width + (r.right - oldW);
      int bottom = height - std::max(0, static_cast<int>(oldH - r.bottom));
      SetPos(w, nullptr, r.left, r.top, right - r.left, bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (uint32_t v : all)
      if (Window* w = W(v)) Call(w, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    Wake();
  });
  Wake();
}

size_t WindowSlots() { return S().windows.SlotCount(); }

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  for (uint32_t v : S().topLevel) out.push_back(H(v));
  return out;
}

std::vector<HWND> ChildWindows(HWND window) {
  std::vector<HWND> out;
  if (Window* w = W(window))
    for (uint32_t c : w->children) out.push_back(H(c));
  return out;
}

std::optional<WindowInfo> GetWindowInfo(HWND window) {
  Window* w = W(window);
  if (!w) return std::nullopt;
  WindowInfo info;
  info.window = window;
  info.parent = w->parent ? H(w->parent) : nullptr;
  info.owner = w->owner ? H(w->owner) : nullptr;
  info.className = w->cls ? w->cls->name : std::u16string();
  info.text = ShownText(w);
  info.screenRect = ScreenRect(w);
  info.style = w->style;
  info.exStyle = w->exStyle;
  info.id = w->parent ? static_cast<int>(w->id) : 0;
  info.visible = Visible(w);
  info.enabled = !(w->style & WS_DISABLED);
  info.focused = S().focus == w->self;
  info.foreground = S().foreground == w->self;
  info.processId = w->processId;
  info.threadId = w->threadId;
  info.simulated = w->simulated;
  info.minimized = w->minimized;
  info.dialog = w->dialog != nullptr;
  return info;
}

namespace {

void DumpOne(std::string& out, Window* w, int depth) {
  char head[96];
  RECT r = ScreenRect(w);
  std::snprintf(head, sizeof head, "0x%08X ", w->self);
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += head;
  out += ToUtf8(w->cls ? w->cls->name : std::u16string());
  out += " \"" + ToUtf8(ShownText(w)) + "\"";
  std::snprintf(head, sizeof head, " (%d,%d)-(%d,%d)", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right), static_cast<int>(r.bottom));
  out += head;
  if (w->parent) {
    std::snprintf(head, sizeof head, " id %d", static_cast<int>(w->id));
    out += head;
  }
  std::snprintf(head, sizeof head, " pid 0x%08X", w->processId);
  out += head;
  out += Visible(w) ? " visible" : " hidden";
  if (w->style & WS_DISABLED) out += " disabled";
  if (w->minimized) out += " minimized";
  if (w->exStyle & WS_EX_TOPMOST) out += " topmost";
  if (S().foreground == w->self) out += " foreground";
  if (S().focus == w->self) out += " focus";
  if (w->simulated) out += " simulated";
  if (w->desc.hangs && w->simulated) out += " hung";
  if (w->owner) {
    std::snprintf(head, sizeof head, " owner 0x%08X", w->owner);
    out += head;
  }
  out += "\n";
  for (uint32_t c : w->children)
    if (Window* child = W(c)) DumpOne(out, child, depth + 1);
}

}  // namespace

std::string DumpWindowTree() {
  std::string out;
  for (uint32_t v : S().topLevel)
    if (Window* w = W(v)) DumpOne(out, w, 0);
  return out;
}

void SetWindowOwnerProcess(HWND window, uint32_t processId, uint32_t threadId) {
  if (Window* w = W(window)) {
    w->processId = processId;
    w->threadId = threadId;
  }
}

}  // namespace dev::user

using namespace dev;
using namespace dev::user;

int WINAPI GetSystemMetrics(int index) { return Metric(index); }

BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID value, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!value) return FALSE;
      *static_cast<RECT*>(value) = WorkArea();
      return TRUE;
    case SPI_GETPLATFORMTYPE: {
      static const char16_t type[] = u"PocketPC";
      if (!value || param < sizeof type) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
      }
      std::copy(std::begin(type), std::end(type), static_cast<char16_t*>(value));
      return TRUE;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

// The device has no speaker of its own: a beep is an event in the log,
// "MessageBeep 0x00000030".
BOOL WINAPI MessageBeep(UINT type) {
  char line[40];
  std::snprintf(line, sizeof line, "MessageBeep 0x%08X", type);
  LogEvent(line);
  return TRUE;
}
