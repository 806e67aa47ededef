// tlhelp32
#pragma once

#include "windef.h"
