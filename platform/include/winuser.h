// winuser
#pragma once

#include "windef.h"
