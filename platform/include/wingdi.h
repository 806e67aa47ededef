// wingdi
#pragma once

#include "windef.h"
