// The run driver: the height, the two passes and every console line of a
// conversion; tested in tests/app/run_test.cc and tests/program/.

#include "app/run.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "app/console.h"
#include "app/messages.h"
#include "app/options.h"
#include "app/tex_files.h"
#include "classic/interpreter.h"
#include "geometry/plot_types.h"
#include "metafont/classic_writer.h"
#include "metafont/compact_writer.h"
#include "metafont/font_characters.h"
#include "metafont/font_file.h"
#include "platform/byte_source.h"
#include "platform/digits.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/ordered_pool.h"
#include "platform/output_set.h"
#include "platform/signals.h"
#include "standard/parallel_scan.h"
#include "standard/plotter.h"
#include "store/path_store.h"
#include "store/segment_store.h"
#include "store/spool_file.h"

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
  // The same integer as the classic reading's coordinates, '+' allowed.
  return scan_int16(text, text + std::strlen(text), true, height);
}

namespace {

// What the passes of a conversion share once the drawing is open and the
// spool created.
struct Passes {
  const RunSettings& settings;
  Console& console;
  InputFile& hpgl;
  const FileIdentity& drawing;
  int spool_fd;
  Progress& progress;
  FileSource& raw;  // the drawing's bytes
  unsigned helpers;
  InterruptGuard& guard;
  // With --tex, the TeX files' names and the set the METAFONT file joins.
  const TexNames& tex;
  OutputSet* outputs;

  const Character& character() const { return settings.character; }

  // The end of the reading pass (`complete`: the drawing was read to its
  // end), then the spool written out: false after a reported failure.
  template <typename Store>
  bool finish_reading(bool complete, Store& store) {
    hpgl.close();
    if (!complete) {
      console.print(message::cannot_read_drawing(character().drawing_name));
      return false;
    }
    if (!store.flush()) {
      console.print(message::cannot_write_spool());
      return false;
    }
    return true;
  }

  // Announces the writing pass, or says why there is none: false when the
  // drawing has no height.
  template <typename Writer>
  bool announce_writing(const Writer& writer) {
    if (writer.lacks_height()) {
      console.print(message::kNoHeight);
      return false;
    }
    console.print(message::writing(character().metafont_name));
    return true;
  }

  // With --append, waits for the font's lock (file_lock.h), so that runs
  // adding to one font take turns; `lock` holds it until the writer has
  // put the new font in place. A wait that lasts is shown at once, into
  // a pipe or a log as on a terminal.
  void lock_font(FileLock& lock) {
    if (!character().append) return;
    lock.acquire(character().metafont_name, [&] {
      console.print(message::waiting_for_font(character().metafont_name));
      console.flush();
    });
  }

  // Says what the writing pass came to; returns the exit status. With
  // --tex a METAFONT file written waits for its TeX files, and all are put
  // in place together.
  int report(WriteOutcome outcome) {
    console.print(message::written(outcome, character().metafont_name, character().tex_name));
    if (outcome != WriteOutcome::kWritten) return 1;
    return outputs == nullptr || finish_tex() ? 0 : 1;
  }

  // The TeX files made from the METAFONT file waiting in the set, then
  // every file put in place; false after a reported failure (every file as
  // it was).
  bool finish_tex() {
    console.print(message::writing_tex(tex.tfm, tex.pfb, tex.map));
    const TexResult result = write_tex_files(tex, *outputs, guard, helpers);
    switch (result.outcome) {
      case TexOutcome::kWritten:
        for (const std::uint8_t code : result.coarse) console.print(message::coarse_arcs(code));
        break;
      case TexOutcome::kUnreadable:
        console.print(message::tex_unreadable(tex.metafont));
        return false;
      case TexOutcome::kNotUnderstood:
        console.print(message::tex_not_understood(tex.metafont, result.line));
        return false;
      case TexOutcome::kTooWide:
        console.print(message::tex_too_wide(result.code));
        return false;
      case TexOutcome::kTooManyPoints:
        console.print(message::tex_too_many_points(result.code, result.points));
        return false;
      case TexOutcome::kCannotWrite:
        console.print(message::cannot_write_tex(result.file));
        return false;
    }
    if (!outputs->commit()) {
      console.print(message::cannot_replace_files());
      return false;
    }
    return true;
  }

  int write_classic(SegmentStore& store) {
    ClassicWriter writer(character(), store, helpers);
    if (!announce_writing(writer)) return 1;
    FileLock lock;
    lock_font(lock);
    return report(writer.write(drawing, &guard));
  }

  // The compact writing pass; a file written is followed by what METAFONT
  // will make of it (the status stays 0).
  int write_compact(PathStore& store) {
    CompactWriter writer(character(), store, helpers);
    if (!announce_writing(writer)) return 1;
    FileLock lock;
    lock_font(lock);
    const CompactResult result = writer.write(drawing, &guard);
    if (report(result.outcome) != 0) return 1;
    if (result.beyond_reach()) console.print(message::beyond_reach(result.reach_mm));
    if (result.beyond_memory()) console.print(message::beyond_memory(result.metafont_words));
    // A character METAFONT stops on takes no time worth a word.
    if (result.slow() && !result.beyond_reach() && !result.beyond_memory()) {
      console.print(message::slow(result.metafont_seconds));
    }
    if (result.no_ink) console.print(message::kNoInk);
    return 0;
  }

  // Read as a plotter reads: carriage returns and bytes from 0x80 up stay.
  int convert_standard() {
    PathStore store(spool_fd, progress, PathUnits::kExact);
    Hpgl2Plotter plotter(store, HersheyFont::path_of(settings.font));
    const bool complete = scan_drawing(raw, plotter, helpers);
    plotter.finish();
    if (!finish_reading(complete, store)) return 1;
    if (plotter.ink_exhausted()) {
      console.print(message::too_much_ink());
      return 1;
    }
    if (plotter.font_failed()) {
      console.print(message::unreadable_font(plotter.font_path()));
      return 1;
    }
    return write_compact(store);
  }

  // The classic reading takes the drawing as a DOS program read text.
  bool interpret(SegmentSink& sink) {
    DosTextSource text(raw);
    HpglInterpreter interpreter(sink, helpers);
    return interpreter.read_statements(text);
  }

  int convert_compact() {
    PathStore store(spool_fd, progress, PathUnits::kPlotterUnits);
    SegmentPaths paths(store);
    if (!finish_reading(interpret(paths), store)) return 1;
    return write_compact(store);
  }

  int convert_classic() {
    SegmentStore store(spool_fd, progress);
    if (!finish_reading(interpret(store), store)) return 1;
    return write_classic(store);
  }
};

// The conversion itself; `in_pass` tells whether a pass has begun (its dots
// may stand on the console).
int convert(RunSettings settings, const std::string& height_text, const std::string& depth_text, Console& console,
            bool& in_pass) {
  std::int32_t height;
  if (!parse_height(height_text.c_str(), height)) {
    console.print(message::kBadHeight);
    return 1;
  }
  settings.character.height_mm = static_cast<float>(height);
  const Character& character = settings.character;
  // From here on a signal that ends the run says so, and leaves the
  // METAFONT file as it was.
  InterruptGuard guard(message::interrupted(character.metafont_name, settings.tex));
  // A depth lies within the character: up to its height.
  if (character.depth_thousandths != 0 && character.depth_thousandths > std::int64_t{height} * 1000) {
    console.print(depth_problem(depth_text) + usage_text());
    return 1;
  }

  // --tex writes four files that are replaced together: each must be a
  // regular file, or nothing yet.
  TexNames tex;
  if (settings.tex) {
    if (!tex_names(character.metafont_name, tex)) {
      console.print(message::tex_bad_name(tex.font));
      return 1;
    }
    const std::string irregular = irregular_output(tex);
    if (!irregular.empty()) {
      console.print(message::tex_irregular_output(irregular));
      return 1;
    }
  }

  InputFile hpgl(open_for_reading(character.drawing_name));
  if (hpgl.fd() < 0) {
    console.print(message::cannot_open_drawing(character.drawing_name));
    return 1;
  }
  FileIdentity drawing;
  identify(hpgl.fd(), drawing);
  if (names_same_file(hpgl.fd(), character.metafont_name)) {
    console.print(message::would_overwrite_drawing(character.metafont_name));
    return 1;
  }
  if (character.append) {
    // A file that is no font of vardek's, or a name another character
    // of the font has, is refused before any work (and the name once
    // more by the writer, under the font's lock).
    FontListing listing;
    switch (read_font_listing(character.metafont_name, listing)) {
      case FontCheck::kMissing:
        break;
      case FontCheck::kFont:
        if (named_elsewhere(listing, character.tex_name, character_code(character.code)) != nullptr) {
          console.print(message::name_taken(character.metafont_name, character.tex_name));
          return 1;
        }
        break;
      case FontCheck::kForeign:
        console.print(message::not_a_font(character.metafont_name));
        return 1;
      case FontCheck::kUnreadable:
        console.print(message::cannot_read_font(character.metafont_name));
        return 1;
    }
  }
  SpoolFile spool;
  if (!spool.create()) {
    console.print(message::cannot_create_spool());
    return 1;
  }

  // The files of a --tex run, gathered from here on; those the run does
  // not put in place go when it ends.
  std::optional<OutputSet> outputs;
  if (settings.tex) outputs.emplace(guard);

  // Both passes hand work to up to three more processors.
  const unsigned helpers = std::min(usable_processors() - 1, 3u);
  console.print(message::reading(character.drawing_name));
  in_pass = true;
  ConsoleDots dots(console);
  Progress progress(dots);
  FileSource raw(hpgl.fd());
  Passes passes{.settings = settings,
                .console = console,
                .hpgl = hpgl,
                .drawing = drawing,
                .spool_fd = spool.fd(),
                .progress = progress,
                .raw = raw,
                .helpers = helpers,
                .guard = guard,
                .tex = tex,
                .outputs = outputs ? &*outputs : nullptr};
  switch (settings.conversion) {
    case Conversion::kStandard:
      return passes.convert_standard();
    case Conversion::kCompact:
      return passes.convert_compact();
    case Conversion::kClassic:
      break;
  }
  return passes.convert_classic();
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
    console.print(message::kBanner);
    if (line.action == CommandLine::Action::kRefuse) {
      console.print(line.problem + usage_text());
      return 1;
    }
    return convert(line.settings, line.height_text, line.depth_text, console, in_pass);
  } catch (const std::bad_alloc&) {
    // Whatever the run had begun is undone on the way here; the METAFONT
    // file among it.
    console.print(message::out_of_memory(in_pass));
    return 1;
  }
}

}  // namespace vardek
