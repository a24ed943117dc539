#pragma once
// Models of what the desktop front end draws and plays: particle effects, meshes and their
// materials, and sound sources. They keep the state the game sets; tests read it.

#include <string>
#include <vector>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"

namespace engine {

// A particle effect: emits while playing, `rate` particles a second that live `lifetime`
// seconds and fly out at `speed` pixels a second. The particles are simulated here so that
// the front end only draws them.
class ParticleSystem : public Component {
 public:
  SpriteRef sprite = "particle";
  Color color{1, 1, 1, 1};
  bool playOnAwake = false;
  bool looping = true;
  float duration = 1;  // seconds of emission when not looping
  float rate = 20;
  float lifetime = 0.8f;
  float speed = 240;
  float size = 28;
  float gravity = 0;

  struct Particle {
    Vec2 position;  // relative to the effect's object
    Vec2 velocity;
    float age = 0;
  };

  void play();
  // Stops emitting; with clear, the live particles vanish too.
  void stop(bool clear = true);
  void clear() { particles_.clear(); }
  bool is_playing() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int play_count() const { return play_count_; }

  static void reflect(Fields<ParticleSystem>& f) {
    f.add("sprite", &ParticleSystem::sprite)
        .add("color", &ParticleSystem::color)
        .add("playOnAwake", &ParticleSystem::playOnAwake)
        .add("looping", &ParticleSystem::looping)
        .add("duration", &ParticleSystem::duration)
        .non_negative()
        .optional()
        .add("rate", &ParticleSystem::rate)
        .non_negative()
        .add("lifetime", &ParticleSystem::lifetime)
        .non_negative()
        .add("speed", &ParticleSystem::speed)
        .add("size", &ParticleSystem::size)
        .non_negative()
        .add("gravity", &ParticleSystem::gravity)
        .optional();
  }

 protected:
  void awake() override {
    if (playOnAwake) play();
  }
  void update() override;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitted_time_ = 0;
  float emit_debt_ = 0;
  int play_count_ = 0;
};

// The mesh an object shows. In this 2D engine a mesh names a sprite drawn in the object's rect
// (or at `size` when the object has none).
class MeshFilter : public Component {
 public:
  SpriteRef mesh;
  Vec2 size{200, 200};
  static void reflect(Fields<MeshFilter>& f) {
    f.add("mesh", &MeshFilter::mesh).add("size", &MeshFilter::size).optional();
  }
};

// Materials tint the mesh; an empty name is an empty material slot.
class MeshRenderer : public Component {
 public:
  std::vector<MaterialRef> materials;
  static void reflect(Fields<MeshRenderer>& f) { f.add("materials", &MeshRenderer::materials); }
};

class SkinnedMeshRenderer : public Component {
 public:
  SpriteRef sharedMesh;
  std::vector<MaterialRef> materials;
  Vec2 size{200, 200};
  static void reflect(Fields<SkinnedMeshRenderer>& f) {
    f.add("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .add("materials", &SkinnedMeshRenderer::materials)
        .add("size", &SkinnedMeshRenderer::size)
        .optional();
  }
};

// A sound source. play() starts `clip` (looping if `loop`); pause() holds it where it is and
// unpause() goes on from there; play_one_shot() fires a clip that overlaps whatever plays. The
// front end takes the one-shots each frame.
class AudioSource : public Component {
 public:
  SoundRef clip;
  bool loop = false;
  bool mute = false;
  float volume = 1;
  bool playOnAwake = false;

  // From the beginning of the clip, also after a pause.
  void play() {
    playing_ = true;
    paused_ = false;
    ++play_count_;
  }
  void stop() {
    playing_ = false;
    paused_ = false;
  }
  // Holds the clip where it is; unpause goes on from there. A paused source is not playing.
  void pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
  }
  void unpause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
  }
  bool is_playing() const { return playing_; }
  bool is_paused() const { return paused_; }
  void play_one_shot(const std::string& one_shot_clip, float scale = 1) {
    one_shots_.push_back({one_shot_clip, scale});
    ++one_shot_count_;
  }

  struct OneShot {
    std::string clip;
    float volume;
  };
  // Taken by the audio front end; headless runs let them accumulate only up to a bound.
  std::vector<OneShot> take_one_shots() { return std::exchange(one_shots_, {}); }
  int play_count() const { return play_count_; }
  int one_shot_count() const { return one_shot_count_; }

  static void reflect(Fields<AudioSource>& f) {
    f.add("clip", &AudioSource::clip)
        .optional()
        .add("loop", &AudioSource::loop)
        .optional()
        .add("mute", &AudioSource::mute)
        .optional()
        .add("volume", &AudioSource::volume)
        .range(0, 1)
        .add("playOnAwake", &AudioSource::playOnAwake)
        .optional();
  }

 protected:
  void awake() override {
    if (playOnAwake) play();
  }
  void late_update() override {
    if (one_shots_.size() > 64) one_shots_.erase(one_shots_.begin(), one_shots_.end() - 64);
  }

 private:
  bool playing_ = false;
  bool paused_ = false;
  int play_count_ = 0;
  int one_shot_count_ = 0;
  std::vector<OneShot> one_shots_;
};

}  // namespace engine
