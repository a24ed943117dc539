#pragma once
// Plays the world's AudioSources. One-shots overlap on a pool of channels; a source started
// with play() has a channel of its own while is_playing() holds (looping or not), follows its
// mute and volume every frame, holds where it is while paused, and is stopped when it stops or
// goes away. A looping source
// whose clip is music (content/audio/music*) plays as the one music track instead.
//
// Clips are files under content/audio named without their extension (.wav or .ogg). Without
// an audio device the game runs silent: that is logged once and is not an error.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/ref.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {
class World;
class AudioSource;
}  // namespace engine

namespace engine::desktop {

// "music_main" and "music/theme" are music; "button_click" is an effect.
bool is_music_clip(const std::string& clip);

class AudioPlayer {
 public:
  // Plays the clips of a content folder (its audio/ folder).
  explicit AudioPlayer(std::filesystem::path content_root);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool has_device() const { return open_; }
  // After each frame: start, follow and stop what the world's sources ask for.
  void sync(World& world);
  void stop_all();
  // Everything holds where it is while the player is away, and goes on when they are back.
  void pause(bool paused);

  int one_shots_started() const { return one_shots_started_; }

 private:
  Mix_Chunk* chunk(const std::string& clip);
  Mix_Music* music(const std::string& clip);
  // The clip's file; empty, with `why` said, when there is none or it cannot be used.
  std::filesystem::path file_of(const std::string& clip, std::string& why) const;
  int free_source_channel() const;

  struct Playing {
    Ref<AudioSource> source;
    int channel = -1;  // -1: the music track
    int play_count = 0;
    std::string clip;
    bool loop = false;
    bool paused = false;
    unsigned long long seen = 0;
  };
  // Pauses or resumes what plays for the source.
  void hold(Playing& p, const AudioSource* key, bool paused);

  std::filesystem::path root_;  // the content folder
  std::filesystem::path dir_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, Mix_Music*> tracks_;
  std::map<std::string, bool> missing_;
  std::map<const AudioSource*, Playing> playing_;
  const AudioSource* music_owner_ = nullptr;
  unsigned long long sync_count_ = 0;
  int one_shots_started_ = 0;
};

}  // namespace engine::desktop
