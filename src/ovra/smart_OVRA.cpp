#include "src/ovra/smart_OVRA.h"
