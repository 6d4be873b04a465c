#include "src/ovra/system/network_OVRA.h"
