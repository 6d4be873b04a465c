#include "src/ovra/pos_OVRA.h"
