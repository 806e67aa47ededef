// winbase
#pragma once

#include "windef.h"
