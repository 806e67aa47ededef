// The independent SDK's winbase.h with the platform's additions: the desktop
// declares WinMain with an 8-bit command line, the platform with a Unicode
// one, so the desktop's declaration is put out of the way under another name.
#define WinMain DesktopWinMain
#include_next <winbase.h>
#undef WinMain
#include "../../../platform/include/ce_winbase.h"
