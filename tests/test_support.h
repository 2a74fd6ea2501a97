// Helpers shared by the tests: scratch directories, whole-file reads and
// writes, and running the built program.

#ifndef VARDEK_TEST_SUPPORT_H_
#define VARDEK_TEST_SUPPORT_H_

#include <string>
#include <vector>

namespace vardek::test {

// A new empty directory, removed with everything in it when this goes away.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the directory, sorted.
  std::vector<std::string> list() const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);
bool file_exists(const std::string& path);

struct RunResult {
  int status = -1;     // exit status, or -1 when the process did not exit
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to the error stream
};

struct RunOptions {
  std::string cwd;                // where the program runs
  long file_size_limit = -1;      // RLIMIT_FSIZE in bytes (SIGXFSZ ignored)
  bool remove_cwd = false;        // delete the (empty) working directory first
  bool unprivileged = false;      // when run as root, run the program as nobody
  bool one_processor = false;     // let the program run on one processor only
};

// The peak resident memory of the last program run_program waited for, in KiB.
long last_peak_kib();

// Runs `program` with `args` (argv[0] is the program) and collects what it
// prints.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options);

// What the program prints first and on a wrong number of arguments, and
// the lines that open its two passes.
inline const std::string kBanner = "\nVARDEK - HPGL-Zeichnung nach METAFONT-Zeichen\n\n";
inline const std::string kUsage =
    "Aufruf: VARDEK [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\n";
inline std::string reading(const std::string& name) { return "- Lese HPGL-Datei \"" + name + "\"\n"; }
inline std::string writing(const std::string& name) {
  return "\n\n- Schreibe METAFONT-Datei \"" + name + "\"\n";
}

// The square of the worked example, 100 units a side.
inline const std::string kSquare = "IN;SP1;PU100,100;PD200,100;PA200,200,100,200,100,100;PU;";

// Runs `program` with `args` behind it as argv[0].
inline RunResult run_with_args(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(program, argv, options);
}

}  // namespace vardek::test

#endif  // VARDEK_TEST_SUPPORT_H_
