#include "src/ovra/system_OVRA.h"
