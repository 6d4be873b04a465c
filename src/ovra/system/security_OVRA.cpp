#include "src/ovra/security_OVRA.h"
