#include "src/ovra/network_OVRA.h"
