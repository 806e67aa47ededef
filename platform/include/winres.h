// winres
#pragma once

#include "windef.h"
