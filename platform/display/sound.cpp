/*
 * Generates short square-wave tones and queues them on one SDL audio device shared by the whole
 * process. The first playTone opens the device and closeSound gives it back, after which a later
 * tone may try again. Since samples are only queued, tones asked for in quick succession follow
 * each other.
 */
#include "platform/display/sound.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace display {

namespace {

constexpr int kSampleRate = 22050;
constexpr int kMaxToneMs = 2000;

struct AudioDevice {
    bool tried = false;
    SDL_AudioDeviceID id = 0;
};

AudioDevice& device() {
    static AudioDevice d;
    return d;
}

SDL_AudioDeviceID openDevice() {
    AudioDevice& d = device();
    // A failed attempt is remembered with id 0, so later tones return at once.
    if (d.tried) return d.id;
    d.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // SDL opens devices paused; without this, queued samples would never be heard.
    SDL_PauseAudioDevice(d.id, 0);
    return d.id;
}

} // namespace

bool playTone(int frequencyHz, int milliseconds) {
    SDL_AudioDeviceID id = openDevice();
    if (id == 0) return false;
    frequencyHz = std::clamp(frequencyHz, 37, 12000);
    milliseconds = std::clamp(milliseconds, 1, kMaxToneMs);
    const int count = kSampleRate * milliseconds / 1000;
    std::vector<Sint16> samples(static_cast<std::size_t>(count));
    // A square wave with short ramps at both ends, so that the tone does not click.
    const int ramp = std::min(count / 4, kSampleRate / 200);
    // At 1000 Hz the period is 22.05 samples, so samples 0 to 11 are high and 12 to 22 low.
    const double period = double(kSampleRate) / frequencyHz;
    for (int i = 0; i < count; ++i) {
        double amplitude = 6000.0;
        if (ramp > 0 && i < ramp) amplitude *= double(i) / ramp;
        if (ramp > 0 && count - i < ramp) amplitude *= double(count - i) / ramp;
        bool high = std::fmod(double(i), period) < period / 2;
        samples[std::size_t(i)] = Sint16(high ? amplitude : -amplitude);
    }
    return SDL_QueueAudio(id, samples.data(), Uint32(samples.size() * sizeof(Sint16))) == 0;
}

void closeSound() {
    AudioDevice& d = device();
    if (d.id != 0) {
        SDL_CloseAudioDevice(d.id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    d = AudioDevice{};
}

} // namespace display
