// Optional kernel entry points, looked up by name in coredll.dll at start.
// Each is null when its look-up failed and is never called then. They are set
// once during start-up and read for the rest of the run.
#pragma once

#include <windows.h>

// Gives the calling thread the permission mask (0xFFFFFFFF: every process)
// and returns the mask it held before.
typedef DWORD(WINAPI* SetProcPermissionsFn)(DWORD permissions);
// Compacts one heap; flags 1 is HEAP_NO_SERIALIZE. The result is not used.
typedef UINT(WINAPI* HeapCompactFn)(HANDLE heap, DWORD flags);
// Makes the system page out what it can. The result is not used.
typedef void(WINAPI* ForcePageoutFn)(void);

extern SetProcPermissionsFn SetProcPermissions;
extern HeapCompactFn HeapCompactProc;
extern ForcePageoutFn ForcePageout;

// Loads "coredll.dll" and stores the addresses of "SetProcPermissions",
// "HeapCompact" (into HeapCompactProc) and "ForcePageout" (null where the
// look-up fails), then frees the library. 0 when the library does not load
// (all stay null), else 1.
int LoadOptionalEntryPoints(void);

// SetProcPermissions(0xFFFFFFFF) around an operation on another process's
// threads or heaps, then back to the mask it returned. Without the entry point
// both do nothing: the thread keeps the permissions it has, and a call the
// system then refuses fails as any other.
DWORD GrantAllProcessPermissions(void);
void RestoreProcessPermissions(DWORD previous);
