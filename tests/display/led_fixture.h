// The device playing a video-wall controller that drives an LED screen:
// its layout, settings and files kept by devsim, with answers of the test's
// own taken before the device's.
#pragma once

#include <cjson/cJSON.h>

#include <string>
#include <vector>

#include "support/json_text.h"
#include "zr_fixture.h"

namespace zr_test {

class LedScreenTest : public WallControllerTest {
protected:
    void keepLED(const std::vector<Override> &overrides = {})
    {
        server.clearRoutes();
        for (const Override &o : overrides) {
            server.route(o.strMethod, o.strPath, o.oReply);
        }
        device->installRoutes();
        device->keepLEDScreen();
        server.clearRequests();
    }
    // The body of the last authenticated request to the path, parsed.
    cJSON *lastBody(const std::string &strPath)
    {
        devsim::Request r;
        return server.lastRequest(strPath, &r) ? cJSON_Parse(r.body.c_str()) : nullptr;
    }
};

struct JsonTree {
    explicit JsonTree(cJSON *p) : p(p) {}
    ~JsonTree() { cJSON_Delete(p); }
    JsonTree(const JsonTree &) = delete;
    JsonTree &operator=(const JsonTree &) = delete;
    const cJSON *get() const { return p; }
    const cJSON *operator[](const char *pszKey) const { return cJSON_GetObjectItemCaseSensitive(p, pszKey); }
    cJSON *p;
};

inline std::string printed(const cJSON *p)
{
    char *psz = cJSON_PrintUnformatted(p);
    std::string out = psz != nullptr ? psz : "";
    cJSON_free(psz);
    return out;
}

inline int arraySize(const cJSON *p)
{
    return cJSON_IsArray(p) ? cJSON_GetArraySize(p) : -1;
}

}  // namespace zr_test
