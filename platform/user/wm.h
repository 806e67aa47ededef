// The window manager's own state and the helpers its files share: window
// records, classes, the Z order, the one message queue, timers, activation,
// focus and the screen. Everything here runs with the device lock held.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"
#include "base/profile.h"
#include "gdi/gdi.h"
#include "user/control_support.h"
#include "winuser.h"

namespace dev::user {

struct WindowClass {
  std::u16string name;
  std::u16string menuName;
  WNDCLASSW wc{};  // lpszClassName and lpszMenuName point at the strings above
  ATOM atom = 0;
  bool system = false;  // registered by the device, seen by every process
  int windows = 0;      // live windows of the class
};

struct DialogState;

struct Window {
  uint32_t self = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;
  RECT rect{};          // window rectangle: parent's client coordinates, screen for top-level windows
  uint32_t parent = 0;  // 0 for a top-level window
  uint32_t owner = 0;
  std::vector<uint32_t> children;  // Z order, front first
  UINT_PTR id = 0;                 // control ID of a child, menu of a top-level window
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;  // cbWndExtra bytes
  uint32_t processId = 0;
  uint32_t threadId = 0;

  bool created = false;     // WM_NCCREATE has been answered
  bool destroying = false;  // inside DestroyWindow
  bool minimized = false;
  bool noRedraw = false;  // WM_SETREDRAW FALSE
  SIZE lastClient{-1, -1};

  // Painting: the update region kept as its bounding box, client coordinates.
  bool hasUpdate = false;
  RECT update{};
  bool erase = false;
  bool frameDirty = true;  // the device redraws the non-client frame
  std::shared_ptr<gdi::Surface> surface;  // top-level windows

  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  std::array<SCROLLINFO, 2> scroll{};

  // A window of a simulated program: answered by the device.
  bool simulated = false;
  WindowSpec desc;
  HICON simIcons[2] = {nullptr, nullptr};
  // When a window hung during the run stopped answering (a ClockMs value);
  // none for one the profile describes as hung, which has long been so.
  std::optional<uint64_t> hungSince;

  std::shared_ptr<DialogState> dialog;
  // The private record of a control (controls/control.h) and the type it has.
  std::shared_ptr<void> control;
  const void* controlKind = nullptr;
  // A control's own text (the edit's, in its record), shown in place of `text`.
  const std::u16string* ownText = nullptr;
  // A record let go while messages to the control still run; it goes with
  // the window.
  std::shared_ptr<void> droppedControl;

  // Calls still running in the window (WindowPin), and whether the table has
  // let it go: the last pin then deletes it.
  int pins = 0;
  bool released = false;
};

// The table owns each window. Every window-manager call runs under the
// device lock, so a window's users are counted without atomics: a pin keeps
// a destroyed window's memory while a call that began in it returns.
struct WindowOwner {
  void operator()(Window* w) const;
};
using OwnedWindow = std::unique_ptr<Window, WindowOwner>;

inline void Pin(Window* w) { ++w->pins; }
inline void Unpin(Window* w) {
  if (--w->pins == 0 && w->released) delete w;
}

class WindowPin {
 public:
  explicit WindowPin(Window* w) : w_(w) {
    if (w_) Pin(w_);
  }
  WindowPin(WindowPin&& other) noexcept : w_(other.w_) { other.w_ = nullptr; }
  WindowPin(const WindowPin&) = delete;
  WindowPin& operator=(const WindowPin&) = delete;
  WindowPin& operator=(WindowPin&&) = delete;
  ~WindowPin() {
    if (w_) Unpin(w_);
  }
  Window* get() const { return w_; }

 private:
  Window* w_;
};

// One raw input event, turned into a message when the queue hands it out (so
// that routing and activation see the state of that moment).
struct InputEvent {
  enum Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Char } kind;
  POINT pt{};
  unsigned vk = 0;
  char16_t ch = 0;
  uint32_t time = 0;
};

struct Timer {
  uint32_t window = 0;
  UINT_PTR id = 0;
  UINT elapse = 0;
  uint64_t due = 0;  // a ClockMs value
  TIMERPROC proc = nullptr;
};

// A modal loop the window manager runs (dialog, message box, menu).
struct ModalLoop {
  uint32_t window = 0;
  enum Kind { Dialog, MessageBox, Menu } kind = Dialog;
};

struct State {
  HandleTable<OwnedWindow> windows{HandleKind::Window};
  uint32_t desktop = 0;
  std::vector<uint32_t> topLevel;  // Z order, front first
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;

  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 1;
  MSG last{};  // the message the queue handed out last

  uint32_t foreground = 0;
  uint32_t focus = 0;
  uint32_t capture = 0;
  uint32_t pointerTarget = 0;  // the window that got the last button-down
  bool pointerDown = false;
  POINT pointer{};
  std::array<bool, 256> keys{};
  HCURSOR cursor = nullptr;

  // The ring of dots the shell shows around a held stylus: how many of its
  // dots are lit (0: none shown) and where it is centred, screen coordinates.
  int holdDots = 0;
  POINT holdAt{};

  std::vector<ModalLoop> modal;
  // Work that automation threads hand to the user-interface thread, which
  // runs it the next time it looks at its queue.
  std::deque<std::function<void()>> jobs;
  std::map<HDC, std::shared_ptr<gdi::Surface>> dcs;  // DCs handed out, with the surface each draws into
};

// Every window look-up comes through here, inline: the made state is one
// load away, the first call's set-up kept out of the way.
namespace detail {
extern std::atomic<State*> g_state;
State* MakeState();
}  // namespace detail
inline State& S() {
  State* s = detail::g_state.load(std::memory_order_acquire);
  if (__builtin_expect(s == nullptr, 0)) s = detail::MakeState();
  return *s;
}

// ---- Handles -------------------------------------------------------------------

inline HWND H(uint32_t value) { return FromHandleValue<HWND>(value); }
inline HWND H(const Window* w) { return w ? H(w->self) : nullptr; }
inline Window* W(uint32_t value) {
  if (value == 0) return nullptr;
  OwnedWindow* p = S().windows.Get(value);
  return p ? p->get() : nullptr;
}
inline Window* W(HWND window) { return W(HandleValue(window)); }

// Keeps a window's record alive across calls into its procedure.
inline WindowPin Keep(Window* w) { return WindowPin(w); }
bool IsDesktop(const Window* w);
// Gives a new record its handle.
uint32_t RegisterNewWindow(OwnedWindow w);

// ---- Sizes ---------------------------------------------------------------------

using gdi::Scale;  // a 96-dpi size in device pixels
RECT WorkArea();
int Metric(int index);

// ---- Geometry ------------------------------------------------------------------

Window* Parent(const Window* w);
Window* Root(Window* w);  // the top-level window a window belongs to
bool IsTopLevel(const Window* w);
// Non-client thickness on each side (caption, borders, scroll bars).
RECT FrameInsets(const Window* w);
RECT ClientRectOf(const Window* w);  // (0, 0, width, height)
POINT ClientOrigin(const Window* w);  // screen position of client (0, 0)
RECT ScreenRect(const Window* w);
// Visible: WS_VISIBLE on the window and on every parent.
bool Visible(const Window* w);
bool IsAncestor(const Window* ancestor, const Window* w);  // ancestor == w counts
// The deepest visible, enabled window under a screen point. With
// `skipTransparent`, static controls without SS_NOTIFY let the point through
// (as their hit test does on the platform).
Window* WindowAt(POINT pt, bool skipTransparent);

// ---- Calls ---------------------------------------------------------------------

// What DefWindowProcW does with a message.
LRESULT DefaultProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
// The device's answer, for a window of a simulated program, to a message sent
// or posted to it. No log.
LRESULT SimulatedAnswer(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool posted);
// A message into a window's procedure, the window kept while it runs.
// Inline: every sent message comes through here.
inline LRESULT Call(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w) return 0;
  if (w->simulated) return SimulatedAnswer(w, message, wParam, lParam, false);
  WindowPin keep(w);
  WNDPROC proc = w->proc;
  if (!proc) return DefaultProc(w, message, wParam, lParam);
  return proc(H(w), message, wParam, lParam);
}

// ---- Z order, activation, focus ------------------------------------------------

std::vector<uint32_t>& Siblings(const Window* w);
void BringToTop(Window* w, bool withOwned);
void SendToBottom(Window* w);
bool CanActivate(const Window* w);
// Makes a top-level window the foreground window: WM_ACTIVATE to the old and
// the new one (WA_INACTIVE, then WA_ACTIVE or WA_CLICKACTIVE).
void Activate(Window* top, WORD how, bool bringToTop = true);
// After the foreground window went away or was hidden: the next visible
// top-level window in Z order that can be activated.
void ActivateNext(const Window* leaving);
void SetFocusTo(Window* w);

// ---- Placement -----------------------------------------------------------------

bool SetPos(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool Show(Window* w, int command);

// ---- Painting ------------------------------------------------------------------

void Invalidate(Window* w, const RECT* rect, bool erase, bool children);
void InvalidateAll(Window* w);  // window, frame and children
void ResizeSurface(Window* w);
// The surface a window draws into and where its client (0,0) lies in it;
// `clip` receives the part of the client area that shows, surface coordinates.
gdi::Surface* SurfaceOf(Window* w, POINT* origin, RECT* clip);
void PaintFrame(Window* w);
// A simulated window's look changed (text, size): drawn again when shown.
void PaintSimulated(Window* w);
// Makes and draws a simulated top-level window's surface unless it has one.
void DrawnSimulated(Window* w);
HDC MakeDC(Window* w, const RECT* clientClip);
// The font the device draws its own texts with (dialogs, message boxes, simulated windows).
HFONT DeviceFont(bool bold = false);

// ---- Queue ---------------------------------------------------------------------

// Runs `job` now when the calling thread may call window procedures (the
// user-interface thread, or before and after the program runs); otherwise
// queues it for the user-interface thread.
void RunOnUi(std::function<void()> job);
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void RemoveTimersOf(uint32_t window);
// Runs a modal loop until `done()`; false when WM_QUIT ended it (the quit is
// posted again for the outer loop).
bool RunModalLoop(uint32_t window, ModalLoop::Kind kind, const std::function<bool()>& done,
                  HWND dialogForKeys);

// ---- Simulated programs -----------------------------------------------------------

// Event log lines about simulated windows:
//   message WM_CLOSE to "Title" (pid 0x80000010) posted
//   message WM_GETICON to "Title" (pid 0x80000010) sent
//   DestroyWindow refused: "Title" (pid 0x80000010)
// "message NAME to WINDOW HOW": a message to a simulated window in the event
// log. WM_GETICON says which icon it asks for (", ICON_BIG"), and after a
// SendMessageTimeoutW whether it was answered or timed out.
void LogMessage(Window* w, UINT message, WPARAM wParam, const std::string& how);
void LogWindowEvent(const char* what, Window* w);
void DestroyQuietly(Window* w);
void CloseSimulated(Window* w);
std::string MessageName(UINT message);

// ---- Windows -------------------------------------------------------------------

std::shared_ptr<WindowClass> FindClass(std::u16string_view name, HINSTANCE instance);
std::shared_ptr<WindowClass> FindClassByAtom(ATOM atom);
std::u16string Lower(std::u16string_view text);
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
bool ClassIs(const Window* w, std::u16string_view name);

// Registers the window manager's own classes (Dialog, the pop-up menu).
void RegisterBuiltInClasses();
LRESULT CALLBACK MenuPopupProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SimulatedProc(HWND, UINT, WPARAM, LPARAM);

// The text a window shows: a control's own text, or the window's.
inline const std::u16string& ShownText(const Window* w) { return w->ownText ? *w->ownText : w->text; }

// Text helpers for the window procedures.
std::u16string TextOf(LPCWSTR text);
int CopyText(const std::u16string& text, LPWSTR out, int max);
// WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT on the window's own text, as
// DefWindowProcW and a simulated program answer them (the caller repaints).
LRESULT TextMessage(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// DWL_MSGRESULT, DWL_DLGPROC and DWL_USER of a dialog: reads the slot into
// `value` and, with `newValue`, replaces it. False for another index.
bool DialogLong(Window* w, int index, LONG_PTR* value, const LONG_PTR* newValue);

// A focus change into a dialog, remembered for its next activation.
void NoteDialogFocus(Window* focus);
// CreateDeviceDialog and CreateChildDialog (control_support.h) make the
// dialogs the device builds itself: message boxes, property sheets.
// Disables the owner, shows the dialog, runs its loop until EndDialog and
// destroys it; the EndDialog result (0 when WM_QUIT ended the loop).
INT_PTR RunDialog(HWND dialog, Window* ownerTop, ModalLoop::Kind kind);

void ResetMenus();
void ResetDialogs();

}  // namespace dev::user
