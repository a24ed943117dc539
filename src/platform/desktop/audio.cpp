#include "platform/desktop/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/content/content_error.hpp"
#include "platform/content/content_file.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine::desktop {
namespace {

// Channels 0..7 belong to sources that play(); one-shots share the rest, and when every one is
// busy the oldest one-shot gives way: a new tap matters more than the tail of an old one.
constexpr int kChannels = 32;
constexpr int kSourceChannels = 8;
constexpr int kOneShotGroup = 1;
// Must differ from -1 (the music track) and from real channels, which start at 0. An entry with
// this value stays in playing_, so a sound that ended or could not start is not started again on
// the next frame.
constexpr int kFinished = -2;

std::string without_prefix(std::string clip) {
  if (clip.rfind("audio/", 0) == 0) clip.erase(0, 6);
  return clip;
}

// Scales 0..1 to the mixer's 0..128, so 0.3 gives 38.4 and rounds to 38. Non-finite values are
// caught first because clamp would let NaN through to lround.
int mixer_volume(float volume, bool mute) {
  if (mute || !std::isfinite(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

bool is_music_clip(const std::string& clip) { return without_prefix(clip).rfind("music", 0) == 0; }

AudioPlayer::AudioPlayer(std::filesystem::path content_root) : root_(std::move(content_root)), dir_(root_ / "audio") {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The audio subsystem stays up, unused, until SDL itself shuts down: closing it here waits
    // for the sound driver's device watcher (about 100 ms) while the player watches.
    log::info(std::string("no audio device (") + Mix_GetError() + "); the game runs silent");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kSourceChannels);
  Mix_GroupChannels(kSourceChannels, kChannels - 1, kOneShotGroup);
}

AudioPlayer::~AudioPlayer() {
  stop_all();
  if (!open_) return;
  for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
  for (auto& [name, m] : tracks_) Mix_FreeMusic(m);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::filesystem::path AudioPlayer::file_of(const std::string& clip, std::string& why) const {
  const std::string name = without_prefix(clip);
  for (const char* ext : {".wav", ".ogg"}) {
    auto file = dir_ / (name + ext);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    try {
      require_inside_content(root_, file);
      check_content_file(file, ContentFileKind::sound);
    } catch (const ContentError& e) {
      why = e.what();
      return {};
    }
    return file;
  }
  why = "no such file under " + dir_.string();
  return {};
}

Mix_Chunk* AudioPlayer::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  if (missing_.count(clip)) return nullptr;
  std::string why;
  const auto file = file_of(clip, why);
  Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.string().c_str());
  if (!c) {
    log::warning("sound \"" + clip + "\" cannot be played: " + (file.empty() ? why : std::string(Mix_GetError())));
    missing_[clip] = true;
    return nullptr;
  }
  chunks_[clip] = c;
  return c;
}

Mix_Music* AudioPlayer::music(const std::string& clip) {
  if (auto it = tracks_.find(clip); it != tracks_.end()) return it->second;
  if (missing_.count(clip)) return nullptr;
  std::string why;
  const auto file = file_of(clip, why);
  Mix_Music* m = file.empty() ? nullptr : Mix_LoadMUS(file.string().c_str());
  if (!m) {
    log::warning("music \"" + clip + "\" cannot be played: " + (file.empty() ? why : std::string(Mix_GetError())));
    missing_[clip] = true;
    return nullptr;
  }
  tracks_[clip] = m;
  return m;
}

// Ownership is read from playing_, not from the mixer, so a channel is free again once its entry
// is erased or marked kFinished. The -1 for "none left" goes straight to Mix_PlayChannel, which
// then picks a free unreserved channel.
int AudioPlayer::free_source_channel() const {
  for (int c = 0; c < kSourceChannels; ++c) {
    bool owned = false;
    for (auto& [key, p] : playing_) owned = owned || p.channel == c;
    if (!owned) return c;
  }
  return -1;
}

void AudioPlayer::sync(World& world) {
  ++sync_count_;
  auto stop = [this](Playing& p, const AudioSource* key) {
    if (!open_) return;
    if (p.channel == -1) {
      if (music_owner_ == key) {
        Mix_HaltMusic();
        music_owner_ = nullptr;
      }
    } else if (p.channel >= 0) {
      Mix_HaltChannel(p.channel);
    }
  };

  world.visit_active([&](GameObject& object) {
    for (AudioSource* source : object.get_components<AudioSource>()) {
      auto shots = source->take_one_shots();
      const bool live = source->is_active_and_enabled();
      if (open_ && live && !source->mute) {
        for (auto& shot : shots) {
          Mix_Chunk* c = chunk(shot.clip);
          if (!c) continue;
          int channel = Mix_PlayChannel(-1, c, 0);
          if (channel < 0) {
            const int oldest = Mix_GroupOldest(kOneShotGroup);
            if (oldest >= 0) channel = Mix_PlayChannel(oldest, c, 0);
          }
          if (channel >= 0) {
            Mix_Volume(channel, mixer_volume(source->volume * shot.volume, false));
            ++one_shots_started_;
          }
        }
      }

      auto it = playing_.find(source);
      // The same address may now hold a new source: the old one is gone.
      if (it != playing_.end() && it->second.source.get() != source) {
        stop(it->second, source);
        playing_.erase(it);
        it = playing_.end();
      }
      // A paused source keeps its channel (or the music track) where it stopped.
      const bool wants = live && (source->is_playing() || source->is_paused()) && !source->clip.empty() &&
                         (source->is_playing() || it != playing_.end());
      if (!wants) {
        if (it != playing_.end()) {
          stop(it->second, source);
          playing_.erase(it);
        }
        continue;
      }
      if (it != playing_.end() && (it->second.clip != source->clip || it->second.play_count != source->play_count() ||
                                   it->second.loop != source->loop)) {
        stop(it->second, source);
        playing_.erase(it);
        it = playing_.end();
      }
      if (it == playing_.end()) {
        Playing p;
        p.source = source;
        p.clip = source->clip;
        p.play_count = source->play_count();
        p.loop = source->loop;
        p.channel = kFinished;
        if (open_) {
          if (is_music_clip(source->clip)) {
            if (Mix_Music* m = music(source->clip); m && Mix_PlayMusic(m, source->loop ? -1 : 1) == 0) {
              p.channel = -1;
              music_owner_ = source;
            }
          } else if (Mix_Chunk* c = chunk(source->clip)) {
            const int channel = free_source_channel();
            // Out of source channels: share the one-shots' pool rather than stay silent.
            p.channel = Mix_PlayChannel(channel, c, source->loop ? -1 : 0);
            if (p.channel < 0) p.channel = kFinished;
          }
        }
        it = playing_.emplace(source, std::move(p)).first;
      }
      Playing& p = it->second;
      p.seen = sync_count_;
      if (!open_) continue;
      if (p.paused != source->is_paused()) hold(p, source, source->is_paused());
      const int volume = mixer_volume(source->volume, source->mute);
      if (p.channel == -1 && music_owner_ == source)
        Mix_VolumeMusic(volume);
      else if (p.channel >= 0) {
        if (Mix_Playing(p.channel))
          Mix_Volume(p.channel, volume);
        else
          p.channel = kFinished;  // a single play ran out; the channel is free for others
      }
    }
    return true;
  });

  // Sources that went away (destroyed, hidden, disabled) since the last frame.
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (it->second.seen == sync_count_) {
      ++it;
      continue;
    }
    stop(it->second, it->first);
    it = playing_.erase(it);
  }
}

void AudioPlayer::hold(Playing& p, const AudioSource* key, bool paused) {
  p.paused = paused;
  if (!open_) return;
  if (p.channel == -1 && music_owner_ == key) {
    if (paused)
      Mix_PauseMusic();
    else
      Mix_ResumeMusic();
  } else if (p.channel >= 0) {
    if (paused)
      Mix_Pause(p.channel);
    else
      Mix_Resume(p.channel);
  }
}

void AudioPlayer::pause(bool paused) {
  if (!open_) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
    // What the game itself paused stays paused.
    for (auto& [key, p] : playing_)
      if (p.paused) hold(p, key, true);
  }
}

// Forgetting the entries as well means a later sync would start every source that still wants to
// play from the beginning.
void AudioPlayer::stop_all() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  playing_.clear();
  music_owner_ = nullptr;
}

}  // namespace engine::desktop
