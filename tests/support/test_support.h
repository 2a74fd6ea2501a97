// Helpers shared by the tests: scratch directories, whole-file reads and
// writes, and running the built program.

#ifndef VARDEK_TEST_SUPPORT_H_
#define VARDEK_TEST_SUPPORT_H_

#include <sys/stat.h>

#include <cstdint>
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
// The size of the file at `path` in bytes, or -1 when there is none.
long long file_size(const std::string& path);
// The names in the directory at `path`, sorted.
std::vector<std::string> list_dir(const std::string& path);
// How often `what` stands in `text` (overlaps counted).
std::size_t occurrences(const std::string& text, const std::string& what);

struct RunResult {
  int status = -1;     // exit status, or -1 when the process did not exit
  int signal = 0;      // the signal that ended the process, if one did
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to the error stream
};

struct RunOptions {
  std::string cwd;                // where the program runs
  long file_size_limit = -1;      // RLIMIT_FSIZE in bytes
  bool remove_cwd = false;        // delete the (empty) working directory first
  bool unprivileged = false;      // when run as root, run the program as nobody
  bool one_processor = false;     // let the program run on one processor only
  bool close_stdin = false;       // start it with descriptor 0 closed
  bool close_stdout = false;      // start it with descriptor 1 closed (nothing is captured)
  long address_space_kib = -1;    // RLIMIT_AS, as `ulimit -v` sets it
  std::vector<int> ignored_signals = {};  // ignored from the start, as nohup or a script's background job does
};
// The program always starts with descriptors 3 and up closed, so the files
// it opens get predictable numbers: the first 3, the next 4.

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

// A drawing of `segments` segments in polylines of 40 points, every
// coordinate between 0 and 9999, the same for the same seed.
std::string polylines(std::uint64_t segments, std::uint32_t seed = 1);

// A polygon drawn with polygon mode from the pen's place through the
// `count` points point(0), point(1), ... (pairs of whole plotter units),
// closed: "PM0;PD" + the points + ";PM2;".
template <typename Point>
std::string polygon(int count, Point point) {
  std::string text = "PM0;PD";
  for (int i = 0; i < count; ++i) {
    const auto [x, y] = point(i);
    text += std::to_string(x) + "," + std::to_string(y) + (i + 1 < count ? "," : ";");
  }
  return text + "PM2;";
}

// The square of the worked example, 100 units a side.
inline const std::string kSquare = "IN;SP1;PU100,100;PD200,100;PA200,200,100,200,100,100;PU;";

// A program started in the background whose standard output the test
// reads as far as it likes; once the test stops reading, the program
// blocks as soon as the pipe is full, which holds it where it is without
// any timing. Its error stream goes to /dev/null.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  // Reads standard output until `text` has appeared; false if it ended first.
  bool read_until(const std::string& text);
  // Reads standard output to its end.
  void read_to_end();
  const std::string& output() const { return output_; }
  void send(int signal);
  // Stops the program (SIGSTOP) and waits until it has stopped.
  void stop();
  // Reads what standard output holds now, without waiting for more.
  void read_available();
  // Waits for the end (reading no more output) and gives status or signal.
  RunResult wait();
  // Reads standard output to its end, then waits for the end.
  RunResult finish();

 private:
  // Reads what is there of standard output; false at its end.
  bool read_more();

  int pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// Runs `program` with `args` behind it as argv[0].
inline RunResult run_with_args(const std::string& program, const std::vector<std::string>& args,
                               const RunOptions& options) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(program, argv, options);
}

// A scratch directory the unprivileged user can enter, with a copy of the
// program it can run wherever the build tree lies; `mode` applies to the
// subdirectory `sub`.
struct SharedDir {
  ScratchDir dir;
  ScratchDir bin;
  std::string sub;
  std::string program = bin / "vardek";
  SharedDir(const std::string& binary, const char* name, mode_t mode) : sub(dir / name) {
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(bin.path().c_str(), 0755);
    write_file(program, read_file(binary));
    ::chmod(program.c_str(), 0755);
    ::mkdir(sub.c_str(), 0777);
    ::chmod(sub.c_str(), mode);
  }
  ~SharedDir() { ::chmod(sub.c_str(), 0777); }
  RunResult run(const std::vector<std::string>& args, RunOptions options) const {
    options.unprivileged = true;
    return run_with_args(program, args, options);
  }
  RunResult run(const std::vector<std::string>& args, const std::string& cwd) const {
    return run(args, RunOptions{.cwd = cwd});
  }
};

}  // namespace vardek::test

#endif  // VARDEK_TEST_SUPPORT_H_
