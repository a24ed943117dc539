#pragma once
// The privacy panel: before any advert is loaded the player says whether they are 16 or older
// and consent to personalised adverts, or not. The panel shows at every start until answered;
// the answer goes to the advertisement SDK, is stored for the ad service's later starts, and
// starts the ad service (and its forced-advert timer) at once. The age field beside the
// answers keeps only a whole number.

#include <string>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/input_field.hpp"

namespace game {

class PrivacyManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::InputField> privacyInput;
  // The answers: 16 or older and consenting, or younger.
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> declineButton;

  bool isWaitingForPrivacy() const;
  void OpenPanel();
  void SetInputValue(const std::string& incomingValue);
  void SetPrivacy(bool isTrue);

  static void reflect(engine::Fields<PrivacyManager>& f) {
    f.add("panel", &PrivacyManager::panel)
        .add("privacyInput", &PrivacyManager::privacyInput)
        .add("acceptButton", &PrivacyManager::acceptButton)
        .add("declineButton", &PrivacyManager::declineButton);
  }

 protected:
  void start() override;
};

}  // namespace game
