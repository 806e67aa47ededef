// The optional kernel entry points and their look-up at start.
#include "system/entrypoints.h"

SetProcPermissionsFn SetProcPermissions;
HeapCompactFn HeapCompactProc;
ForcePageoutFn ForcePageout;

int LoadOptionalEntryPoints(void) {
  HMODULE coredll = LoadLibraryW(TEXT("coredll.dll"));
  if (coredll == NULL) return 0;
  // The address comes back as FARPROC; going through void (*)(void), which
  // matches every function type, gives it its real type without a warning.
  SetProcPermissions = (SetProcPermissionsFn)(void (*)(void))GetProcAddressW(coredll, TEXT("SetProcPermissions"));
  HeapCompactProc = (HeapCompactFn)(void (*)(void))GetProcAddressW(coredll, TEXT("HeapCompact"));
  ForcePageout = (ForcePageoutFn)(void (*)(void))GetProcAddressW(coredll, TEXT("ForcePageout"));
  FreeLibrary(coredll);
  return 1;
}

DWORD GrantAllProcessPermissions(void) {
  return SetProcPermissions != NULL ? SetProcPermissions(0xFFFFFFFF) : 0;
}

void RestoreProcessPermissions(DWORD previous) {
  if (SetProcPermissions != NULL) SetProcPermissions(previous);
}
