#include "base/stream_url.h"

#include <cctype>
#include <cstring>

#include "base/log_mask.h"
#include "common/base/protocol_text.h"

namespace ns_Velkit {

namespace {

bool isUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

// Everything but the unreserved characters is percent-encoded, so that an
// "@", ":" or "/" in a password cannot move the host.
size_t encodedSize(const std::string &strText)
{
    size_t udwSize = 0;
    for (unsigned char c : strText) {
        udwSize += isUnreserved(c) ? 1 : 3;
    }
    return udwSize;
}

void appendEncoded(std::string &strOut, const std::string &strText)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : strText) {
        if (isUnreserved(c)) {
            strOut += static_cast<char>(c);
        } else {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 0x0F];
        }
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = asciiLower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The caller reserved room for udwSize characters: nothing is reallocated,
// so no earlier copy of a secret is left in memory given back.
void appendDecoded(std::string &strOut, const char *p, size_t udwSize)
{
    for (size_t i = 0; i < udwSize; ++i) {
        if (p[i] == '%' && i + 2 < udwSize) {
            const int iHigh = hexValue(p[i + 1]);
            const int iLow = hexValue(p[i + 2]);
            if (iHigh >= 0 && iLow >= 0) {
                strOut += static_cast<char>(iHigh * 16 + iLow);
                i += 2;
                continue;
            }
        }
        strOut += p[i];
    }
}

}  // namespace

bool splitUrl(const std::string &strUrl, UrlParts &parts)
{
    const size_t udwSep = strUrl.find("://");
    if (udwSep == std::string::npos || udwSep == 0) {
        return false;
    }
    for (size_t i = 0; i < udwSep; ++i) {
        const unsigned char c = static_cast<unsigned char>(strUrl[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    parts = UrlParts();
    parts.strScheme = asciiLowerText(strUrl.substr(0, udwSep));
    parts.udwAuthority = udwSep + 3;
    // The authority ends where the path, the query or the fragment begins,
    // and its last "@" ends the user info: the reading of every client the
    // URL goes to.
    size_t udwEnd = strUrl.find_first_of("/?#", parts.udwAuthority);
    if (udwEnd == std::string::npos) {
        udwEnd = strUrl.size();
    }
    parts.udwRest = udwEnd;
    parts.udwHost = parts.udwAuthority;
    for (size_t i = parts.udwAuthority; i < udwEnd; ++i) {
        if (strUrl[i] == '@') {
            parts.udwHost = i + 1;
        }
    }
    const std::string strHostPort = strUrl.substr(parts.udwHost, udwEnd - parts.udwHost);
    if (!strHostPort.empty() && strHostPort[0] == '[') {
        const size_t udwClose = strHostPort.find(']');
        if (udwClose == std::string::npos ||
            (udwClose + 1 < strHostPort.size() && strHostPort[udwClose + 1] != ':')) {
            return false;
        }
        parts.strHost = strHostPort.substr(1, udwClose - 1);
        if (udwClose + 1 < strHostPort.size()) {
            parts.strPort = strHostPort.substr(udwClose + 2);
        }
    } else {
        const size_t udwColon = strHostPort.find(':');
        parts.strHost = strHostPort.substr(0, udwColon);
        if (udwColon != std::string::npos) {
            parts.strPort = strHostPort.substr(udwColon + 1);
        }
    }
    parts.strHost = asciiLowerText(parts.strHost);
    return !parts.strHost.empty();
}

bool isRtspUrl(const std::string &strUrl)
{
    UrlParts parts;
    return splitUrl(strUrl, parts) && (parts.strScheme == "rtsp" || parts.strScheme == "rtsps");
}

bool urlOnHost(const std::string &strUrl, const std::string &strLoginHost)
{
    std::string strHost = asciiLowerText(strLoginHost);
    if (strHost.size() >= 2 && strHost.front() == '[' && strHost.back() == ']') {
        strHost = strHost.substr(1, strHost.size() - 2);
    }
    UrlParts parts;
    return !strHost.empty() && splitUrl(strUrl, parts) && parts.strHost == strHost;
}

std::string urlAtLogin(const std::string &strUrl, const std::string &strLoginHost, bool bIPv6, uint32_t udwPort)
{
    UrlParts parts;
    if (udwPort == 0 || udwPort > 65535 || strLoginHost.empty() || !splitUrl(strUrl, parts) ||
        (parts.strScheme != "http" && parts.strScheme != "https")) {
        return std::string();
    }
    for (unsigned char c : strUrl) {
        if (c <= 0x20 || c >= 0x7F || c == '@' || c == '\\') {
            return std::string();
        }
    }
    std::string strOut = parts.strScheme + "://" + (bIPv6 ? "[" + strLoginHost + "]" : strLoginHost) + ":" +
                         std::to_string(udwPort);
    if (parts.udwRest == strUrl.size() || strUrl[parts.udwRest] != '/') {
        strOut += '/';
    }
    return strOut.append(strUrl, parts.udwRest, std::string::npos);
}

SecretText urlWithUserInfo(const std::string &strUrl, const std::string &strUser, const std::string &strPassword)
{
    UrlParts parts;
    if (!splitUrl(strUrl, parts)) {
        return SecretText(strUrl);
    }
    const size_t udwRest = strUrl.size() - parts.udwHost;
    std::string strOut;
    strOut.reserve(parts.strScheme.size() + 3 + encodedSize(strUser) + 1 + encodedSize(strPassword) + 1 + udwRest);
    strOut.append(parts.strScheme).append("://");
    appendEncoded(strOut, strUser);
    strOut += ':';
    appendEncoded(strOut, strPassword);
    strOut += '@';
    strOut.append(strUrl, parts.udwHost, udwRest);
    SecretText stUrl(strOut);
    wipeBytes(&strOut[0], strOut.size());
    return stUrl;
}

std::string urlWithoutUserInfo(const std::string &strUrl, std::string &strUser, SecretText &strPassword)
{
    strUser.clear();
    strPassword = SecretText();
    UrlParts parts;
    if (!splitUrl(strUrl, parts) || parts.udwHost == parts.udwAuthority) {
        return strUrl;
    }
    const char *pInfo = strUrl.data() + parts.udwAuthority;
    const size_t udwInfo = parts.udwHost - 1 - parts.udwAuthority;
    const char *pColon = static_cast<const char *>(std::memchr(pInfo, ':', udwInfo));
    const size_t udwUser = pColon != nullptr ? static_cast<size_t>(pColon - pInfo) : udwInfo;
    strUser.reserve(udwUser);
    appendDecoded(strUser, pInfo, udwUser);
    if (pColon != nullptr) {
        const size_t udwPassword = udwInfo - udwUser - 1;
        std::string strPlain;
        strPlain.reserve(udwPassword);
        appendDecoded(strPlain, pColon + 1, udwPassword);
        strPassword = SecretText(strPlain);
        if (!strPlain.empty()) {
            wipeBytes(&strPlain[0], strPlain.size());
        }
    }
    std::string strBare;
    strBare.reserve(strUrl.size() - (parts.udwHost - parts.udwAuthority));
    strBare.append(strUrl, 0, parts.udwAuthority).append(strUrl, parts.udwHost, std::string::npos);
    return strBare;
}

std::string urlForLog(const std::string &strUrl)
{
    std::string strUser;
    SecretText strPassword;
    return maskSecretsForLog(urlWithoutUserInfo(strUrl, strUser, strPassword));
}

}  // namespace ns_Velkit
