#include "platform/widgets/save_notice.hpp"

#include <limits>

#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {
namespace {

// The game's dark accent under paper-coloured text (content/sprites/STYLE.md): a warning that
// reads at a glance without looking like a button.
constexpr Color kStrip{0.886f, 0.239f, 0.357f, 0.94f};
constexpr Color kPaper{1.0f, 0.973f, 0.937f, 1};

// Over the floor of the room, just above the exchange bar: clear of the balances at the top
// and of the buttons at the bottom (logical 1080×1920 screen, positions relative to its centre).
constexpr Rect kBannerRect{0, 500, 1040, 150};

std::string localized(World& world, const std::string& term) {
  auto* localizer = world.services().find<Localizer>();
  return localizer ? localizer->get(term) : term;
}

}  // namespace

SaveNotice* SaveNotice::find(World& world) {
  GameObject* root = world.find_by_path(kRootName);
  return root ? root->get_component<SaveNotice>() : nullptr;
}

SaveNotice& SaveNotice::install(World& world) {
  if (SaveNotice* existing = find(world)) return *existing;
  GameObject& root = world.create_object(kRootName);
  root.set_rect({540, 960}, {1080, 1920});
  world.keep_across_loads(root);
  SaveNotice& notice = root.add_component<SaveNotice>();
  notice.build();
  return notice;
}

void SaveNotice::build() {
  World& w = world();
  GameObject& banner = w.create_object("Banner", &game_object());
  banner.set_rect({kBannerRect.x, kBannerRect.y}, {kBannerRect.w, kBannerRect.h});
  Image& strip = banner.add_component<Image>();
  strip.color = kStrip;
  strip.raycastTarget = false;  // taps go through to the room and the buttons under it

  GameObject& label = w.create_object("Text", &banner);
  label.set_has_rect(true);
  label.set_size({kBannerRect.w - 60, kBannerRect.h - 20});
  Text& text = label.add_component<Text>();
  text.fontSize = 40;
  text.bold = true;
  text.color = kPaper;

  banner.set_active(false);
  banner_ = &banner;
  text_ = &text;
}

const std::string& SaveNotice::message() const {
  static const std::string kNone;
  const Text* text = text_.get();
  return showing_ && text ? text->text : kNone;
}

WriteProblem::Kind SaveNotice::current_problem() {
  World& w = world();
  if (!w.has_stores()) return WriteProblem::Kind::none;
  WriteProblem::Kind kind = w.save_store().write_problem().kind;
  if (kind == WriteProblem::Kind::none) kind = w.settings_store().write_problem().kind;
  if (kind != WriteProblem::Kind::busy) {
    busy_since_ = -1;
    return kind;
  }
  const double now = w.time().real_time;
  if (busy_since_ < 0) busy_since_ = now;
  return now - busy_since_ >= kBusyGraceSeconds ? kind : WriteProblem::Kind::none;
}

void SaveNotice::update() {
  const WriteProblem::Kind kind = current_problem();
  if (kind == WriteProblem::Kind::none)
    hide();
  else
    show(kind);
}

void SaveNotice::show(WriteProblem::Kind kind) {
  Text* text = text_.get();
  GameObject* banner = banner_.get();
  if (!text || !banner) return;
  // Built every frame it shows, so that a change of language or of reason is followed at once.
  std::string line = localized(world(), "save.not_saved");
  const std::string reason = localized(world(), std::string("save.reason.") + kind_name(kind));
  if (const auto at = line.find("{reason}"); at != std::string::npos) line.replace(at, 8, reason);
  text->text = std::move(line);
  if (!showing_) {
    showing_ = true;
    // Last of the kept roots, drawn over the game's own interface.
    game_object().set_sibling_index(std::numeric_limits<std::size_t>::max());
    banner->set_active(true);
  }
}

void SaveNotice::hide() {
  if (!showing_) return;
  showing_ = false;
  if (GameObject* banner = banner_.get()) banner->set_active(false);
}

}  // namespace engine
