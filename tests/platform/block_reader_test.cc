// The block reader (platform/block_reader.h): blocks that end behind a
// statement, the rest carried over, whatever pieces the input comes in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/block_reader.h"

namespace vardek {
namespace {

std::string text_of(const ByteBlock& block) { return {block.data(), block.size()}; }

// Reads `text` in blocks of at most `block_size` fresh bytes each, the
// input delivering `piece` bytes a read.
std::vector<std::string> blocks_of(const std::string& text, std::size_t piece, std::size_t block_size) {
  MemorySource source(text, piece);
  BlockReader reader(source);
  ByteBlock block;
  std::vector<std::string> blocks;
  for (;;) {
    reader.begin(block);
    const std::ptrdiff_t got = reader.read(block, block_size).got;
    if (block.size() > 0) blocks.push_back(text_of(block));
    if (got <= 0) return blocks;
  }
}

TEST(BlockReader, BlocksEndBehindTheLastSemicolon) {
  EXPECT_EQ(blocks_of("PA1;PA2;PA3", 100, 100), (std::vector<std::string>{"PA1;PA2;", "PA3"}));
  EXPECT_EQ(blocks_of("PA1;PA2;PA3", 5, 100), (std::vector<std::string>{"PA1;", "PA2;", "PA3"}))
      << "one read a block; what follows the ';' starts the next";
  EXPECT_EQ(blocks_of("PA12345;", 3, 100), (std::vector<std::string>{"PA1", "234", "5;"}))
      << "a block whose fresh bytes hold no ';' keeps them all";
  // Whatever the pieces: the blocks hold the input as it was, and a block
  // holds a ';' only as its last byte or not at all.
  const std::string text = "IN;SP1;PU0,0;PD10,0,10,10;;LBa;b\x03PU;PA";
  for (std::size_t piece = 1; piece <= 9; ++piece) {
    for (std::size_t block_size : {std::size_t{1}, std::size_t{4}, std::size_t{64}}) {
      std::string joined;
      for (const std::string& b : blocks_of(text, piece, block_size)) {
        joined += b;
        EXPECT_TRUE(b.back() == ';' || b.find(';') == std::string::npos) << piece << "/" << block_size << ": " << b;
      }
      EXPECT_EQ(joined, text) << piece << "/" << block_size;
    }
  }
}

TEST(BlockReader, CarriedStatementsAndReadErrors) {
  MemorySource source("tail;more", 100);
  BlockReader reader(source);
  ByteBlock block;
  reader.carry("1;2;3", 5);
  ASSERT_TRUE(reader.begin_with_carried_statements(block));
  EXPECT_EQ(text_of(block), "1;2;");
  EXPECT_FALSE(reader.begin_with_carried_statements(block)) << "'3' holds no ';'";
  reader.begin(block);
  EXPECT_EQ(text_of(block), "3");
  const BlockReader::Read read = reader.read(block, 100);
  EXPECT_EQ(read.got, 9);
  EXPECT_TRUE(read.cut);
  EXPECT_EQ(text_of(block), "3tail;");
  reader.begin(block);
  EXPECT_EQ(text_of(block), "more");

  struct Failing : ByteSource {
    std::ptrdiff_t read(char*, std::size_t) override { return -1; }
  } failing;
  BlockReader broken(failing);
  broken.carry("PA", 2);
  broken.begin(block);
  EXPECT_EQ(broken.read(block, 100).got, -1);
  EXPECT_EQ(text_of(block), "PA") << "the block is as it was";
}

}  // namespace
}  // namespace vardek
