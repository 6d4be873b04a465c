#include "layout/layout_check.h"

KV_OFFSET(RevTimeOutInfo, udwRevTimeOut, 0);
KV_OFFSET(RevTimeOutInfo, udwFileRevTimeOut, 4);
KV_SIZE(RevTimeOutInfo, 136);
