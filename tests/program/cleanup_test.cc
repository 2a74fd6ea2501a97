// Runs that cannot go as planned: closed standard descriptors, writes that
// fail, signals in the writing pass, too little memory, drawings made to
// exhaust memory, outputs that lead back to the run's own files. None of
// them may leave a wrong or half-written METAFONT file, none may cost the
// old one, and none may remove anything the run did not write. With them,
// how a METAFONT file is replaced: whole, keeping its mode, through links.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"

namespace vardek::test {
namespace {

const std::string kWriteFailed = "\n- Fehler beim Schreiben der METAFONT-Datei \"";

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

TEST(Cleanup, ClosedStandardDescriptorsTakeNothingOver) {
  // Closed, descriptors 0 and 1 would go to the drawing and the spool (or
  // the METAFONT file), and console output would land in them.
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(120000, 7));
  RunResult normal = vardek({"in.plt", "normal.mf", "10"}, {.cwd = dir.path()});
  ASSERT_EQ(normal.status, 0);
  const std::string expected = read_file(dir / "normal.mf").substr(read_file(dir / "normal.mf").find('\n'));
  for (const auto& [close_stdin, close_stdout] : {std::pair{true, true}, std::pair{false, true}, std::pair{true, false}}) {
    SCOPED_TRACE(std::string("stdin ") + (close_stdin ? "closed" : "open") + ", stdout " +
                 (close_stdout ? "closed" : "open"));
    RunResult r = vardek({"in.plt", "out.mf", "10"},
                         {.cwd = dir.path(), .close_stdin = close_stdin, .close_stdout = close_stdout});
    EXPECT_EQ(r.status, 0);
    const std::string written = read_file(dir / "out.mf");
    EXPECT_TRUE(written.substr(written.find('\n')) == expected) << "the METAFONT file differs";
    ASSERT_EQ(::unlink((dir / "out.mf").c_str()), 0);
  }
}

// The names in `dir` other than `name` that start with ".", `name`, ".":
// new files left beside it.
std::vector<std::string> leftovers(const std::string& dir, const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& entry : list_dir(dir)) {
    if (entry.starts_with("." + name + ".")) found.push_back(entry);
  }
  return found;
}

mode_t mode_of(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(Cleanup, AFailedWriteKeepsTheOldFile) {
  // The disk fills (a file size limit, whose signal the program ignores
  // itself) while the METAFONT file is written: the spool, 8 bytes a
  // segment, fits under the limit; the METAFONT file does not. Through a
  // link the file it leads to is kept, and the link.
  ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
  write_file(dir / "real/g.mf", "old glyph\n");
  ASSERT_EQ(::symlink("real/g.mf", (dir / "link.mf").c_str()), 0);
  write_file(dir / "out.mf", "old\n");
  write_file(dir / "in.plt", polylines(2000));
  for (const std::string name : {"out.mf", "link.mf", "new.mf"}) {
    SCOPED_TRACE(name);
    RunResult r = vardek({"in.plt", name, "25"}, {.cwd = dir.path(), .file_size_limit = 20000});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.ends_with(kWriteFailed + name + "\"\n")) << r.output;
  }
  EXPECT_EQ(read_file(dir / "out.mf"), "old\n");
  EXPECT_EQ(read_file(dir / "real/g.mf"), "old glyph\n");
  EXPECT_TRUE(S_ISLNK(mode_of(dir / "link.mf"))) << "the link must stay";
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "link.mf", "out.mf", "real"}));
  EXPECT_EQ(list_dir(dir / "real"), std::vector<std::string>{"g.mf"});

  // A character appended to a font: the old font fits under the limit,
  // the font with its new character does not.
  ASSERT_EQ(vardek({"-s", "in.plt", "font.mf", "25"}, {.cwd = dir.path()}).status, 0);
  const std::string font = read_file(dir / "font.mf");
  ASSERT_LT(font.size(), 60000u);
  RunResult r = vardek({"-s", "--append", "-c", "A", "in.plt", "font.mf", "25"},
                       {.cwd = dir.path(), .file_size_limit = 60000});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.output.ends_with(kWriteFailed + "font.mf\"\n")) << r.output;
  EXPECT_TRUE(read_file(dir / "font.mf") == font) << "the font changed";
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"font.mf", "in.plt", "link.mf", "out.mf", "real"}));
}

TEST(Cleanup, ASuccessfulRunReplacesTheFileAndKeepsItsMode) {
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(3000));
  // A new file gets what the umask leaves of 0666.
  const mode_t umask = ::umask(022);
  ::umask(umask);
  ASSERT_EQ(vardek({"in.plt", "out.mf", "25"}, {.cwd = dir.path()}).status, 0);
  EXPECT_EQ(mode_of(dir / "out.mf") & 07777, 0666 & ~umask);
  const std::string expected = read_file(dir / "out.mf");
  ASSERT_TRUE(expected.ends_with("endchar;\nend;\n"));

  // An old file: the same bytes as a new one, the old mode; as root, the
  // old owner and group too.
  const bool root = ::geteuid() == 0;
  write_file(dir / "out.mf", "old\n");
  ASSERT_EQ(::chmod((dir / "out.mf").c_str(), 0604), 0);
  if (root) {
    ASSERT_EQ(::chown((dir / "out.mf").c_str(), 65534, 65534), 0);
  }
  // Another name of the same file keeps the old content: the name given
  // gets a new file.
  ASSERT_EQ(::link((dir / "out.mf").c_str(), (dir / "other.mf").c_str()), 0);
  RunResult r = vardek({"in.plt", "out.mf", "25"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(read_file(dir / "out.mf") == expected) << "the METAFONT file differs";
  struct stat st;
  ASSERT_EQ(::stat((dir / "out.mf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  EXPECT_EQ(read_file(dir / "other.mf"), "old\n");

  // Through a link, the file it leads to is replaced and the link stays.
  ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
  write_file(dir / "real/g.mf", "old glyph\n");
  ASSERT_EQ(::chmod((dir / "real/g.mf").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real/g.mf", (dir / "link.mf").c_str()), 0);
  r = vardek({"in.plt", "link.mf", "25"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string through_link = read_file(dir / "real/g.mf");
  EXPECT_EQ(through_link.substr(0, through_link.find('\n')), "% METAFONT-Quelltext link.mf, erzeugt aus in.plt");
  EXPECT_TRUE(through_link.substr(through_link.find('\n')) == expected.substr(expected.find('\n')));
  EXPECT_EQ(mode_of(dir / "real/g.mf") & 07777, 0640u);
  char target[64] = {};
  EXPECT_EQ(::readlink((dir / "link.mf").c_str(), target, sizeof target - 1), 9);
  EXPECT_STREQ(target, "real/g.mf");
  EXPECT_EQ(list_dir(dir / "real"), std::vector<std::string>{"g.mf"});
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "link.mf", "other.mf", "out.mf", "real"}));
}

TEST(Cleanup, StandardOutputFifosAndDevicesAreWrittenWhereTheyAre) {
  ScratchDir dir;
  write_file(dir / "in.plt", kSquare);
  RunResult r = vardek({"in.plt", "/dev/stdout", "10"}, {.cwd = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("% METAFONT-Quelltext /dev/stdout, erzeugt aus in.plt\nmode_setup;\n"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("endchar;\nend;\n"), std::string::npos) << r.output;

  ASSERT_EQ(::mkfifo((dir / "out.mf").c_str(), 0600), 0);
  std::string through_fifo;
  std::thread reader([&] { through_fifo = read_file(dir / "out.mf"); });
  r = vardek({"in.plt", "out.mf", "10"}, {.cwd = dir.path()});
  reader.join();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(through_fifo.ends_with("endchar;\nend;\n")) << through_fifo;
  EXPECT_TRUE(S_ISFIFO(mode_of(dir / "out.mf")));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
}

TEST(Cleanup, WhereNoNewFileMayTakeItsPlaceTheFileIsWrittenWhereItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
  // The file may be written but its directory takes no new file from the
  // user (not theirs; or theirs to write, with the sticky bit, and the file
  // not theirs): the file is written where it is, as it always was. A run
  // that fails empties it, since its name cannot be removed.
  for (const mode_t mode : {0755, 01777}) {
    SCOPED_TRACE("directory mode " + std::to_string(mode));
    SharedDir d(VARDEK_BINARY, "fixed", mode);
    const std::string out = d.sub + "/out.mf";
    write_file(out, "old\n");
    ASSERT_EQ(::chmod(out.c_str(), 0666), 0);
    struct stat before;
    ASSERT_EQ(::stat(out.c_str(), &before), 0);
    write_file(d.dir / "in.plt", polylines(2000));
    ::chmod((d.dir / "in.plt").c_str(), 0644);
    RunResult r = d.run({"in.plt", out, "25"}, d.dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(read_file(out).ends_with("endchar;\nend;\n"));
    struct stat after;
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(after.st_uid, 0u);
    r = d.run({"in.plt", out, "25"}, RunOptions{.cwd = d.dir.path(), .file_size_limit = 20000});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.ends_with(kWriteFailed + out + "\"\n")) << r.output;
    EXPECT_EQ(read_file(out), "");
    EXPECT_EQ(list_dir(d.sub), std::vector<std::string>{"out.mf"});
  }
  // A file the user may not write is not replaced, even in a directory
  // they may write.
  SharedDir d(VARDEK_BINARY, "open", 0777);
  const std::string out = d.sub + "/out.mf";
  write_file(out, "old\n");
  ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
  write_file(d.dir / "in.plt", kSquare);
  ::chmod((d.dir / "in.plt").c_str(), 0644);
  RunResult r = d.run({"in.plt", out, "10"}, d.dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.output.ends_with("- Fehler beim Erzeugen der METAFONT-Datei \"" + out + "\"\n")) << r.output;
  EXPECT_EQ(read_file(out), "old\n");
  EXPECT_EQ(list_dir(d.sub), std::vector<std::string>{"out.mf"});
}

// The notice of a signal that ends a run writing `metafont`.
std::string interrupted(const std::string& signal, const std::string& metafont) {
  return "\n- Abbruch durch Signal " + signal + ", METAFONT-Datei \"" + metafont + "\" bleibt unveraendert\n";
}

// The program is held in its writing pass by a console pipe the test stops
// reading, stopped, its console read, and then meets a signal as it goes
// on. Every signal that would end it ends it, after the cleanup and the
// notice.
class Interrupted : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(Interrupted, WritingPassKeepsTheOldFileSaysSoAndEndsByTheSignal) {
  const auto [signal, old_file] = GetParam();
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(400000));
  if (old_file) write_file(dir / "out.mf", "old\n");
  RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "in.plt", "out.mf", "25"}, {.cwd = dir.path()});
  ASSERT_TRUE(run.read_until(writing("out.mf")));
  // The pass is under way; it cannot end, since its dots fill the pipe
  // long before the last segment. Wait for the new file to have content.
  auto written = [&] {
    const std::vector<std::string> names = leftovers(dir.path(), "out.mf");
    return names.size() == 1 && file_size(dir / names[0]) > 4;
  };
  for (int i = 0; i < 60000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(written());
  run.stop();
  run.read_available();
  run.send(signal);
  run.send(SIGCONT);
  RunResult r = run.finish();
  EXPECT_EQ(r.signal, signal);
  const char* name = sigabbrev_np(signal);
  EXPECT_TRUE(r.output.ends_with(interrupted(name ? "SIG" + std::string(name) : std::to_string(signal), "out.mf")))
      << r.output.substr(r.output.size() - std::min<std::size_t>(r.output.size(), 200));
  if (old_file) {
    EXPECT_EQ(read_file(dir / "out.mf"), "old\n");
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
  } else {
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         testing::Combine(testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                                          SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR,
                                                          SIGRTMIN + 2),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           const char* name = sigabbrev_np(std::get<0>(info.param));
                           return (name ? std::string(name) : "RT" + std::to_string(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_OldFile" : "_NewFile");
                         });

TEST(Cleanup, ASignalInTheReadingPassSaysSoAndLeavesNothing) {
  // The drawing is a FIFO the test holds open: the reading pass waits for
  // the rest of it.
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "in.plt").c_str(), 0600), 0);
  write_file(dir / "out.mf", "old\n");
  RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "-s", "in.plt", "out.mf", "25"}, {.cwd = dir.path()});
  // Opening the FIFO waits for the program to open it for reading.
  const int fifo = ::open((dir / "in.plt").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  ASSERT_TRUE(write_all(fifo, "IN;SP1;PU0,0;PD100,100;"));
  run.send(SIGTERM);
  RunResult r = run.finish();
  ::close(fifo);
  EXPECT_EQ(r.signal, SIGTERM);
  // (The lines before, buffered for the pipe, go with the process.)
  EXPECT_TRUE(r.output.ends_with(interrupted("SIGTERM", "out.mf"))) << r.output;
  EXPECT_EQ(read_file(dir / "out.mf"), "old\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
}

TEST(Cleanup, SignalsTheCallerIgnoresStayIgnored) {
  // nohup ignores SIGHUP; a shell script's background job SIGINT and
  // SIGQUIT. They come in both passes, and the run goes on to the end.
  for (int signal : {SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    ScratchDir dir;
    write_file(dir / "in.plt", polylines(400000));
    RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "in.plt", "out.mf", "25"},
                       {.cwd = dir.path(), .ignored_signals = {signal}});
    ASSERT_TRUE(run.read_until(reading("in.plt")));
    run.send(signal);
    ASSERT_TRUE(run.read_until(writing("out.mf")));
    run.send(signal);
    RunResult r = run.finish();
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.output.ends_with(".\n")) << r.output.substr(r.output.size() - 100);
    EXPECT_TRUE(read_file(dir / "out.mf").ends_with("endchar;\nend;\n"));
  }
}

TEST(Cleanup, InterruptLeavesFifosAndDevicesAlone) {
  {
    ScratchDir dir;
    write_file(dir / "in.plt", polylines(200000));
    ASSERT_EQ(::mkfifo((dir / "out.mf").c_str(), 0600), 0);
    RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "in.plt", "out.mf", "25"}, {.cwd = dir.path()});
    // Opening the FIFO waits for the program to open it for writing.
    const int fifo = ::open((dir / "out.mf").c_str(), O_RDONLY);
    ASSERT_GE(fifo, 0);
    char head[21];
    ASSERT_EQ(::read(fifo, head, sizeof head), static_cast<ssize_t>(sizeof head));
    EXPECT_EQ(std::string(head, sizeof head), "% METAFONT-Quelltext ");
    run.send(SIGTERM);
    RunResult r = run.wait();
    ::close(fifo);
    EXPECT_EQ(r.signal, SIGTERM);
    struct stat st;
    ASSERT_EQ(::lstat((dir / "out.mf").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"in.plt", "out.mf"}));
  }
  {
    ScratchDir dir;
    write_file(dir / "in.plt", polylines(400000));
    RunningProgram run(VARDEK_BINARY, {VARDEK_BINARY, "in.plt", "/dev/null", "25"}, {.cwd = dir.path()});
    ASSERT_TRUE(run.read_until(writing("/dev/null")));
    run.send(SIGINT);
    RunResult r = run.wait();
    EXPECT_EQ(r.signal, SIGINT);
    struct stat st;
    ASSERT_EQ(::lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(dir.list(), std::vector<std::string>{"in.plt"});
  }
}

#ifndef VARDEK_SANITIZED
// (AddressSanitizer reserves more address space than any of these limits.
// Below about 6.5 MiB the program and its libraries cannot even start, and
// the C++ runtime has no room left to report anything.)
TEST(Cleanup, TooLittleMemoryIsReportedAndCostsNoFile) {
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(1000000));
  int refused = 0;
  for (long limit = 7000; limit <= 41000; limit += 2000) {
    SCOPED_TRACE("address space " + std::to_string(limit) + " KiB");
    write_file(dir / "as.mf", "old\n");
    RunResult r = vardek({"in.plt", "as.mf", "25"}, {.cwd = dir.path(), .address_space_kib = limit});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.errors, "");
    if (r.status == 1) {
      ++refused;
      EXPECT_TRUE(r.output.ends_with("- Nicht genug Arbeitsspeicher\n")) << r.output;
      if (file_exists(dir / "as.mf")) {
        EXPECT_EQ(read_file(dir / "as.mf"), "old\n");
      }
    } else {
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_TRUE(read_file(dir / "as.mf").ends_with("endchar;\nend;\n"));
    }
    EXPECT_LE(dir.list().size(), 2u);
  }
  EXPECT_GT(refused, 0) << "no limit was tight enough to test anything";
}
#endif

// Writes `head`, then `fill` repeated `count` times, then `tail` into the
// FIFO `path`.
void feed(const std::string& path, const std::string& head, const std::string& fill, std::uint64_t count,
          const std::string& tail) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  const std::uint64_t per_block = std::max<std::uint64_t>(1, (1 << 20) / fill.size());
  std::string block;
  for (std::uint64_t i = 0; i < per_block; ++i) block += fill;
  bool ok = write_all(fd, head);
  for (std::uint64_t left = count; ok && left > 0;) {
    const std::uint64_t n = std::min(left, per_block);
    ok = write_all(fd, std::string_view(block).substr(0, n * fill.size()));
    left -= n;
  }
  if (ok) write_all(fd, tail);
  ::close(fd);
}

TEST(Cleanup, MemoryStaysBoundedWhateverTheDrawing) {
#ifdef VARDEK_SANITIZED
  const std::uint64_t mib = 1 << 15;  // the shapes matter here, not the sizes
#else
  const std::uint64_t mib = 1 << 20;
#endif
  const struct {
    const char* name;
    std::string head;
    std::string fill;
    std::uint64_t count;
    std::string tail;
    std::size_t draws;
  } cases[] = {
      {"NUL bytes after a pair", "PD;PA1,1", std::string(1, '\0'), 300 * mib, ";PA2,2;", 2},
      {"nothing but NUL bytes, as from /dev/zero", "", std::string(1, '\0'), 300 * mib, "", 0},
      {"pen changes without a ';'", "PA", "PDPU", 50 * mib, "PD3,3;", 1},
      {"a statement of blanks", "PU0,0;PD;PA1,2,", " ", 300 * mib, "3,0;", 2},
      {"a long PD statement", "PU;PD5,5", ",1", 100 * mib, ";PA6,6;", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "in.plt").c_str(), 0600), 0);
    std::thread writer([&] { feed(dir / "in.plt", c.head, c.fill, c.count, c.tail); });
    RunResult r = vardek({"in.plt", "out.mf", "25"}, {.cwd = dir.path()});
    writer.join();
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string mf = read_file(dir / "out.mf");
    EXPECT_EQ(occurrences(mf, "\ndraw "), c.draws) << mf;
#ifndef VARDEK_SANITIZED
    EXPECT_LT(last_peak_kib(), 64 * 1024);
#endif
  }
}

TEST(Cleanup, OutputThatIsTheSpoolOrAnotherOpenFileIsRefused) {
  // With descriptors 3 and up closed at the start, the drawing gets 3 and
  // the spool 4; the drawing is closed before the writing pass.
  expect_run({"the METAFONT file is the spool", {given_file("in.plt", kSquare)}, {"in.plt", "/proc/self/fd/4", "10"}, 1,
              kBanner + reading("in.plt") + writing("/proc/self/fd/4") +
                  "- METAFONT-Datei \"/proc/self/fd/4\" wuerde die HPGL-Datei ueberschreiben\n"});
}

TEST(Cleanup, TheSpoolNeverHasANameInTheDirectory) {
  ScratchDir dir;
  write_file(dir / "in.plt", polylines(50000));
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
  RunResult r = vardek({"in.plt", "out.mf", "25"}, {.cwd = dir.path()});
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> created;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      created.emplace_back(event->len > 0 ? event->name : "");
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  // The only names: the new METAFONT file, then the name it is renamed to.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0].size(), std::string(".out.mf.XXXXXX").size());
  EXPECT_TRUE(created[0].starts_with(".out.mf.")) << created[0];
  EXPECT_EQ(created[1], "out.mf");
}

}  // namespace
}  // namespace vardek::test
