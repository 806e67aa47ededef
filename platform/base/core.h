// The device's heart: the device-wide lock, the virtual clock, the one
// user-interface thread and its waits, and the event log.
//
// Threads. The program runs on one user-interface thread. That thread holds
// the device lock whenever it runs and gives it up only inside UiWait, i.e.
// while it waits for a message, sleeps, or is stuck in a call that does not
// return (a SendMessageW to a hung window). Automation (tests, scripts, the
// X11 back end) runs on other threads and takes the lock with DeviceLock
// before it injects input or reads state. Device tests that call the API
// directly make their own thread the user-interface thread with
// BecomeUiThread.
//
// Time. GetTickCount, timers and every wait follow the virtual clock. In
// manual mode (tests) it moves only by AdvanceClock, or by itself while the
// program is busy in a timed wait that nothing else can end (a Sleep, a
// SendMessageTimeoutW to a hung window): WaitForIdle then jumps the clock to
// that wait's deadline, as real time would pass. In real-time mode
// (interactive runs) it follows the host's steady clock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dev {

// ---- Device lock ---------------------------------------------------------

std::mutex& DeviceMutex();

// Held by automation threads around everything they do with the device.
class DeviceLock {
 public:
  DeviceLock() : lock_(DeviceMutex()) {}
  std::unique_lock<std::mutex>& get() { return lock_; }

 private:
  std::unique_lock<std::mutex> lock_;
};

// ---- Virtual clock (call with the lock held) -------------------------------

enum class ClockMode { Manual, RealTime };
void SetClockMode(ClockMode mode);
ClockMode GetClockMode();
// Milliseconds since boot, wrapping at 2^32 like GetTickCount.
uint32_t NowMs();
// Milliseconds since boot without wrapping: what deadlines are kept in, so
// that a wait or a timer of any length never seems due before its time.
uint64_t ClockMs();
// Moves the manual clock forward and wakes every waiter.
void AdvanceClock(uint32_t ms);
// True when `deadline` (a ClockMs value) has been reached.
bool ClockReached(uint64_t deadline);

// ---- The user-interface thread --------------------------------------------

enum class WaitKind {
  Idle,     // waiting for a message: the program has nothing to do
  Busy,     // a timed wait the program is stuck in (Sleep, a time-out)
  Blocked,  // a wait that never ends by itself
};

enum class UiState { None, Running, Waiting, Exited };

// True on the thread that runs the program (or that BecomeUiThread made so).
bool IsUiThread();

// Makes the calling thread the user-interface thread and gives it the lock
// for the rest of its life. For device tests without a program.
void BecomeUiThread();

// Starts `body` on a new user-interface thread with the lock held. The
// thread's result is kept as the exit code. Call without holding the lock;
// it does not wait for the thread.
void StartUiThread(std::function<int()> body);

// On the user-interface thread: gives up the lock and waits until `ready()`
// returns true (checked with the lock held, after every Wake) or the clock
// reaches `deadline` (a ClockMs value). Returns true when ready, false at the deadline. `where`
// names the wait for error messages ("SendMessageW to hung window ...").
bool UiWait(const std::function<bool()>& ready, std::optional<uint64_t> deadline, WaitKind kind,
            std::string_view where);

// With the lock held: state changed (a message posted, input injected, the
// clock moved). Every waiter looks at its condition again.
void Wake();

UiState GetUiState();

// A function the device calls, with the lock held, whenever the
// user-interface thread begins to wait and when it has exited: the moments
// the screen may have changed. The interactive window redraws then. It must
// be quick and must not take the lock; an empty function removes it.
void SetWaitListener(std::function<void()> listener);
// The exit code of the user-interface thread once it has exited.
int UiExitCode();

enum class IdleResult { Idle, Exited, Blocked, Timeout };

// Automation, through `lock` (held or not yet): waits until the program is
// idle (waiting for a message with nothing to do), has exited, or is blocked
// in a wait that never ends. In manual clock mode a busy timed wait makes the
// clock jump to its deadline. `why` receives where the thread is blocked or
// busy. Gives up after `realTimeoutMs` of real time (an endless loop).
//
// The guard needs nothing from the program's thread: when that thread keeps
// the lock all that time (a loop that never waits, such as a timer that is
// always due), the result is Timeout with the place it loops in, and the
// thread is stopped at its next call into the device (UiCheckpoint) so that
// automation can go on reading the device. `lock` is held on return unless
// the thread never calls the device again.
IdleResult WaitForIdle(std::unique_lock<std::mutex>& lock, std::string* why, int realTimeoutMs = 20000);

// On the user-interface thread, where it takes a message without waiting
// (GetMessageW, PeekMessageW): records `place` for the idle guard, and stops
// the thread there for good once the guard has given up on it.
void UiCheckpoint(std::string place);

// Stops the user-interface thread for good, so that no program code runs
// any more while the process ends: waits (a few seconds at most) for the
// thread to wait for a message, and from then on it never returns from a
// wait or passes a checkpoint. Call without holding the lock; the device's
// shutdown does, and so does the process's exit when a host never shut the
// device down.
void StopUiThread();

// ---- Event log -------------------------------------------------------------

// Things that happened on the device that a test or script checks: messages
// sent to simulated windows, sounds played, programs started. The log holds
// at least the newest kEventLogLines lines, and never twice as many.
inline constexpr size_t kEventLogLines = 8192;
void LogEvent(std::string line);
std::vector<std::string> Events();
void ClearEvents();

// ---- Text helpers shared by the device ------------------------------------

std::string ToUtf8(std::u16string_view text);
void AppendUtf8(std::string* out, std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// The value of a hexadecimal digit (either case), -1 for any other character.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace dev
