#pragma once
// The click every button of the game makes. Panels of any subsystem call it; the sound itself
// and its on/off setting belong to the scene's audio manager (ui/audio_manager.cpp), so this
// header names nothing but the call.

namespace game {

// The button sound of the scene's audio manager (through the registry); nothing without one.
void PlayButtonSound();

}  // namespace game
