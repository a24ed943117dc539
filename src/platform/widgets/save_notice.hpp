#pragma once
// The strip that tells the player their progress is not being saved, and why, for as long as
// that lasts. It watches the world's save and settings stores every frame: it appears while
// either cannot write (a file locked by another program only once the lock has lasted a couple
// of seconds, since a frame or two of waiting loses nothing), names the reason, and goes away by
// itself once writes land again. It never takes a press: play goes on under it.
//
// It is a root kept across scene loads, with fixed paths:
//   SaveNotice               always active, so that it keeps watching
//   SaveNotice/Banner        shown while progress is not being saved
//   SaveNotice/Banner/Text
// Its text is the term "save.not_saved" with "{reason}" replaced by the term
// "save.reason.<kind>" (kind as in write_problem.hpp: read_only, disk_full, …).

#include <string>

#include "platform/store/write_problem.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {

class World;

class SaveNotice : public Component {
 public:
  static constexpr const char* kRootName = "SaveNotice";
  static constexpr double kBusyGraceSeconds = 2;

  // Makes the notice on first call; later calls return the same one.
  static SaveNotice& install(World& world);
  static SaveNotice* find(World& world);

  bool showing() const { return showing_; }
  // What the banner says while it shows (empty otherwise).
  const std::string& message() const;

 protected:
  void update() override;

 private:
  void build();
  // The problem worth showing now, if any: the save's before the settings'.
  WriteProblem::Kind current_problem();
  void show(WriteProblem::Kind kind);
  void hide();

  bool showing_ = false;
  double busy_since_ = -1;  // real time the lock was first met; -1 while not locked out
  Ref<GameObject> banner_;
  Ref<Text> text_;
};

}  // namespace engine
