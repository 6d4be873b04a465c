/*
 * Fetches one device file through the area's file verb, which gets the path as digest uri and the
 * full URL built from the login record.
 */
#include "src/ovra/request/ovra_download.h"

#include "common/bp/log_writer.h"
#include "src/ovra/request/OvraBase.h"

namespace ns_Velkit {

uint32_t ovraDownloadFile(COvraBase &area, const char *pszPath, const std::string &strLocal, size_t udwLimit,
                          const OvraCallSite &site)
{
    const std::string strUrl = COvraBase::buildUrl(area.getLoginInfo(), pszPath);
    // The verb requires this text, but with a file name the body goes to the file.
    std::string strIgnored;
    uint32_t udwRet = area.ovraGetFileByHeader(pszPath, strUrl.c_str(), strLocal.c_str(), strIgnored, udwLimit);
    if (udwRet != 0) {
        LOG_Write(LOG_LEVEL_ERR, site.pszFile, site.dwLine, site.pszFunction, "operation fail, retcode : %d",
                  static_cast<int>(udwRet));
    }
    return udwRet;
}

}  // namespace ns_Velkit
