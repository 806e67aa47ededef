// The platform's C runtime: common definitions (size_t, ptrdiff_t, NULL,
// offsetof), the compiler's own. No include guard of its own: the host's
// headers include it again with different requests (__need_size_t, ...).
#include_next <stddef.h>
