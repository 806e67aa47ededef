// aygshell
#pragma once

#include "windef.h"
