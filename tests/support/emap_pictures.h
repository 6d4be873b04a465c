// A platform that keeps the map pictures uploaded to it and serves picture 7
// back under one path: uploads are kept by their request path, the GET of
// that path (as the request names it, percent-encoded) answers the picture
// uploaded to ".../Pictures/7/Upload", anything else under it 404.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "devsim.h"

namespace korval_test {

class EMapPictures {
public:
    static constexpr const char *kUploadOf7 = "/OVRA/V1.0/EMaps/Pictures/7/Upload";

    // servedGlob: the routes' pattern; servedPath: the one path that answers.
    void install(devsim::Server &server, const std::string &servedGlob, const std::string &servedPath)
    {
        server.route("POST", "/OVRA/V1.0/EMaps/Pictures/*/Upload", [this](const devsim::Request &r) {
            devsim::FormPart part;
            if (!devsim::formPart(r, "file", &part)) {
                return devsim::Reply::envelope(60001);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pictures[r.path] = part.content;
            // The device takes the file without a Data node.
            return devsim::Reply::json(R"({"Response":{"ResponseCode":0,"StatusCode":0}})");
        });
        server.route("GET", servedGlob, [this, servedPath](const devsim::Request &r) {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_pictures.find(kUploadOf7);
            if (it == m_pictures.end() || r.path != servedPath) {
                return devsim::Reply::code(404);
            }
            return devsim::Reply::binary(it->second, "image/png");
        });
    }

    // The picture uploaded under that request path, empty when none.
    std::string uploaded(const std::string &uploadPath)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_pictures.find(uploadPath);
        return it != m_pictures.end() ? it->second : std::string();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_pictures;
};

}  // namespace korval_test
