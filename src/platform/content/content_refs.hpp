#pragma once
// Names that content gives to files and table entries outside the JSON: a sprite (a file under
// content/sprites, without ".svg"), a sound (a clip under content/audio, written "audio/name")
// and a material (an entry of content/materials.json). Each kind has its own type, so that the
// content check finds every reference by the type of its field; in the files they stay plain
// texts, and an empty name means "none".

#include <compare>
#include <ostream>
#include <string>
#include <utility>

namespace engine {

enum class ContentRefKind { sprite, sound, material };

template <ContentRefKind K>
class ContentRef {
 public:
  static constexpr ContentRefKind kind = K;

  ContentRef() = default;
  ContentRef(std::string name) : name_(std::move(name)) {}  // NOLINT: a name is its reference
  ContentRef(const char* name) : name_(name) {}             // NOLINT

  const std::string& name() const { return name_; }
  operator const std::string&() const { return name_; }  // NOLINT: usable wherever a name is
  bool empty() const { return name_.empty(); }

  friend bool operator==(const ContentRef&, const ContentRef&) = default;
  friend auto operator<=>(const ContentRef&, const ContentRef&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ContentRef& ref) { return out << ref.name_; }

 private:
  std::string name_;
};

using SpriteRef = ContentRef<ContentRefKind::sprite>;
using SoundRef = ContentRef<ContentRefKind::sound>;
using MaterialRef = ContentRef<ContentRefKind::material>;

}  // namespace engine
