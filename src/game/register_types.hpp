#pragma once
// Makes the game's classes known to the content: every component and data asset a file may
// name in "type", and the game's content checks. Call it once before the first scene or
// content check (main, the content check entry, the test and fuzz programs); calling it again
// does nothing.

namespace game {

void register_game_types();

}  // namespace game
