// The independent SDK's winuser.h with the platform's additions.
#include_next <winuser.h>
#include "../../../platform/include/ce_winuser.h"
