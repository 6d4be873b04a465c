#include "src/ovra/display_OVRA.h"
