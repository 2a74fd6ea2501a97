#include "metafont_writer.h"

#include <charconv>
#include <cstring>

namespace vardek {

namespace {

// The comment line must stay one line whatever the file names hold.
std::string printable(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

char* append(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

char* format_millimetres(char* out, float value) {
  return std::to_chars(out, out + kMaxNumberChars, static_cast<double>(value),
                       std::chars_format::fixed, 3)
      .ptr;
}

CharacterScale compute_scale(const DrawingExtent& extent, float height_mm) {
  // A drawing without a segment keeps a square box and draws nothing.
  if (extent.empty()) return {height_mm, 0.0f};
  double height = height_mm;
  return {static_cast<float>(extent.span_x() * height / extent.span_y()),
          static_cast<float>(height / extent.span_y())};
}

float scale_coordinate(std::int32_t offset, float scale) {
  return static_cast<float>(offset * static_cast<double>(scale));
}

int write_metafont(const RunSettings& settings, SegmentStore& store,
                   const std::string& spool_name, Console& console) {
  const DrawingExtent& extent = store.extent();
  if (!extent.empty() && extent.span_y() == 0) {
    console.print("\n\n- Zeichnung hat keine Hoehe\n");
    return 1;
  }
  const CharacterScale cs = compute_scale(extent, settings.height_mm);
  const std::string& name = settings.metafont_name;
  console.print("\n\n- Schreibe METAFONT-Datei \"" + name + "\"\n");

  OutputFile out;
  if (!out.create(name)) {
    console.print("- Fehler beim Erzeugen der METAFONT-Datei \"" + name + "\"\n");
    return 1;
  }
  const bool regular = is_regular_file(out.fd());
  auto give_up = [&](const std::string& message) {
    out.close();
    if (regular) remove_file(name);
    console.print(message);
    return 1;
  };

  out.write("% METAFONT-Quelltext " + printable(name) + ", erzeugt aus " +
            printable(settings.hpgl_name) + "\nmode_setup;\n");
  char line[4 * kMaxNumberChars + 64];
  char* p = append(line, "beginchar(\"Z\",");
  p = format_millimetres(p, cs.width_mm);
  p = append(p, "mm#,");
  p = format_millimetres(p, settings.height_mm);
  p = append(p, "mm#,0);\npickup pencircle scaled 0.3mm;\n");
  out.write(line, static_cast<std::size_t>(p - line));

  if (!store.start_reading()) {
    return give_up("\n- Fehler beim Lesen der Temporaerdatei \"" + spool_name + "\"\n");
  }
  const std::int32_t min_x = extent.min_x;
  const std::int32_t min_y = extent.min_y;
  Segment s;
  while (!out.failed() && store.load_segment(s)) {
    p = out.reserve(sizeof line);
    p = append(p, "draw (");
    p = format_millimetres(p, scale_coordinate(s.x1 - min_x, cs.scale));
    p = append(p, "mm,");
    p = format_millimetres(p, scale_coordinate(s.y1 - min_y, cs.scale));
    p = append(p, "mm)--(");
    p = format_millimetres(p, scale_coordinate(s.x2 - min_x, cs.scale));
    p = append(p, "mm,");
    p = format_millimetres(p, scale_coordinate(s.y2 - min_y, cs.scale));
    p = append(p, "mm);\n");
    out.commit(p);
  }
  if (store.read_failed()) {
    return give_up("\n- Fehler beim Lesen der Temporaerdatei \"" + spool_name + "\"\n");
  }
  out.write("endchar;\nend;\n");
  if (!out.close()) {
    return give_up("\n- Fehler beim Schreiben der METAFONT-Datei \"" + name + "\"\n");
  }
  console.print("\n");
  return 0;
}

}  // namespace vardek
