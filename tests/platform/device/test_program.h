// A tiny program for the automation tests: a main window of class "ProbeWC"
// titled "Tolvane" holding a list (control ID 17) with two rows, "calc.exe"
// 12K and "gwes.exe" 1.2M. Its command line picks what WM_CLOSE does:
//   "ask"    asks "Выйти?" (Yes quits with 7, No keeps running)
//   "hang"   sends WM_HIBERNATE to the hung window "Hung"
//   "saves"  writes HKEY_CURRENT_USER\SOFTWARE\Probe "Closed" = 1, then quits with 0
//   "code4"  quits with 4
//   anything else quits with 0
// and "timer" starts a 1-second timer that counts its ticks.
#pragma once

#include "device/automation.h"
#include "windef.h"

namespace dev {

int TestMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);
int TestProgramTicks();
// The test program as automation starts and drives it.
inline const Program kTestProgram{TestMain, u"ProbeWC", 17};

// A small device with a hung window "Hung", for the tests that need one.
inline constexpr char kTinyProfile[] = R"(
screen 240 x 320
dpi 96
process "hung.exe"
  heap
    blocks 4 x 16
  thread level 3
  window "Hung" class "HungClass" hangs
)";

}  // namespace dev
