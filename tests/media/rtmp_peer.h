// A small scripted RTMP server on 127.0.0.1 for the hostile cases: it
// answers the handshake, then runs the test's script on the connection,
// which writes chunks as it likes and may first answer the client's
// connect, createStream and play as a server that plays the stream does.
#pragma once

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/loopback.h"

namespace media_test {

// AMF0 values, as the scripts write them.
inline std::string amfString(const std::string &strText)
{
    return std::string("\x02", 1) + char(strText.size() >> 8) + char(strText.size() & 0xFF) + strText;
}
inline std::string amfNumber(double dValue)
{
    uint64_t ullBits = 0;
    memcpy(&ullBits, &dValue, sizeof(ullBits));
    std::string strOut(1, '\0');
    for (int i = 7; i >= 0; --i) {
        strOut += char((ullBits >> (8 * i)) & 0xFF);
    }
    return strOut;
}
// An object of string members.
inline std::string amfObject(const std::vector<std::pair<std::string, std::string>> &members)
{
    std::string strOut("\x03", 1);
    for (const auto &member : members) {
        strOut += char(member.first.size() >> 8);
        strOut += char(member.first.size() & 0xFF);
        strOut += member.first + amfString(member.second);
    }
    return strOut + std::string("\x00\x00\x09", 3);
}

class RtmpLink {
public:
    explicit RtmpLink(int iConn) : m_iConn(iConn) {}

    bool put(const std::string &strBytes) { return put(strBytes.data(), strBytes.size()); }
    bool put(const char *pData, size_t len)
    {
        while (len > 0) {
            const ssize_t n = send(m_iConn, pData, len, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            pData += n;
            len -= static_cast<size_t>(n);
        }
        return true;
    }

    // The chunk header of format 0 and the first udwPayload bytes of a
    // message of udwSize bytes (all of them by default), cut at the chunk
    // size the script set, in chunks of format 3.
    bool message(uint8_t byChannel, uint8_t byType, uint32_t udwStream, const std::string &strPayload,
                 uint32_t udwSize = 0xFFFFFFFF)
    {
        if (udwSize == 0xFFFFFFFF) {
            udwSize = static_cast<uint32_t>(strPayload.size());
        }
        std::string strHead(1, char(byChannel));
        strHead += std::string(3, '\0');
        strHead += char(udwSize >> 16);
        strHead += char((udwSize >> 8) & 0xFF);
        strHead += char(udwSize & 0xFF);
        strHead += char(byType);
        for (int i = 0; i < 4; ++i) {
            strHead += char((udwStream >> (8 * i)) & 0xFF);
        }
        if (!put(strHead)) {
            return false;
        }
        for (size_t at = 0; at < strPayload.size(); at += m_udwChunkSize) {
            if (at > 0 && !put(std::string(1, char(0xC0 | byChannel)))) {
                return false;
            }
            if (!put(strPayload.data() + at, std::min<size_t>(m_udwChunkSize, strPayload.size() - at))) {
                return false;
            }
        }
        return true;
    }
    bool setChunkSize(uint32_t udwSize)
    {
        std::string strSize;
        for (int i = 3; i >= 0; --i) {
            strSize += char((udwSize >> (8 * i)) & 0xFF);
        }
        m_udwChunkSize = udwSize;
        return message(2, 1, 0, strSize);
    }

    // Answers connect and createStream until the client asks to play, then
    // tells it the stream plays and sends one video message (an AVC
    // sequence header); false when the client went away first.
    bool answerUntilPlay()
    {
        for (;;) {
            std::string strCommand;
            double dTransaction = 0;
            if (!nextCommand(strCommand, dTransaction)) {
                return false;
            }
            if (strCommand == "connect") {
                if (!message(3, 20, 0,
                             amfString("_result") + amfNumber(dTransaction) + amfObject({{"fmsVer", "peer"}}) +
                                 amfObject({{"level", "status"}, {"code", "NetConnection.Connect.Success"}}))) {
                    return false;
                }
            } else if (strCommand == "createStream") {
                if (!message(3, 20, 0, amfString("_result") + amfNumber(dTransaction) + "\x05" + amfNumber(1))) {
                    return false;
                }
            } else if (strCommand == "play") {
                return message(5, 20, 1,
                               amfString("onStatus") + amfNumber(0) + "\x05" +
                                   amfObject({{"level", "status"}, {"code", "NetStream.Play.Start"}})) &&
                       message(6, 9, 1, std::string("\x17\x00\x00\x00\x00", 5));
            }
        }
    }

private:
    bool readExact(uint8_t *pOut, size_t len)
    {
        while (len > 0) {
            const ssize_t n = recv(m_iConn, pOut, len, 0);
            if (n <= 0) {
                return false;
            }
            pOut += n;
            len -= static_cast<size_t>(n);
        }
        return true;
    }

    // The next command message of the client: its name and transaction.
    bool nextCommand(std::string &strCommand, double &dTransaction)
    {
        for (;;) {
            uint8_t byBasic = 0;
            if (!readExact(&byBasic, 1)) {
                return false;
            }
            const uint32_t udwChannel = byBasic & 0x3F;  // the client's channels are below 64
            static const size_t kHeader[4] = {11, 7, 3, 0};
            uint8_t abHead[11] = {};
            if (!readExact(abHead, kHeader[byBasic >> 6])) {
                return false;
            }
            InMessage &in = m_in[udwChannel];
            if ((byBasic >> 6) <= 1) {
                in.udwSize = (uint32_t(abHead[3]) << 16) | (uint32_t(abHead[4]) << 8) | abHead[5];
                in.byType = abHead[6];
            }
            const size_t udwTake = std::min<size_t>(m_udwClientChunk, in.udwSize - in.data.size());
            std::vector<uint8_t> chunk(udwTake);
            if (!readExact(chunk.data(), udwTake)) {
                return false;
            }
            in.data.insert(in.data.end(), chunk.begin(), chunk.end());
            if (in.data.size() < in.udwSize) {
                continue;
            }
            std::vector<uint8_t> data;
            data.swap(in.data);
            if (in.byType == 1 && data.size() >= 4) {
                m_udwClientChunk = (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
            }
            if (in.byType != 20 || data.size() < 3 || data[0] != 2) {
                continue;
            }
            const size_t udwLen = (size_t(data[1]) << 8) | data[2];
            if (data.size() < 3 + udwLen + 9) {
                continue;
            }
            strCommand.assign(reinterpret_cast<const char *>(data.data()) + 3, udwLen);
            uint64_t ullBits = 0;
            for (int i = 0; i < 8; ++i) {
                ullBits = (ullBits << 8) | data[3 + udwLen + 1 + i];
            }
            memcpy(&dTransaction, &ullBits, sizeof(dTransaction));
            return true;
        }
    }

    struct InMessage {
        uint32_t udwSize = 0;
        uint8_t byType = 0;
        std::vector<uint8_t> data;
    };
    int m_iConn;
    uint32_t m_udwChunkSize = 128;
    uint32_t m_udwClientChunk = 128;
    std::map<uint32_t, InMessage> m_in;
};

class RtmpPeer {
public:
    using Script = std::function<void(RtmpLink &)>;

    explicit RtmpPeer(Script script) : m_script(std::move(script)) {}
    RtmpPeer(const RtmpPeer &) = delete;
    RtmpPeer &operator=(const RtmpPeer &) = delete;

    std::string url(const std::string &strUserInfo = "") const
    {
        return "rtmp://" + (strUserInfo.empty() ? "" : strUserInfo + "@") + "127.0.0.1:" +
               std::to_string(m_listener.port()) + "/live/test";
    }

private:
    void serve(int iListen)
    {
        for (;;) {
            const int iConn = accept(iListen, nullptr, nullptr);
            if (iConn < 0) {
                return;
            }
            korval_test::giveUpAfter(iConn, 10);
            RtmpLink link(iConn);
            std::vector<char> hello(1537);
            if (recv(iConn, hello.data(), hello.size(), MSG_WAITALL) == static_cast<ssize_t>(hello.size())) {
                // S0, S1 of version 0 (the plain handshake), S2 echoing C1.
                std::string strReply(1, '\x03');
                strReply += std::string(1536, '\0');
                strReply.append(hello.data() + 1, 1536);
                std::vector<char> ack(1536);
                if (link.put(strReply) &&
                    recv(iConn, ack.data(), ack.size(), MSG_WAITALL) == static_cast<ssize_t>(ack.size())) {
                    m_script(link);
                }
            }
            // What was sent reaches the client before the end: the connection
            // is closed once the client closed it (or went quiet), never with
            // its bytes unread, which would reset it.
            shutdown(iConn, SHUT_WR);
            char abDrain[4096];
            while (recv(iConn, abDrain, sizeof(abDrain), 0) > 0) {
            }
            close(iConn);
        }
    }

    Script m_script;
    korval_test::ServingListener m_listener{4, [this](int iListen) { serve(iListen); }};
};

}  // namespace media_test
