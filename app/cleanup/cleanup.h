// The memory cleanup: compaction, hibernation, page-out and its report.
#pragma once

#include <windows.h>

void FreeMemory(HWND owner);
