// devsim fixtures of the stream URL requests: the live-stream URL in its RSA
// form (the device encrypts the stream PIN with the public key the client
// sends in the body), and a paged list answered from the request's offset.
//
//   s.route("POST", "/OVRA/V1.0/Channels/*/LiveStreamURL",
//           devsim::liveStreamUrlRsa("rtsp://10.0.0.5/live", loginOnWire, "1234"));
//   s.route("GET", "/OVRA/V1.0/Channels/System/VideoDetailInfos",
//           devsim::pagedList("VideoDetailInfos", 1234, item));
//
// The encryption is devsim's own OpenSSL code, not the library's RSA layer.
#pragma once

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "devsim.h"

namespace devsim {

// Base64 of one PKCS#1 v1.5 block of plain encrypted with the public key
// {E, N} given as hexadecimal texts; empty when the key is unusable.
inline std::string encryptForPublicKey(const std::string &eHex, const std::string &nHex, const std::string &plain)
{
    BIGNUM *e = nullptr;
    BIGNUM *n = nullptr;
    std::string out;
    if (BN_hex2bn(&e, eHex.c_str()) == 0 || BN_hex2bn(&n, nHex.c_str()) == 0) {
        BN_free(e);
        BN_free(n);
        return out;
    }
    OSSL_PARAM_BLD *bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM *params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX *fromCtx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY *key = nullptr;
    if (fromCtx != nullptr && EVP_PKEY_fromdata_init(fromCtx) == 1) {
        EVP_PKEY_fromdata(fromCtx, &key, EVP_PKEY_PUBLIC_KEY, params);
    }
    EVP_PKEY_CTX *ctx = key != nullptr ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
    size_t len = 0;
    std::vector<unsigned char> cipher;
    if (ctx != nullptr && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_encrypt(ctx, nullptr, &len, reinterpret_cast<const unsigned char *>(plain.data()), plain.size()) == 1) {
        cipher.resize(len);
        if (EVP_PKEY_encrypt(ctx, cipher.data(), &len, reinterpret_cast<const unsigned char *>(plain.data()),
                             plain.size()) == 1) {
            std::vector<unsigned char> text(4 * ((len + 2) / 3) + 1);
            int n64 = EVP_EncodeBlock(text.data(), cipher.data(), static_cast<int>(len));
            out.assign(reinterpret_cast<const char *>(text.data()), n64 > 0 ? static_cast<size_t>(n64) : 0);
        }
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(fromCtx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(e);
    BN_free(n);
    return out;
}

// The text value of "key":"..." in a flat JSON body; empty when absent.
inline std::string jsonTextValue(const std::string &body, const std::string &key)
{
    size_t pos = body.find("\"" + key + "\"");
    if (pos == std::string::npos) {
        return "";
    }
    pos = body.find('"', body.find(':', pos) + 1);
    size_t end = pos == std::string::npos ? pos : body.find('"', pos + 1);
    return end == std::string::npos ? "" : body.substr(pos + 1, end - pos - 1);
}

// The RSA live-stream answer: the URL, the login name as given (on the wire
// the device sends it scrambled), the PIN encrypted with the key of the
// request's body, and the RSAPublicKey node that marks the form. With
// pinOverride set, that text goes out as the PIN instead.
inline Handler liveStreamUrlRsa(const std::string &url, const std::string &loginNameOnWire, const std::string &pin,
                                const std::string &pinOverride = "")
{
    return [=](const Request &r) {
        std::string e = jsonTextValue(r.body, "RSAPublicKeyE");
        std::string n = jsonTextValue(r.body, "RSAPublicKeyN");
        std::string wirePin = pinOverride.empty() ? encryptForPublicKey(e, n, pin) : pinOverride;
        return Reply::envelope(0, "{\"URL\":\"" + url + "\",\"LoginName\":\"" + loginNameOnWire + "\",\"PIN\":\"" +
                                      wirePin + "\",\"RSAPublicKey\":{\"RSAPublicKeyE\":\"" + e +
                                      "\",\"RSAPublicKeyN\":\"" + n + "\"}}");
    };
}

// The value of key=... in a query, or -1.
inline long queryNumber(const std::string &query, const std::string &key)
{
    size_t pos = ("&" + query).find("&" + key + "=");
    return pos == std::string::npos ? -1 : std::strtol(query.c_str() + pos + key.size() + 1, nullptr, 10);
}

// A list of `total` items served page by page: Limit and Offset from the
// query, "Num", "Total" and the list key in the answer. From stallAt on (when
// not -1) every page comes back with Num 0 while Total stays.
inline Handler pagedList(const std::string &listKey, int total, std::function<std::string(int)> itemOf,
                         int stallAt = -1)
{
    return [=](const Request &r) {
        long limit = queryNumber(r.query, "Limit");
        long offset = queryNumber(r.query, "Offset");
        int num = 0;
        std::string items;
        bool stalled = stallAt >= 0 && offset >= stallAt;
        if (!stalled && offset >= 0 && offset < total && limit > 0) {
            num = static_cast<int>(std::min<long>(limit, total - offset));
            for (int i = 0; i < num; ++i) {
                items += (i != 0 ? "," : "") + itemOf(static_cast<int>(offset) + i);
            }
        }
        return Reply::envelope(0, "{\"Num\":" + std::to_string(num) + ",\"Total\":" + std::to_string(total) + ",\"" +
                                      listKey + "\":[" + items + "]}");
    };
}

}  // namespace devsim
