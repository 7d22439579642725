// Particle emitter driven by the common particle-designer parameter keys
// (maxParticles, duration, emitterType, particleLifespan, speed, gravityx/y, colours, sizes, ...).
#pragma once
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/random.hpp"
#include "engine/display/display_object.hpp"

namespace eng {

class Emitter : public DisplayObject {
 public:
  explicit Emitter(Json params);
  const Json& params() const { return params_; }
  void start();
  void stop();   // emission stops; live particles run out their lives
  void pause();
  std::string state() const { return state_; }  // "playing", "stopped", "paused"
  // Emitter fields a game overrides after creation.
  int maxParticles = 0;
  double duration = -1;  // seconds; -1 emits for ever
  float startParticleSize = 0;
  float angle = 0;
  std::string textureFileName;

  struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, radiusDelta = 0;  // radial mode
    float size = 0, sizeDelta = 0, rotation = 0, rotationDelta = 0;
    Color color, colorDelta;
    float life = 0, age = 0;
    float startX = 0, startY = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  // Advances emission and every particle by dt ms.
  void advance(double dtMs, Random& rnd);

 private:
  void emitOne(Random& rnd);
  Json params_;
  std::vector<Particle> particles_;
  std::string state_ = "playing";
  double elapsed_ = 0;
  double emitAcc_ = 0;
};

}  // namespace eng
