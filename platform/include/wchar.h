// The platform's C runtime, wide characters: every WCHAR call of
// string.h, stdlib.h, stdio.h and wctype.h.
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <wchar.h>
#include "wcrt.h"
