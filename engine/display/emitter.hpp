// Particle emitter driven by the common particle-designer parameter keys
// (maxParticles, duration, emitterType, particleLifespan, speed, gravityx/y, colours, sizes, ...).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/random.hpp"
#include "engine/display/display_object.hpp"

namespace eng {

// What one effect file may ask for.
inline constexpr int kMaxParticles = 10000;
inline constexpr double kMaxParticleSize = 4096;
inline constexpr std::size_t kMaxParticleTextureBytes = 16u << 20;

// Particles are born at the emitter and then belong to its parent's space: moving the emitter
// leaves the live particles where they are (they are kept relative to the emitter, shifted back
// whenever it moves). Parameters follow the designer's axes (y up) unless the file's
// yCoordFlipped is -1, which marks a file written in screen axes.
class Emitter : public DisplayObject {
 public:
  // Numbers out of any sensible range are dropped from the parameters (or bounded) and listed in
  // problems(), so nothing downstream converts 1e300 to an int.
  explicit Emitter(Json params);
  const Json& params() const { return params_; }
  void start();
  void stop();  // emission stops; live particles run out their lives
  void pause();
  std::string state() const { return state_; }  // "playing", "stopped", "paused"
  // Emitter fields a game overrides after creation.
  int maxParticles = 0;
  double duration = -1;  // seconds; -1 emits for ever
  float startParticleSize = 0;
  float angle = 0;
  std::string textureFileName;
  // The image file the parameters carry in textureImageData (base64 of gzip or plain bytes);
  // empty when they carry none or it does not unpack.
  std::string textureData;
  // What the constructor had to refuse or bound, for the game to report with the file's name.
  const std::vector<std::string>& problems() const { return problems_; }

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
  void checkParams();
  // The parameters as numbers, read once: a particle is born many times a second.
  struct Spread {
    float base = 0, variance = 0;
  };
  struct Design {
    Spread life, sourceX, sourceY, angle, maxRadius, minRadius, rotatePerSecond, speed, radialAccel,
        tangentialAccel, startSize, finishSize, rotationStart, rotationEnd;
    Spread startColor[4], finishColor[4];
    bool radial = false;
    float gravityX = 0, gravityY = 0;
  };
  Design d_;
  Json params_;
  std::vector<std::string> problems_;
  float ySign_ = -1;                                // designer y to screen y
  std::optional<std::pair<float, float>> lastPos_;  // where the emitter was at the last advance
  std::vector<Particle> particles_;
  std::string state_ = "playing";
  double elapsed_ = 0;
  double emitAcc_ = 0;
};

}  // namespace eng
