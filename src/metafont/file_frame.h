// What every METAFONT file vardek writes has in common: its numbers (
// millimetres with three decimals), the scale that makes the drawing as
// high as asked, the lines around the draw statements, and the way the
// file is opened, checked, finished or discarded. The writers of the
// classic and the compact output fill in the statements between.

#ifndef VARDEK_METAFONT_FILE_FRAME_H_
#define VARDEK_METAFONT_FILE_FRAME_H_

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/output_file.h"
#include "geometry/plot_types.h"
#include "metafont/character.h"
#include "metafont/message_sink.h"

namespace vardek {

// Room enough for any number printed by format_millimetres or
// format_precise_millimetres.
inline constexpr int kMaxNumberChars = 64;

// Writes `value` widened to double as "%4.3f" prints it: the exact value of
// the float rounded to three decimals, halfway cases to even, '-' for any
// negative sign (so -0.000 appears). Returns the end.
char* format_millimetres(char* out, float value);

// Writes `value` with three decimals, rounded to the nearest thousandth;
// for numbers that are not floats' (the standard reading's). Returns the
// end.
char* format_precise_millimetres(char* out, double value);

// Copies `text` to `out`; returns the end.
inline char* append_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The single-precision values the classic numbers come from: width =
// span_x * height / span_y and scale = height / span_y, formed in double
// precision and rounded to single precision.
struct CharacterScale {
  float width_mm;
  float scale;  // millimetres per plotter unit
};
CharacterScale compute_scale(const DrawingExtent& extent, float height_mm);
// A coordinate offset from the drawing's minimum, scaled and rounded to
// single precision.
float scale_coordinate(std::int32_t offset, float scale);

// Offsets from the drawing's minimum lie in 0..65535 and x and y share one
// scale, so each offset is formatted once and its text reused: big drawings
// repeat the same offsets millions of times.
class CoordinateText {
 public:
  // Offsets from 0 to `max_offset` are formatted here, at most 65536 of them.
  CoordinateText(float scale, std::int32_t max_offset);

  // Writes the millimetres of `offset` as format_millimetres does.
  char* append(char* out, std::int32_t offset) const {
    if (static_cast<std::uint32_t>(offset) >= slots_.size()) {
      return format_millimetres(out, scale_coordinate(offset, scale_));
    }
    const Slot& slot = slots_[static_cast<std::size_t>(offset)];
    std::memcpy(out, slot.text, sizeof slot.text);  // fixed size: one move
    return out + slot.size;
  }

 private:
  static constexpr std::int32_t kOffsets = 65536;
  struct Slot {
    char text[15];
    unsigned char size;
  };
  float scale_;
  std::vector<Slot> slots_;
};

// `value` as format_millimetres or format_precise_millimetres writes it.
std::string millimetres_text(float value);
std::string precise_millimetres_text(double value);

// The beginchar line (the settings' character and height, the width as
// written) and the pickup line of the settings' pen.
std::string character_head(const Character& settings, std::string_view width_mm);

// What the statements between head and tail came to.
enum class BodyResult {
  kWritten,          // every record stored was read back and written
  kSpoolUnreadable,  // the spool failed, or gave back fewer records
};

// Writes a METAFONT file: prints the writing pass's message, opens the
// file (refused when it is the spool or the `drawing`, before anything is
// written), writes the comment line, mode_setup and the character's head,
// then hands the file to `body` for the statements, and ends it with
// endchar and end. Anything the pass needs must be allocated before this
// is called. The file is replaced whole once it is complete (see
// OutputFile): until then every failure (body, writing, closing, an
// exception on its way through) and the signals of InterruptGuard leave
// the old file as it was and no new one. An output written where it is
// is discarded instead once it has been emptied. Reports failures on the
// console; returns the exit status.
int write_metafont_file(const Character& settings, std::string_view width_mm, const FileIdentity& drawing,
                        int spool_fd, MessageSink& console,
                        const std::function<BodyResult(OutputFile&)>& body);

}  // namespace vardek

#endif  // VARDEK_METAFONT_FILE_FRAME_H_
