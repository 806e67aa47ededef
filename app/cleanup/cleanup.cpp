// The memory cleanup. Until the cleanup itself lands it only ends as every
// cleanup ends, by saving the options.
#include "cleanup/cleanup.h"
#include "settings/settings.h"

void FreeMemory(HWND owner) {
  (void)owner;
  SaveSettings();
}
