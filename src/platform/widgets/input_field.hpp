#pragma once
// A one-line text entry. A click focuses it; typed text goes in up to characterLimit
// characters (0: no limit); Enter or losing the focus ends the edit.

#include <string>

#include "platform/engine/event.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {

class InputField : public Component, public KeyboardHandler {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  bool is_focused() const { return focused_; }

  int characterLimit = 0;
  bool interactable = true;
  Ref<Text> textComponent;      // shows the text
  Ref<GameObject> placeholder;  // shown while the text is empty
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  void on_focus(bool focused) override;
  void on_text(const std::string& typed) override;
  void on_key(Key key) override;

  static void reflect(Fields<InputField>& f) {
    f.add("text", &InputField::text_)
        .add("characterLimit", &InputField::characterLimit)
        .non_negative()
        .optional()
        .add("interactable", &InputField::interactable)
        .optional()
        .add("textComponent", &InputField::textComponent)
        .add("placeholder", &InputField::placeholder);
  }

 protected:
  void start() override { refresh(); }

 private:
  void refresh();
  std::string text_;
  bool focused_ = false;
};

std::size_t utf8_length(const std::string& text);

}  // namespace engine
