// What a METAFONT file says of its character, apart from the drawing: the
// names in its comment line, its code, its height, depth and pen, and
// whether the file is a font (a font head, characters added by --append)
// or the classic output of one character.

#ifndef VARDEK_METAFONT_CHARACTER_H_
#define VARDEK_METAFONT_CHARACTER_H_

#include <cstdint>
#include <string>

namespace vardek {

// The round pen: its diameter as written into the file, and the same
// number for the writer's arithmetic (the text read as strtod reads it).
struct Pen {
  std::string text = "0.3";
  double mm = 0.3;
};

struct Character {
  std::string drawing_name;    // the drawing's path, as given
  std::string metafont_name;   // the METAFONT file's path, as given
  std::string code = "\"Z\"";  // as beginchar takes it
  float height_mm = 0;         // the character's whole height, its depth included
  Pen pen;
  // Every output but the classic call's is a font: a head with the design
  // size and TeX's parameters (font_head.h), a mark vardek knows it by,
  // and the character's depth below the baseline.
  bool font = false;
  std::int32_t depth_thousandths = 0;  // of a millimetre; 0 up to the height
  // Adds the character to the font the METAFONT file holds, or replaces
  // the one of its code there (font_file.h); only for a font.
  bool append = false;
  // What a document knows the character by, only for a font: the name of
  // its LaTeX command (letters only; empty for none) and the Unicode
  // character it stands for (-1 for none). Both are kept in the font
  // (font_characters.h), so that --append keeps every other character's.
  std::string tex_name{};
  std::int32_t unicode = -1;

  double depth_mm() const { return depth_thousandths / 1000.0; }
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CHARACTER_H_
