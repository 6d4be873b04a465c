#include "src/ovra/peopleLib_OVRA.h"
