// What every writing pass has in common: the lines around the statements
// (the comment line, mode_setup, a font's head, the character's head;
// endchar and end), the old font around them when --append adds to one,
// the way the file is opened, checked, finished or discarded, the check
// that the spool gave back every record stored, and what the pass came to.
// The writers of the classic and the compact output fill in the
// statements between.

#ifndef VARDEK_METAFONT_FILE_FRAME_H_
#define VARDEK_METAFONT_FILE_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "metafont/character.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/signals.h"

namespace vardek {

// What a writing pass came to. Only kWritten leaves a new METAFONT file;
// after any other the file that was there is as it was.
enum class WriteOutcome {
  kWritten,          // the file is complete
  kNoHeight,         // the drawing has no height to scale: nothing was touched
  kCannotCreate,     // the file could not be opened or emptied
  kIsTheDrawing,     // the file is the drawing or the spool: refused
  kSpoolUnreadable,  // the spool failed, or gave back fewer records
  kCannotWrite,      // writing or closing the file failed
  kNotAFont,         // --append: the file is no font vardek wrote
  kFontUnreadable,   // --append: the old font cannot be read
  kNameTaken,        // --append: another character of the font has the name
};

// How many of `helpers` a pass over `records` records, read back in chunks
// of `chunk_records`, takes on: a drawing of one chunk is not worth a
// thread; otherwise all of them.
inline unsigned pass_helpers(std::uint64_t records, std::size_t chunk_records, unsigned helpers) {
  return records <= chunk_records ? 0 : helpers;
}

// Writes a METAFONT file: opens the file (refused when it is the spool at
// `spool_fd` or the `drawing`, before anything is written), writes the
// comment line, mode_setup and, for a font, its head (font_head.h), then
// the character's head (its width as `width_mm` says), hands the file to
// `body` for the statements, and ends the character with endchar and the
// file with end. With --append and a font there, the new file is that
// font with the character added before its end, or put in the place of
// the character of its code (font_file.h): its head and other characters
// byte for byte; the character replaced takes its name and code point
// along, and the name of the new one must be no other character's there
// (refused with kNameTaken). A font that is no font of vardek's, or one that could
// not be replaced whole (an output written where it is), is refused
// before anything is written. `body` returns false when the spool could
// not be read back whole. Anything the pass needs must be allocated before
// this is called. The file is replaced whole once it is complete (see
// OutputFile): until then every failure (body, writing, closing, an
// exception on its way through) and the signals of the `guard` (when
// there is one) leave the old file as it was and no new one. An output
// written where it is is discarded instead once it has been emptied.
WriteOutcome write_metafont_file(const Character& character, std::string_view width_mm, const FileIdentity& drawing,
                                 InterruptGuard* guard, int spool_fd, const std::function<bool(OutputFile&)>& body);

// write_metafont_file with the statements that `draw` writes from `store`
// (a SegmentStore or a PathStore whose reading pass has finished), which
// reads the spool back from its start. `draw` returns the number of records
// it read back; every one of the `stored` records must come back, so that a
// spool that lost records (or was emptied under the run) never passes for
// a smaller drawing.
template <typename Store, typename Draw>
WriteOutcome write_from_spool(const Character& character, std::string_view width_mm, const FileIdentity& drawing,
                              InterruptGuard* guard, Store& store, std::uint64_t stored, Draw&& draw) {
  return write_metafont_file(character, width_mm, drawing, guard, store.spool_fd(), [&](OutputFile& out) {
    if (!store.start_reading()) return false;
    const std::uint64_t loaded = draw(out);
    return !store.read_failed() && (out.failed() || loaded == stored);
  });
}

}  // namespace vardek

#endif  // VARDEK_METAFONT_FILE_FRAME_H_
