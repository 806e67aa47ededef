// Processes and threads as the program sees them: opening, terminating and
// waiting, the current process and thread, thread priorities, and the
// handles the kernel closes.
#include <optional>
#include <string>

#include "base/core.h"
#include "kernel/kernel_state.h"
#include "winbase.h"
#include "winerror.h"

using namespace dev::kernel;

namespace {

// A thread given as its ID or as the current-thread pseudo-handle.
Thread* ThreadFromHandle(HANDLE h) {
  uint32_t v = 0;
  if (!Value32(h, &v)) return nullptr;
  if (v == kCurrentThreadPseudo) {
    Thread* t = CurrentThread();
    return t && t->alive ? t : nullptr;
  }
  return LiveThread(v);
}

std::string WaitName(DWORD ms) { return ms == INFINITE ? "INFINITE" : std::to_string(ms); }

}  // namespace

HANDLE WINAPI OpenProcess(DWORD fdwAccess, BOOL, DWORD IDProcess) {
  Process* p = LiveProcess(IDProcess);
  if (!p) {
    SetError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  if (p->isProtected) {
    SetError(ERROR_ACCESS_DENIED);
    return NULL;
  }
  ++p->handles;
  return dev::FromHandleValue<HANDLE>(S().processHandles.Add(ProcessHandle{p->id, fdwAccess}));
}

BOOL WINAPI TerminateProcess(HANDLE hProcess, DWORD uExitCode) {
  uint32_t v = 0;
  Process* ended = nullptr;
  Process* p = Value32(hProcess, &v) ? ProcessFromHandle(v, &ended) : nullptr;
  if (!p) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (p->isProtected) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  dev::LogEvent("TerminateProcess " + dev::ToUtf8(p->name));
  EndProcess(p->id, uExitCode);
  return TRUE;
}

BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  uint32_t v = 0;
  Process* ended = nullptr;
  Process* p = Value32(hProcess, &v) ? ProcessFromHandle(v, &ended) : nullptr;
  if (!p && !ended) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpExitCode) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpExitCode = p ? STILL_ACTIVE : ended->exitCode;
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  State& s = S();
  uint32_t v = 0;
  if (!Value32(hObject, &v)) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (v == kCurrentProcessPseudo || v == kCurrentThreadPseudo) return TRUE;
  ForgetBlockWalk();
  if (s.snapshots.Remove(v)) return TRUE;
  if (ProcessHandle* ph = s.processHandles.Get(v)) {
    uint32_t pid = ph->pid;
    s.processHandles.Remove(v);
    ProcessHandleClosed(pid);
    return TRUE;
  }
  auto handler = s.closeHandlers.find(static_cast<uint32_t>(dev::HandleKindOf(v)));
  if ((v & 1) == 0 && v < 0x40000000 && handler != s.closeHandlers.end() && handler->second(v)) return TRUE;
  // Process and thread IDs are handles on the platform; closing one is harmless.
  if (s.processById.count(v) || s.threads.count(v)) return TRUE;
  SetError(ERROR_INVALID_HANDLE);
  return FALSE;
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  State& s = S();
  uint32_t v = 0;
  if (!Value32(hHandle, &v)) {
    SetError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  std::function<bool()> signalled;
  std::string what;
  Process* ended = nullptr;
  if (Process* p = ProcessFromHandle(v, &ended)) {
    uint32_t pid = p->id;
    signalled = [pid] { return LiveProcess(pid) == nullptr; };
    what = "process " + dev::ToUtf8(p->name);
  } else if (ended) {
    return WAIT_OBJECT_0;
  } else if (v == kCurrentThreadPseudo || s.threads.count(v)) {
    uint32_t tid = v == kCurrentThreadPseudo ? CurrentThreadId() : v;
    signalled = [tid] { return LiveThread(tid) == nullptr; };
    what = "thread " + Hex8(tid);
  } else {
    SetError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (signalled()) return WAIT_OBJECT_0;
  // Only the user-interface thread can give up the lock and wait.
  if (dwMilliseconds == 0 || !dev::IsUiThread()) return WAIT_TIMEOUT;
  std::optional<uint64_t> deadline;
  if (dwMilliseconds != INFINITE) deadline = dev::ClockMs() + dwMilliseconds;
  bool done = dev::UiWait(signalled, deadline,
                          dwMilliseconds == INFINITE ? dev::WaitKind::Blocked : dev::WaitKind::Busy,
                          "WaitForSingleObject(" + what + ", " + WaitName(dwMilliseconds) + ")");
  return done ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

HANDLE WINAPI GetCurrentProcess(void) { return dev::FromHandleValue<HANDLE>(kCurrentProcessPseudo); }
HANDLE WINAPI GetCurrentThread(void) { return dev::FromHandleValue<HANDLE>(kCurrentThreadPseudo); }
DWORD WINAPI GetCurrentProcessId(void) { return CurrentProcessId(); }
DWORD WINAPI GetCurrentThreadId(void) { return CurrentThreadId(); }

int WINAPI GetThreadPriority(HANDLE hThread) {
  Thread* t = ThreadFromHandle(hThread);
  if (!t) {
    SetError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return t->level;
}

BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
  Thread* t = ThreadFromHandle(hThread);
  if (!t) {
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (nPriority < THREAD_PRIORITY_TIME_CRITICAL || nPriority > THREAD_PRIORITY_IDLE) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (t->refusesPriority) {
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  t->level = nPriority;
  return TRUE;
}
