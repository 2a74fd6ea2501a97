// What the command line asks a run to do.

#ifndef VARDEK_APP_SETTINGS_H_
#define VARDEK_APP_SETTINGS_H_

#include <string>

namespace vardek {

// What the command line asked for.
struct RunSettings {
  std::string hpgl_name;      // path of the HPGL drawing, as given
  std::string metafont_name;  // path of the METAFONT file to write, as given
  float height_mm = 0;        // height of the finished character
  std::string character = "\"Z\"";  // its code, as beginchar takes it
  std::string pen_mm = "0.3";        // the round pen's diameter, as written
  bool compact = false;              // joined paths and culls
  bool standard = false;             // read as an HP-GL/2 plotter does
  std::string font = "rowmans";      // Hershey font of labels: a name or a path
};

}  // namespace vardek

#endif  // VARDEK_APP_SETTINGS_H_
