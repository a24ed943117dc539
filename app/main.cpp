// Idle Channel: the command line. Without options the game opens its window; --headless runs
// it without one; --check-content validates the content and exits. --record writes a session
// down as it is played (either way), --replay plays a recorded one again without a window.

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "cli_checks.hpp"
#include "game/register_types.hpp"
#include "exit_codes.hpp"
#include "game_runtime.hpp"
#include "headless.hpp"
#include "save_commands.hpp"
#include "platform/content/content_check.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/log.hpp"
#include "platform/services/store.hpp"
#include "platform/store/folder_lock.hpp"
#include "platform/store/store_error.hpp"
#include "recording.hpp"
#include "replay.hpp"

#ifdef IDLE_CHANNEL_HAS_DESKTOP
#include "desktop_front.hpp"
#include "platform/desktop/desktop.hpp"
#endif

int main(int argc, char** argv) {
  // A write past the file-size limit fails like a write to a full disk, and the stores report
  // it as one; the signal would otherwise kill the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every class a content file may name is known before the first file is read, whichever way
  // the program runs (content check, headless or desktop).
  game::register_game_types();
  CLI::App cli{"Idle Channel: run a video channel, one like at a time."};
  cli.set_version_flag("--version", std::string("idle-channel ") + IDLE_CHANNEL_VERSION);
  cli.footer(std::string(app::kFrontEndOptionsHelp) + "\n\n" + app::kStateHelp + "\n\n" + app::exit_code::kHelpText);

  bool headless = false;
  double seconds = 10;
  std::vector<std::string> until_log;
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
  std::string export_file;
  std::string import_file;
  bool restore = false;
  std::string game_services;
  std::string store;
  std::string record_file;
  std::string replay_file;
#ifdef IDLE_CHANNEL_HAS_DESKTOP
  app::DesktopOptions desktop;
#endif

  cli.add_flag("--headless", headless, "Run without a window, at a fixed frame step");
  cli.add_option("--seconds", seconds, "Headless: seconds of the run's clock to play (default 10)")
      ->check(app::FiniteRange(0));
  cli.add_option("--until-log", until_log,
                 "Headless: play until a log line containing this text is written, instead of --seconds (for a "
                 "run that waits on a real web reply); may be given more than once")
      ->excludes("--seconds");
  cli.add_option("--script", script, "Headless: a file of timed input commands")->check(CLI::ExistingFile);
  cli.add_option("--trace", trace, "Headless: write the balances and prices to this CSV file as the run goes");
  cli.add_option("--trace-every", trace_every, "Headless: seconds between two lines of the trace (default 5)")
      ->check(app::FiniteRange(0.001));
  cli.add_option("--step", step, "Headless: the fixed frame step in seconds (default 1/60)")
      ->check(app::FiniteRange(0.001, 1));
  cli.add_option("--save-dir", save_dir, "Where the save, the settings and the log live")
      ->capture_default_str()
      ->check(app::NonEmptyPath());
  cli.add_option("--content", content_dir, "The content folder")->capture_default_str();
  auto* check = cli.add_option("--check-content", check_dir, "Validate a content folder (default: --content) and exit")
                    ->expected(0, 1);
  bool verbose = false;
  auto* quiet_flag = cli.add_flag("--quiet", quiet, "Keep the log out of standard error, warnings and errors too");
  cli.add_flag("--verbose", verbose,
               "Copy every line of the log to standard error, down to the debug lines (by default standard error "
               "shows only warnings and errors; the log file always has everything)")
      ->excludes(quiet_flag);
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
  auto* export_option =
      cli.add_option("--export-save", export_file, "Write the save and the settings to one portable file and exit");
  auto* import_option = cli.add_option("--import-save", import_file,
                                       "Replace the save and the settings by a portable file's, after checking it in "
                                       "full; the replaced save is kept beside it. Exits")
                            ->check(CLI::ExistingFile);
  auto* restore_option =
      cli.add_flag("--restore-backup", restore, "Replace the save by its newest good backup (kept beside it) and exit");
  export_option->excludes(import_option)->excludes(restore_option);
  import_option->excludes(restore_option);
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
  auto* record = cli.add_option("--record", record_file,
                                "Write the session down to this file as it is played (input, frame steps, clock "
                                "and web answers, the random seed), for --replay");
  auto* replay = cli.add_option("--replay", replay_file,
                                "Play a recorded session again without a window and print the hash of the final save "
                                "and settings (run it on a copy of the save the session started from)")
                     ->check(CLI::ExistingFile);
  replay->excludes(record);
  if (auto* script_option = cli.get_option("--script")) replay->excludes(script_option);
  replay->excludes(cli.get_option("--ads"));
  replay->excludes(cli.get_option("--web-clock"));
  replay->excludes(cli.get_option("--game-services"));
  replay->excludes(cli.get_option("--store"));
#ifdef IDLE_CHANNEL_HAS_DESKTOP
  app::add_desktop_options(cli, desktop);
#endif
  // An option of the other front end is refused rather than silently ignored: a --seconds given
  // to the window would otherwise open a window that never stops.
  app::separate_front_end_options(cli);

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with success; anything else is a usage error.
    return cli.exit(e) == 0 ? app::exit_code::kSuccess : app::exit_code::kUsage;
  }

  if (check->count() > 0) {
    const std::string folder = check_dir.empty() ? content_dir : check_dir;
    const auto errors = engine::check_content(folder);
    for (auto& e : errors) std::cerr << e << '\n';
    if (errors.empty()) std::cout << "content OK: " << folder << '\n';
    return errors.empty() ? app::exit_code::kSuccess : app::exit_code::kError;
  }

  // Before any store of the folder opens, and held until the process ends: a second game on the
  // same folder is turned away having touched nothing.
  std::shared_ptr<engine::SaveFolderLock> folder_lock;
  try {
    folder_lock = engine::SaveFolderLock::acquire(save_dir);
  } catch (const engine::SaveFolderInUse& e) {
    std::cerr << "error: " << e.what() << '\n';
#ifdef IDLE_CHANNEL_HAS_DESKTOP
    const bool window = !headless && replay_file.empty() && export_file.empty() && import_file.empty() && !restore;
    if (window) engine::desktop::show_error_box("Idle Channel", e.what());
#endif
    return app::exit_code::kSaveFolderInUse;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return app::exit_code::kError;
  }

  if (!export_file.empty()) return app::export_save(save_dir, export_file, std::cout);
  if (!import_file.empty()) return app::import_save(save_dir, import_file, std::cout);
  if (restore) return app::restore_backup(save_dir, std::cout);

  try {
    app::RuntimeOptions options;
    options.save_dir = save_dir;
    options.folder_lock = folder_lock;
    options.content_dir = content_dir;
    options.deterministic = headless;
    // Given a save folder, the game keeps all of itself in it (a test's or a developer's
    // throwaway folder); otherwise the log is the machine's, in the state folder.
    const bool own_save_dir = cli.get_option("--save-dir")->count() > 0;
    options.log_dir = own_save_dir ? std::filesystem::path(save_dir) : app::default_state_dir();
    options.stderr_log_level = quiet     ? std::nullopt
                               : verbose ? std::optional(engine::log::Level::debug)
                                         : std::optional(engine::log::Level::warning);
    options.web_clock = web_clock.empty() ? !headless : web_clock == "on";
    options.web_clock_ca_file = web_clock_ca;
    options.ads = *engine::parse_local_ad_options(ads, {}, nullptr);
    options.services = *engine::parse_local_service_failures(game_services, {}, nullptr);
    // The window shows the rating card; headless, the prompt is counted as shown.
    options.services.review.card = !headless;
    options.store = *engine::parse_local_store_options(store, {}, nullptr);
    // The window asks the player on the store's dialog; a headless run has no one to ask.
    options.store.dialog = !headless;

    if (!replay_file.empty()) {
      const app::Recording recording = app::load_recording(replay_file);
      std::string why;
      const auto recorded_ads = engine::parse_local_ad_options(recording.ads, {}, &why);
      if (!recorded_ads) throw std::runtime_error(replay_file + ": ads: " + why);
      const auto recorded_services = engine::parse_local_service_failures(recording.game_services, {}, &why);
      if (!recorded_services) throw std::runtime_error(replay_file + ": game-services: " + why);
      const auto recorded_store = engine::parse_local_store_options(recording.store, {}, &why);
      if (!recorded_store) throw std::runtime_error(replay_file + ": store: " + why);
      app::ReplaySources sources(recording);  // before the runtime: the boot scene may ask the clock
      options.deterministic = true;
      options.seed = recording.seed;
      options.web_clock = recording.web_clock;
      options.web_requests = sources.web_requests();
      options.ads = *recorded_ads;
      // The window's own dialogs are on the game's overlay: a window session's replay has them too.
      options.services = *recorded_services;
      options.services.review.card = recording.window;
      options.store = *recorded_store;
      options.store.dialog = recording.window;
      app::GameRuntime runtime(options);
      return app::run_replay(runtime, recording, sources, std::cout);
    }

    // A recorded window session loads its scenes on the frame they are asked for, as the
    // headless runner does, so that a scene comes up on the same frame in its replay.
    std::unique_ptr<app::Recorder> recorder;
    std::unique_ptr<app::RecordingDeviceClock> recorded_clock;
    struct ClockReset {
      ~ClockReset() { game::SetDeviceClockSource(nullptr); }
    } clock_reset;
    if (!record_file.empty()) {
      options.seed = headless ? app::kHeadlessSeed : engine::fresh_seed();
      options.deterministic = true;
      app::RecordedSettings settings{*options.seed, options.web_clock, !headless, ads, game_services, store};
      recorder = std::make_unique<app::Recorder>(record_file, settings);
      recorded_clock = std::make_unique<app::RecordingDeviceClock>(*recorder);
      game::SetDeviceClockSource(recorded_clock.get());
      if (options.web_clock) {
        engine::WebRequestOptions web;
        web.ca_file = web_clock_ca;
        options.web_requests = app::record_web_requests(std::make_shared<engine::CurlWebRequests>(web), *recorder);
      }
    }
    app::GameRuntime runtime(options);
    if (headless) {
      app::HeadlessOptions run;
      run.seconds = seconds;
      run.until_log = until_log;
      run.step = step;
      if (!script.empty()) run.script = script;
      run.recorder = recorder.get();
      if (!trace.empty()) run.trace = trace;
      run.trace_every = trace_every;
      return app::finish_recording(recorder.get(), app::run_headless(runtime, run, std::cout));
    }
#ifdef IDLE_CHANNEL_HAS_DESKTOP
    desktop.recorder = recorder.get();
    desktop.placement_file = options.log_dir / "window.ini";
    return app::finish_recording(recorder.get(), app::run_desktop(runtime, desktop));
#else
    std::cerr << "this build has no window; run with --headless\n";
    return app::exit_code::kUsage;
#endif
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return app::exit_code::kError;
  }
}
