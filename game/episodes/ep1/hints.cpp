// Episode 1's hint table: the questions a stuck player may ask, by puzzle, in table order.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

// The hint table is a list of topics, each with an id, a link into the walkthrough video and the
// questions for that puzzle. The caller passes the base address to aiutini, which never asks
// videoBase itself, so the links follow whatever address is given. Topics of the same stretch of
// the video share a start second.
std::string videoBase() { return "https://vesperglass.example/walkthrough/ep1"; }

// The helper below captures the base by reference, which works because it is called only while
// this function runs. A new topic needs just its id, start second and questions.
std::vector<HintTopic> aiutini(const std::string& base) {
  // Start second of the topic's part of the walkthrough video; -1: the video's beginning.
  auto topic = [&](const char* id, int start, std::vector<HintQuestion> qs) {
    // "cane" with 94 ends in "?t=94", while "poster" with -1 gets the bare base. A start of 0
    // would still add "?t=0". The base must carry no query of its own, because "?" begins one
    // here.
    return HintTopic{id, start < 0 ? base : base + "?t=" + std::to_string(start), std::move(qs)};
  };
  // Start seconds never decrease down the list. Each question has an odd text id followed by the
  // next even one, such as 9003 and 9004, but the questions of a topic are not in numeric order:
  // "bottigliaVino" ends with 9017 after 9021, so the rows must not be sorted by id.
  return {
      topic("poster", -1, {{9003, 9004, "", ""}}),
      topic("topi", 18, {{9009, 9010, "", ""}}),
      topic("gatto", 18, {{9011, 9012, "", ""}}),
      topic("pesciAppesi1", 18, {{9083, 9084, "", ""}}),
      topic("conchigliaGialla", 44, {{9085, 9086, "", "conchigliaGiu"}}),
      topic("paguro", 44, {{9087, 9088, "", ""}}),
      topic("bottigliaVino", 44,
            {{9015, 9016, "", ""},
             {9019, 9020, "", "bottigliaGabbianoDone"},
             {9021, 9022, "", "bottigliaGabbianoDone"},
             {9017, 9018, "", "albertinoDone"}}),
      topic("ubriaco", 44, {{9013, 9014, "", ""}}),
      topic("oste", 44, {{9005, 9006, "", ""}, {9007, 9008, "", ""}}),
      topic("cane", 94,
            {{9023, 9024, "", ""},
             {9025, 9026, "cenato", "gabbianiScoglieraGone"},
             {9027, 9028, "cenato", "lassativoDone"},
             {9093, 9094, "cenato", "marmellataPresa"}}),
      topic("fuoco", 126, {{9037, 9038, "", "maledettoDone"}}),
      topic("negozianteHS", 126,
            {{9039, 9040, "", "cipollePrese"},
             {9045, 9046, "", "mappaCipollePresa"},
             {9041, 9042, "", "giocatoCarte"}}),
      topic("bottino", 126, {{9047, 9048, "", ""}, {9049, 9050, "bottigliaProclamaPresa", ""}}),
      topic("bottigliaProclama", 126, {{9051, 9052, "", ""}}),
      topic("BambinoCiecoHS", 191,
            {{9029, 9030, "caneDone", ""},
             {9031, 9032, "caneDone", "perlePrese"},
             {9033, 9034, "caneDone", "wcDone"},
             {9035, 9036, "caneDone", "wcDone"}}),
      topic("bottiglieGuardie", 290, {{9043, 9044, "", ""}}),
      topic("marinaio2HS", 308,
            {{9053, 9054, "", ""},
             {9055, 9056, "", "grassoUsato"},
             {9057, 9058, "", "grassoUsato"},
             {9059, 9060, "", "braccioDiFerroDone"},
             {9061, 9062, "", "braccioDiFerroDone"}}),
      topic("gollumAddormentato", 308, {{9063, 9064, "", "grassoUsato"}}),
      topic("gollum2HS", 308, {{9065, 9066, "", "anelloPerso"}}),
      topic("dadiPersi", 308, {{9067, 9068, "", ""}}),
      topic("merciHS", 389, {{9069, 9070, "", "merciDone"}}),
      topic("arcoHS", 397, {{9071, 9072, "", "cucinaLibera"}}),
      topic("timone", 397, {{9073, 9074, "", ""}}),
      topic("carrucola", 397, {{9091, 9092, "", ""}}),
      topic("portaUfficiali", 397,
            {{9075, 9076, "", ""}, {9077, 9078, "", "carteMemoryDone"}, {9079, 9080, "", "candelaPresa"}}),
      topic("ciotola", 478, {{9089, 9090, "", ""}}),
      topic("manichino", 511, {{9081, 9082, "", "stanzaSegretaDone"}}),
  };
}

}  // namespace vg::ep1
