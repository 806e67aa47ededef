// A program for the shell's tests: a main window of class "TLVWC" titled
// "Tolvane" in the program's place between the bars, with a child window
// "pad" (control ID 7) filling its client area. Every message to either goes
// to OnMessage first; WM_CLOSE quits. OnUi runs test code on the program's
// thread, where the API is called as the program calls it.
#pragma once

#include <functional>

#include "device/automation.h"
#include "windows.h"

namespace dev::shelltest {

// Return true when handled, with the result in *result.
using MessageHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetMessageHook(MessageHook hook);

int ShellProgramMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

HWND MainWindowOf(Session& s);
HWND PadOf(Session& s);

// Runs `fn` on the program's thread and waits until the program is idle again.
void OnUi(Session& s, const std::function<void()>& fn);

// For tests of single calls without a program: makes the test's thread the
// user-interface thread and boots the device from profile text. No Session
// may be used afterwards (the thread holds the device lock for good).
void BootForApi(const char* profileText);

}  // namespace dev::shelltest
