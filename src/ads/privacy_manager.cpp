#include "ads/privacy_manager.hpp"

#include <charconv>

#include "ads/ads_manager.hpp"
#include "ads/save_keys.hpp"
#include "platform/services/log.hpp"

namespace game {
namespace {

// The whole text must be consumed and fit an int: "17" and "-3" pass, while "17a", "+5" and
// "99999999999" do not.
bool IsWholeNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool PrivacyManager::isWaitingForPrivacy() const { return save_keys::isWaitingForPrivacy.get(world().save_store()); }

void PrivacyManager::start() {
  const engine::Ref<PrivacyManager> self(this);
  if (auto* b = acceptButton.get())
    b->onClick.add([self] {
      if (auto* m = self.get()) m->SetPrivacy(true);
    });
  if (auto* b = declineButton.get())
    b->onClick.add([self] {
      if (auto* m = self.get()) m->SetPrivacy(false);
    });
  if (auto* field = privacyInput.get())
    field->onValueChanged.add([self](const std::string& text) {
      if (auto* m = self.get()) m->SetInputValue(text);
    });
  if (auto* p = panel.get()) p->set_active(false);
  if (isWaitingForPrivacy()) OpenPanel();
}

void PrivacyManager::OpenPanel() {
  if (auto* p = panel.get()) p->set_active(true);
}

void PrivacyManager::SetInputValue(const std::string& incomingValue) {
  // Empty text is accepted first, so clearing the field below cannot lead to another clearing if
  // it raises a change itself.
  if (incomingValue.empty() || IsWholeNumber(incomingValue)) return;
  if (auto* field = privacyInput.get()) field->set_text("");
}

void PrivacyManager::SetPrivacy(bool isTrue) {
  auto& save = world().save_store();
  save_keys::isWaitingForPrivacy.set(save, false);
  if (auto* p = panel.get()) p->set_active(false);
  auto* sdk = world().services().find<engine::AdMediationService>();
  if (sdk) sdk->set_has_user_consent(isTrue);
  save_keys::is16Down.set(world().settings_store(), isTrue ? "false" : "true");
  if (sdk) sdk->set_age_restricted_user(!isTrue);
  const bool restricted = sdk ? sdk->is_age_restricted_user() : !isTrue;
  engine::log::debug(std::string("is16Down ") + (restricted ? "True" : "False"));
  save_keys::SetHasUserConsent.set(save, isTrue);
  AdsManager::Instance().OnPrivacyAnswered(isTrue);
}

}  // namespace game
