#pragma once
// Drawn interface elements. A Graphic has a colour and can be a raycast target: the pointer
// hits it wherever its rect is (a fully transparent image still catches presses).

#include <functional>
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
    f.add("sprite", &Image::sprite)
        .add("imageType", &Image::imageType)
        .optional()
        .add("fillAmount", &Image::fillAmount)
        .range(0, 1)
        .optional()
        .add("preserveAspect", &Image::preserveAspect)
        .optional();
  }
};

enum class TextAlignment { left = 0, center = 1, right = 2 };
template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, int> names[] = {{"left", 0}, {"center", 1}, {"right", 2}};
  static constexpr std::size_t count = 3;
};

// A line or block of text in a rect. Texts do not catch the pointer unless asked to.
//
// A single-line text (the default) is never wrapped: it keeps its own line breaks only, and
// where it does not fit its rect at fontSize it is drawn smaller, down to minFontSize, so a long
// balance stays whole on one line inside its pill. A text that is not single-line wraps at its
// rect's width instead (paragraphs). Sizes are in logical pixels.
class Text : public Graphic {
 public:
  // The largest size a file may give: four times the largest the game's screens use (96), and
  // far below the sizes whose glyphs would take the renderer seconds a frame.
  static constexpr float kMaxFontSize = 400;

  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::center;
  bool bold = false;
  bool singleLine = true;
  float minFontSize = 18;

  static void reflect(Fields<Text>& f) {
    reflect_graphic(f);
    f.add("text", &Text::text)
        .add("fontSize", &Text::fontSize)
        .range(0, kMaxFontSize)
        .add("alignment", &Text::alignment)
        .optional()
        .add("bold", &Text::bold)
        .optional()
        .add("singleLine", &Text::singleLine)
        .optional()
        .add("minFontSize", &Text::minFontSize)
        .range(0, kMaxFontSize)
        .optional();
  }
};

// The font size at which a single-line text fits its box: the authored size when it fits,
// otherwise the largest smaller size that does, never below the minimum (at the minimum a text
// that still does not fit is the front end's to cut at the box). `measure` gives the text's
// width and height at a pixel size, every line counted; it need not be exactly proportional.
struct TextExtent {
  float width = 0, height = 0;
};
int fit_pixel_size(int pixel_size, int min_pixel_size, float box_width, float box_height,
                   const std::function<TextExtent(int pixel_size)>& measure);

}  // namespace engine
