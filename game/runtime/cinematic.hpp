// `cinematic`: the room's scripted moments. The manual and the automatic cinematic flags, the
// requested end the scene step carries out, and the letterbox bars that slide in and out.
#pragma once
#include <memory>

#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;

class Cinematic {
 public:
  explicit Cinematic(Runtime& game);
  Cinematic(const Cinematic&) = delete;
  Cinematic& operator=(const Cinematic&) = delete;

  // A new room: flags clear, the letterbox group made on top of mainFrame.
  void begin(eng::Group& mainFrame, bool isPuzzle);
  void end();

  bool isInCinematic() const { return manual || automatic; }
  void startCinematic();
  void startCinematicAndPause();
  void keepCinematic();
  void endCinematic();
  void endCinematicAndResume();
  void endCinematicReal();
  void startCinematicAuto();
  void endCinematicAuto();
  // The scene step's duty: a requested end is carried out once no line shows.
  void stepPendingEnd(bool lineShows);

  void barsIn();
  void barsOut();

  bool manual = false, automatic = false, pendingEnd = false;
  bool isPuzzle = false;
  std::shared_ptr<eng::Group> letterbox;
  std::shared_ptr<eng::RectShape> topBar, bottomBar;
  float topDefaultY = 0, bottomDefaultY = 0;
  float topCinematicY() const { return topDefaultY + 20; }
  float bottomCinematicY() const { return bottomDefaultY - 20; }

 private:
  void slide(const std::shared_ptr<eng::RectShape>& bar, float y);
  void hidePanels(bool atOnce);
  Runtime& game_;
};

}  // namespace vg
