#include "src/ovra/storage_OVRA.h"
