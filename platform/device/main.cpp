// The launcher: boots the simulated device and runs the program on it. It is
// linked with the program into the launcher, not into the device's library,
// so it alone of the device's files may include a program header.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "base/core.h"
#include "device/launcher.h"
#include "shell/tolvane.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

// The program this launcher runs: Tolvane's entry, the class of its main
// window and the control ID of its task list (from the program's own header),
// for the headless run and the scripts to drive.
const dev::Program kTolvane{WinMain, MAIN_WINDOW_CLASS, MAIN_LIST_ID};

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  dev::LauncherArgs parsed;
  std::string error;
  if (!dev::ParseLauncherArgs(args, &parsed, &error)) {
    std::cerr << "tolvane: " << error << "\n" << dev::LauncherUsage();
    return dev::kExitBadInput;
  }
  if (!dev::RunsHeadless(parsed))
    if (const char* display = std::getenv("DISPLAY")) parsed.display = display;
  int code = dev::RunLauncher(parsed, kTolvane, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  // A program still blocked on the device keeps its thread parked; end the
  // process without running the device's destructors under it.
  bool running;
  {
    dev::DeviceLock lock;
    running = dev::GetUiState() != dev::UiState::Exited && dev::GetUiState() != dev::UiState::None;
  }
  if (running) std::_Exit(code);
  return code;
}
