// The platform's own additions to winuser.h (included by it): the shell's
// request for memory and the system colours of static controls.
#pragma once

// The shell asks every top-level window to give memory back.
#define WM_HIBERNATE 0x03FF

#ifndef SYS_COLOR_INDEX_FLAG
#define SYS_COLOR_INDEX_FLAG 0x40000000
#endif
#define COLOR_STATIC (25 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATICTEXT (26 | SYS_COLOR_INDEX_FLAG)
