// The device's API as the program sees it: one include for the core of it.
// commctrl.h, aygshell.h, shellapi.h and tlhelp32.h are included on their own,
// as on the platform.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "wcrt.h"
#include "winbase.h"
#include "winfile.h"
#include "winres.h"
#include "winreg.h"
#include "wingdi.h"
#include "winuser.h"
