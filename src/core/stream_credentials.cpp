#include "src/core/stream_credentials.h"

#include "base/log_mask.h"
#include "base/stream_url.h"
#include "common/bp/log_writer.h"

namespace ns_Velkit {

bool credentialsGoTo(const DevLoginInfo &stLogin, const std::string &strUrl)
{
    return urlOnHost(strUrl, stLogin.m_strDevIP);
}

SecretText loginStreamUrl(const DevLoginInfo &stLogin, const std::string &strUrl)
{
    return loginStreamUrl(stLogin, strUrl, stLogin.m_strPassword);
}

SecretText loginStreamUrl(const DevLoginInfo &stLogin, const std::string &strUrl, const std::string &strPassword)
{
    if (!isRtspUrl(strUrl)) {
        // Nothing opens it (the relay refuses it): it gets no credentials either.
        KLOG_ERR("Stream url is no RTSP url : %s", maskSecretsForLog(strUrl).c_str());
        return SecretText(strUrl);
    }
    if (!credentialsGoTo(stLogin, strUrl)) {
        // The URL holds no credentials of this session, so it is logged whole
        // (masked, for user info of its own).
        KLOG_WAR("Stream url names another host than the device %s, opened without the login's credentials : %s",
                 stLogin.m_strDevIP.c_str(), maskSecretsForLog(strUrl).c_str());
        return SecretText(strUrl);
    }
    return urlWithUserInfo(strUrl, stLogin.m_strUserName, strPassword);
}

SecretText givenStreamUrl(const std::string &strUrl, const std::string &strUser, const std::string &strPassword)
{
    return isRtspUrl(strUrl) ? urlWithUserInfo(strUrl, strUser, strPassword) : SecretText(strUrl);
}

}  // namespace ns_Velkit
