#pragma once
// Shows a term of the localizer in the Text of its own object, and follows language changes.

#include <string>

#include "platform/engine/signal.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {

class LocalizedText : public Component {
 public:
  std::string term;

  void refresh();

  static void reflect(Fields<LocalizedText>& f) { f.add("term", &LocalizedText::term); }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  Connection languageListener_;
};

}  // namespace engine
