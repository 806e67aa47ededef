// The platform's C runtime, standard input and output: FILE, fopen,
// fclose, ... and, for WCHAR text, swprintf, _snwprintf, _wfopen, fwprintf,
// fputws, fgetws.
// The host's C declarations come first; the WCHAR calls and how they behave
// are in wcrt.h. No include guard of its own: the host's header keeps its
// own, and the host's C headers include each other with different requests.
#include_next <stdio.h>
#include "wcrt.h"
