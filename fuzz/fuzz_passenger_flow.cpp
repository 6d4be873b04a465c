// A passenger-flow report as the server reads it off its connection (the
// request's head, a body to its Content-Length or to the close, or a text
// without a head, within the bound) and parses it: the first byte of the
// input sets how the bytes are cut. What is kept never exceeds the bound, a
// complete request with a length is exactly its head and body, the cut
// makes no difference, and the reader never fails on it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/bp/log_writer.h"
#include "src/net/http_request.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/event/passengerFlow_thread.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

HttpReadState readAll(const uint8_t *data, size_t size, size_t udwCut, HttpRequestReader &reader)
{
    for (size_t pos = 0; pos < size && reader.state() == HttpReadState::Reading; pos += udwCut) {
        (void)reader.feed(reinterpret_cast<const char *>(data) + pos, std::min(udwCut, size - pos));
    }
    return reader.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 131072) {
        return 0;
    }
    const HttpFraming stFraming = {CPassengerFlowServerThread::kMaxReport, true};
    HttpRequestReader whole(stFraming);
    HttpRequestReader cut(stFraming);
    HttpReadState enWhole = readAll(data + 1, size - 1, size, whole);
    HttpReadState enCut = readAll(data + 1, size - 1, 1 + data[0], cut);
    const HttpRequestText &st = whole.request();
    if (enWhole != enCut || st.strText != cut.request().strText || st.strText.size() > stFraming.udwMaxBytes ||
        (enWhole == HttpReadState::Complete && st.bHasLength && st.strText.size() != st.udwHeadSize + st.udwLength)) {
        std::abort();
    }
    if (enWhole == HttpReadState::Complete) {
        PassengerFlowInfo stInfo = {};
        (void)COvraManager::parsePassengerFlowData(st.strText.c_str(), &stInfo);
    }
    return 0;
}
