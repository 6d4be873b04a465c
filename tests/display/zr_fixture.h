// An Ovra session logged in to devsim's built-in device, for the video-wall
// exports: golden requests through the answers of ExportedDeviceTest, or
// the device playing a wall controller that keeps its TV walls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "support/exported_device.h"

namespace zr_test {

inline ZRTVWallCfg sampleWall(const char *pszName, uint32_t udwFormat);

class WallControllerTest : public korval_test::ExportedDeviceTest {
protected:
    struct Override {
        std::string strMethod;
        std::string strPath;
        devsim::Reply oReply;
    };
    // The device's own routes again, with the walls kept; the overrides
    // answer in place of the device's own.
    void keepWalls(bool bDisplayService = true, const std::vector<Override> &overrides = {})
    {
        server.clearRoutes();
        for (const Override &o : overrides) {
            server.route(o.strMethod, o.strPath, o.oReply);
        }
        device->installRoutes();
        device->keepVideoWalls(bDisplayService);
        server.clearRequests();
    }
    // The walls kept with one wall (ID 1) made through the exports.
    void keepOneWall(const std::vector<Override> &overrides = {})
    {
        keepWalls(true, overrides);
        ZRTVWallCfg stWall = sampleWall("Hall", 14);
        UINT32 udwLastChange = 0;
        ASSERT_TRUE(KORVAL_ZR_CreateTVWallCfg(lpUserID, &stWall, &udwLastChange));
        ASSERT_EQ(stWall.udwID, 1u);
        server.clearRequests();
    }
    // "METHOD path" of each authenticated request since the last call.
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> lines;
        for (const devsim::Request &r : server.requests()) {
            if (r.authenticated) {
                lines.push_back(r.method + " " + r.target);
            }
        }
        server.clearRequests();
        return lines;
    }
};

// A first-generation wall with a format from the table.
inline ZRTVWallCfg sampleWall(const char *pszName, uint32_t udwFormat = 14)
{
    ZRTVWallCfg stCfg{};
    std::snprintf(stCfg.szName, sizeof(stCfg.szName), "%s", pszName);
    stCfg.udwRowScreenNum = 2;
    stCfg.udwColumnScreenNum = 3;
    stCfg.udwFormat = udwFormat;
    return stCfg;
}

}  // namespace zr_test
