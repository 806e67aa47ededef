// The platform's C runtime, character classes: isalpha, tolower, ...
// and, as on the platform, the same for WCHAR (iswspace, towlower, ...).
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <ctype.h>
#include "wcrt.h"
