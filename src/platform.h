// The small layer between the converter and the operating system: byte
// sources for the drawing, buffered output files, the unique spool file,
// file identity checks, and the console.
//
// Everything above this layer speaks in terms of these classes only, so
// the interpreter, the store and the writer can be driven from memory and
// temporary files in tests.

#ifndef VARDEK_PLATFORM_H_
#define VARDEK_PLATFORM_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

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

// Opens an existing file for reading. Returns the descriptor, or -1 when the
// path cannot be opened or names a directory.
int open_for_reading(const std::string& path);

// True when `path` names the same file (device and inode) as the open
// descriptor `fd`, whatever the spelling or links on the way.
bool names_same_file(int fd, const std::string& path);

// Creates a new file in the current directory from `pattern`, whose "XXXXXX"
// is replaced by six random characters. The file is created exclusively with
// mode 0600, so an existing file or symbolic link of that name is never
// opened. Returns the read-write descriptor and stores the name in `name`,
// or returns -1.
int create_unique_file(const char* pattern, std::string& name);

// Writes all of `data`, retrying after interruptions; false on any error.
bool write_fully(int fd, const char* data, std::size_t size);

// Moves an open file back to its first byte; false on failure.
bool rewind_file(int fd);

// True when the descriptor refers to a regular file.
bool is_regular_file(int fd);

// Closes a descriptor; false when the close reported an error.
bool close_file(int fd);

// Deletes a file by name; errors are ignored.
void remove_file(const std::string& path);

// True when the descriptor is a terminal.
bool is_terminal(int fd);

// An output file written through a large buffer. Any failed write is
// remembered: once failed, later writes are discarded and close() reports
// the failure.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or empties `path` for writing. False when it cannot be created.
  bool create(const std::string& path);
  // Takes over an open descriptor for writing.
  void adopt(int fd) { fd_ = fd; }

  void write(const char* data, std::size_t size) {
    if (size <= buffer_.size() - used_) {
      std::copy(data, data + size, buffer_.data() + used_);
      used_ += size;
    } else {
      write_slow(data, size);
    }
  }
  void write(std::string_view text) { write(text.data(), text.size()); }

  // Room for `size` bytes at the end of the buffer, to be committed with
  // commit(); `size` must not exceed kReserveLimit.
  static constexpr std::size_t kReserveLimit = 4096;
  char* reserve(std::size_t size) {
    if (buffer_.size() - used_ < size) flush();
    return buffer_.data() + used_;
  }
  void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

  // Writes out the buffer; false once any write has failed.
  bool flush();
  // Flushes and closes; false when anything failed. Safe to call twice.
  bool close();
  bool failed() const { return failed_; }
  int fd() const { return fd_; }

 private:
  void write_slow(const char* data, std::size_t size);

  int fd_ = -1;
  bool failed_ = false;
  IoBuffer buffer_{256 * 1024};
  std::size_t used_ = 0;
};

// The end of most console messages: a file name in double quotes, then the
// line feed.
inline std::string quoted(const std::string& name) { return "\"" + name + "\"\n"; }

// Where the user reads progress and messages. On a terminal each progress
// dot is shown at once; into a file or a pipe the output is buffered.
class Console {
 public:
  Console(std::ostream& out, bool interactive) : out_(out), interactive_(interactive) {}

  void print(std::string_view text) {
    out_ << text;
    if (interactive_) out_.flush();
  }
  void dot() {
    if (interactive_) {
      out_.put('.');
      out_.flush();
    } else {
      out_.rdbuf()->sputc('.');  // straight into the buffer, once per ten segments
    }
  }
  void flush() { out_.flush(); }

 private:
  std::ostream& out_;
  bool interactive_;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_H_
