/*
 * Plays decoded samples on the host's output and sends G.711 voice as RTP, taken from the
 * microphone or from blocks the caller hands in. Both voice sources meet in sendEncoded, which
 * cuts the bytes into packets and numbers them. The capture thread follows from the microphone
 * switch and the voice mode: after a change to either, updateMicLocked compares them with the
 * thread's state and starts or ends it. m_mutex guards the sound settings and the voice mode,
 * m_sendMutex the socket, the encoding and the RTP counters; where both are needed, m_mutex is
 * taken first.
 */
#include "platform/player/port_audio.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "platform/player/player_log.h"
#include "platform/player/rezuvaze.h"

namespace kv_player {

namespace {

constexpr uint32_t kVoiceRate = 8000;
constexpr uint32_t kSamplesPerPacket = 160;  // 20 ms at 8000 Hz
// RTP's static payload numbers of the two laws, used until setVoicePayloadType gives another.
constexpr uint8_t kPayloadPcmu = 0;
constexpr uint8_t kPayloadPcma = 8;

// G.711's conversion of A-law to mu-law, by magnitude: the A-law code with
// its sign and its even-bit inversion taken off, to the mu-law code's
// magnitude before its inversion.
constexpr uint8_t kALawToULaw[128] = {
    1,   3,   5,   7,   9,   11,  13,  15,  16,  17,  18,  19,  20,  21,  22,  23,
    24,  25,  26,  27,  28,  29,  30,  31,  32,  32,  33,  33,  34,  34,  35,  35,
    36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  48,  49,  49,
    50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  64,
    65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
};

bool capturesMic(uint32_t udwMode)
{
    return udwMode == REZUVAZE_VOICE_MIC || udwMode == REZUVAZE_VOICE_TALK;
}

}  // namespace

// The code holds the sign, a segment in three bits and the place within the segment in four. For
// 1000 the segment is 2 (512 to 1023) and 1000 >> 5 is 31, whose low four bits are 15; that makes
// 0x2F, and the mask 0xD5 turns it into 0xFA.
uint8_t encodeALaw(int16_t sSample)
{
    int iPcm = sSample;
    uint8_t byMask = 0xD5;
    if (iPcm < 0) {
        byMask = 0x55;
        // Taking one off maps -1 to 0 and -32768 to 32767, so the magnitude of any 16-bit sample
        // lies within the last segment.
        iPcm = -iPcm - 1;
    }
    static const int kSegEnd[8] = {0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF, 0x3FFF, 0x7FFF};
    int iSeg = 0;
    while (iSeg < 8 && iPcm > kSegEnd[iSeg]) {
        ++iSeg;
    }
    if (iSeg >= 8) {
        return static_cast<uint8_t>(0x7F ^ byMask);
    }
    int iAval = iSeg << 4;
    // Segments 0 and 1 share a step of 16, hence the same shift by 4; from segment 2 on the step
    // doubles with each segment.
    iAval |= iSeg < 2 ? (iPcm >> 4) & 0x0F : (iPcm >> (iSeg + 3)) & 0x0F;
    return static_cast<uint8_t>(iAval ^ byMask);
}

// The biased magnitude's highest set bit gives the exponent and the four bits below it the
// mantissa. For 1000 the sum is 1132, its highest bit is bit 10, so the exponent is 3 and the
// mantissa 1; 0x31 inverted is 0xCE.
uint8_t encodeULaw(int16_t sSample)
{
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    int iPcm = sSample;
    int iSign = (iPcm >> 8) & 0x80;
    if (iSign != 0) {
        iPcm = -iPcm;
    }
    // Clipping leaves room for the bias: 32635 + 132 is 32767, so bit 14 stays the highest. The
    // bias in turn sets at least bit 7, where the exponent is 0.
    if (iPcm > kClip) {
        iPcm = kClip;
    }
    iPcm += kBias;
    int iExponent = 7;
    for (int iMask = 0x4000; (iPcm & iMask) == 0 && iExponent > 0; iMask >>= 1) {
        --iExponent;
    }
    int iMantissa = (iPcm >> (iExponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(iSign | (iExponent << 4) | iMantissa));
}

uint8_t aLawToULaw(uint8_t byALaw)
{
    // The sign bit set is a positive sample in both laws.
    if ((byALaw & 0x80) != 0) {
        // The XOR also clears the sign bit, which keeps the index within 0 to 127. The A-law code
        // 0xD5 gives index 0, table value 1 and the mu-law code 0xFE.
        return static_cast<uint8_t>(0xFF ^ kALawToULaw[byALaw ^ 0xD5]);
    }
    return static_cast<uint8_t>(0x7F ^ kALawToULaw[byALaw ^ 0x55]);
}

PortAudio::~PortAudio()
{
    closeAll();
}

// ---------------------------------------------------------------- sound

uint32_t PortAudio::openSound()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSoundOpen.store(true);
    return REZUVAZE_OK;
}

uint32_t PortAudio::closeSound()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bSoundOpen.load()) {
        return REZUVAZE_ERR_STATE;
    }
    m_bSoundOpen.store(false);
    // Without an output and its format, the first block after the next openSound opens the device
    // anew.
    m_pOutput.reset();
    m_udwOutRate = 0;
    m_udwOutChannels = 0;
    return REZUVAZE_OK;
}

uint32_t PortAudio::setSoundVolume(uint32_t udwVolume)
{
    if (udwVolume > 255) {
        return REZUVAZE_ERR_PARAM;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udwSoundVolume = udwVolume;
    return REZUVAZE_OK;
}

uint32_t PortAudio::soundVolume(uint32_t *pudwVolume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *pudwVolume = m_udwSoundVolume;
    return REZUVAZE_OK;
}

// Any value but 0 mutes, and mute() answers the value as it was given.
uint32_t PortAudio::setMute(uint32_t udwMute)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_udwMute = udwMute;
    return REZUVAZE_OK;
}

uint32_t PortAudio::mute(uint32_t *pudwMute)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    *pudwMute = m_udwMute;
    return REZUVAZE_OK;
}

void PortAudio::play(const int16_t *pSamples, uint32_t udwFrames, uint32_t udwRate, uint32_t udwChannels)
{
    // Checked without the lock first, so that a port with its sound closed costs the decoding
    // thread nothing; checked again under it, as closeSound may have come in between.
    if (!m_bSoundOpen.load() || udwFrames == 0 || udwChannels == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bSoundOpen.load() || m_udwMute != 0) {
        return;
    }
    // The device is opened by the first block, since only a block tells the rate and channels, and
    // again whenever these change.
    if (!m_pOutput || m_udwOutRate != udwRate || m_udwOutChannels != udwChannels) {
        m_pOutput = kv_sound::openOutput(udwRate, udwChannels);
        m_udwOutRate = udwRate;
        m_udwOutChannels = udwChannels;
    }
    // applyVolume works in place and the caller's samples are const, so the volume goes onto a
    // copy. The vector keeps its memory from block to block.
    m_scaled.assign(pSamples, pSamples + static_cast<size_t>(udwFrames) * udwChannels);
    kv_sound::applyVolume(m_scaled.data(), static_cast<uint32_t>(m_scaled.size()), m_udwSoundVolume);
    m_pOutput->write(m_scaled.data(), udwFrames);
}

// ---------------------------------------------------------------- microphone

uint32_t PortAudio::micSwitch(uint32_t udwOff)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bMicOn = udwOff == 0;
    updateMicLocked(lock);
    return REZUVAZE_OK;
}

uint32_t PortAudio::setMicVolume(uint32_t udwVolume)
{
    if (udwVolume > 255) {
        return REZUVAZE_ERR_PARAM;
    }
    // Atomic rather than locked, because the capture thread reads it for each packet without
    // taking m_mutex.
    m_udwMicVolume.store(udwVolume);
    return REZUVAZE_OK;
}

uint32_t PortAudio::micVolume(uint32_t *pudwVolume)
{
    *pudwVolume = m_udwMicVolume.load();
    return REZUVAZE_OK;
}

// The capture thread runs while a voice service that captures is open and
// the microphone is on. Called with m_mutex held; may release it to join.
void PortAudio::updateMicLocked(std::unique_lock<std::mutex> &lock)
{
    const bool bWanted = m_bMicOn && capturesMic(m_udwVoiceMode);
    // A thread that ended after a failed read is still joinable, so capture starts again only once
    // the switch or the service has gone off and on.
    if (bWanted && !m_micThread.joinable()) {
        m_bMicStop.store(false);
        try {
            m_micThread = ns_Velkit::LibraryThread([this] { runMic(); });
        } catch (...) {
            PLAYER_LOG(REZUVAZE_LOG_ERROR, 0, "Microphone thread could not start");
        }
    } else if (!bWanted && m_micThread.joinable()) {
        m_bMicStop.store(true);
        // Moved out of the member before the lock is released, so that another call meanwhile does
        // not join the same thread.
        ns_Velkit::LibraryThread thread = std::move(m_micThread);
        lock.unlock();
        // The thread looks at the stop flag between packets, so this can wait for a read of 20 ms
        // of sound.
        thread.join();
        lock.lock();
    }
}

void PortAudio::runMic()
{
    std::unique_ptr<kv_sound::Input> pInput = kv_sound::openInput(kVoiceRate);
    if (pInput->isNull()) {
        PLAYER_LOG(REZUVAZE_LOG_WARN, 0, "No microphone device: sending silence");
    }
    int16_t asSamples[kSamplesPerPacket];
    uint8_t abEncoded[kSamplesPerPacket];
    while (!m_bMicStop.load()) {
        if (!pInput->read(asSamples, kSamplesPerPacket)) {
            PLAYER_LOG(REZUVAZE_LOG_ERROR, 0, "Microphone capture failed");
            return;
        }
        kv_sound::applyVolume(asSamples, kSamplesPerPacket, m_udwMicVolume.load());
        // Taken after the read, so that inputVoice and the setters do not wait while the
        // microphone fills a packet.
        std::lock_guard<std::mutex> send(m_sendMutex);
        for (uint32_t i = 0; i < kSamplesPerPacket; ++i) {
            abEncoded[i] = m_udwEncode == REZUVAZE_VOICE_G711U ? encodeULaw(asSamples[i]) : encodeALaw(asSamples[i]);
        }
        sendEncoded(abEncoded, kSamplesPerPacket);
    }
}

// ---------------------------------------------------------------- voice service

uint32_t PortAudio::setVoiceEncodeType(uint32_t udwEncode, uint32_t udwRateCode, uint32_t udwChannels)
{
    // G.711 A-law (0) or mu-law (1), 8000 Hz (rate code 0), mono.
    if (udwEncode > 1 || udwRateCode != 0 || udwChannels != 1) {
        return REZUVAZE_ERR_PARAM;
    }
    // A running service changes its law with the next packet or block, never within one. The
    // choice outlives closeVoice.
    std::lock_guard<std::mutex> send(m_sendMutex);
    m_udwEncode = udwEncode;
    return REZUVAZE_OK;
}

uint32_t PortAudio::setVoicePayloadType(uint32_t udwPayloadType)
{
    // RTP has seven bits for the number; the eighth of that byte is the marker bit, which has to
    // stay clear.
    if (udwPayloadType > 127) {
        return REZUVAZE_ERR_PARAM;
    }
    std::lock_guard<std::mutex> send(m_sendMutex);
    m_iPayloadType = static_cast<int>(udwPayloadType);
    return REZUVAZE_OK;
}

uint32_t PortAudio::openVoice(uint32_t udwMode, uint32_t udwSendSocket)
{
    if (udwMode < REZUVAZE_VOICE_MIC || udwMode > REZUVAZE_VOICE_TALK) {
        return REZUVAZE_ERR_PARAM;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_udwVoiceMode != 0) {
        return REZUVAZE_ERR_STATE;
    }
    // A duplicate: the socket's owner may close its descriptor before the
    // service closes, and the number could meanwhile name another file.
    int iSocket = fcntl(static_cast<int>(udwSendSocket), F_DUPFD_CLOEXEC, 0);
    if (iSocket < 0) {
        return REZUVAZE_ERR_PARAM;
    }
    {
        std::lock_guard<std::mutex> send(m_sendMutex);
        m_iSocket = iSocket;
        // RTP wants the source number and the starting counters random for each new stream.
        std::random_device rd;
        m_udwSsrc = rd();
        m_usSeq = static_cast<uint16_t>(rd());
        m_udwTimestamp = rd();
        m_notSentLog.clear();  // a new talk's first refusal is noted at once
    }
    // The mode is set and the thread started after the socket is in place, so the first captured
    // packet can already be sent. A thread that fails to start is logged and the answer is still
    // REZUVAZE_OK.
    m_udwVoiceMode = udwMode;
    updateMicLocked(lock);
    return REZUVAZE_OK;
}

uint32_t PortAudio::closeVoice()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_udwVoiceMode == 0) {
        return REZUVAZE_ERR_STATE;
    }
    m_udwVoiceMode = 0;
    // The capture thread is ended before the socket is closed, and the close waits on m_sendMutex
    // for a block that inputVoice is still sending.
    updateMicLocked(lock);
    std::lock_guard<std::mutex> send(m_sendMutex);
    close(m_iSocket);
    m_iSocket = -1;
    return REZUVAZE_OK;
}

bool PortAudio::voiceOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_udwVoiceMode != 0;
}

uint32_t PortAudio::inputVoice(const uint8_t *pData, uint32_t udwLen, const uint32_t adwParam[3])
{
    std::lock_guard<std::mutex> send(m_sendMutex);
    if (m_iSocket < 0) {
        return REZUVAZE_ERR_STATE;
    }
    if (adwParam[0] != REZUVAZE_VOICE_DATA_PCM16) {
        // A-law: as it is, or converted for a mu-law service.
        if (m_udwEncode != REZUVAZE_VOICE_G711U) {
            sendEncoded(pData, udwLen);
            return REZUVAZE_OK;
        }
        std::vector<uint8_t> converted(pData, pData + udwLen);
        for (uint8_t &byCode : converted) {
            byCode = aLawToULaw(byCode);
        }
        sendEncoded(converted.data(), udwLen);
        return REZUVAZE_OK;
    }
    // An odd last byte is left out: 321 bytes are 160 samples.
    const uint32_t udwSamples = udwLen / 2;
    std::vector<uint8_t> encoded(udwSamples);
    for (uint32_t i = 0; i < udwSamples; ++i) {
        int16_t sSample;
        // Copied bytewise, since the caller's buffer need not be aligned for 16-bit values.
        memcpy(&sSample, pData + 2 * i, sizeof(sSample));
        encoded[i] = m_udwEncode == REZUVAZE_VOICE_G711U ? encodeULaw(sSample) : encodeALaw(sSample);
    }
    sendEncoded(encoded.data(), udwSamples);
    return REZUVAZE_OK;
}

// One RTP packet per 20 ms of samples (one byte each in G.711).
void PortAudio::sendEncoded(const uint8_t *pData, uint32_t udwLen)
{
    if (m_iSocket < 0) {
        return;
    }
    uint8_t byPayloadType = m_udwEncode == REZUVAZE_VOICE_G711U ? kPayloadPcmu : kPayloadPcma;
    if (m_iPayloadType >= 0) {
        byPayloadType = static_cast<uint8_t>(m_iPayloadType);
    }
    uint8_t abPacket[12 + kSamplesPerPacket];
    for (uint32_t udwDone = 0; udwDone < udwLen;) {
        const uint32_t n = std::min(kSamplesPerPacket, udwLen - udwDone);
        // RTP version 2 without padding, extension or contributing sources, which makes the header
        // 12 bytes long.
        abPacket[0] = 0x80;
        abPacket[1] = byPayloadType;
        const uint16_t usSeq = htons(m_usSeq++);
        const uint32_t udwTs = htonl(m_udwTimestamp);
        const uint32_t udwSsrc = htonl(m_udwSsrc);
        memcpy(abPacket + 2, &usSeq, 2);
        memcpy(abPacket + 4, &udwTs, 4);
        memcpy(abPacket + 8, &udwSsrc, 4);
        memcpy(abPacket + 12, pData + udwDone, n);
        // The socket must be connected, as no address is given. MSG_NOSIGNAL turns a broken stream
        // into an error code instead of a SIGPIPE for the whole process.
        if (send(m_iSocket, abPacket, 12 + n, MSG_NOSIGNAL) < 0) {
            // Saved at once, because the calls that follow may change errno.
            const int iError = errno;
            uint64_t ullNotSent = 0;
            if (m_notSentLog.take(nullptr, &ullNotSent)) {
                PLAYER_LOG(REZUVAZE_LOG_WARN, 0, "Voice packet not sent: %s (%llu not sent since the last record)",
                           strerror(iError), static_cast<unsigned long long>(ullNotSent));
            }
        }
        // The clock counts samples, one byte each: 400 bytes go out as 160, 160 and 80, moving the
        // timestamp by 400 and the sequence by 3. Refused packets count too, so the receiver sees
        // them as lost.
        m_udwTimestamp += n;
        udwDone += n;
    }
}

void PortAudio::closeAll()
{
    // Each step takes the mutex itself, so none may be held here. The checks make a second call
    // harmless, as when the destructor follows an explicit closeAll.
    if (voiceOpen()) {
        closeVoice();
    }
    micSwitch(1);
    if (m_bSoundOpen.load()) {
        closeSound();
    }
}

}  // namespace kv_player
