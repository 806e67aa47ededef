// The HTML viewer control of htmlview.dll. A program loads the library,
// calls its entry point "InitHTMLControl" with its instance (which registers
// the window class), creates a child window of the class and hands it the
// page's text.
#pragma once

#include <windows.h>

#define WC_HTMLW TEXT("DISPLAYCLASS")
#define WC_HTML WC_HTMLW
#define DISPLAYCLASS WC_HTMLW

// wParam: 0 for HTML, non-zero for plain text; lParam: the NUL-terminated
// 8-bit text, read in the code page its meta tag names (else the device's).
// The text may come in several pieces.
#define DTM_ADDTEXT (WM_USER + 101)
// The page's text is complete.
#define DTM_ENDOFSOURCE (WM_USER + 104)
// lParam: non-zero to draw the text with ClearType (smoothed) fonts.
#define DTM_ENABLECLEARTYPE (WM_USER + 114)
