#include "src/ovra/WanAlarm.h"
