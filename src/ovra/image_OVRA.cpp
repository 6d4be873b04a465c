#include "src/ovra/image_OVRA.h"
