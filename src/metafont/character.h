// What a METAFONT file says of its one character, apart from the drawing:
// the names in its comment line, its code, its height and its pen.

#ifndef VARDEK_METAFONT_CHARACTER_H_
#define VARDEK_METAFONT_CHARACTER_H_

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
  float height_mm = 0;         // height of the finished character
  Pen pen;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CHARACTER_H_
