// The platform's C runtime, general utilities: malloc, free, abs, ...
// and, for WCHAR text, _wtoi, _wtol, wcstol, wcstoul, wcstod, _itow.
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <stdlib.h>
#include "wcrt.h"
