// commctrl
#pragma once

#include "windef.h"
