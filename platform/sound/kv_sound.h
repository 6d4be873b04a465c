// Host sound devices for the player: one output (what a port plays) and one
// microphone input, on ALSA's "default" device. A machine without a sound
// card (or without ALSA's device) gets the null device instead: the output
// takes every block and drops it, the input hands out silence at the pace
// a microphone would. Opening therefore never fails for want of a card.
#pragma once

#include <cstdint>
#include <memory>

namespace kv_sound {

class Output {
public:
    virtual ~Output() = default;
    // Interleaved signed 16-bit samples; blocks that the device cannot take
    // at once are dropped rather than holding the caller up.
    virtual void write(const int16_t *pSamples, uint32_t udwFrames) = 0;
    virtual bool isNull() const = 0;
};

class Input {
public:
    virtual ~Input() = default;
    // Fills udwFrames mono samples; waits until they have been captured.
    // False once the device failed.
    virtual bool read(int16_t *pSamples, uint32_t udwFrames) = 0;
    virtual bool isNull() const = 0;
};

std::unique_ptr<Output> openOutput(uint32_t udwRate, uint32_t udwChannels);
std::unique_ptr<Input> openInput(uint32_t udwRate);

// Scales samples by a volume of 0 (silent) to 255 (as captured or decoded).
void applyVolume(int16_t *pSamples, uint32_t udwCount, uint32_t udwVolume);

}  // namespace kv_sound
