// The stores over an empty temporary spool file, with their console
// recorded, for the tests of the stores and of the writers.

#ifndef VARDEK_TESTS_STORE_FIXTURE_H_
#define VARDEK_TESTS_STORE_FIXTURE_H_

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "store/path_store.h"
#include "store/progress.h"
#include "store/segment_store.h"
#include "support/recording_console.h"
#include "support/test_support.h"

namespace vardek::test {

struct StoreFixture {
  ScratchDir dir;
  std::ostringstream console_text;
  RecordingConsole console{console_text};
  Progress progress{console};
  int fd = ::open((dir / "spool").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  SegmentStore store{fd, progress};

  StoreFixture() = default;
  StoreFixture(const StoreFixture&) = delete;
  StoreFixture& operator=(const StoreFixture&) = delete;
  ~StoreFixture() { ::close(fd); }
};

// A path store over the same spool, in place of the segment store.
struct PathStoreFixture : StoreFixture {
  explicit PathStoreFixture(PathUnits units = PathUnits::kExact) : paths(fd, progress, units) {}
  PathStore paths;
  // Every point stored, read back from the start.
  std::vector<PathPoint> load_all() {
    std::vector<PathPoint> out(paths.record_count() + 5);
    EXPECT_TRUE(paths.start_reading());
    out.resize(paths.load_points(out.data(), out.size()));
    EXPECT_FALSE(paths.read_failed());
    return out;
  }
};

}  // namespace vardek::test

#endif  // VARDEK_TESTS_STORE_FIXTURE_H_
