// The launcher's command line and its run: boot the device from a profile,
// start the program, run a script or the headless default, and end with the
// program's exit code.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "device/automation.h"

namespace dev {

struct LauncherArgs {
  std::string deviceFile;      // --device: a profile file; empty for the built-in default
  std::string dataDir;         // --data: the device's data folder; empty for the default folder
  std::string screenshotFile;  // --screenshot
  std::string scriptFile;      // --script
  std::string startMenuItem;   // --start-menu: start as this Start-menu shortcut starts the program
  std::string commandLine;     // the program's command-line text, words joined with single blanks
  bool hasCommandLine = false; // the line gave the program's text (or "--"), which wins over a script's
  bool help = false;
  bool headless = false;       // --headless: no window even where there is a display
  int zoom = 1;                // --zoom N: the window shows each device pixel N x N
  // The X display to open the window on; empty for a headless run. main()
  // fills it from $DISPLAY unless the run is headless (--headless, --script
  // or --screenshot).
  std::string display;
};

// Reads the arguments after the program name. Options come first; the first
// word that is not an option, or everything after "--", is the program's
// command-line text. On error returns false with a message for stderr.
bool ParseLauncherArgs(const std::vector<std::string>& args, LauncherArgs* out, std::string* error);

std::string LauncherUsage();

// The data folder used when --data is absent: $XDG_DATA_HOME/tolvane/NAME, or
// ~/.local/share/tolvane/NAME, where NAME is the profile file's name without
// its extension ("default" for the built-in profile). A relative
// XDG_DATA_HOME is ignored, as the base-directory rules say; with no HOME
// either there is no default folder and the result is empty.
std::string DefaultDataDir(const std::string& deviceFile);

// True when the run has no window whatever the display: --headless, a script
// or a screenshot (both are made on the headless, virtual-time device).
bool RunsHeadless(const LauncherArgs& args);

// Exit codes of the launcher besides the program's own.
constexpr int kExitBadInput = 2;   // bad arguments, profile, script or registry
constexpr int kExitRunFailed = 3;  // a failed check, a blocked program, a message box left open
constexpr int kExitDeviceEnded = 4;  // the window closed, the program could not be: the device was ended

// Runs the whole launcher for `program` and returns its exit code.
int RunLauncher(const LauncherArgs& args, const Program& program, std::ostream& out, std::ostream& err);

}  // namespace dev
