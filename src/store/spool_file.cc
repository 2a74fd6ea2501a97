// The run's spool file; tested in tests/store/spool_file_test.cc and
// tests/program/cleanup_test.cc.

#include "store/spool_file.h"

#include "platform/files.h"

namespace vardek {

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) close_file(fd_);
}

bool SpoolFile::create(bool unnamed) {
  // The open descriptor is all the run needs: the file has no name, or
  // loses it at once.
  fd_ = create_private_file(kPattern, unnamed);
  return fd_ >= 0;
}

}  // namespace vardek
