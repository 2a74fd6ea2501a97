// Reading a drawing in large blocks that end behind a statement, for the
// readings that hand blocks to helper threads (classic/interpreter.cc,
// standard/parallel_scan.cc): each read puts a large piece of the input
// behind what a block holds, and the bytes after the last ';' among the
// fresh ones are carried over to the front of the next block, so that a
// block holds whole statements as far as ';' tells. Header-only: the
// readers' loops inline it.

#ifndef VARDEK_PLATFORM_BLOCK_READER_H_
#define VARDEK_PLATFORM_BLOCK_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace vardek {

// Bytes of the drawing, in memory that grows as needed and is kept from
// one block to the next.
class ByteBlock {
 public:
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  // Keeps the first `size` bytes (no more than are held or reserved).
  void resize(std::size_t size) { size_ = size; }
  // Makes room for `wanted` bytes in all; the bytes held stay.
  void reserve(std::size_t wanted) {
    if (wanted <= capacity_) return;
    const std::size_t grown = std::max(wanted, 2 * capacity_);
    auto larger = std::make_unique_for_overwrite<char[]>(grown);
    if (size_ > 0) std::memcpy(larger.get(), bytes_.get(), size_);
    bytes_ = std::move(larger);
    capacity_ = grown;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

class BlockReader {
 public:
  explicit BlockReader(ByteSource& input) : input_(input) {}

  // What one read came to: what ByteSource::read returned (the bytes read,
  // 0 at the end of the input, -1 after a read error), and whether the
  // block now ends behind a ';' of the fresh bytes.
  struct Read {
    std::ptrdiff_t got;
    bool cut;
  };

  // Starts `block` with the bytes carried over from the block before.
  void begin(ByteBlock& block) {
    block.resize(0);
    if (carry_.empty()) return;
    block.reserve(carry_.size());
    std::memcpy(block.data(), carry_.data(), carry_.size());
    block.resize(carry_.size());
    carry_.clear();
  }
  // When the bytes carried over hold a ';', starts `block` with them up to
  // and including the last one and returns true; the rest stays carried.
  bool begin_with_carried_statements(ByteBlock& block) {
    const void* semi = ::memrchr(carry_.data(), ';', carry_.size());
    if (semi == nullptr) return false;
    const auto cut = static_cast<std::size_t>(static_cast<const char*>(semi) + 1 - carry_.data());
    block.resize(0);
    block.reserve(cut);
    std::memcpy(block.data(), carry_.data(), cut);
    block.resize(cut);
    carry_.erase(0, cut);
    return true;
  }
  // Reads up to `size` bytes (one read) behind what `block` holds; the
  // bytes behind the last ';' among them are carried over.
  Read read(ByteBlock& block, std::size_t size) {
    block.reserve(block.size() + size);
    char* const fresh = block.data() + block.size();
    const std::ptrdiff_t got = input_.read(fresh, size);
    if (got <= 0) return {got, false};
    const std::size_t end = block.size() + static_cast<std::size_t>(got);
    const void* semi = ::memrchr(fresh, ';', static_cast<std::size_t>(got));
    if (semi == nullptr) {
      block.resize(end);
      return {got, false};
    }
    const auto cut = static_cast<std::size_t>(static_cast<const char*>(semi) + 1 - block.data());
    carry_.assign(block.data() + cut, end - cut);
    block.resize(cut);
    return {got, true};
  }

  // The input itself, for a reader that takes bytes past the blocks.
  ByteSource& input() { return input_; }
  // Carries `size` bytes at `bytes` over to the next block, in place of
  // any carried before.
  void carry(const char* bytes, std::size_t size) { carry_.assign(bytes, size); }

 private:
  ByteSource& input_;
  std::string carry_;  // the unfinished statement behind the last block
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_BLOCK_READER_H_
