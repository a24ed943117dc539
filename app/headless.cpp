#include "headless.hpp"

#include <cmath>
#include <iostream>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/input_driver.hpp"
#include "platform/services/log.hpp"
#include "script.hpp"

namespace app {
namespace {

void print_balances(GameRuntime& runtime, std::ostream& out) {
  using game::CurrencyType;
  game::CurrencyManager* manager = nullptr;
  if (auto* registry = game::GameManager::Existing()) manager = registry->currencyManager.get();
  for (CurrencyType type : game::ValuesOf<game::kCurrencyTypes>) {
    const std::string name = game::CurrencyName(type);
    // Before a map has loaded there is no currency manager: report what the save holds.
    const float amount =
        manager ? manager->GetCurrency(type)->amount : game::save_keys::CurrencyBalance(type).get(runtime.save_store());
    out << name << ' ' << game::format_general(amount) << '\n';
  }
}

// Why the run's progress is not reaching the disk, or empty. A lock held by another program is
// only worth failing on once the run is over and it still holds: until then the writes wait in
// memory and go on a later frame.
std::string not_saving(GameRuntime& runtime, bool count_busy) {
  for (const engine::WriteProblem* problem : {&runtime.save_store().write_problem(), &runtime.settings_store().write_problem()}) {
    if (*problem && (count_busy || problem->kind != engine::WriteProblem::Kind::busy)) return problem->detail;
  }
  return {};
}

}  // namespace

int run_headless(GameRuntime& runtime, const HeadlessOptions& options, std::ostream& out) {
  std::vector<ScriptCommand> commands;
  if (options.script) commands = load_script(*options.script);

  engine::World& world = runtime.world();
  engine::InputDriver input;
  std::size_t next = 0;
  const auto frames = static_cast<unsigned long long>(std::llround(options.seconds / options.step));
  int exit_code = 0;
  bool quit = false;

  for (unsigned long long frame = 0; frame < frames && !quit; ++frame) {
    const double clock = static_cast<double>(frame) * options.step;
    for (; next < commands.size() && commands[next].time <= clock + 1e-9; ++next) {
      const ScriptCommand& c = commands[next];
      using K = ScriptCommand::Kind;
      switch (c.kind) {
        case K::down: input.press(c.point); break;
        case K::up:
          if (c.has_point) input.move(c.point);
          input.release();
          break;
        case K::move: input.move(c.point); break;
        case K::key: input.key(c.key); break;
        case K::pause: world.set_paused(true); break;
        case K::resume: world.set_paused(false); break;
        case K::focus: world.set_focused(true); break;
        case K::unfocus: world.set_focused(false); break;
        case K::quit: quit = true; break;
        case K::click: {
          // A path that names nothing is a mistake in the script; a button that is hidden or
          // covered right now is what a player would meet too, so the click just misses.
          engine::GameObject* target = world.find_by_path(c.path);
          if (!target) {
            std::cerr << "script line " << c.line << ": no object at " << c.path << '\n';
            engine::log::error("script line " + std::to_string(c.line) + ": no object at " + c.path);
            exit_code = 1;
            quit = true;
          } else if (const std::string why = input.click(world, *target); !why.empty()) {
            engine::log::info("script line " + std::to_string(c.line) + ": the click missed: " + why);
          }
          break;
        }
      }
      if (quit) break;
    }
    if (quit) break;
    if (world.paused()) {
      world.advance_real_time(options.step);  // away from the game: the clock runs, frames don't
      continue;
    }
    world.step(options.step, input.next_frame());
    if (!runtime.load_error().empty()) {
      std::cerr << "error: " << runtime.load_error() << '\n';
      exit_code = 1;
      break;
    }
    // Playing on would only pile up progress that cannot be kept.
    if (const std::string why = not_saving(runtime, false); !why.empty()) break;
  }
  world.quit();
  if (const std::string why = not_saving(runtime, true); !why.empty()) {
    std::cerr << "error: progress is not being saved: " << why << '\n';
    exit_code = 1;
  }
  print_balances(runtime, out);
  const auto& scene = world.active_scene();
  out << "Scene " << scene.name << ' ' << scene.build_index << '\n';
  out << "Log " << runtime.log_file().string() << '\n';
  return exit_code;
}

}  // namespace app
