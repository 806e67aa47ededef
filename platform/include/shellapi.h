// shellapi
#pragma once

#include "windef.h"
