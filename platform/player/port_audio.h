// Sound, microphone and voice service of one player port.
//
// Sound: the port's decoded audio goes to the host's output device at the
// port's volume, unless muted. Microphone and voice service: a voice
// service sends G.711 of its encoding in RTP, under its payload number, on
// the socket it was given; with a voice mode that captures (1 and 3) and the
// microphone switched on, a thread captures the host's microphone at 8000 Hz
// and sends it; any mode also sends the blocks handed in with
// REZuvaze_InputVoiceData (16-bit PCM encoded, A-law converted to a mu-law
// service's law).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/bp/jthread.h"
#include "common/bp/log_limit.h"
#include "platform/sound/kv_sound.h"

namespace kv_player {

// G.711 of one 16-bit sample.
uint8_t encodeALaw(int16_t sSample);
uint8_t encodeULaw(int16_t sSample);
// The mu-law code of an A-law code, by G.711's conversion table.
uint8_t aLawToULaw(uint8_t byALaw);

class PortAudio {
public:
    PortAudio() = default;
    ~PortAudio();
    PortAudio(const PortAudio &) = delete;
    PortAudio &operator=(const PortAudio &) = delete;

    // Answers are player codes (REZUVAZE_ERR_*).
    uint32_t openSound();
    uint32_t closeSound();
    uint32_t setSoundVolume(uint32_t udwVolume);
    uint32_t soundVolume(uint32_t *pudwVolume);
    uint32_t setMute(uint32_t udwMute);
    uint32_t mute(uint32_t *pudwMute);
    bool soundOpen() const { return m_bSoundOpen.load(); }
    // From the port's thread: one decoded block (interleaved 16-bit).
    void play(const int16_t *pSamples, uint32_t udwFrames, uint32_t udwRate, uint32_t udwChannels);

    uint32_t micSwitch(uint32_t udwOff);
    uint32_t setMicVolume(uint32_t udwVolume);
    uint32_t micVolume(uint32_t *pudwVolume);

    uint32_t setVoiceEncodeType(uint32_t udwEncode, uint32_t udwRateCode, uint32_t udwChannels);
    uint32_t setVoicePayloadType(uint32_t udwPayloadType);
    uint32_t openVoice(uint32_t udwMode, uint32_t udwSendSocket);
    uint32_t closeVoice();
    bool voiceOpen();
    uint32_t inputVoice(const uint8_t *pData, uint32_t udwLen, const uint32_t adwParam[3]);

    // Everything closed, as the port is freed.
    void closeAll();

private:
    void sendEncoded(const uint8_t *pData, uint32_t udwLen);  // m_sendMutex held
    void updateMicLocked(std::unique_lock<std::mutex> &lock);
    void runMic();

    std::mutex m_mutex;
    std::atomic<bool> m_bSoundOpen{false};
    uint32_t m_udwSoundVolume = 255;
    uint32_t m_udwMute = 0;
    std::unique_ptr<kv_sound::Output> m_pOutput;
    uint32_t m_udwOutRate = 0;
    uint32_t m_udwOutChannels = 0;
    std::vector<int16_t> m_scaled;

    bool m_bMicOn = false;
    std::atomic<uint32_t> m_udwMicVolume{255};
    ns_Velkit::LibraryThread m_micThread;
    std::atomic<bool> m_bMicStop{false};

    uint32_t m_udwEncode = 0;  // 0 A-law, 1 mu-law
    int m_iPayloadType = -1;   // -1: the encoding's static number
    uint32_t m_udwVoiceMode = 0;  // 0: no voice service
    std::mutex m_sendMutex;  // the socket and the RTP counters
    int m_iSocket = -1;       // our own duplicate of the caller's socket
    uint16_t m_usSeq = 0;
    uint32_t m_udwTimestamp = 0;
    uint32_t m_udwSsrc = 0;
    // A packet the socket refuses (the device's port closed) is noted once
    // a second per voice service, with the count since the last note.
    ns_Velkit::CLogLimit m_notSentLog{std::chrono::seconds(1), 1};
};

}  // namespace kv_player
