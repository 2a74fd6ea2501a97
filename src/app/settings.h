// What the command line asks a run to do.

#ifndef VARDEK_APP_SETTINGS_H_
#define VARDEK_APP_SETTINGS_H_

#include <string>

#include "metafont/character.h"

namespace vardek {

// How the drawing is read and the METAFONT file written.
enum class Conversion {
  kClassic,   // the classic reading, a draw statement for each segment
  kCompact,   // the classic reading, joined paths and culls (--compact)
  kStandard,  // read as an HP-GL/2 plotter does, written compact (--standard)
};

// What the command line asked for.
struct RunSettings {
  // The drawing's and the METAFONT file's paths, the character's code and
  // pen; its height is read by the driver.
  Character character;
  Conversion conversion = Conversion::kClassic;
  std::string font = "rowmans";  // Hershey font of labels: a name or a path
  bool tex = false;              // also the TeX files beside it (--tex)
};

}  // namespace vardek

#endif  // VARDEK_APP_SETTINGS_H_
