// The device's API as the program sees it: one include for the core of it.
// commctrl.h, aygshell.h, shellapi.h, shlobj.h and tlhelp32.h are included on
// their own, as on the platform. No C runtime header comes with it: a program
// includes stdio.h, string.h, ... itself.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winres.h"
#include "winreg.h"
#include "wingdi.h"
#include "winuser.h"
