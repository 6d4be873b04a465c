#include "base/log_mask.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/base/protocol_text.h"

namespace ns_Velkit {

namespace {

// Index just past the closing quote of the JSON string that opens at
// `open`, or npos when the text ends first. Escapes are skipped.
size_t endOfJsonString(const std::string &s, size_t open)
{
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return std::string::npos;
}

size_t skipSpaces(const std::string &s, size_t i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
        ++i;
    }
    return i;
}

std::string maskJsonMembers(const std::string &s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '"') {
            out += s[i++];
            continue;
        }
        size_t end = endOfJsonString(s, i);
        if (end == std::string::npos) {
            out.append(s, i, std::string::npos);
            break;
        }
        out.append(s, i, end - i);
        std::string name = s.substr(i + 1, end - i - 2);
        i = end;
        size_t colon = skipSpaces(s, i);
        if (colon >= s.size() || s[colon] != ':' || !isSecretMemberName(name)) {
            continue;
        }
        size_t value = skipSpaces(s, colon + 1);
        out.append(s, i, value - i);
        if (value >= s.size()) {
            i = value;
            break;
        }
        if (s[value] == '"') {
            size_t valueEnd = endOfJsonString(s, value);
            out += '"';
            out += kMaskedSecret;
            if (valueEnd == std::string::npos) {
                i = s.size();
            } else {
                out += '"';
                i = valueEnd;
            }
        } else {
            size_t valueEnd = value;
            while (valueEnd < s.size() && std::strchr(",}] \t\r\n", s[valueEnd]) == nullptr) {
                ++valueEnd;
            }
            out += kMaskedSecret;
            i = valueEnd;
        }
    }
    return out;
}

std::string maskAuthorizationLines(const std::string &s)
{
    static const char kName[] = "authorization:";
    const size_t nameLen = sizeof(kName) - 1;
    std::string lower = asciiLowerText(s);
    std::string out;
    size_t copied = 0;
    size_t pos = 0;
    while ((pos = lower.find(kName, pos)) != std::string::npos) {
        size_t i = pos + nameLen;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        // Keep the scheme word, so the log still says how the request was signed.
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) {
            ++i;
        }
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        size_t lineEnd = i;
        while (lineEnd < s.size() && s[lineEnd] != '\r' && s[lineEnd] != '\n') {
            ++lineEnd;
        }
        if (lineEnd > i) {
            out.append(s, copied, i - copied);
            out += kMaskedSecret;
            copied = lineEnd;
        }
        pos = lineEnd > pos + nameLen ? lineEnd : pos + nameLen;
    }
    out.append(s, copied, std::string::npos);
    return out;
}

// bCut: the text is the head of a longer one, so that an address whose
// user part reaches its end may have had its password cut off there.
std::string maskUrlPasswords(const std::string &s, bool bCut)
{
    std::string out;
    size_t copied = 0;
    size_t pos = 0;
    while ((pos = s.find("://", pos)) != std::string::npos) {
        size_t start = pos + 3;
        size_t colon = std::string::npos;
        size_t i = start;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (c == '@' || c == '/' || c == '"' || c == '?' || c == '#' ||
                std::isspace(static_cast<unsigned char>(c))) {
                break;
            }
            if (c == ':' && colon == std::string::npos) {
                colon = i;
            }
        }
        if (((i < s.size() && s[i] == '@') || (bCut && i == s.size())) && colon != std::string::npos) {
            out.append(s, copied, colon + 1 - copied);
            out += kMaskedSecret;
            copied = i;
        }
        pos = i > start ? i : start;
    }
    out.append(s, copied, std::string::npos);
    return out;
}

// The query of an RTMP address carries its access token
// ("rtmp://host/live/name?txSecret=...&txTime=..."): every value is masked,
// the names stay.
std::string maskRtmpQueries(const std::string &s)
{
    static const char kEnd[] = " \t\r\n\"";
    std::string out;
    size_t copied = 0;
    size_t pos = 0;
    while ((pos = s.find("://", pos)) != std::string::npos) {
        size_t scheme = pos;
        while (scheme > 0 && std::isalpha(static_cast<unsigned char>(s[scheme - 1])) != 0) {
            --scheme;
        }
        pos += 3;
        if (pos - 3 - scheme < 4 || !asciiEqualNoCase(std::string_view(s).substr(scheme, 4), "rtmp")) {
            continue;
        }
        size_t query = s.find_first_of(std::string("?") + kEnd, pos);
        if (query == std::string::npos || s[query] != '?') {
            continue;
        }
        size_t i = query + 1;
        while (i < s.size() && std::strchr(kEnd, s[i]) == nullptr) {
            size_t eq = s.find_first_of(std::string("=&") + kEnd, i);
            if (eq == std::string::npos || s[eq] != '=') {
                i = eq != std::string::npos && s[eq] == '&' ? eq + 1 : (eq == std::string::npos ? s.size() : eq);
                continue;
            }
            size_t end = s.find_first_of(std::string("&") + kEnd, eq + 1);
            end = end == std::string::npos ? s.size() : end;
            if (end > eq + 1) {
                out.append(s, copied, eq + 1 - copied);
                out += kMaskedSecret;
                copied = end;
            }
            i = end < s.size() && s[end] == '&' ? end + 1 : end;
        }
        pos = i;
    }
    out.append(s, copied, std::string::npos);
    return out;
}

}  // namespace

bool isSecretMemberName(const std::string &strName)
{
    std::string lower = asciiLowerText(strName);
    return lower.find("password") != std::string::npos || lower.find("passwd") != std::string::npos ||
           strName.find("PIN") != std::string::npos || lower == "pin";
}

namespace {

std::string maskHead(std::string strText, bool bCut)
{
    strText = maskJsonMembers(strText);
    strText = maskAuthorizationLines(strText);
    strText = maskUrlPasswords(strText, bCut);
    return maskRtmpQueries(strText);
}

}  // namespace

std::string maskSecretsForLog(const std::string &strText)
{
    const bool bCut = strText.size() > kMaskedTextMax;
    return maskHead(bCut ? strText.substr(0, kMaskedTextMax) : strText, bCut);
}

std::string maskSecretsForLog(const char *pszText)
{
    if (pszText == nullptr) {
        return std::string();
    }
    const size_t udwLen = strnlen(pszText, kMaskedTextMax + 1);
    return maskHead(std::string(pszText, std::min(udwLen, kMaskedTextMax)), udwLen > kMaskedTextMax);
}

}  // namespace ns_Velkit
