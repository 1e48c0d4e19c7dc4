#include "engine/sdl/sdl_mixer_player.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/sound_files.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kStartChannels = 16;
// Room for the effects' mix of one device buffer: SDL may choose a larger buffer than asked.
constexpr std::size_t kLargestBufferFrames = 16384;

// The mixer's finished-channel callback is a plain function: it finds the player here.
std::atomic<SdlMixerPlayer*> g_open{nullptr};

int mixerVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }

std::string mixError() { return Mix_GetError(); }

}  // namespace

SdlMixerPlayer::SdlMixerPlayer(SameFrameCopies::FrameClock frame) : copies_(std::move(frame)) {
    channels_ = Mix_AllocateChannels(kStartChannels);
    g_open = this;
    Mix_ChannelFinished(&SdlMixerPlayer::channelFinished);
    // The device may have taken another rate or channel count: the limiter follows it.
    int rate = kSampleRate, channels = kOutputChannels;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    SoftLimiter::Settings limits;
    limits.rate = rate;
    limits.channels = outputChannels_ = std::max(1, channels);
    limiter_ = SoftLimiter(limits);
    EffectsLeveler::Settings leveling;
    leveling.rate = rate;
    leveling.channels = outputChannels_;
    leveler_ = EffectsLeveler(leveling);
    effects_.assign(kLargestBufferFrames * std::size_t(outputChannels_), 0.0f);
    Mix_SetPostMix(&SdlMixerPlayer::limitMix, this);
}

SdlMixerPlayer::~SdlMixerPlayer() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    g_open = nullptr;
    Mix_HaltMusic();
    for (auto& [file, c] : chunks_) Mix_FreeChunk(c);  // Mix_Free* accept null
    for (auto& [file, m] : music_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerPlayer::channelFinished(int channel) {
    SdlMixerPlayer* player = g_open;
    if (player && channel >= 0 && channel < kMaxChannels) player->playing_[channel] = 0;
}

// Runs for each playing effect channel before it is mixed in (after its panning, before
// its volume).
void SdlMixerPlayer::levelEffect(int channel, void* stream, int bytes, void* player) {
    auto* self = static_cast<SdlMixerPlayer*>(player);
    if (channel < 0 || channel >= kMaxChannels) return;
    const auto channels = std::size_t(self->outputChannels_);
    const std::size_t frames = std::min(std::size_t(bytes) / (sizeof(float) * channels), self->effects_.size() / channels);
    const float volume = self->heardVolume_[channel];
    auto* samples = static_cast<float*>(stream);
    const float from = self->leveler_.gainFrom();
    const float step = (self->leveler_.gainTo() - from) / float(std::max<std::size_t>(1, frames));
    for (std::size_t f = 0; f < frames; ++f) {
        const float gain = from + step * float(f);
        for (std::size_t c = 0; c < channels; ++c) {
            float& v = samples[f * channels + c];
            self->effects_[f * channels + c] += v * volume;
            v *= gain;
        }
    }
}

// After everything is mixed: the effects' mix sets the leveler's gain for the next buffer,
// and the limiter takes the whole.
void SdlMixerPlayer::limitMix(void* player, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlMixerPlayer*>(player);
    const auto channels = std::size_t(self->outputChannels_);
    const auto frames = std::size_t(bytes) / (sizeof(float) * channels);
    self->leveler_.measure(self->effects_.data(), std::min(frames, self->effects_.size() / channels));
    std::fill(self->effects_.begin(), self->effects_.end(), 0.0f);
    self->limiter_.process(reinterpret_cast<float*>(stream), frames);
}

void SdlMixerPlayer::playMusic(const std::string& file, bool loop) {
    auto [it, isNew] = music_.try_emplace(file, nullptr);
    if (isNew) {
        if (auto path = findSoundFile(file)) {
            it->second = Mix_LoadMUS(path->c_str());
            if (!it->second) log("sound " + *path + ": cannot decode music: " + mixError());
        }
    }
    if (!it->second) {
        Mix_HaltMusic();  // the game asked for other music: the old one does not go on
        return;
    }
    if (Mix_PlayMusic(it->second, loop ? -1 : 0) != 0) log("music " + file + ": " + mixError());
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerPlayer::setMusicVolume(float v) {
    musicVolume_ = v;
    Mix_VolumeMusic(mixerVolume(v));
}

Mix_Chunk* SdlMixerPlayer::chunk(const std::string& file) {
    auto [it, isNew] = chunks_.try_emplace(file, nullptr);
    if (isNew) {
        if (auto path = findSoundFile(file)) {
            it->second = Mix_LoadWAV(path->c_str());
            if (!it->second) log("sound " + *path + ": cannot decode: " + mixError());
        }
    }
    return it->second;
}

int SdlMixerPlayer::freeChannel() {
    for (int c = 0; c < channels_; ++c)
        if (playing_[c] == 0) return c;
    if (channels_ >= kMaxChannels) return -1;
    const int first = channels_;
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
    return first < channels_ ? first : -1;
}

void SdlMixerPlayer::applyVolume(int channel) {
    const int volume = mixerVolume(gain_[channel] * effectsVolume_);
    heardVolume_[channel] = float(volume) / MIX_MAX_VOLUME;
    Mix_Volume(channel, volume);
}

unsigned SdlMixerPlayer::playEffect(const std::string& file, bool loop, float, float pan,
                                    float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // From here the effect counts as started, even if the device cannot take it: the game
    // must play the same as with a working device.
    const unsigned id = ++lastId_;
    if (const unsigned heardId = copies_.heardCopyOf(file, loop); heardId != 0 && channelOf(heardId) >= 0) {
        copies_.join(id, heardId, loop);
        return id;
    }
    copies_.heard(file, loop, id);
    const int channel = freeChannel();
    if (channel < 0) {
        log("sound " + file + ": all " + std::to_string(kMaxChannels) + " channels busy");
        return id;
    }
    gain_[channel] = gain;
    applyVolume(channel);
    const float p = std::clamp(pan, -1.f, 1.f);
    Mix_UnregisterAllEffects(channel);  // the last play's, if the mixer kept them
    Mix_SetPanning(channel, static_cast<Uint8>(255 * std::min(1.f, 1 - p)),
                   static_cast<Uint8>(255 * std::min(1.f, 1 + p)));
    Mix_RegisterEffect(channel, &SdlMixerPlayer::levelEffect, nullptr, this);
    playing_[channel] = id;  // before the play: a very short sound may end at once
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        playing_[channel] = 0;
        log("sound " + file + ": " + mixError());
    }
    return id;
}

int SdlMixerPlayer::channelOf(unsigned heardId) const {
    if (heardId == 0) return -1;
    for (int c = 0; c < channels_; ++c)
        if (playing_[c] == heardId) return c;
    return -1;
}

void SdlMixerPlayer::stopEffect(unsigned id) {
    if (id == 0) return;
    if (const int c = channelOf(copies_.release(id)); c >= 0) Mix_HaltChannel(c);
}

void SdlMixerPlayer::stopAllEffects() {
    Mix_HaltChannel(-1);
    copies_.clear();
}

void SdlMixerPlayer::setEffectsVolume(float v) {
    effectsVolume_ = v;
    for (int c = 0; c < channels_; ++c) applyVolume(c);
}

bool SdlMixerPlayer::isPlaying(unsigned id) const { return id != 0 && channelOf(copies_.heardIdOf(id)) >= 0; }

bool SdlMixerPlayer::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

std::unique_ptr<AudioPlayer> openSdlAudio(SameFrameCopies::FrameClock frame) {
    if (g_open) {
        log("sound device: already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("sound device: ") + SDL_GetError());
        return nullptr;
    }
    // Without an MP3 decoder every sound would fail: better the silent player, which keeps
    // the ids the game relies on.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("sound device: no MP3 decoder: " + mixError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Floats: the mix of many loud channels may pass 1 there, and the limiter brings it back.
    if (Mix_OpenAudio(kSampleRate, AUDIO_F32SYS, kOutputChannels, kBufferFrames) != 0) {
        log("sound device: " + mixError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<AudioPlayer>(new SdlMixerPlayer(std::move(frame)));
}

}  // namespace engine
