// wcrt
#pragma once

#include "windef.h"
