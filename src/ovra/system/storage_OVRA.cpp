#include "src/ovra/system/storage_OVRA.h"
