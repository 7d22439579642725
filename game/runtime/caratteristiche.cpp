// The character table: who may speak, under which label and colour, with which sprite.
#include "game/runtime/personaggi.hpp"

namespace vg {

// Builds the character table once, on the first call, and returns the same table by reference from
// then on. The row helper turns an id, a label number, a colour and optional sprite and ghost
// values into one entry stored under that id. Ids are the keys, while labels may repeat: Zefa,
// ZefaYoung and Oriel share label 310. Because the table is a function-local static, it is ready
// whenever it is first asked for, even while other static objects are being set up.
const CharacterTable& caratteristiche() {
  static const CharacterTable table = [] {
    CharacterTable t;
    auto row = [&t](const char* id, int label, float r, float g, float b, const char* file = "",
                    bool ghost = false) {
      // Assignment by key: a second row with the same id would silently replace the first. Alpha
      // is fixed at 1.
      t[id] = CharacterDef{label, eng::Color{r, g, b, 1}, file, ghost};
    };
    row("Zefa", 310, 8, 0.7f, 0.3f, "chrZefaScrivania.png");
    row("ZefaYoung", 310, 8, 0.7f, 0.3f, "chrZefa.png");
    row("Oriel", 310, 8, 0.7f, 0.3f, "chrOriel.png");
    row("Redoz", 312, 0.6f, 0.7f, 0.3f, "chrRedoz.png");
    row("Guardia", 319, 0.8f, 0.7f, 0.1f, "chrGuardia.png");
    row("Guardia2", 319, 0.8f, 0.7f, 0.1f, "chrGuardia2.png");
    row("Guardia4", 319, 0.8f, 0.7f, 0.1f);
    row("Oste", 313, 0.9f, 0.3f, 0.1f, "chrOste.png");
    row("VecchioUbriaco", 314, 0.8f, 0.1f, 0.6f);
    row("Marinaio", 325, 0.75f, 0.7f, 0.5f);
    row("Marinaio1", 315, 0.8f, 0.4f, 0.2f);
    row("Marinaio2", 316, 0.7f, 0.5f, 0.1f);
    row("Marinaio3", 330, 0.7f, 0.7f, 0.3f);
    row("MarinaioEscort", 317, 0.8f, 0.37f, 0.37f, "chrMarinaioEscort.png");
    row("OsteDonna", 312, 0.8f, 0.7f, 0.1f, "chrOsteDonna.png");
    row("SenzaVolto", 318, 0.4f, 0.3f, 0.1f, "chrSenzaVolto1.png");
    row("SenzaVolto2", 318, 0.6f, 0.2f, 0.2f, "chrSenzaVolto2.png");
    row("SenzaVolto3", 318, 0.2f, 0.7f, 0.5f, "chrSenzaVolto3.png");
    row("Capitano", 323, 0.8f, 0.2f, 0.1f, "chrCapitano.png");
    // The ghost flag is given row by row, not drawn from the id: FantasmaMarinaio2 and
    // FantasmaMarinaio3 leave it false.
    row("FantasmaMarinaio", 321, 0.1f, 0.7f, 0.6f, "chrFantasmaPirata.png", true);
    row("FantasmaMarinaio2", 321, 0.1f, 0.7f, 1, "chrFantasmaPirata2.png");
    row("FantasmaMarinaio3", 321, 0.1f, 0.7f, 1, "chrFantasmaPirata3.png");
    row("BambinoCieco", 320, 0.1f, 0.7f, 1, "chrBimboCieco.png");
    row("Tommaso", 322, 0.1f, 0.7f, 1, "chrTommaso.png");
    row("Vecchia", 326, 0.71f, 0.2f, 0.6f, "chrVecchia.png");
    row("Albertino", 324, 0.6f, 0.5f, 0);
    row("Negoziante", 328, 0.6f, 0.2f, 0.4f);
    row("MadreNegoziante", 329, 0.9f, 0.1f, 0.6f);
    row("Cortigiana", 327, 0.9f, 0.4f, 0.5f);
    row("Piratessa", 331, 0.6f, 0.3f, 0.4f);
    row("Chavo", 332, 0.3f, 0.53f, 0.74f);
    row("Pappagallo", 333, 0.53f, 0.5f, 1);
    row("Scilla", 334, 0.53f, 0.3f, 4);
    row("Marinai", 335, 0.53f, 0.53f, 24);
    return t;
  }();
  return table;
}

}  // namespace vg
