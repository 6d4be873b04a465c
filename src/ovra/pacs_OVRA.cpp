#include "src/ovra/pacs_OVRA.h"
