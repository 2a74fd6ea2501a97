// The METAFONT file as the run writes it: through a large buffer, into a
// new file that replaces the output only once it is complete, or in place
// where that is how the output has to be written.

#ifndef VARDEK_PLATFORM_OUTPUT_FILE_H_
#define VARDEK_PLATFORM_OUTPUT_FILE_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/io_buffer.h"
#include "platform/output_set.h"
#include "platform/signals.h"

namespace vardek {

// An output file written through a large buffer. A regular file, and a
// name where nothing is yet, is replaced whole: the content goes to a new
// file beside it (same directory, created exclusively under the hidden
// name ".NAME.XXXXXX"), which close() renames over the name once it is
// complete. A symbolic link is followed, so the file it leads to is
// replaced and the link stays. The new file takes the old one's permission
// bits, and its owner and group where the system lets us (as root);
// without an old file it gets 0666 less the umask. A file we may not
// write is refused as if it were opened in place. Until the rename the
// old file is as it was: every failure (a write, a close, the rename, an
// exception on its way through, this object going away first) and the
// signals of the guard remove the new file, as DiscardPlan describes.
//
// Some outputs are written where they are, as they always were: devices,
// FIFOs, a file that is one of the standard descriptors' (/dev/stdout),
// a name that the links on the way do not lead to (/proc/self/fd/N), and
// a regular file whose directory will not take a new file (or, in a
// directory with the sticky bit, let us replace one that is not ours)
// while the file itself may be written. Such an output is opened without
// being emptied, so that it can be checked before anything happens to it;
// start() empties it, and from then on the content is the run's: unless
// close() succeeds, the file is discarded as DiscardPlan describes.
//
// Any failed write is remembered: once failed, later writes are discarded
// and close() reports the failure.
//
// Opened under a guard that gathers a set of outputs (output_set.h), the
// file joins the set: it is only ever written beside its output (an
// output that would be written in place is refused), close() completes it
// without renaming it, and the set puts it in place with the others.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing: creates the new file beside it, or opens it
  // where it is without emptying it. False when neither can be done. With
  // a guard, a signal discards the new file from the moment it exists, a
  // file this call created where it is, and a started file.
  bool open(const std::string& path, InterruptGuard* guard = nullptr);
  // The identity of the output: the file that is there (a replaced file's,
  // not the new one's), or the new file's when there was none.
  const FileIdentity& identity() const { return identity_; }
  // Empties a file written where it is, if regular (others are written as
  // they are); false when it cannot be emptied. A new file beside the
  // output is started from the moment it exists.
  bool start();
  // open() and start() in one.
  bool create(const std::string& path) { return open(path) && start(); }
  // True when the output is replaced by a new file on close() (or, in a
  // set, when the set commits).
  bool replaces() const { return replacing_; }

  void write(const char* data, std::size_t size) {
    if (size <= buffer_.size() - used_) {
      std::copy(data, data + size, buffer_.data() + used_);
      used_ += size;
    } else {
      write_slow(data, size);
    }
  }
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Writes a large block without copying it: what is buffered goes first,
  // then the block itself.
  void write_block(const char* data, std::size_t size);

  // Writes out the buffer; false once any write has failed.
  bool flush();
  // Flushes and closes, and puts a new file in the output's place; true
  // when the output is complete. Otherwise a started file is discarded.
  // Safe to call twice. A file of a set is handed to the set complete.
  bool close();
  // Gives the file up: a started file is discarded, then closed.
  void discard() { end(started_); }
  bool failed() const { return failed_; }
  int fd() const { return plan_.fd; }

 private:
  // Opens a new file beside the output if it is to be replaced (kBeside),
  // fails (kFailed), or says that the output is to be written where it is
  // (kInPlace).
  enum class Opened { kBeside, kFailed, kInPlace };
  Opened open_replacing(const std::string& path);
  // Creates the new file beside `target`, taking over `old`'s permission
  // bits, owner and group (nullptr when there is no old file).
  bool open_beside(const std::string& target, const struct stat* old);
  // Opens `path` itself, creating it when it does not exist.
  bool open_in_place(const std::string& path);
  void write_slow(const char* data, std::size_t size);
  // The content is the run's from now on: registers the plan.
  void take_over();
  // Discards a started file if asked, then closes the descriptor.
  void end(bool discard);

  DiscardPlan plan_;
  std::string path_;    // the name the plan removes
  std::string target_;  // the name a new file is renamed to
  std::string given_;   // the name open() was given
  FileIdentity identity_;
  InterruptGuard* guard_ = nullptr;
  OutputSet* set_ = nullptr;             // the set the file joins, if any
  OutputSet::Member* member_ = nullptr;  // its place there, once it exists
  bool replacing_ = false;
  bool started_ = false;
  bool failed_ = false;
  IoBuffer buffer_{256 * 1024};
  std::size_t used_ = 0;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_OUTPUT_FILE_H_
