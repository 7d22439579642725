// Texts by id: the language files, the choice of language and the lookups with English as fallback.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"
#include "game/foundation/table_rows.hpp"

namespace vg {

class Foundation;
using eng::Json;

// A number naming one text; the same id names the same text in every language.
using TextId = std::int64_t;

// One record of a language file.
struct TextRecord {
  TextId index = 0;
  std::string talkerId;  // "" when nobody says it
  std::string text;      // "" means not yet translated
  Json ep;               // episode number (number or numeric text); null when shared by all episodes
};

// Language file path of a code, relative to the resource folder.
std::string langFilePath(std::string_view code);

// Parses a language file (a JSON list of records). Malformed records (no object, no whole-number
// index, a talker or text that is no text) are skipped; their positions in the list, from 1, go to
// `skipped` when given.
std::vector<TextRecord> parseTextRecords(const Json& list, std::vector<std::size_t>* skipped = nullptr);

// The code in upper case when it is not empty and the list holds it; otherwise nothing.
std::optional<std::string> selLang(const std::vector<std::string>& allLangs, std::string_view code);

class TxtMng {
 public:
  explicit TxtMng(Foundation& game);

  // First load: copies the language list (the static tables' `allLangs`), loads English and, in
  // developer mode, checks that all language files agree. False when that check failed: the start-up
  // must stop there.
  bool init(const std::vector<LangEntry>& langList);
  bool isLoaded() const { return loaded_; }

  // JSON content of `path` + ".json" in the resource folder (or the archive); null when missing or broken.
  Json getModule(const std::string& path) const;
  // Position of the code in the language list (exact match), or -1.
  int getLangIdx(std::optional<std::string_view> code) const;
  std::optional<std::string> selLang(std::string_view code) const { return vg::selLang(allLangs, code); }
  // Chooses the language (the given code, else the device language, else "EN"), loads it, returns the code.
  std::string loadLang(std::optional<std::string> code = std::nullopt);

  // The record of the id in the current language, or the English one when missing or empty there.
  const TextRecord* getRawBattuta(TextId id) const;
  const TextRecord* getBattuta(TextId id) const { return getRawBattuta(id); }
  // The text of the id; "#" and the id when no file holds it.
  std::string getStory(TextId id) const;

  // Compares neighbouring language files (counts, ids in order, braces other than {0}..{3});
  // prints what it finds and returns false at the first pair that disagrees.
  bool checkTranslations() const;

  // The device language as the platform reports it, upper case (before any "-").
  std::string deviceLanguage() const;

  std::string lang;
  std::vector<std::string> allLangs;
  std::vector<std::string> langsDescr;
  std::vector<std::string> creditsPeople;

 private:
  std::vector<TextRecord> loadFile(std::string_view code) const;
  Foundation& game_;
  bool loaded_ = false;
  std::vector<TextRecord> records_;
  std::vector<TextRecord> english_;
};

}  // namespace vg
