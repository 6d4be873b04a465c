#include "src/ovra/system/system_OVRA.h"
