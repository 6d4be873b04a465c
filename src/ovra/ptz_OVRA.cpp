#include "src/ovra/ptz_OVRA.h"
