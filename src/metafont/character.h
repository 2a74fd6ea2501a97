// What a METAFONT file says of its one character, apart from the drawing:
// the names in its comment line, its code, its height and its pen.

#ifndef VARDEK_METAFONT_CHARACTER_H_
#define VARDEK_METAFONT_CHARACTER_H_

#include <string>

namespace vardek {

struct Character {
  std::string drawing_name;   // the drawing's path, as given
  std::string metafont_name;  // the METAFONT file's path, as given
  std::string code = "\"Z\"";  // as beginchar takes it
  float height_mm = 0;         // height of the finished character
  std::string pen_mm = "0.3";  // the round pen's diameter, as written
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CHARACTER_H_
