// The writing pass: scales the stored segments so that the drawing is
// `height_mm` high and writes a METAFONT source defining one character
// ("Z" unless the settings say otherwise), every segment a draw statement
// with a round pen (0.3 mm unless the settings say otherwise).
//
// The numbers follow metafont_file.h: classic single-precision arithmetic
// and "%4.3f" digits.

#ifndef VARDEK_METAFONT_CLASSIC_WRITER_H_
#define VARDEK_METAFONT_CLASSIC_WRITER_H_

#include <string>

#include "metafont/file_frame.h"
#include "platform/files.h"
#include "geometry/plot_types.h"
#include "metafont/character.h"
#include "metafont/message_sink.h"
#include "store/segment_store.h"

namespace vardek {

// Runs the writing pass over a store whose reading pass has finished and
// returns the exit status: 0 when the METAFONT file is complete, 1 after an
// error, which has been reported on the console. The METAFONT file is
// refused when it is the spool or the `drawing`, and replaced only once it
// is complete (see OutputFile): any failure, an exception on its way
// through and SIGINT, SIGTERM, SIGHUP or SIGQUIT leave the old file as it
// was and discard the new one (see DiscardPlan), and the signals then end
// the process. Up to `helpers`
// threads format the draw statements while the calling thread reads the
// spool and writes the file; the file is the same for any number, 0
// included.
int write_metafont(const Character& settings, SegmentStore& store, const FileIdentity& drawing,
                   MessageSink& console, unsigned helpers);

}  // namespace vardek

#endif  // VARDEK_METAFONT_CLASSIC_WRITER_H_
