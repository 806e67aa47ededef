// The independent SDK's prsht.h with the platform's additions.
#include_next <prsht.h>
#include "../../../platform/include/ce_prsht.h"
