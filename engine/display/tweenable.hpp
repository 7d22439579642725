// Anything a transition can animate: named float properties.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace eng {

class Tweenable {
 public:
  virtual ~Tweenable() = default;
  // Address of the named float property, or nullptr when this object has none by that name.
  virtual float* tweenProperty(std::string_view name) = 0;
  // Called after a transition wrote properties this frame.
  virtual void tweenChanged() {}
  // A dead target is skipped and its transitions dropped.
  virtual bool tweenAlive() const { return true; }
};

// A free-standing bag of floats, for tweening values that are not display properties (volumes, counters).
class FloatBag : public Tweenable {
 public:
  std::map<std::string, float, std::less<>> values;
  float* tweenProperty(std::string_view name) override {
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
  }
  float& operator[](const std::string& k) { return values[k]; }
};

}  // namespace eng
