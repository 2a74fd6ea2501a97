// A block of memory for input or output, left uninitialised: the bytes are
// always written before they are read. The buffers of the byte sources'
// readers, the output file and the spools are such blocks.

#ifndef VARDEK_PLATFORM_IO_BUFFER_H_
#define VARDEK_PLATFORM_IO_BUFFER_H_

#include <cstddef>
#include <memory>

namespace vardek {

class IoBuffer {
 public:
  explicit IoBuffer(std::size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_IO_BUFFER_H_
