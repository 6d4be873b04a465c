#include "src/ovra/system/unfiled_OVRA.h"
