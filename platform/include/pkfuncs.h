// Kernel services of the platform beyond winbase.h. Not every device exports
// them from coredll.dll, so a program that must run everywhere looks them up
// by name with GetProcAddressW ("SetProcPermissions", "HeapCompact",
// "ForcePageout") and keeps the addresses it found; the pointer types below
// are for that.
#pragma once

#include <windows.h>

// Sets the permission mask of the calling thread (0xFFFFFFFF: every process)
// and returns the mask it held before.
DWORD WINAPI SetProcPermissions(DWORD newperms);
// Makes the system page out every discardable page.
VOID WINAPI ForcePageout(void);

typedef DWORD(WINAPI* PFN_SETPROCPERMISSIONS)(DWORD newPermissions);
typedef UINT(WINAPI* PFN_HEAPCOMPACT)(HANDLE hHeap, DWORD dwFlags);
typedef void(WINAPI* PFN_FORCEPAGEOUT)(void);
