// The platform's C runtime, strings and memory: memset, memcpy,
// strlen, ... and, for WCHAR text, wcslen, wcscpy, wcscmp, _wcsicmp, wcschr.
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <string.h>
#include "wcrt.h"
