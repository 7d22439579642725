// Every text id that the game's code names has an English text: the sources under game/ are
// scanned, so a new room is checked as soon as its file exists.
//
// What counts as naming an id:
// - a chain: `updateConversation(from, to)`, `WrongItem{from, to}` and a choice row's
//   `{"from", a}, {"to", b}` name every id from..to;
//   a pair of fields or constants `xFrom = a` ... `xTo = b` (`.linesFrom`, `kMidnightFrom`,
//   `.from` / `.to`) names a..b;
// - a single id: the first argument alone, `getStory(id)`, `story(id)`, `mostraTitolo(id)`,
//   `goals().add(id)`, `"labelId", id`, `labelId = id`, `descr = id`, `defaultAnswer = id`,
//   `unlockAchievement("id")`;
// - any other whole-number literal that the English file holds as an id (rows of tables).
// Lines (chains, descriptions, wrong-item answers) must name a speaker of the character table.
// An argument is a number, a `k...` constant of the same file, `c ? a : b`, or `a + n` (a only).
// GCC 12 warns falsely inside <regex> (std::function moves) when optimising with the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/io/files.hpp"
#include "game/foundation/txt_mng.hpp"
#include "game/runtime/personaggi.hpp"

namespace {

namespace fs = std::filesystem;

// Comments become spaces (line breaks kept); string and character literals stay as they are, or
// with `strings` their contents become spaces too.
std::string blankComments(const std::string& src, bool strings = false) {
  std::string out = src;
  const std::size_t n = src.size();
  for (std::size_t i = 0; i < n;) {
    if (src.compare(i, 2, "//") == 0) {
      for (; i < n && src[i] != '\n'; ++i) out[i] = ' ';
    } else if (src.compare(i, 2, "/*") == 0) {
      const std::size_t close = src.find("*/", i + 2);
      const std::size_t end = close == std::string::npos ? n : close + 2;
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (src[i] == '"' ||
               (src[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1]))))) {
      const char q = src[i++];
      for (; i < n && src[i] != q; ++i) {
        const bool escape = src[i] == '\\';
        if (strings) out[i] = ' ';
        if (escape && i + 1 < n && strings) out[i + 1] = ' ';
        if (escape) ++i;
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

struct Naming {
  long long id;
  int line;
  bool spoken = false;  // said as a line (not a label): it needs a speaker
};

class SourceScan {
 public:
  explicit SourceScan(const std::string& source)
      : s_(blankComments(source)), code_(blankComments(source, true)) {
    for (std::size_t i = 0; i < s_.size(); ++i)
      if (s_[i] == '\n') lineEnds_.push_back(i);
    static const std::regex constant(R"(\b(k[A-Z]\w*)\s*=\s*(\d+)\b(?![.'\w]))");
    for (std::sregex_iterator it(s_.begin(), s_.end(), constant), end; it != end; ++it)
      constants_[(*it)[1]] = std::stoll((*it)[2]);
  }

  // Ids named by chains and the single-id contexts.
  std::vector<Naming> named() const {
    std::vector<Naming> out;
    for (const char* call : {"updateConversation(", "WrongItem{"}) {
      for (std::size_t at = code_.find(call); at != std::string::npos; at = code_.find(call, at + 1)) {
        auto args = argsAt(at + std::string(call).size());
        if (args.empty()) continue;
        addRange(out, args[0], args.size() > 1 ? args[1] : std::string(), at);
      }
    }
    static const std::regex from(R"((\.\w*|\bk\w*)(From|from)\s*=\s*(\w+))");
    for (std::sregex_iterator it(code_.begin(), code_.end(), from), end; it != end; ++it) {
      const std::string to = (*it)[1].str() + ((*it)[2] == "From" ? "To" : "to");
      const std::regex partner(std::regex_replace(to, std::regex(R"(\.)"), R"(\.)") + R"(\s*=\s*(\w+))");
      std::smatch m;
      const auto rest = code_.begin() + (it->position() + it->length());
      if (std::regex_search(rest, code_.end(), m, partner))
        addRange(out, (*it)[3], m[1], static_cast<std::size_t>(it->position()));
    }
    static const std::regex choice(R"(\{\s*"from",\s*([^{}]+?)\s*\}(?:\s*,\s*\{\s*"to",\s*([^{}]+?)\s*\})?)");
    for (std::sregex_iterator it(s_.begin(), s_.end(), choice), end; it != end; ++it)
      addRange(out, (*it)[1], (*it)[2], static_cast<std::size_t>(it->position()));
    static const std::regex call(R"((?:\bgetStory|\bstory|\bmostraTitolo|goals\(\)\.add)\()");
    for (std::sregex_iterator it(code_.begin(), code_.end(), call), end; it != end; ++it) {
      const std::size_t at = static_cast<std::size_t>(it->position());
      for (long long id : values(argsAt(at + static_cast<std::size_t>(it->length()))[0]))
        out.push_back({id, lineOf(at)});
    }
    static const std::regex field(
        R"re(("labelId",|\blabelId\s*=|\bdescr\s*=|\bdefaultAnswer\s*=)\s*([^,;}]+)|unlockAchievement\("(\d+)"\))re");
    for (std::sregex_iterator it(s_.begin(), s_.end(), field), end; it != end; ++it) {
      const bool label = (*it)[3].matched || (*it)[1].str().find("labelId") != std::string::npos;
      const std::string arg = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
      for (long long id : values(arg))
        out.push_back({id, lineOf(static_cast<std::size_t>(it->position())), !label});
    }
    return out;
  }

  // Every whole-number literal outside strings, with its line.
  std::vector<Naming> literals() const {
    std::vector<Naming> out;
    static const std::regex number(R"((^|[^\w.'])(\d+)(?![\w.']))");
    for (std::sregex_iterator it(code_.begin(), code_.end(), number), end; it != end; ++it)
      out.push_back({std::stoll((*it)[2]), lineOf(static_cast<std::size_t>(it->position(2)))});
    return out;
  }

 private:
  // The arguments of a call whose opening bracket ends just before `at`, split at depth 0.
  std::vector<std::string> argsAt(std::size_t at) const {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = at; i < code_.size(); ++i) {
      const char c = code_[i];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') {
        if (depth == 0) return args;
        --depth;
      }
      if (c == ',' && depth == 0)
        args.emplace_back();
      else
        args.back() += c;
    }
    return args;
  }

  std::optional<long long> value(std::string tok) const {
    tok = std::regex_replace(tok, std::regex(R"(^\s+|\s+$)"), "");
    std::smatch m;
    if (std::regex_match(tok, m, std::regex(R"((\d+))"))) return std::stoll(m[1]);
    if (auto c = constants_.find(tok); c != constants_.end()) return c->second;
    if (std::regex_match(tok, m, std::regex(R"((\w+)\s*\+\s*\w+)"))) return value(m[1]);
    return std::nullopt;
  }

  // A plain argument gives its value; a conditional gives each of its numbers and constants.
  std::vector<long long> values(const std::string& arg) const {
    if (auto v = value(arg)) return {*v};
    std::vector<long long> out;
    if (arg.find('?') == std::string::npos) return out;
    static const std::regex word(R"(\b(\d+|k[A-Z]\w*)\b)");
    for (std::sregex_iterator it(arg.begin(), arg.end(), word), end; it != end; ++it)
      if (auto v = value((*it)[1])) out.push_back(*v);
    return out;
  }

  void addRange(std::vector<Naming>& out, const std::string& a, const std::string& b, std::size_t at) const {
    const int line = lineOf(at);
    const auto from = value(a);
    if (!from) {
      for (long long id : values(a)) out.push_back({id, line, true});
      return;
    }
    const auto to = value(b);
    for (long long id = *from; id <= std::max(*from, to.value_or(*from)); ++id)
      out.push_back({id, line, true});
  }

  int lineOf(std::size_t at) const {
    return 1 + static_cast<int>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), at) - lineEnds_.begin());
  }

  std::string s_;     // comments blanked
  std::string code_;  // comments and the contents of strings blanked
  std::vector<std::size_t> lineEnds_;
  std::map<std::string, long long> constants_;
};

std::vector<long long> ids(const std::vector<Naming>& list) {
  std::vector<long long> out;
  for (const auto& n : list)
    if (n.id != 0) out.push_back(n.id);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(TextIds, TheScanReadsTheWaysCodeNamesIds) {
  struct Case {
    const char* source;
    std::vector<long long> named;
  };
  const Case cases[] = {
      {"room.updateConversation(10027, 10030, next);", {10027, 10028, 10029, 10030}},
      {"room.updateConversation(10061);", {10061}},
      {"r.updateConversation(10060, std::nullopt, [&r] { r.end(); });", {10060}},
      {"room.updateConversation(s.tried ? 10264 : 10262);", {10262, 10264}},
      {"room.updateConversation(102437 + n, std::nullopt, cb);", {102437}},
      {"constexpr int kFrom = 10465, kTo = 10467;\nroom.updateConversation(kFrom, kTo, next);",
       {10465, 10466, 10467}},
      {"constexpr int kMidnightFrom = 10465, kMidnightTo = 10466;", {10465, 10466}},
      {"v.wrongItems[\"any\"] = WrongItem{10134, 10137};", {10134, 10135, 10136, 10137}},
      {"v.wrongItems[\"any\"] = WrongItem{10137, std::nullopt};", {10137}},
      {"BonusSpot{.linesFrom = 102532, .linesTo = 102534, .wrongFrom = 102536, .wrongTo = 102536}",
       {102532, 102533, 102534, 102536}},
      {"return {.from = 8101, .to = 8103};", {8101, 8102, 8103}},
      {"int linesFrom = 0, linesTo = 0;", {}},
      {"rows.push_back({{\"labelId\", 10241 + i}, {\"isExiter\", true}});", {10241}},
      {"Json{{\"labelId\", 10167}, {\"from\", 10168}, {\"to\", 10169}, {\"keepMe\", true}}",
       {10167, 10168, 10169}},
      {"Json{{\"labelId\", kAsk}, {\"from\", kAnswer}}; constexpr int kAsk = 10170, kAnswer = 10171;",
       {10170, 10171}},
      {"v.descr = kLook;\nconstexpr int kLook = 102548;", {102548}},
      {"set(title_, txt.getStory(151)); o.text = txt.getStory(keys_[i - 1]);", {151}},
      {"room.mostraTitolo(280, colour); room.goals().add(kGoal); constexpr int kGoal = 8500;", {280, 8500}},
      {"r.unlockAchievement(\"401\"); t.defaultAnswer = 8000;", {401, 8000}},
      {"// room.updateConversation(10001, 10009);\n/* WrongItem{10011, 10019} */", {}},
      {"log(\"updateConversation(10001, 10009)\");", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(SourceScan(c.source).named()), c.named) << c.source;

  // Lines need a speaker; labels and achievement names do not.
  std::map<long long, bool> spoken;
  for (const auto& n :
       SourceScan("r.updateConversation(10061); v.descr = 10062; r.unlockAchievement(\"405\");"
                  "rows.push_back({{\"labelId\", 10241}}); txt.getStory(150);")
           .named())
    spoken[n.id] = n.spoken;
  EXPECT_EQ(spoken, (std::map<long long, bool>{
                        {150, false}, {405, false}, {10061, true}, {10062, true}, {10241, false}}));

  // Literals: whole numbers only, not inside strings, decimals or names.
  EXPECT_EQ(ids(SourceScan("f(7001, 2.5f, 1.10241, x10242, \"10243\", 10'244, 0);").literals()),
            (std::vector<long long>{7001}));
}

struct English {
  std::map<long long, std::string> text;
  std::map<long long, std::string> talker;
};

English shippedEnglish() {
  English en;
  const fs::path file = fs::path(VG_SOURCE_DIR "/resources") / vg::langFilePath("EN");
  auto raw = eng::readWholeFile(file);
  if (!raw) return en;
  for (const auto& r : vg::parseTextRecords(eng::Json::parse(*raw))) {
    en.text[r.index] = r.text;
    en.talker[r.index] = r.talkerId;
  }
  return en;
}

bool isMarker(long long id, const std::string& text) {
  return text.empty() || text == "#" + std::to_string(id);
}

TEST(TextIds, EveryIdTheCodeNamesHasAnEnglishText) {
  const English en = shippedEnglish();
  ASSERT_FALSE(en.text.empty()) << "no English language file";

  std::map<long long, std::string> firstNamedAt;
  std::set<long long> strict;  // named by a chain or an id context: must exist
  std::set<long long> spoken;
  const fs::path game = fs::path(VG_SOURCE_DIR) / "game";
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(game))
    if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".hpp"))
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const SourceScan scan(*eng::readWholeFile(f));
    const std::string rel = fs::relative(f, VG_SOURCE_DIR).string();
    auto note = [&](const Naming& n) { firstNamedAt.emplace(n.id, rel + ":" + std::to_string(n.line)); };
    for (const auto& n : scan.named())
      if (n.id != 0) {
        strict.insert(n.id);
        if (n.spoken) spoken.insert(n.id);
        note(n);
      }
    for (const auto& n : scan.literals())
      if (en.text.count(n.id)) note(n);
  }
  ASSERT_GT(strict.size(), 100u) << "the scan found almost nothing: has the source layout changed?";

  std::ostringstream missing, markers, speakers;
  const auto& characters = vg::caratteristiche();
  for (const auto& [id, where] : firstNamedAt) {
    auto t = en.text.find(id);
    if (t == en.text.end()) {
      if (strict.count(id)) missing << "  " << id << " (" << where << ")\n";
      continue;
    }
    if (isMarker(id, t->second)) markers << "  " << id << " (" << where << ")\n";
    const std::string& talker = en.talker.at(id);
    if (spoken.count(id) && !characters.count(talker))
      speakers << "  " << id << " \"" << talker << "\" (" << where << ")\n";
  }
  EXPECT_TRUE(missing.str().empty()) << "ids the code names that the English file lacks (add a row to "
                                        "the master table and regenerate with txt_source):\n"
                                     << missing.str();
  EXPECT_TRUE(markers.str().empty()) << "ids the code names whose English text is still a marker:\n"
                                     << markers.str();
  EXPECT_TRUE(speakers.str().empty()) << "lines said without a speaker of the character table:\n"
                                      << speakers.str();
}

}  // namespace
