#include "layout/layout_check.h"

KV_OFFSET(SDKInfo, szType, 0);
KV_OFFSET(SDKInfo, szVersion, 64);
KV_SIZE(SDKInfo, 128);
