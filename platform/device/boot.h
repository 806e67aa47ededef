// Booting the device: every part in order from one profile, then the program
// as a process of the device running on the user-interface thread.
#pragma once

#include <string>

#include "device/automation.h"
#include "base/core.h"
#include "base/profile.h"

namespace dev {

struct BootOptions {
  Profile profile;
  std::string dataDir;  // empty: a fresh temporary folder for this process
  ClockMode clock = ClockMode::Manual;
};

// Boots kernel, registry, files, gdi, user, controls and shell, in that
// order. Returns false only when the device cannot run (another device runs
// on the data folder); a corrupt registry is reported in `warning` (the
// registry then starts empty) and the boot goes on.
// Call with the device lock held, before the program starts.
bool Boot(BootOptions options, std::string* error, std::string* warning);

// The device's end: writes the registry's unsaved changes and gives up the
// data folder's lock. Safe to call more than once.
void Shutdown();

// The profile the device was booted from (kept for the life of the process).
const Profile& BootedProfile();

// The program's own process: "tolvane.exe" in \Program Files\Tolvane, one heap
// of a few hundred blocks, one thread at level 3, and its modules.
ProcessSpec ProgramProcessSpec();

// Adds the program's process and starts entry(instance, NULL, commandLine,
// SW_SHOW) on a new user-interface thread bound to the process's thread.
// Call without the device lock. Returns the program's process ID.
uint32_t StartProgram(ProgramEntry entry, std::u16string commandLine);

}  // namespace dev
