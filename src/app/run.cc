#include "app/run.h"

#include <algorithm>
#include <new>
#include <string>

#include "metafont/compact_writer.h"
#include "classic/interpreter.h"
#include "standard/plotter.h"
#include "standard/parallel_scan.h"
#include "metafont/classic_writer.h"
#include "app/options.h"
#include "store/path_store.h"
#include "geometry/plot_types.h"
#include "store/segment_store.h"

namespace vardek {

namespace {

// Closes the drawing's descriptor however the run ends.
class InputFile {
 public:
  explicit InputFile(int fd) : fd_(fd) {}
  ~InputFile() { close(); }
  void close() {
    if (fd_ >= 0) close_file(fd_);
    fd_ = -1;
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool parse_height(const char* text, std::int32_t& height) {
  while (is_c_space(*text)) ++text;
  const char* p = text;
  while (*p != '\0') ++p;
  // The scanner for coordinates reads the same integer syntax.
  const char* q = text;
  return scan_coord(q, p, true, height);
}

namespace {

// The conversion itself; `in_pass` tells whether a pass has begun (its dots
// may stand on the console).
int convert(RunSettings settings, const std::string& height_text, Console& console, bool& in_pass) {
  std::int32_t height;
  if (!parse_height(height_text.c_str(), height)) {
    console.print("- Zeichnungshoehe ungueltig\n");
    return 1;
  }
  settings.height_mm = static_cast<float>(height);
  const Character character{settings.hpgl_name, settings.metafont_name, settings.character, settings.height_mm,
                            settings.pen_mm};

  InputFile hpgl(open_for_reading(settings.hpgl_name));
  if (hpgl.fd() < 0) {
    console.print("- Fehler beim Oeffnen der HPGL-Datei " + quoted(settings.hpgl_name));
    return 1;
  }
  FileIdentity drawing;
  identify(hpgl.fd(), drawing);
  if (names_same_file(hpgl.fd(), settings.metafont_name)) {
    console.print("- METAFONT-Datei \"" + settings.metafont_name +
                  "\" wuerde die HPGL-Datei ueberschreiben\n");
    return 1;
  }
  SpoolFile spool;
  if (!spool.create()) {
    console.print("- Fehler beim Erzeugen der Temporaerdatei " + quoted(SpoolFile::kPattern));
    return 1;
  }

  // Both passes hand work to up to three more processors.
  const unsigned helpers = std::min(usable_processors() - 1, 3u);
  console.print("- Lese HPGL-Datei " + quoted(settings.hpgl_name));
  in_pass = true;
  Progress progress(console);
  FileSource raw(hpgl.fd());
  DosTextSource text(raw);
  // The end of the reading pass (`complete`: the drawing was read to its
  // end), then the spool written out: false after a reported failure.
  auto finish_reading = [&](bool complete, auto& store) {
    hpgl.close();
    if (!complete) {
      console.print("\n- Fehler beim Lesen der HPGL-Datei " + quoted(settings.hpgl_name));
      return false;
    }
    if (!store.finish_writing()) {
      console.print("\n- Fehler beim Schreiben der Temporaerdatei " + quoted(SpoolFile::name()));
      return false;
    }
    return true;
  };
  if (settings.standard) {
    // Read as a plotter reads: carriage returns and bytes from 0x80 up stay.
    PathStore store(spool.fd(), progress, PathUnits::kExact);
    Hpgl2Plotter plotter(store, HersheyFont::path_of(settings.font));
    const bool complete = scan_drawing(raw, plotter, helpers);
    plotter.finish();
    if (!finish_reading(complete, store)) return 1;
    if (plotter.ink_exhausted()) {
      console.print("\n- Zeichnung zu umfangreich: mehr als " + std::to_string(kMaxInkPoints) +
                    " Punkte, METAFONT-Datei bleibt unveraendert\n");
      return 1;
    }
    if (plotter.font_failed()) {
      console.print("\n- Schriftdatei \"" + plotter.font_path() + "\" nicht lesbar\n");
      return 1;
    }
    return write_compact(character, store, drawing, console, helpers);
  }
  auto interpret = [&](SegmentSink& sink) {
    HpglInterpreter interpreter(sink, helpers);
    return interpreter.read_statements(text);
  };
  if (settings.compact) {
    PathStore store(spool.fd(), progress, PathUnits::kPlotterUnits);
    SegmentPaths paths(store);
    if (!finish_reading(interpret(paths), store)) return 1;
    return write_compact(character, store, drawing, console, helpers);
  }
  SegmentStore store(spool.fd(), progress);
  if (!finish_reading(interpret(store), store)) return 1;
  return write_metafont(character, store, drawing, console, helpers);
}

}  // namespace

int run_conversion(int argc, const char* const* argv, Console& console) {
  bool in_pass = false;
  try {
    const CommandLine line = parse_command_line(argc, argv);
    switch (line.action) {
      case CommandLine::Action::kHelp:
        console.print(help_text());
        return 0;
      case CommandLine::Action::kVersion:
        console.print(version_text());
        return 0;
      case CommandLine::Action::kRefuse:
      case CommandLine::Action::kConvert:
        break;
    }
    console.print("\nVARDEK - HPGL-Zeichnung nach METAFONT-Zeichen\n\n");
    if (line.action == CommandLine::Action::kRefuse) {
      console.print(line.problem + usage_text());
      return 1;
    }
    return convert(line.settings, line.height_text, console, in_pass);
  } catch (const std::bad_alloc&) {
    // Whatever the run had begun is undone on the way here; the METAFONT
    // file among it.
    console.print(in_pass ? "\n- Nicht genug Arbeitsspeicher\n" : "- Nicht genug Arbeitsspeicher\n");
    return 1;
  }
}

}  // namespace vardek
