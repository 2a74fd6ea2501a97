// The small layer between the converter and the operating system: byte
// sources for the drawing, buffered output files, the unique spool file,
// file identity checks, and the console.
//
// Everything above this layer speaks in terms of these classes only, so
// the interpreter, the store and the writer can be driven from memory and
// temporary files in tests.

#ifndef VARDEK_PLATFORM_PLATFORM_H_
#define VARDEK_PLATFORM_PLATFORM_H_

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

namespace vardek {

// A block of memory for input or output, left uninitialised: the bytes are
// always written before they are read.
class IoBuffer {
 public:
  explicit IoBuffer(std::size_t size)
      : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

// A stream of bytes read in blocks.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills up to `capacity` bytes of `buffer`. Returns the number of bytes
  // delivered (at least 1), 0 at the end of the input, or -1 after a read
  // error. After 0 or -1 every later call returns the same.
  virtual std::ptrdiff_t read(char* buffer, std::size_t capacity) = 0;
};

// Reads an open file descriptor, which it does not own.
class FileSource : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
  std::ptrdiff_t final_ = 1;  // 0 or -1 once the input has ended
};

// Delivers a string held in memory, in pieces of at most `piece` bytes so
// that callers can be tested across block boundaries.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view text, std::size_t piece = SIZE_MAX)
      : text_(text), piece_(piece) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view text_;
  std::size_t piece_;
};

// Reads another source the way a DOS program reads a file in text mode:
// every carriage return is dropped, and a byte 0x1A ends the input for good.
class DosTextSource : public ByteSource {
 public:
  explicit DosTextSource(ByteSource& raw) : raw_(raw) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  ByteSource& raw_;
  bool ended_ = false;
};

// Gives /dev/null to any of the descriptors 0, 1 and 2 that is closed, so
// that no file the program opens later takes its number and receives what
// is meant for the console. False when one stays closed.
bool ensure_standard_descriptors();

// Opens an existing file for reading. Returns the descriptor, or -1 when the
// path cannot be opened or names a directory.
int open_for_reading(const std::string& path);

// The device and inode of a file: what makes it the same file under any
// name.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of an open descriptor; false when it cannot be found out.
bool identify(int fd, FileIdentity& identity);

// True when `path` names the same file (device and inode) as the open
// descriptor `fd`, whatever the spelling or links on the way.
bool names_same_file(int fd, const std::string& path);

// Creates a new file in the current directory from `pattern`, whose "XXXXXX"
// is replaced by six random characters. The file is created exclusively with
// mode 0600, so an existing file or symbolic link of that name is never
// opened. Returns the read-write descriptor and stores the name in `name`,
// or returns -1.
int create_unique_file(const char* pattern, std::string& name);

// Creates a read-write file of mode 0600 for the run's own use in the
// current directory that no name refers to: where the file system allows,
// it never has one (O_TMPFILE); otherwise it is created as
// create_unique_file does and its name removed at once. With `unnamed`
// false only the second way is tried. Returns the descriptor, or -1.
int create_private_file(const char* pattern, bool unnamed = true);

// Writes all of `data`, retrying after interruptions; false on any error.
bool write_fully(int fd, const char* data, std::size_t size);

// Moves an open file back to its first byte; false on failure.
bool rewind_file(int fd);

// Closes a descriptor; false when the close reported an error.
bool close_file(int fd);

// True when the descriptor is a terminal.
bool is_terminal(int fd);

// The number of processors this process may run on (at least 1).
unsigned usable_processors();

// Blocks every signal that does not come from the calling thread's own
// faults, so that signals sent to the process reach its main thread.
void keep_signals_off_this_thread();

// What to do with an output file that a run cannot finish, prepared when
// the file is opened so that a signal handler can carry it out: the open
// file is emptied (no other name keeps the content either), then its name
// is removed if it still refers to exactly that file (a regular file of
// the same device and inode, not a link to it). A file that is not regular
// (a device, a FIFO) is left alone. For a file written beside the output
// to replace it, `path` is that new file's name, so the output itself is
// never touched.
struct DiscardPlan {
  int fd = -1;
  const char* path = nullptr;
  FileIdentity identity;
  bool regular = false;
};
// Carries out a plan, with calls that are safe in a signal handler only.
void discard_output(const DiscardPlan& plan) noexcept;

// While one of these lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT first carry
// out the discard plan registered with it, then end the process as they
// would have without it, so the caller sees the signal. The handlers block
// all four signals while they run, so a second one cannot cut the cleanup
// short. One guard at a time; helper threads must keep the signals off
// (keep_signals_off_this_thread), so that the handler runs on the thread
// that writes the file and no write follows the cleanup.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // Registers the plan the handlers carry out; nullptr for none. The plan
  // must stay in place until it is replaced.
  void protect(const DiscardPlan* plan);

  // Holds the four signals back on this thread while it lives, so that a
  // file and its plan come into being together.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t saved_;  // the thread's signal mask before
  };

 private:
  struct sigaction previous_[4];  // the handlers before this guard
};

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
  // True when the output is replaced by a new file on close().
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
  // Safe to call twice.
  bool close();
  // Gives the file up: a started file is discarded, then closed.
  void discard() { end(started_); }
  bool failed() const { return failed_; }
  int fd() const { return plan_.fd; }

 private:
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
  FileIdentity identity_;
  InterruptGuard* guard_ = nullptr;
  bool replacing_ = false;
  bool started_ = false;
  bool failed_ = false;
  IoBuffer buffer_{256 * 1024};
  std::size_t used_ = 0;
};

// A ring of jobs that helper threads work on while one thread, the owner,
// fills them and takes them back in the order it handed them in. The
// owner fills next(), hands it in with submit(), and collects the oldest
// job with oldest() once it is done, then frees its place with release().
// Without helpers (none asked for, or none could be started) a job is done
// on the spot when it is handed in. An exception thrown by the work reaches
// the owner: at once without helpers, from oldest() with them. Helpers keep
// the process's signals off (keep_signals_off_this_thread).
template <typename Job>
class OrderedPool {
 public:
  // `work` is called once per job handed in, on a helper thread.
  // There are `jobs_per_helper` jobs for each helper that could be started
  // (one when none could), allocated here.
  OrderedPool(unsigned helpers, std::size_t jobs_per_helper, std::function<void(Job&)> work)
      : work_(std::move(work)) {
    try {
      for (unsigned i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this](std::stop_token stop) { run(stop); });
      }
    } catch (const std::system_error&) {
      // Fewer threads than asked for, perhaps none: the work still gets done.
    }
    slots_ = std::vector<Slot>(std::max<std::size_t>(1, helpers_.size() * jobs_per_helper));
  }

  // True when every place holds a job handed in and not yet released.
  bool full() const { return handed_in_ == slots_.size(); }
  bool empty() const { return handed_in_ == 0; }

  // The free job to fill next; only valid when not full().
  Job& next() { return slots_[(first_ + handed_in_) % slots_.size()].job; }
  void submit() {
    Slot& slot = slots_[(first_ + handed_in_) % slots_.size()];
    ++handed_in_;
    if (helpers_.empty()) {
      work_(slot.job);
      slot.done = true;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      slot.done = false;
      queue_.push_back(&slot);
    }
    work_ready_.notify_one();
  }

  // Waits until the oldest job handed in is done and returns it, or throws
  // what its work threw; only valid when not empty().
  Job& oldest() {
    Slot& slot = slots_[first_];
    if (!helpers_.empty()) {
      std::unique_lock lock(mutex_);
      job_done_.wait(lock, [&] { return slot.done; });
    }
    if (slot.error) std::rethrow_exception(std::exchange(slot.error, nullptr));
    return slot.job;
  }
  void release() {
    first_ = (first_ + 1) % slots_.size();
    --handed_in_;
  }

 private:
  struct Slot {
    Job job;
    bool done = false;  // guarded by mutex_ while helpers run
    std::exception_ptr error;  // what the work threw
  };

  void run(std::stop_token stop) {
    keep_signals_off_this_thread();
    for (;;) {
      Slot* slot;
      {
        std::unique_lock lock(mutex_);
        // False only when asked to stop with nothing left queued.
        if (!work_ready_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
        slot = queue_.front();
        queue_.pop_front();
      }
      std::exception_ptr error;
      try {
        work_(slot->job);
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        slot->error = error;
        slot->done = true;
      }
      job_done_.notify_all();
    }
  }

  std::function<void(Job&)> work_;
  std::vector<Slot> slots_;
  std::size_t first_ = 0;      // the oldest job handed in
  std::size_t handed_in_ = 0;  // jobs handed in and not released
  std::mutex mutex_;
  std::condition_variable_any work_ready_;
  std::condition_variable job_done_;
  std::deque<Slot*> queue_;
  std::vector<std::jthread> helpers_;  // last, so they stop before the rest goes
};

// The end of most console messages: a file name in double quotes, then the
// line feed.
inline std::string quoted(const std::string& name) { return "\"" + name + "\"\n"; }

// Where the user reads progress and messages. On a terminal messages and
// dots are shown as soon as they are printed; into a file or a pipe the
// output is buffered.
class Console {
 public:
  Console(std::ostream& out, bool interactive) : out_(out), interactive_(interactive) {}

  void print(std::string_view text) {
    out_ << text;
    if (interactive_) out_.flush();
  }
  // `count` dots at once, shown together on a terminal.
  void dots(std::size_t count) {
    static constexpr char kDots[] = "................................................................";
    for (std::size_t n; count > 0; count -= n) {
      n = std::min(count, sizeof kDots - 1);
      out_.rdbuf()->sputn(kDots, static_cast<std::streamsize>(n));
    }
    if (interactive_) out_.flush();
  }
  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
  bool interactive_;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_PLATFORM_H_
