// The platform's C runtime, wide-character classes: towlower,
// towupper, iswspace, iswdigit, ... on WCHAR.
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <wctype.h>
#include "wcrt.h"
