#include "platform/sound/kv_sound.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace kv_sound {

namespace {

// ALSA prints its own complaints to stderr; a machine without a card would
// fill an application's console with them.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

void silenceAlsaOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&quietAlsa); });
}

snd_pcm_t *openPcm(snd_pcm_stream_t eStream, int iMode, uint32_t udwRate, uint32_t udwChannels)
{
    silenceAlsaOnce();
    snd_pcm_t *pPcm = nullptr;
    if (snd_pcm_open(&pPcm, "default", eStream, iMode) < 0) {
        return nullptr;
    }
    // 200 ms of latency: enough for a live stream's jitter.
    if (snd_pcm_set_params(pPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, udwChannels, udwRate, 1,
                           200000) < 0) {
        snd_pcm_close(pPcm);
        return nullptr;
    }
    return pPcm;
}

class AlsaOutput : public Output {
public:
    explicit AlsaOutput(snd_pcm_t *pPcm) : m_pPcm(pPcm) {}
    ~AlsaOutput() override { snd_pcm_close(m_pPcm); }
    void write(const int16_t *pSamples, uint32_t udwFrames) override
    {
        snd_pcm_sframes_t n = snd_pcm_writei(m_pPcm, pSamples, udwFrames);
        if (n < 0) {
            // An underrun or a suspend: recover for the next block.
            snd_pcm_recover(m_pPcm, static_cast<int>(n), 1);
        }
    }
    bool isNull() const override { return false; }

private:
    snd_pcm_t *m_pPcm;
};

class NullOutput : public Output {
public:
    void write(const int16_t *, uint32_t) override {}
    bool isNull() const override { return true; }
};

class AlsaInput : public Input {
public:
    explicit AlsaInput(snd_pcm_t *pPcm) : m_pPcm(pPcm) {}
    ~AlsaInput() override { snd_pcm_close(m_pPcm); }
    bool read(int16_t *pSamples, uint32_t udwFrames) override
    {
        uint32_t udwDone = 0;
        int iRetries = 0;
        while (udwDone < udwFrames) {
            snd_pcm_sframes_t n = snd_pcm_readi(m_pPcm, pSamples + udwDone, udwFrames - udwDone);
            if (n < 0) {
                if (++iRetries > 3 || snd_pcm_recover(m_pPcm, static_cast<int>(n), 1) < 0) {
                    return false;
                }
                continue;
            }
            udwDone += static_cast<uint32_t>(n);
        }
        return true;
    }
    bool isNull() const override { return false; }

private:
    snd_pcm_t *m_pPcm;
};

// Silence, handed out in real time as a microphone would capture it.
class NullInput : public Input {
public:
    explicit NullInput(uint32_t udwRate) : m_udwRate(udwRate), m_next(std::chrono::steady_clock::now()) {}
    bool read(int16_t *pSamples, uint32_t udwFrames) override
    {
        m_next += std::chrono::microseconds(static_cast<int64_t>(udwFrames) * 1000000 / m_udwRate);
        std::this_thread::sleep_until(m_next);
        memset(pSamples, 0, udwFrames * sizeof(int16_t));
        return true;
    }
    bool isNull() const override { return true; }

private:
    uint32_t m_udwRate;
    std::chrono::steady_clock::time_point m_next;
};

}  // namespace

std::unique_ptr<Output> openOutput(uint32_t udwRate, uint32_t udwChannels)
{
    if (udwRate > 0 && udwChannels > 0) {
        if (snd_pcm_t *pPcm = openPcm(SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK, udwRate, udwChannels)) {
            return std::unique_ptr<Output>(new AlsaOutput(pPcm));
        }
    }
    return std::unique_ptr<Output>(new NullOutput);
}

std::unique_ptr<Input> openInput(uint32_t udwRate)
{
    if (snd_pcm_t *pPcm = openPcm(SND_PCM_STREAM_CAPTURE, 0, udwRate, 1)) {
        return std::unique_ptr<Input>(new AlsaInput(pPcm));
    }
    return std::unique_ptr<Input>(new NullInput(udwRate));
}

void applyVolume(int16_t *pSamples, uint32_t udwCount, uint32_t udwVolume)
{
    if (udwVolume >= 255) {
        return;
    }
    for (uint32_t i = 0; i < udwCount; ++i) {
        pSamples[i] = static_cast<int16_t>(static_cast<int32_t>(pSamples[i]) * static_cast<int32_t>(udwVolume) / 255);
    }
}

}  // namespace kv_sound
