#include "layout/layout_check.h"

KV_OFFSET(StreamUrlInfo, udwUrlType, 8);
KV_OFFSET(StreamUrlInfo, tBeginTime, 12);
KV_OFFSET(StreamUrlInfo, tEndTime, 20);
KV_OFFSET(StreamUrlInfo, udwRecordType, 28);
KV_OFFSET(StreamUrlInfo, udwTypeRelation, 32);
KV_SIZE(StreamUrlInfo, 36);

KV_SIZE(SDKDevConfig, 4);
