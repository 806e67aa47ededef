// Types of the kernel entry points that a program looks up by name in
// coredll.dll with GetProcAddressW ("SetProcPermissions", "HeapCompact",
// "ForcePageout"). Not every device exports them, so they are not declared
// as functions here: a program keeps the addresses it found.
#pragma once

#include "winbase.h"

// Takes the new permission mask of the calling thread, returns the old one.
typedef DWORD(WINAPI* PFN_SETPROCPERMISSIONS)(DWORD newPermissions);
// Gives the free blocks of a heap back to the system.
typedef UINT(WINAPI* PFN_HEAPCOMPACT)(HANDLE hHeap, DWORD dwFlags);
// Makes the system page out what it can.
typedef void(WINAPI* PFN_FORCEPAGEOUT)(void);
