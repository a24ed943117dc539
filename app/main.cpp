// Idle Channel: the command line. Without options the game opens its window; --headless runs
// it without one; --check-content validates the content and exits.

#include <CLI/CLI.hpp>
#include <iostream>

#include "cli_checks.hpp"
#include "core/register_types.hpp"
#include "game_runtime.hpp"
#include "headless.hpp"
#include "platform/content/content_check.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/log.hpp"
#include "platform/services/store.hpp"
#include "platform/store/store_error.hpp"

#ifdef IDLE_CHANNEL_HAS_DESKTOP
#include "desktop_front.hpp"
#endif

int main(int argc, char** argv) {
  // Every class a content file may name is known before the first file is read, whichever way
  // the program runs (content check, headless or desktop).
  game::register_game_types();
  CLI::App cli{"Idle Channel: run a video channel, one like at a time."};
  cli.set_version_flag("--version", std::string("idle-channel ") + IDLE_CHANNEL_VERSION);

  bool headless = false;
  double seconds = 10;
  std::string script;
  std::string trace;
  double trace_every = 5;
  std::string save_dir = app::default_save_dir().string();
  std::string content_dir = app::default_content_dir().string();
  float step = 1.0f / 60.0f;
  std::string check_dir;
  bool quiet = false;
  std::string web_clock;
  std::string web_clock_ca;
  std::string ads;
  std::string game_services;
  std::string store;
#ifdef IDLE_CHANNEL_HAS_DESKTOP
  app::DesktopOptions desktop;
#endif

  cli.add_flag("--headless", headless, "Run without a window, at a fixed frame step");
  cli.add_option("--seconds", seconds, "Headless: seconds of the run's clock to play (default 10)")
      ->check(app::FiniteRange(0));
  cli.add_option("--script", script, "Headless: a file of timed input commands")->check(CLI::ExistingFile);
  cli.add_option("--trace", trace, "Headless: write the balances and prices to this CSV file as the run goes");
  cli.add_option("--trace-every", trace_every, "Headless: seconds between two lines of the trace (default 5)")
      ->check(app::FiniteRange(0.001));
  cli.add_option("--step", step, "Headless: the fixed frame step in seconds (default 1/60)")
      ->check(app::FiniteRange(0.001, 1));
  cli.add_option("--save-dir", save_dir, "Where the save, the settings and the log live")->capture_default_str();
  cli.add_option("--content", content_dir, "The content folder")->capture_default_str();
  auto* check = cli.add_option("--check-content", check_dir, "Validate a content folder (default: --content) and exit")
                    ->expected(0, 1);
  cli.add_flag("--quiet", quiet, "Keep the log out of standard error");
  cli.add_option("--web-clock", web_clock,
                 "on: ask the web time services how long you were away (the window's default); "
                 "off: use the device clock and stay off the network (the headless default)")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--web-clock-ca", web_clock_ca, "The web clock trusts the certificate authorities in this file")
      ->check(CLI::ExistingFile);
  cli.add_option("--ads", ads,
                 "The local ad network's failures and delays, comma-separated: load-fails, display-fails, "
                 "never-loads, consent-applies, consent-unknown, load=SECONDS, rewarded=SECONDS, interstitial=SECONDS")
      ->check([](const std::string& text) {
        std::string error;
        return engine::parse_local_ad_options(text, {}, &error) ? std::string{} : error;
      });
  cli.add_option("--game-services", game_services,
                 "Failures of the local game services and review, comma-separated: sign-in-fails, report-fails, "
                 "review-request-fails, review-launch-fails")
      ->check([](const std::string& text) {
        std::string error;
        return engine::parse_local_service_failures(text, {}, &error) ? std::string{} : error;
      });
  cli.add_option("--store", store,
                 "The local store's failures, comma-separated: ok, init-fails, purchase-fails, cancel, no-answer, "
                 "unavailable (the window asks Buy or Cancel; headless, a purchase goes through unless switched)")
      ->check([](const std::string& text) {
        std::string error;
        return engine::parse_local_store_options(text, {}, &error) ? std::string{} : error;
      });
#ifdef IDLE_CHANNEL_HAS_DESKTOP
  app::add_desktop_options(cli, desktop);
#endif

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  if (check->count() > 0) {
    const std::string folder = check_dir.empty() ? content_dir : check_dir;
    const auto errors = engine::check_content(folder);
    for (auto& e : errors) std::cerr << e << '\n';
    if (errors.empty()) std::cout << "content OK: " << folder << '\n';
    return errors.empty() ? 0 : 1;
  }

  try {
    app::RuntimeOptions options;
    options.save_dir = save_dir;
    options.content_dir = content_dir;
    options.deterministic = headless;
    options.log_to_stderr = !quiet;
    options.web_clock = web_clock.empty() ? !headless : web_clock == "on";
    options.web_clock_ca_file = web_clock_ca;
    options.ads = *engine::parse_local_ad_options(ads, {}, nullptr);
    options.services = *engine::parse_local_service_failures(game_services, {}, nullptr);
    // The window shows the rating card; headless, the prompt is counted as shown.
    options.services.review.card = !headless;
    options.store = *engine::parse_local_store_options(store, {}, nullptr);
    // The window asks the player on the store's dialog; a headless run has no one to ask.
    options.store.dialog = !headless;
    app::GameRuntime runtime(options);
    if (headless) {
      app::HeadlessOptions run;
      run.seconds = seconds;
      run.step = step;
      if (!script.empty()) run.script = script;
      if (!trace.empty()) run.trace = trace;
      run.trace_every = trace_every;
      return app::run_headless(runtime, run, std::cout);
    }
#ifdef IDLE_CHANNEL_HAS_DESKTOP
    return app::run_desktop(runtime, desktop);
#else
    std::cerr << "this build has no window; run with --headless\n";
    return 2;
#endif
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return 1;
  }
}
