#include "src/ovra/ipm_OVRA.h"
