// The sizes the platform's records have on the platform itself (a 32-bit
// system). A program built for it writes these into cbSize or dwSize; one
// built on this host writes the larger sizeof() of the same record, where it
// holds a handle or pointer. The device accepts both as naming the record.
#pragma once

#define SHMENUBARINFO_SIZE 36
#define SHACTIVATEINFO_SIZE 12
#define SHRGINFO_SIZE 20
#define MENUITEMINFO_SIZE 44
#define NOTIFYICONDATA_SIZE 152
#define SHELLEXECUTEINFO_SIZE 60
#define PROCESSENTRY32_SIZE 564
#define THREADENTRY32_SIZE 36
#define MODULEENTRY32_SIZE 1076
#define HEAPLIST32_SIZE 16
#define HEAPENTRY32_SIZE 36
