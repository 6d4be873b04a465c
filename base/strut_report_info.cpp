#include "base/strut_report_info.h"

#include <cstring>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"

namespace ns_Velkit {

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(CStrutReportInfo) == 3420, "the report queues hand this record on as it is");
#endif

CStrutReportInfo::CStrutReportInfo() : udwFirstWord(0), udwSecondWord(0)
{
    std::memset(&stInfo, 0, sizeof(stInfo));
}

CStrutReportInfo::~CStrutReportInfo()
{
    udwFirstWord = 0;
    udwSecondWord = 0;
}

void CStrutReportInfo::setStrutInfo(const StrutReportData &stSrc)
{
    // The owner frees by the count, so it never claims more items than the
    // record has.
    uint32_t udwCount = stSrc.udwItemNum;
    if (udwCount > kStrutItemMax) {
        KLOG_WAR("item count %u over %u, cut", udwCount, kStrutItemMax);
        udwCount = kStrutItemMax;
    }
    stInfo.udwItemNum = udwCount;
    std::memcpy(stInfo.abFixed, stSrc.abFixed, sizeof(stInfo.abFixed));

    for (uint32_t i = 0; i < udwCount; ++i) {
        const StrutDataItem &src = stSrc.astItems[i];
        StrutDataItem &dst = stInfo.astItems[i];
        // length + 1 must not wrap to a tiny block.
        uint8_t *pBuf = nullptr;
        if (src.udwDataLen < UINT32_MAX) {
            pBuf = static_cast<uint8_t *>(KV_MALLOC(src.udwDataLen + 1));
        }
        if (pBuf == nullptr) {
            KLOG_ERR("malloc memory failed");
            return;
        }
        pBuf[src.udwDataLen] = 0;
        dst.pData = pBuf;
        dst.udwDataLen = 0;
        if (src.pData != nullptr) {
            std::memcpy(pBuf, src.pData, src.udwDataLen);
            dst.udwDataLen = src.udwDataLen;
        }
    }
}

}  // namespace ns_Velkit
