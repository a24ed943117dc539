#pragma once
// The browser front end: the game on a page's canvas, as the frame loop's platform beside the
// window and the headless runner. It draws, plays and reads input through the same SDL2 code
// as the window (platform/desktop/: scene renderer, sound, input); what is the page's own is
// its clock, its visibility (the tab hidden or shown, the page closed), the saves kept in the
// browser's storage and the frames the browser asks for.
//
// Nothing here names SDL or Emscripten: the program includes this header only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class World;
class Platform;
class SaveFileExchange;
}  // namespace engine

namespace engine::web {

// The saves' folder in the page's file system, kept in the browser's storage (IndexedDB).
// Loads what the browser kept, then calls `ready` (with an empty message, or why the storage
// could not be read: the game then plays on a save that lasts until the page closes).
void open_save_storage(const std::filesystem::path& folder, std::function<void(const std::string& problem)> ready);
// Writes the folder's changes to the browser's storage, unless nothing changed since the last
// time; a write already under way is followed by one more once it is done.
void keep_saves();

// Save files as downloads and uploads: an export is downloaded, an import is a file the player
// picks in the browser's own picker.
std::shared_ptr<SaveFileExchange> open_save_file_exchange(World& world);

struct PageOptions {
  std::filesystem::path content_dir;  // sprites, sounds, materials: the preloaded content
  std::string title = "Idle Channel";
};

// The canvas as a platform. `page_event` is called when the page is hidden, shown or closed, at
// that moment, outside any frame: the caller runs one turn of its frame loop there, so the
// world hears it before the browser stops sending frames, and keeps the saves.
std::unique_ptr<Platform> open_page(World& world, const PageOptions& options, std::function<void()> page_event);

// The value of `name` in the page address's query (?ads=load-fails), or empty.
std::string query_parameter(const std::string& name);

// Replaces the page's loading notice by a message for the player (a start that failed).
void show_failure(const std::string& message);
// Takes the loading notice away once the first frame is on the canvas.
void show_started();

// Calls `frame` each time the browser draws the page (requestAnimationFrame), for ever.
void run_frames_on_page(std::function<void()> frame);

}  // namespace engine::web
