// A segment store over an empty temporary spool file, with its console
// captured, for the tests of the store and of the writer.

#ifndef VARDEK_TESTS_STORE_FIXTURE_H_
#define VARDEK_TESTS_STORE_FIXTURE_H_

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "platform/platform.h"
#include "store/segment_store.h"
#include "support/test_support.h"

namespace vardek::test {

struct StoreFixture {
  ScratchDir dir;
  std::ostringstream console_text;
  Console console{console_text, false};
  Progress progress{console};
  int fd = ::open((dir / "spool").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  SegmentStore store{fd, progress};

  StoreFixture() = default;
  StoreFixture(const StoreFixture&) = delete;
  StoreFixture& operator=(const StoreFixture&) = delete;
  ~StoreFixture() { ::close(fd); }
};

}  // namespace vardek::test

#endif  // VARDEK_TESTS_STORE_FIXTURE_H_
