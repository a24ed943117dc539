#pragma once
// Drawn interface elements. A Graphic has a colour and can be a raycast target: the pointer
// hits it wherever its rect is (a fully transparent image still catches presses).

#include <string>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/pointer_events.hpp"

namespace engine {

class Graphic : public Component, public RaycastTarget {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  bool is_raycast_target() const override { return raycastTarget; }

  template <class T>
  static void reflect_graphic(Fields<T>& f) {
    f.add("color", &Graphic::color).optional().add("raycastTarget", &Graphic::raycastTarget).optional();
  }
};

enum class ImageType { simple = 0, filled = 1 };
template <>
struct EnumNames<ImageType> {
  static constexpr std::pair<const char*, int> names[] = {{"simple", 0}, {"filled", 1}};
  static constexpr std::size_t count = 2;
};

// A sprite in a rect. Filled images show only fillAmount of it, left to right (gauges).
class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType imageType = ImageType::simple;
  float fillAmount = 1;
  bool preserveAspect = false;

  static void reflect(Fields<Image>& f) {
    reflect_graphic(f);
    f.add("sprite", &Image::sprite).add("imageType", &Image::imageType).optional()
        .add("fillAmount", &Image::fillAmount).range(0, 1).optional()
        .add("preserveAspect", &Image::preserveAspect).optional();
  }
};

enum class TextAlignment { left = 0, center = 1, right = 2 };
template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, int> names[] = {{"left", 0}, {"center", 1}, {"right", 2}};
  static constexpr std::size_t count = 3;
};

// A line or block of text in a rect. Texts do not catch the pointer unless asked to.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::center;
  bool bold = false;

  static void reflect(Fields<Text>& f) {
    reflect_graphic(f);
    f.add("text", &Text::text).add("fontSize", &Text::fontSize).non_negative()
        .add("alignment", &Text::alignment).optional().add("bold", &Text::bold).optional();
  }
};

}  // namespace engine
