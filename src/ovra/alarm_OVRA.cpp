#include "src/ovra/alarm_OVRA.h"
