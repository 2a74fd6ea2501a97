// Where the readers take the drawing from: a stream of bytes read in
// blocks, from an open file or from memory, and the DOS text-mode view of
// another stream. Everything above reads through ByteSource only, so that
// the readings can be driven from memory in tests and fuzzing.

#ifndef VARDEK_PLATFORM_BYTE_SOURCE_H_
#define VARDEK_PLATFORM_BYTE_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vardek {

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

// Reads an open file descriptor, which it does not own, from `offset` on
// by positioned reads (read_at): the descriptor's own offset stays where it
// is, so a file still open for writing can be read back from its start.
class FileSourceAt : public ByteSource {
 public:
  explicit FileSourceAt(int fd, std::uint64_t offset = 0) : fd_(fd), offset_(offset) {}
  std::ptrdiff_t read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
  std::uint64_t offset_;
  std::ptrdiff_t final_ = 1;  // 0 or -1 once the input has ended
};

// Delivers a string held in memory, in pieces of at most `piece` bytes so
// that callers can be tested across block boundaries.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view text, std::size_t piece = SIZE_MAX) : text_(text), piece_(piece) {}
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

}  // namespace vardek

#endif  // VARDEK_PLATFORM_BYTE_SOURCE_H_
