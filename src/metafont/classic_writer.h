// The writing pass of the classic output: scales the stored segments so
// that the drawing is as high as the character asks and writes a METAFONT
// source defining that one character, every segment a draw statement with
// the character's round pen.
//
// The numbers follow numbers.h: classic single-precision arithmetic and
// "%4.3f" digits.

#ifndef VARDEK_METAFONT_CLASSIC_WRITER_H_
#define VARDEK_METAFONT_CLASSIC_WRITER_H_

#include <memory>

#include "metafont/character.h"
#include "metafont/file_frame.h"
#include "platform/files.h"
#include "store/segment_store.h"

namespace vardek {

// The pass in two steps, so that the caller can announce it in between:
// the constructor makes ready everything the pass needs, before any file
// is touched (running out of memory never costs the file that was there),
// and write() writes the file.
class ClassicWriter {
 public:
  // Over a store whose reading pass has finished. Up to `helpers` threads
  // will format the draw statements while the calling thread reads the
  // spool and writes the file; the file is the same for any number, 0
  // included. A drawing without height gets nothing made ready.
  ClassicWriter(const Character& character, SegmentStore& store, unsigned helpers);
  ~ClassicWriter();
  ClassicWriter(const ClassicWriter&) = delete;
  ClassicWriter& operator=(const ClassicWriter&) = delete;

  // True when the drawing's segments all lie at one height, so that no
  // scale makes it as high as asked: write() writes nothing.
  bool lacks_height() const { return !pass_; }

  // Writes the METAFONT file, as write_metafont_file does (refused when it
  // is the spool or the `drawing`; replaced only once complete; any
  // failure, an exception on its way through and the signals of
  // the `guard` leave the old file as it was).
  WriteOutcome write(const FileIdentity& drawing, InterruptGuard* guard = nullptr);

 private:
  struct Pass;  // what the pass made ready

  const Character& character_;
  SegmentStore& store_;
  std::unique_ptr<Pass> pass_;
};

}  // namespace vardek

#endif  // VARDEK_METAFONT_CLASSIC_WRITER_H_
