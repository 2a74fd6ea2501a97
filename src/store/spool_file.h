// The spool file of one run, in the current directory: a file without a
// name where the file system allows, otherwise created exclusively under a
// name unique to the run and removed from the directory at once. The
// storage goes when this object closes the descriptor. Messages name it by
// its pattern.

#ifndef VARDEK_STORE_SPOOL_FILE_H_
#define VARDEK_STORE_SPOOL_FILE_H_

namespace vardek {

class SpoolFile {
 public:
  static constexpr char kPattern[] = "VARDEK-XXXXXX.TMP";

  SpoolFile() = default;
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Creates the file; false when it cannot be created. With `unnamed`
  // false it never tries a file without a name.
  bool create(bool unnamed = true);
  int fd() const { return fd_; }
  static constexpr const char* name() { return kPattern; }

 private:
  int fd_ = -1;
};

}  // namespace vardek

#endif  // VARDEK_STORE_SPOOL_FILE_H_
