/*
 * Loads the game's texts by language and looks them up by number, falling back to English where
 * the chosen language has nothing to show. init takes the language list and loads English, then
 * loadLang picks a language and fills the current records; lookups read both sets. Files go
 * through the game's save layer, and rows are checked as they are turned into records. In
 * developer mode init also compares the language files with one another, and its result is that of
 * the comparison.
 */
#include "game/foundation/txt_mng.hpp"

#include <algorithm>
#include <cctype>

#include "game/foundation/context.hpp"

namespace vg {

namespace txtmng_detail {

// The language part of a locale: "pt-BR" and "pt_BR" give "pt".
std::string languagePart(std::string_view locale) {
  // Without a separator find_first_of gives npos, and substr then returns the whole locale.
  auto cut = locale.find_first_of("-_");
  return std::string(locale.substr(0, cut));
}

std::string textOf(const Json& rec) {
  if (!rec.is_object()) return "";
  auto it = rec.find("text");
  return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Used for messages, so it gives something printable for a damaged row too: a string id without
// quotes, other values as JSON, "?" when there is none.
std::string idText(const Json& rec) {
  if (!rec.is_object()) return "?";
  auto it = rec.find("index");
  if (it == rec.end()) return "?";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

// Braces left after the placeholders {0}..{3} are taken out.
bool hasStrayBrace(std::string text) {
  // Placeholders are overwritten with plain letters, so what is left can be searched for braces.
  // "{0} of {1}" passes, "{4}" and "{{0}" do not. Cutting them out instead could join the
  // neighbours into a new placeholder, as in "{{0}0}".
  for (const char* ph : {"{0}", "{1}", "{2}", "{3}"}) {
    for (auto pos = text.find(ph); pos != std::string::npos; pos = text.find(ph, pos))
      text.replace(pos, 3, "ok");
  }
  return text.find_first_of("{}") != std::string::npos;
}

std::string langModule(std::string_view code) { return "lib/src/translations/txt_" + std::string(code); }

}  // namespace txtmng_detail

std::string langFilePath(std::string_view code) { return txtmng_detail::langModule(code) + ".json"; }

// Bad rows are left out and the others keep their order. skipped may be null; otherwise it
// receives row numbers counted from 1. An absent text is accepted and becomes empty, while one of
// another type makes the row bad.
std::vector<TextRecord> parseTextRecords(const Json& list, std::vector<std::size_t>* skipped) {
  std::vector<TextRecord> out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  auto textOrAbsent = [](const Json& r, const char* key) {
    auto it = r.find(key);
    return it == r.end() || it->is_string();
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& r = list[i];
    // A numeric text is not an id: lookups match numbers only.
    const bool sound = r.is_object() && r.contains("index") && r["index"].is_number_integer() &&
                       textOrAbsent(r, "talkerId") && textOrAbsent(r, "text");
    if (!sound) {
      if (skipped) skipped->push_back(i + 1);
      continue;
    }
    TextRecord rec;
    rec.index = r["index"].get<TextId>();
    if (auto t = r.find("talkerId"); t != r.end()) rec.talkerId = t->get<std::string>();
    rec.text = txtmng_detail::textOf(r);
    if (auto e = r.find("ep"); e != r.end()) rec.ep = *e;
    out.push_back(std::move(rec));
  }
  return out;
}

// The code is upper-cased before an exact search, so "en" finds "EN" and the list has to hold
// upper-case codes.
std::optional<std::string> selLang(const std::vector<std::string>& allLangs, std::string_view code) {
  if (code.empty()) return std::nullopt;
  std::string up = upperCase(code);
  if (std::find(allLangs.begin(), allLangs.end(), up) == allLangs.end()) return std::nullopt;
  return up;
}

TxtMng::TxtMng(Foundation& game) : game_(game) {}

// Takes a path without the extension and gives JSON null on failure, which checkTranslations turns
// into an empty list.
Json TxtMng::getModule(const std::string& path) const {
  // The save layer names a missing or damaged language file on the console.
  auto parsed = game_.loadsave.load(path + ".json", Folder::resources);
  return parsed ? std::move(*parsed) : Json(nullptr);
}

// Every failure ends in an empty list and not an error, so lookups fall through to English or to
// the number itself.
std::vector<TextRecord> TxtMng::loadFile(std::string_view code) const {
  const std::string path = langFilePath(code);
  // The save layer names a missing or undecodable file; the shape is checked here.
  Loaded file = game_.loadsave.loadChecked(path, Folder::resources);
  if (file.status != FileStatus::ok) return {};
  if (!file.value.is_array()) {
    game_.console.line("language file " + path + " is not a list of text rows: no texts from it");
    return {};
  }
  std::vector<std::size_t> skipped;
  auto records = parseTextRecords(file.value, &skipped);
  if (!skipped.empty()) {
    // Only the first ten row numbers are spelled out: 13 bad rows end with "and 3 more".
    constexpr std::size_t kNamed = 10;
    std::string rows;
    for (std::size_t k = 0; k < std::min(skipped.size(), kNamed); ++k)
      rows += (k ? ", " : "") + std::to_string(skipped[k]);
    if (skipped.size() > kNamed) rows += " and " + std::to_string(skipped.size() - kNamed) + " more";
    game_.console.line("language file " + path + ": skipped " + std::to_string(skipped.size()) +
                       " malformed row" + (skipped.size() == 1 ? "" : "s") + ": " + rows);
  }
  return records;
}

// The three lists run in parallel, so an index from getLangIdx fits them all. They are cleared
// first so that a second call does not double them.
bool TxtMng::init(const std::vector<LangEntry>& langList) {
  allLangs.clear();
  langsDescr.clear();
  creditsPeople.clear();
  for (const LangEntry& e : langList) {
    allLangs.push_back(e.code);
    langsDescr.push_back(e.label);
    creditsPeople.push_back(e.credits.value_or(""));
  }
  english_ = loadFile("EN");
  loaded_ = true;
  if (game_.options.dev) return checkTranslations();
  return true;
}

// The match is exact, including case. No code and an unknown code both give -1.
int TxtMng::getLangIdx(std::optional<std::string_view> code) const {
  if (!code) return -1;
  auto it = std::find(allLangs.begin(), allLangs.end(), *code);
  return it == allLangs.end() ? -1 : static_cast<int>(it - allLangs.begin());
}

std::string TxtMng::deviceLanguage() const {
  auto locales = game_.engine.platform().preferredLocales();
  if (locales.empty()) return "";
  // On an iOS device the interface language is "pt-BR" and the like; elsewhere the locale's language.
  // Both come down to the part before the region.
  return upperCase(txtmng_detail::languagePart(locales.front()));
}

// An unlisted code falls back to the device language, and that to EN, which is used even when the
// list lacks it. The result is the code really chosen, which may differ from the one asked for.
std::string TxtMng::loadLang(std::optional<std::string> code) {
  std::string chosen;
  if (code && getLangIdx(*code) >= 0) {
    chosen = *code;
  } else {
    std::string dev = deviceLanguage();
    chosen = getLangIdx(dev) >= 0 ? dev : "EN";
  }
  records_ = loadFile(chosen);
  lang = chosen;
  return chosen;
}

// The first row with the id decides. If its text is empty the search moves on to English, whose
// row is returned even when empty. The pointer leads into the loaded records, so it must not be
// kept across a later loadLang or init.
const TextRecord* TxtMng::getRawBattuta(TextId id) const {
  for (const TextRecord& r : records_) {
    if (r.index != id) continue;
    if (!r.text.empty()) return &r;
    break;
  }
  for (const TextRecord& r : english_) {
    if (r.index == id) return &r;
  }
  return nullptr;
}

// An unknown id shows as its number, such as "#120", instead of an empty line.
std::string TxtMng::getStory(TextId id) const {
  const TextRecord* r = getRawBattuta(id);
  return r ? r->text : "#" + std::to_string(id);
}

bool TxtMng::checkTranslations() const {
  using namespace txtmng_detail;
  auto print = [&](std::string line) { game_.util.print(std::move(line)); };
  print("------------------------ TRANSLATIONS CHECK START");
  // Works on the raw rows and not on parseTextRecords, which would drop malformed ones and shift
  // the positions compared below. A file that cannot be loaded counts as having no rows.
  auto raw = [&](const std::string& code) {
    Json j = getModule(langModule(code));
    return j.is_array() ? j : Json::array();
  };
  // Each language is compared with the next in the list, and the check ends at the first pair that
  // fails. Writing i + 1 avoids the wrap-around that size() - 1 would give on an empty list.
  for (std::size_t i = 0; i + 1 < allLangs.size(); ++i) {
    const std::string& a = allLangs[i];
    const std::string& b = allLangs[i + 1];
    Json fa = raw(a), fb = raw(b);
    bool failed = false;
    if (fa.size() != fb.size()) {
      print("mancano righe: " + a + ": " + std::to_string(fa.size()) + ", " + b + ": " +
            std::to_string(fb.size()));
      failed = true;
    }
    // After a count mismatch the common part is still compared, which helps to find where a row is
    // missing.
    std::size_t n = std::min(fa.size(), fb.size());
    for (std::size_t k = 0; k < n; ++k) {
      const Json& ra = fa[k];
      const Json& rb = fb[k];
      Json ia = ra.is_object() && ra.contains("index") ? ra["index"] : Json();
      Json ib = rb.is_object() && rb.contains("index") ? rb["index"] : Json();
      // Both files must list the same ids in the same order. The loop stops at the first
      // difference, since one missing row puts all later ones out of step.
      if (ia != ib) {
        print("controllo riga per riga fallito. Id non trovato: " + idText(ra) + " di " + a + " in " + b);
        failed = true;
        break;
      }
      std::string text = textOf(rb);
      if (hasStrayBrace(text)) {
        print("problema di parentesi graffe: " + idText(rb) + " in " + b);
        print(text);
        print(text);
        failed = true;
        break;
      }
    }
    if (failed) return false;
  }
  print("------------------------ TRANSLATIONS CHECK DONE");
  return true;
}

}  // namespace vg
