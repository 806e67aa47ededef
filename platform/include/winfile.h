// winfile
#pragma once

#include "windef.h"
