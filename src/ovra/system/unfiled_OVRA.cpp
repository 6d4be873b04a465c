#include "src/ovra/unfiled_OVRA.h"
