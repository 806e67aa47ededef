// The Pocket PC header that the independent SDK lacks: ours, which stands on
// its windows.h.
#include "../../../platform/include/htmlctrl.h"
