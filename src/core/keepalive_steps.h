// A device's keep-alive as steps (common/bp/http_multi.h): what
// CVudAdaice::keepAlive does, written so that a loop can keep many devices
// alive at once on one thread, or the calling thread can run it alone.
#pragma once

#include <cstdint>
#include <string>

#include "common/bp/http_multi.h"

namespace ns_Velkit {

class CKeepAliveSteps : public CHttpSteps {
public:
    // Once next() gave null: what CVudAdaice::keepAlive answers, and the
    // status text it gives.
    virtual uint32_t answer(std::string &strStatus) = 0;
};

// Runs the steps on the calling thread and answers as keepAlive.
inline uint32_t runKeepAlive(CKeepAliveSteps &steps, std::string &strStatus)
{
    runSteps(steps);
    return steps.answer(strStatus);
}

}  // namespace ns_Velkit
