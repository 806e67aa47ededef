// pkfuncs
#pragma once

#include "windef.h"
