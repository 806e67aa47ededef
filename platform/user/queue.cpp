// The program's one message queue: posted messages, input, WM_PAINT and
// WM_TIMER, handed out in that order (WM_QUIT after the posted messages),
// sent messages, timers on the device clock, and the modal loops.
//
// Messages to a simulated program's window are answered by the device at
// once, sent or posted, and logged. A hung window never answers: a
// SendMessageTimeoutW to it waits its time-out on the device clock and fails
// with ERROR_TIMEOUT, a SendMessageW to it waits for good. SMTO_ABORTIFHUNG
// fails at once only for a window that has not answered for kHungAfterMs: a
// window the profile describes as hung has long been so, one hung during the
// run is not yet seen as hung until that much device time has passed.
#include <algorithm>
#include <cstdio>

#include "base/calls.h"
#include "base/core.h"
#include "user/user.h"
#include "user/wm.h"
#include "windows.h"

namespace dev::user {

bool TakeInput(MSG* out, bool remove);

namespace {

void RunJobs() {
  State& s = S();
  while (!s.jobs.empty()) {
    auto job = std::move(s.jobs.front());
    s.jobs.pop_front();
    job();
  }
}

bool InRange(UINT message, UINT min, UINT max) {
  return (min == 0 && max == 0) || (message >= min && message <= max);
}

bool ForWindow(HWND filter, HWND window) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return window == nullptr;
  Window* f = W(filter);
  Window* w = W(window);
  return f && w && IsAncestor(f, w);
}

Window* FindPaint(Window* w, HWND filter) {
  if (!w || w->simulated || !(w->style & WS_VISIBLE) || w->noRedraw) return nullptr;
  if (w->hasUpdate && ForWindow(filter, H(w))) return w;
  for (uint32_t c : w->children)
    if (Window* found = FindPaint(W(c), filter)) return found;
  return nullptr;
}

Window* PaintCandidate(HWND filter) {
  for (uint32_t v : S().topLevel)
    if (Window* found = FindPaint(W(v), filter)) return found;
  return nullptr;
}

Timer* DueTimer(HWND filter) {
  Timer* best = nullptr;
  for (auto& t : S().timers) {
    if (!ClockReached(t.due) || !ForWindow(filter, t.window ? H(t.window) : nullptr)) continue;
    if (t.window && !W(t.window)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  return best;
}

std::optional<uint64_t> NextTimerDue() {
  std::optional<uint64_t> next;
  for (const auto& t : S().timers)
    if (!next || t.due < *next) next = t.due;
  return next;
}

bool Take(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  State& s = S();
  RunJobs();
  for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
    if (!ForWindow(filter, it->hwnd) || !InRange(it->message, min, max)) continue;
    *out = *it;
    if (remove) s.posted.erase(it);
    return true;
  }
  if (s.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, NowMs(), s.pointer};
    if (remove) s.quit = false;
    return true;
  }
  MSG input;
  if (TakeInput(&input, false) && ForWindow(filter, input.hwnd) && InRange(input.message, min, max)) {
    if (!remove) {
      *out = input;
      return true;
    }
    if (TakeInput(out, true)) return true;
  }
  if (InRange(WM_PAINT, min, max)) {
    if (Window* w = PaintCandidate(filter)) {
      *out = MSG{H(w), WM_PAINT, 0, 0, NowMs(), s.pointer};
      return true;
    }
  }
  if (InRange(WM_TIMER, min, max)) {
    if (Timer* t = DueTimer(filter)) {
      *out = MSG{t->window ? H(t->window) : nullptr, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), NowMs(),
                 s.pointer};
      if (remove) t->due = ClockMs() + t->elapse;
      return true;
    }
  }
  return false;
}

bool Pending(HWND filter, UINT min, UINT max) {
  State& s = S();
  if (!s.jobs.empty() || s.quit || !s.input.empty()) return true;
  for (const auto& m : s.posted)
    if (ForWindow(filter, m.hwnd) && InRange(m.message, min, max)) return true;
  if (InRange(WM_PAINT, min, max) && PaintCandidate(filter)) return true;
  return InRange(WM_TIMER, min, max) && DueTimer(filter);
}

// Where the program is when it takes a message, for the idle guard's report.
std::string TakenPlace(const char* function, const MSG& m) {
  char window[16];
  snprintf(window, sizeof window, "%08x", HandleValue(m.hwnd));
  return std::string(function) + ", which gave " + MessageName(m.message) + " (wParam " + std::to_string(m.wParam) +
         ") to window " + window;
}

void WaitForMessage(HWND filter, UINT min, UINT max) {
  UiWait([=] { return Pending(filter, min, max); }, NextTimerDue(), WaitKind::Idle, "GetMessageW");
}

// How long a program must have stopped taking its messages before the
// system counts it as not responding. The desktop system documents five
// seconds; the Pocket PC documents no figure of its own (its
// SendMessageTimeoutW knows only SMTO_NORMAL), so the device takes the same.
constexpr uint64_t kHungAfterMs = 5000;

bool SeenAsHung(const Window* w) { return !w->hungSince || ClockMs() - *w->hungSince >= kHungAfterMs; }

// A sent message to a hung window: waits until the window goes away.
void BlockOnHung(Window* w, UINT message, const char* function, std::optional<uint64_t> deadline) {
  if (!IsUiThread()) return;
  std::string where = std::string(function) + "(" + MessageName(message) + ") to hung window \"" +
                      ToUtf8(w->text) + "\"";
  uint32_t value = w->self;
  UiWait([value] { return W(value) == nullptr; }, deadline, deadline ? WaitKind::Busy : WaitKind::Blocked, where);
}

char16_t CharOfKey(unsigned vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(shift ? vk : vk + 32);
  if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char16_t>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    case VK_SPACE:
      return u' ';
    case VK_MULTIPLY:
      return u'*';
    case VK_ADD:
      return u'+';
    case VK_SUBTRACT:
      return u'-';
    case VK_DECIMAL:
      return u'.';
    case VK_DIVIDE:
      return u'/';
    default:
      return 0;
  }
}

}  // namespace

void RunOnUi(std::function<void()> job) {
  UiState state = GetUiState();
  if (IsUiThread() || state == UiState::None || state == UiState::Exited) {
    job();
    return;
  }
  S().jobs.push_back(std::move(job));
  Wake();
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  S().posted.push_back(MSG{window, message, wParam, lParam, NowMs(), S().pointer});
  Wake();
}

void RemoveTimersOf(uint32_t window) {
  auto& timers = S().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
               timers.end());
}

bool RunModalLoop(uint32_t window, ModalLoop::Kind kind, const std::function<bool()>& done, HWND dialogForKeys) {
  State& s = S();
  s.modal.push_back(ModalLoop{window, kind});
  bool ok = true;
  while (!done()) {
    MSG m;
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (!got) {
      if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
      ok = false;
      break;
    }
    if (dialogForKeys && W(dialogForKeys) && IsDialogMessageW(dialogForKeys, &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  for (auto it = s.modal.rbegin(); it != s.modal.rend(); ++it) {
    if (it->window == window && it->kind == kind) {
      s.modal.erase(std::next(it).base());
      break;
    }
  }
  return ok;
}

std::vector<HWND> ModalWindows() {
  std::vector<HWND> out;
  for (auto it = S().modal.rbegin(); it != S().modal.rend(); ++it)
    if (W(it->window)) out.push_back(H(it->window));
  return out;
}

}  // namespace dev::user

using namespace dev;
using namespace dev::user;

BOOL WINAPI GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    if (Take(msg, window, filterMin, filterMax, true)) {
      S().last = *msg;
      UiCheckpoint(TakenPlace("GetMessageW", *msg));
      return msg->message != WM_QUIT;
    }
    if (!IsUiThread()) {
      *msg = MSG{};
      return FALSE;
    }
    WaitForMessage(window, filterMin, filterMax);
  }
}

BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  bool remove = removeFlags & PM_REMOVE;
  bool taken = Take(msg, window, filterMin, filterMax, remove);
  UiCheckpoint(taken ? TakenPlace("PeekMessageW", *msg) : "PeekMessageW, which found no message");
  if (!taken) return FALSE;
  if (remove) S().last = *msg;
  return TRUE;
}

BOOL WINAPI WaitMessage(void) {
  if (!Pending(nullptr, 0, 0) && IsUiThread()) WaitForMessage(nullptr, 0, 0);
  return TRUE;
}

// WM_KEYDOWN of a key that makes a character puts WM_CHAR next in the queue.
BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  bool shift = S().keys[VK_SHIFT];
  char16_t ch = CharOfKey(static_cast<unsigned>(msg->wParam), shift);
  if (!ch) return FALSE;
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  S().posted.push_front(MSG{msg->hwnd, charMessage, ch, msg->lParam, msg->time, msg->pt});
  Wake();
  return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  Window* w = W(msg->hwnd);
  if (!w) return 0;
  return Call(w, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CountCall(CallKind::Post);
  if (!window) {
    Post(nullptr, message, wParam, lParam);
    return TRUE;
  }
  if (window == HWND_BROADCAST) {
    std::vector<uint32_t> all = S().topLevel;
    for (uint32_t v : all)
      if (W(v)) PostMessageW(H(v), message, wParam, lParam);
    return TRUE;
  }
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->simulated) {
    LogMessage(w, message, wParam, "posted");
    if (!w->desc.hangs) SimulatedAnswer(w, message, wParam, lParam, true);
    return TRUE;
  }
  Post(window, message, wParam, lParam);
  return TRUE;
}

BOOL WINAPI SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CountCall(CallKind::SendNotify);
  Window* w = W(window);
  if (w && w->simulated) return PostMessageW(window, message, wParam, lParam);
  if (!w && window != HWND_BROADCAST) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SendMessageW(window, message, wParam, lParam);
  return TRUE;
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CountCall(CallKind::Send);
  if (window == HWND_BROADCAST) {
    std::vector<uint32_t> all = S().topLevel;
    for (uint32_t v : all)
      if (Window* w = W(v); w && !(w->simulated && w->desc.hangs)) SendMessageW(H(v), message, wParam, lParam);
    return 0;
  }
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->simulated) {
    LogMessage(w, message, wParam, "sent");
    if (w->desc.hangs) {
      BlockOnHung(w, message, "SendMessageW", std::nullopt);
      return 0;
    }
    return SimulatedAnswer(w, message, wParam, lParam, false);
  }
  return Call(w, message, wParam, lParam);
}

LRESULT WINAPI SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                                   DWORD_PTR* result) {
  CountCall(CallKind::SendTimeout);
  if (result) *result = 0;
  Window* w = W(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->simulated) {
    // Logged once the send is over, with how it ended.
    if (w->desc.hangs) {
      bool abort = (flags & SMTO_ABORTIFHUNG) && SeenAsHung(w);
      std::string how = abort ? "sent, timed out at once (SMTO_ABORTIFHUNG)"
                              : "sent, timed out after " + std::to_string(timeout) + " ms";
      if (!abort) BlockOnHung(w, message, "SendMessageTimeoutW", ClockMs() + timeout);
      if (Window* still = W(window)) LogMessage(still, message, wParam, how);
      SetLastError(W(window) ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    LogMessage(w, message, wParam, "sent, answered");
    LRESULT r = SimulatedAnswer(w, message, wParam, lParam, false);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
  }
  LRESULT r = Call(w, message, wParam, lParam);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

void WINAPI PostQuitMessage(int exitCode) {
  S().quit = true;
  S().quitCode = exitCode;
  Wake();
}

DWORD WINAPI GetMessagePos(void) {
  const MSG& m = S().last;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(S().last.time); }

DWORD WINAPI GetQueueStatus(UINT flags) {
  State& s = S();
  DWORD status = 0;
  if (!s.posted.empty()) status |= QS_POSTMESSAGE;
  for (const auto& e : s.input)
    status |= e.kind == InputEvent::PointerMove ? QS_MOUSEMOVE
              : (e.kind == InputEvent::PointerDown || e.kind == InputEvent::PointerUp) ? QS_MOUSEBUTTON
                                                                                     : QS_KEY;
  if (PaintCandidate(nullptr)) status |= QS_PAINT;
  if (DueTimer(nullptr)) status |= QS_TIMER;
  return (status & flags) << 16 | (status & flags);
}

BOOL WINAPI InSendMessage(void) { return FALSE; }

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  Window* w = window ? W(window) : nullptr;
  if (window && !w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // An elapse past the platform's maximum (about 24.8 days) is taken as that
  // maximum, and one below its minimum (10 ms, 0 included) as the minimum, as
  // the platform does: a zero refresh period never turns into a busy loop.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  uint32_t value = w ? w->self : 0;
  if (!w && (id == 0 || std::none_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
                return t.window == 0 && t.id == id;
              })))
    id = s.nextTimerId++;
  for (auto& t : s.timers) {
    if (t.window == value && t.id == id) {
      t.elapse = elapse;
      t.due = ClockMs() + elapse;
      t.proc = proc;
      Wake();
      return w ? (id ? id : 1) : id;
    }
  }
  s.timers.push_back(Timer{value, id, elapse, ClockMs() + elapse, proc});
  Wake();
  return w ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  auto& timers = S().timers;
  uint32_t value = window ? HandleValue(window) : 0;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == value && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}
