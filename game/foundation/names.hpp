// Thin name types for the strings code names: story flags, inventory item keys, scene ids and
// sound ids. A name is made only from a string literal, in a header of constants, so a bare string
// where a name is wanted does not compile. A name reads back as text wherever text is wanted, and
// saved data keeps it as that text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vg {

template <class Tag>
class Name {
 public:
  template <std::size_t N>
  explicit constexpr Name(const char (&literal)[N]) : text_(literal, N - 1) {}

  constexpr std::string_view view() const { return text_; }
  std::string str() const { return std::string(text_); }
  // The literal it was made from, so always terminated.
  constexpr const char* c_str() const { return text_.data(); }
  operator std::string() const { return str(); }

  friend constexpr bool operator==(const Name& a, const Name& b) { return a.text_ == b.text_; }
  friend constexpr bool operator==(const Name& a, std::string_view b) { return a.text_ == b; }

 private:
  std::string_view text_;
};

// A story flag of the progress record: absent means 0.
using Flag = Name<struct FlagTag>;
// An inventory item's key in the item table.
using ItemKey = Name<struct ItemKeyTag>;
// A room's scene id after the episode prefix ("citta.porto").
using SceneId = Name<struct SceneIdTag>;
// A sound effect of the episode's audio table.
using SoundId = Name<struct SoundIdTag>;

// Json (nlohmann) writes a name as its text.
template <class J, class Tag>
void to_json(J& j, const Name<Tag>& n) {
  j = n.str();
}

}  // namespace vg
