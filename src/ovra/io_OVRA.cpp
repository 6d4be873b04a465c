#include "src/ovra/io_OVRA.h"
