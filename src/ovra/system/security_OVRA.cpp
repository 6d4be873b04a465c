#include "src/ovra/system/security_OVRA.h"
