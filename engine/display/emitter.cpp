// Particle emitter in the particle designer's model: gravity mode (emitterType 0) and radial mode (1).
// Angles and gravity follow the designer's axes (y up: angle 90 emits upwards, a negative gravityy
// pulls down); particles are kept in screen axes, relative to the emitter.
#include "engine/display/emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/inflate.hpp"
#include "engine/core/json_numbers.hpp"

namespace eng {

namespace emitter_detail {

constexpr float kPi = 3.14159265358979f;

// A missing key and a value of the wrong type both give the default, so the design can be read
// without separate checks.
float num(const Json& p, const char* key, float dflt = 0) {
  auto it = p.find(key);
  if (it == p.end() || !it->is_number()) return dflt;
  return it->get<float>();
}

// Maps a unit() value of 0 to base - variance, 0.5 to base and 1 to base + variance. With base 10
// and variance 2, a draw of 0.75 gives 11.
float spread(Random& rnd, float base, float variance) {
  return base + variance * float(rnd.unit() * 2.0 - 1.0);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace emitter_detail

using namespace emitter_detail;

// Beyond this any parameter is a damaged file, not a design.
constexpr double kMaxParamMagnitude = 1e7;

// Cleans params_ in place and notes each change in problems_. It must run before the constructor
// reads the values, because the conversions to int and float there rely on these limits.
void Emitter::checkParams() {
  // What a sheet of particles may ask for is bounded first, so 2e9 particles become the most an
  // effect may have rather than none.
  auto bound = [&](const char* key, double lo, double hi, bool whole) {
    auto it = params_.find(key);
    if (it == params_.end()) return;
    if (!it->is_number()) {
      problems_.push_back(std::string(key) + " " + describeValue(*it) + " is not a number: ignored");
      // Once erased, the key counts as missing and the reader's default applies.
      params_.erase(it);
      return;
    }
    const double v = it->get<double>();
    const double b = std::clamp(whole ? std::round(v) : v, lo, hi);
    // Values already whole and in range keep their original form and raise no message. A
    // maxParticles of 2.6 is rounded to 3 and is reported.
    if (b != v) {
      problems_.push_back(std::string(key) + " " + describeValue(*it) + " bounded to " +
                          describeValue(Json(b)));
      *it = whole ? Json(std::int64_t(b)) : Json(b);
    }
  };
  bound("maxParticles", 0, kMaxParticles, true);
  bound("emitterType", 0, 1, true);
  bound("blendFuncSource", 0, 0xFFFF, true);
  bound("blendFuncDestination", 0, 0xFFFF, true);
  bound("yCoordFlipped", -1, 1, true);
  // The lower limit is negative because a negative finishParticleSize has a meaning: emitOne then
  // keeps the particle at its starting size.
  for (const char* k :
       {"startParticleSize", "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance"})
    bound(k, -kMaxParticleSize, kMaxParticleSize, false);
  // Beyond this any other parameter is a damaged file, not a design.
  constexpr double kMaxMagnitude = 1e7;
  // Keys are collected first and erased after the loop, since erasing during the walk would
  // invalidate the iterator.
  std::vector<std::string> dropped;
  for (auto it = params_.begin(); it != params_.end(); ++it)
    if (it->is_number() && !numberIn(*it, -kMaxMagnitude, kMaxMagnitude)) {
      problems_.push_back(it.key() + " " + describeValue(*it) + " is out of range: ignored");
      dropped.push_back(it.key());
    }
  for (const auto& k : dropped) params_.erase(k);
}

Emitter::Emitter(Json params) : DisplayObject(Kind::Emitter), params_(std::move(params)) {
  // Anything but an object becomes an empty one, so every parameter takes its default;
  // maxParticles is then 0 and nothing is emitted.
  if (!params_.is_object()) params_ = Json::object();
  checkParams();
  if (auto it = params_.find("yCoordFlipped"); it != params_.end() && it->is_number())
    ySign_ = it->get<int>() == -1 ? 1.0f : -1.0f;
  if (auto it = params_.find("textureImageData");
      it != params_.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
    auto bytes = base64Decode(it->get_ref<const std::string&>());
    // The designers gzip the image; a plain image file is taken as it is.
    std::optional<std::string> image;
    // 1f 8b are the two bytes that open gzip data. The casts matter where char is signed, as 0x8b
    // would otherwise compare as a negative number. Both branches apply the same size limit, to
    // the unpacked data or to the plain image.
    if (bytes && bytes->size() >= 2 && std::uint8_t((*bytes)[0]) == 0x1f && std::uint8_t((*bytes)[1]) == 0x8b)
      image = inflateBytes(*bytes, kMaxParticleTextureBytes);
    else if (bytes && bytes->size() <= kMaxParticleTextureBytes)
      image = std::move(bytes);
    if (image)
      textureData = std::move(*image);
    else
      problems_.push_back("textureImageData does not unpack: the default particle is drawn");
  }
  // Covers keys whose variance is named by adding "Variance"; those spelled otherwise, such as
  // radialAccelVariance, are read one by one below.
  auto pair = [&](const char* key, float dflt = 0) {
    return Spread{num(params_, key, dflt), num(params_, (std::string(key) + "Variance").c_str())};
  };
  d_.life = pair("particleLifespan", 1);
  d_.sourceX = {0, num(params_, "sourcePositionVariancex")};
  d_.sourceY = {0, num(params_, "sourcePositionVariancey")};
  // The base stays 0 because emitOne takes it from the angle member, as it does with
  // startParticleSize. Changing those members affects particles born later, not live ones.
  d_.angle = {0, num(params_, "angleVariance")};
  d_.maxRadius = pair("maxRadius");
  d_.minRadius = pair("minRadius");
  d_.rotatePerSecond = pair("rotatePerSecond");
  d_.speed = pair("speed");
  d_.radialAccel = {num(params_, "radialAcceleration"), num(params_, "radialAccelVariance")};
  d_.tangentialAccel = {num(params_, "tangentialAcceleration"), num(params_, "tangentialAccelVariance")};
  d_.startSize = {0, num(params_, "startParticleSizeVariance")};
  // The default of -1 marks a missing finish size, so such particles do not shrink to nothing.
  d_.finishSize = pair("finishParticleSize", -1);
  d_.rotationStart = pair("rotationStart");
  d_.rotationEnd = pair("rotationEnd");
  const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
  for (int i = 0; i < 4; ++i) {
    const std::string c = channels[i];
    d_.startColor[i] = {num(params_, ("startColor" + c).c_str()),
                        num(params_, ("startColorVariance" + c).c_str())};
    d_.finishColor[i] = {num(params_, ("finishColor" + c).c_str()),
                         num(params_, ("finishColorVariance" + c).c_str())};
  }
  d_.radial = int(num(params_, "emitterType", 0)) == 1;
  d_.gravityX = num(params_, "gravityx");
  d_.gravityY = num(params_, "gravityy");
  maxParticles = std::max(0, int(num(params_, "maxParticles", 0)));
  // A negative duration emits without end, as advance only checks the time limit from 0 upwards.
  duration = num(params_, "duration", -1);
  startParticleSize = num(params_, "startParticleSize", 0);
  angle = num(params_, "angle", 0);
  if (auto it = params_.find("textureFileName"); it != params_.end() && it->is_string())
    textureFileName = it->get<std::string>();
  fill = Paint::none();
}

// Restarts the duration clock and the emission count but keeps live particles, so a restart does
// not clear the screen.
void Emitter::start() {
  state_ = "playing";
  elapsed_ = 0;
  emitAcc_ = 0;
}

// Only emission ends; live particles go on moving in advance until they expire.
void Emitter::stop() {
  state_ = "stopped";
  emitAcc_ = 0;
}

// Freezes everything, ageing included, because advance returns before touching any particle.
void Emitter::pause() { state_ = "paused"; }

void Emitter::emitOne(Random& rnd) {
  const Design& d = d_;
  auto draw = [&rnd](const Spread& s) { return spread(rnd, s.base, s.variance); };
  Particle q;
  q.life = std::max(0.0f, draw(d.life));
  // A particle without lifetime is dropped here, which also protects the divisions by q.life
  // below. The caller still counts it as emitted, so its loop moves on.
  if (q.life <= 0) return;
  // This is the emitter's origin and not the birth position; radial and tangential acceleration
  // and the orbit centre are measured from it.
  q.startX = 0;
  q.startY = 0;
  q.x = draw(d.sourceX);
  q.y = ySign_ * draw(d.sourceY);

  float a = spread(rnd, angle, d.angle.variance) * kPi / 180.0f;
  if (d.radial) {
    float maxR = draw(d.maxRadius);
    float minR = draw(d.minRadius);
    q.radius = maxR;
    // Rates are per second over the particle's own life: from radius 100 to 0 in 2 seconds is -50.
    q.radiusDelta = (minR - maxR) / q.life;
    q.angle = a;
    // The conversion means the field holds radians per second, matching q.angle.
    q.degreesPerSecond = draw(d.rotatePerSecond) * kPi / 180.0f;
    // Replaces the position drawn above, as a radial particle sits on its circle from the start.
    // The minus sign puts angle 0 on the left of the emitter.
    q.x = -std::cos(q.angle) * q.radius;
    q.y = -ySign_ * std::sin(q.angle) * q.radius;
  } else {
    float speed = draw(d.speed);
    q.vx = std::cos(a) * speed;
    q.vy = ySign_ * std::sin(a) * speed;
    q.radialAccel = draw(d.radialAccel);
    q.tangentialAccel = draw(d.tangentialAccel);
  }

  q.size = std::max(0.0f, spread(rnd, startParticleSize, d.startSize.variance));
  // A negative base copies the size just drawn, variance included, so sizeDelta becomes 0.
  float finishSize = d.finishSize.base < 0 ? q.size : std::max(0.0f, draw(d.finishSize));
  q.sizeDelta = (finishSize - q.size) / q.life;

  q.rotation = draw(d.rotationStart);
  float rotEnd = draw(d.rotationEnd);
  q.rotationDelta = (rotEnd - q.rotation) / q.life;

  auto colour = [&](const Spread(&c)[4]) {
    Color out;
    float* comps[] = {&out.r, &out.g, &out.b, &out.a};
    // Clamping both end colours at birth keeps the fade between valid values. Draws are taken in a
    // fixed order, so moving one changes the particles a given random sequence produces.
    for (int i = 0; i < 4; ++i) *comps[i] = clamp01(draw(c[i]));
    return out;
  };
  Color c0 = colour(d.startColor);
  Color c1 = colour(d.finishColor);
  q.color = c0;
  q.colorDelta = {(c1.r - c0.r) / q.life, (c1.g - c0.g) / q.life, (c1.b - c0.b) / q.life,
                  (c1.a - c0.a) / q.life};
  particles_.push_back(q);
}

void Emitter::advance(double dtMs, Random& rnd) {
  if (state_ == "paused" || dtMs <= 0) return;
  const float dt = float(dtMs / 1000.0);

  // Live particles stay where they were born when the emitter moves in its parent.
  if (lastPos_) {
    // Positions are relative to the emitter, so a move of +10 in x takes 10 off each particle. No
    // position is stored while paused, so a move made then is compensated in one go on resuming.
    // Rotation and scale of the emitter are not compensated.
    const float dx = x - lastPos_->first, dy = y - lastPos_->second;
    if (dx != 0 || dy != 0)
      for (auto& q : particles_) {
        q.x -= dx;
        q.y -= dy;
        q.startX -= dx;
        q.startY -= dy;
      }
  }
  lastPos_ = std::pair{x, y};

  // Emission first, so a particle born this frame moves with the others.
  if (state_ == "playing") {
    elapsed_ += dt;
    float life = d_.life.base;
    // Fills the emitter in about one lifetime: 100 particles living 2 seconds give 50 per second.
    // A zero lifespan gives rate 0 instead of a division by zero.
    double rate = life > 0 ? double(maxParticles) / life : 0;
    // Fractions carry over between frames. At 50 per second and 10 ms frames, 0.5 is added each
    // time and a particle appears every second frame.
    emitAcc_ += rate * dt;
    while (emitAcc_ >= 1 && int(particles_.size()) < maxParticles) {
      emitOne(rnd);
      emitAcc_ -= 1;
    }
    // While the emitter is full the backlog is held to one particle, so free slots do not trigger
    // a burst later.
    if (int(particles_.size()) >= maxParticles) emitAcc_ = std::min(emitAcc_, 1.0);
    // Checked after emission, so the frame that reaches the duration still emits, even with
    // duration 0.
    if (duration >= 0 && elapsed_ >= duration) stop();
  }

  const bool radial = d_.radial;
  // With ySign_ at -1, a gravityY of -100 becomes +100, which is downwards on screen.
  const float gx = d_.gravityX, gy = ySign_ * d_.gravityY;
  for (auto& q : particles_) {
    q.age += dt;
    // Expired particles are skipped here and erased after the loop, since removing them now would
    // disturb the iteration.
    if (q.age >= q.life) continue;
    if (radial) {
      q.angle += q.degreesPerSecond * dt;
      // Stops at the centre; a negative radius would bring the particle out on the opposite side.
      q.radius = std::max(0.0f, q.radius + q.radiusDelta * dt);
      q.x = q.startX - std::cos(q.angle) * q.radius;
      q.y = q.startY - ySign_ * std::sin(q.angle) * q.radius;
    } else {
      float dx = q.x - q.startX, dy = q.y - q.startY;
      float len = std::sqrt(dx * dx + dy * dy);
      float rx = 0, ry = 0;
      // Exactly at the origin there is no outward direction, so both accelerations stay zero there
      // instead of dividing by 0.
      if (len > 0) rx = dx / len, ry = dy / len;
      // Tangential is the radial direction turned a quarter anticlockwise (as the designer shows it).
      float tx = ry, ty = -rx;
      float ax = gx + rx * q.radialAccel + tx * q.tangentialAccel;
      float ay = gy + ry * q.radialAccel + ty * q.tangentialAccel;
      // Velocity is updated before position, so this frame's acceleration already affects this
      // frame's movement.
      q.vx += ax * dt;
      q.vy += ay * dt;
      q.x += q.vx * dt;
      q.y += q.vy * dt;
    }
    q.size = std::max(0.0f, q.size + q.sizeDelta * dt);
    q.rotation += q.rotationDelta * dt;
    // The last step can overshoot the finish colour, so each channel is held to 0..1.
    q.color.r = clamp01(q.color.r + q.colorDelta.r * dt);
    q.color.g = clamp01(q.color.g + q.colorDelta.g * dt);
    q.color.b = clamp01(q.color.b + q.colorDelta.b * dt);
    q.color.a = clamp01(q.color.a + q.colorDelta.a * dt);
  }
  std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
}

}  // namespace eng
