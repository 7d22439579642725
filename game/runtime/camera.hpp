// `camera`: the side-scrolling view of the open room. Moves each parallax layer by its speed
// factor inside the room's bounds, pans with the joystick when nobody walks, wobbles a little,
// and offers the framing moves and zooms rooms script with.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/easing.hpp"
#include "engine/display/display_object.hpp"
#include "game/runtime/room_seams.hpp"

namespace vg {

class Runtime;
class Room;
struct CameraSettings;

// One parallax layer of a room, made on first use of its index.
class LayerGroup : public eng::Group {
 public:
  int idx = 0;
  // Set by the camera when the layer is prepared.
  float xMov = 0;            // speed factor
  float dftY = 0;            // rest height
  float minX = 0, maxX = 0;  // walk span of this layer's characters
  bool isCameraLevel = false;
};
using LayerPtr = std::shared_ptr<LayerGroup>;
using LayerList = std::vector<LayerPtr>;

class Camera {
 public:
  explicit Camera(Runtime& game);
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Settings copied from the room at each layer preparation.
  float parallaxW = 0;
  float parallaxH = 10;
  int charactersGrp = 1;
  bool parallaxOff = false;
  bool yFastModeOn = false;
  bool noTremolio = false;

  bool isInit = false, isOn = false;
  bool isPaused = false;
  int zoom = 1;
  std::optional<int> hotSpotZoomed;
  bool tremolioOn = false;
  bool isMovingFast = false;
  bool doingIntoScene = false;
  // Paced scroll.
  std::optional<double> toGoStepX;
  double toGoSlowlyX = 0;
  std::function<void()> toGoSlowlyCallback;

  JoystickSeam* joystick = nullptr;
  WalkerSeam* walker = nullptr;
  Room* scene = nullptr;
  std::shared_ptr<eng::Group> mainFrame;

  void prepareLevel(LayerGroup& layer, const CameraSettings* settings);
  // Takes the room's layer list (kept by the scene helper, which adds to it later) and appends the
  // camera step to the room's per-frame list.
  void init(LayerList& layers, JoystickSeam* joystick, Room& room);
  void destroy();

  // x, y of the reference layer (0, 0 when there is none).
  std::pair<float, float> getCurrentPos() const;
  void move(double dx, double dy);
  void pause() { isPaused = true; }
  void resume() { isPaused = false; }
  // The camera step of one frame at engine time `nowMs`.
  void step(double nowMs);

  // Framing.
  void specialPos(float x, std::optional<double> ms = std::nullopt, std::optional<float> y = std::nullopt);
  void inquadraOggetto(const eng::DisplayObject& obj, std::optional<double> ms = std::nullopt);
  void to(double x, std::function<void()> cb = {});
  void left(std::function<void()> cb = {});
  void right(std::function<void()> cb = {});
  void toSlowly(double x, std::function<void()> cb = {});
  void leftSlowly(std::function<void()> cb = {});
  void rightSlowly(std::function<void()> cb = {});

  // Zooms.
  void zoomObjIn(int level);
  void zoomObjOut();
  void intoScene();
  void zoom2(const eng::DisplayObject* target, float scale, double ms);
  void zoomIn();
  void zoomOut();
  void zoomInOut();
  void specialZoom(float scale, std::optional<double> ms = std::nullopt, bool flat = false);
  void specialPosY(float y, std::optional<float> x, double ms, std::function<void()> onComplete = {},
                   eng::Easing easing = eng::Easing::OutCubic, int iterations = 1,
                   std::optional<float> xShift = std::nullopt, std::optional<float> rotation = std::nullopt,
                   std::optional<float> startRotation = std::nullopt);
  void sclera(int n);
  void cancelTransitions();

  // Scroll bounds of the reference layer for the current zoom mode.
  double lowerBound() const;
  double upperBound() const;
  // The reference layer: the layer of index charactersGrp, or null before it is made.
  LayerGroup* referenceLayer() const;
  const LayerList* layers() const { return grps_; }

  // Longest time step the per-frame moves take, so a pause or a stall never makes the view jump.
  static constexpr double kMaxStepMs = 50;

 private:
  std::pair<double, double> wobble();
  double halfSpan() const;  // B, or B2 in zoom mode 2 before the screen conversion

  Runtime& game_;
  LayerList* grps_ = nullptr;
  double prevTime_ = 0;
  double phaseX_ = 0, stepX_ = -0.1;
  double phaseY_ = 5, stepY_ = -0.1;
};

}  // namespace vg
