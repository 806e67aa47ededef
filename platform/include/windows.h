// The device's API as the program sees it: one include for everything.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "wcrt.h"
#include "winbase.h"
#include "winreg.h"
#include "wingdi.h"
#include "winuser.h"
