#include "src/ovra/media/media_OVRA.h"
