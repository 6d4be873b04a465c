// The person reader over whatever a device may send, into a page of a query
// list, into a caller's small arrays and buffers, and as a pushed alarm's
// person: every count stays within what was filled, every text terminated,
// and what was allocated is freed.
#include <cjson/cJSON.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bp/log_writer.h"
#include "common/bp/mem_management.h"
#include "src/core/alarm_data_tree.h"
#include "src/ovra/smart/person_record.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

template <size_t N>
void terminated(const char (&szText)[N])
{
    if (std::memchr(szText, '\0', N) == nullptr) {
        std::abort();
    }
}

void check(const OvraPersonInfo &st)
{
    terminated(st.szPersonName);
    terminated(st.szDesc);
    terminated(st.szCity);
    terminated(st.szDeptName);
    if (st.udwIdentificationNum > KORVAL_MAX_PERSON_IDENTIFICATION_NUM || st.udwImageNum > KORVAL_MAX_PERSON_IMAGE_NUM) {
        std::abort();
    }
    for (uint32_t i = 0; i < st.udwImageNum; ++i) {
        terminated(st.astImageList[i].stImage.szName);
        terminated(st.astImageList[i].stImage.szURL);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    cJSON *pNode = cJSON_Parse(text.c_str());
    if (pNode == nullptr) {
        return 0;
    }
    for (PersonTarget enTarget : {PersonTarget::Queued, PersonTarget::Pushed}) {
        OvraPersonInfo st{};
        (void)readPersonRecord(pNode, st, enTarget);
        check(st);
        // The arrays hold what their counts say: touch every entry.
        for (uint32_t i = 0; i < st.udwBelongLibNum; ++i) {
            volatile uint32_t v = st.pudwBelongLibIDList[i];
            (void)v;
        }
        for (uint32_t i = 0; i < st.udwTimeTemplateNum; ++i) {
            volatile uint32_t v = st.pstTimeTemplateList[i].udwIndex;
            (void)v;
        }
        for (uint32_t i = 0; i < st.udwCustomNum; ++i) {
            terminated(st.pstCustomValueList[i].szValue);
        }
        releasePersonInfo(st);
    }
    // A caller with room for two entries and a picture buffer of 16 bytes.
    PersonTimeTemplate astTemplates[2];
    uint32_t audwLibs[2];
    PersonCustomValue astCustoms[2];
    uint8_t abyPictures[KORVAL_MAX_PERSON_IMAGE_NUM][16];
    OvraPersonInfo st{};
    st.udwTimeTemplateNum = 2;
    st.pstTimeTemplateList = astTemplates;
    st.udwBelongLibNum = 2;
    st.pudwBelongLibIDList = audwLibs;
    st.udwCustomNum = 2;
    st.pstCustomValueList = astCustoms;
    for (uint32_t i = 0; i < KORVAL_MAX_PERSON_IMAGE_NUM; ++i) {
        st.astImageList[i].stImage.udwSize = sizeof(abyPictures[i]);
        st.astImageList[i].stImage.pData = abyPictures[i];
    }
    (void)readPersonRecord(pNode, st, PersonTarget::Caller);
    check(st);
    if (st.udwTimeTemplateNum > 2 || st.udwBelongLibNum > 2 || st.udwCustomNum > 2) {
        std::abort();
    }
    cJSON_Delete(pNode);
    return 0;
}
