#include "src/ovra/media_OVRA.h"
