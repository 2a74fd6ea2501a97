// Faults from the environment: directories that cannot be written, inputs
// that cannot be read or end early, very long inputs, many conversions at
// once. Each checks the message, the exit status and the files left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program_test.h"
#include "support/test_support.h"

namespace vardek::test {
namespace {


TEST(Faults, DirectoriesThatCannotBeWritten) {
  {
    // The current directory is read-only: no spool file.
    SharedDir d(VARDEK_BINARY, "ro", 0555);
    write_file(d.dir / "in.plt", kSquare);
    ::chmod((d.dir / "in.plt").c_str(), 0644);
    RunResult r = d.run({d.dir / "in.plt", d.dir / "out.mf", "10"}, d.sub);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + "- Fehler beim Erzeugen der Temporaerdatei \"VARDEK-XXXXXX.TMP\"\n");
    EXPECT_EQ(d.dir.list(), (std::vector<std::string>{"in.plt", "ro"}));
  }
  {
    // The METAFONT directory is read-only: the spool file goes again.
    SharedDir d(VARDEK_BINARY, "ro", 0555);
    write_file(d.dir / "in.plt", kSquare);
    ::chmod((d.dir / "in.plt").c_str(), 0644);
    std::string out = d.sub + "/out.mf";
    RunResult r = d.run({"in.plt", out, "10"}, d.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + reading("in.plt") + writing(out) +
                            "- Fehler beim Erzeugen der METAFONT-Datei \"" + out + "\"\n");
    EXPECT_EQ(d.dir.list(), (std::vector<std::string>{"in.plt", "ro"}));
  }
}

TEST(Faults, DrawingsThatCannotBeRead) {
  SharedDir d(VARDEK_BINARY, "work", 0777);
  write_file(d.sub + "/secret.plt", kSquare);
  ::chmod((d.sub + "/secret.plt").c_str(), 0000);
  RunResult r = d.run({"secret.plt", "out.mf", "10"}, d.sub);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, kBanner + "- Fehler beim Oeffnen der HPGL-Datei \"secret.plt\"\n");
  EXPECT_EQ(d.dir.list(), std::vector<std::string>{"work"});
}

TEST(Faults, AFifoThatClosesEarlyConvertsWhatCame) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.plt").c_str(), 0600), 0);
  std::thread writer([&] {
    // The producer stops in the middle of a statement.
    write_file(dir / "pipe.plt", "PU0,0;PD;PA10,0,10,10,0,1");
  });
  RunResult r = vardek({"pipe.plt", "out.mf", "10"}, {.cwd = dir.path()});
  writer.join();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(read_file(dir / "out.mf"),
            "% METAFONT-Quelltext out.mf, erzeugt aus pipe.plt\nmode_setup;\n"
            "beginchar(\"Z\",10.000mm#,10.000mm#,0);\npickup pencircle scaled 0.3mm;\n"
            "draw (0.000mm,0.000mm)--(10.000mm,0.000mm);\n"
            "draw (10.000mm,0.000mm)--(10.000mm,10.000mm);\n"
            "draw (10.000mm,10.000mm)--(0.000mm,1.000mm);\n"
            "endchar;\nend;\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"out.mf", "pipe.plt"}));
}

TEST(Faults, NothingToLeaveBehindWhileARunIsUnderWay) {
  // The drawing comes through a FIFO that the test holds open, so the run
  // waits in its reading pass; the spool file has no name in the directory
  // then, and a kill could leave nothing there.
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.plt").c_str(), 0600), 0);
  RunResult r;
  std::thread run([&] { r = vardek({"pipe.plt", "out.mf", "10"}, {.cwd = dir.path()}); });
  {
    std::ofstream pipe(dir / "pipe.plt", std::ios::binary);  // waits for the reader
    pipe << "PU0,0;PD;PA10,0,10,10;" << std::flush;
    for (int i = 0; i < 50 && dir.list().size() == 1; ++i) ::usleep(2000);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"pipe.plt"});
    pipe << "PA0,10;";
  }
  run.join();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"out.mf", "pipe.plt"}));
}

TEST(Faults, VeryLongInputs) {
  {
    // 50 MB of blanks inside one statement without any ';': cleaned away.
    ScratchDir dir;
    write_file(dir / "in.plt", "PU0,0;PD;PA10,20," + std::string(50'000'000, ' ') + "30,0");
    RunResult r = vardek({"in.plt", "out.mf", "20"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << r.output;
    std::string mf = read_file(dir / "out.mf");
    EXPECT_NE(mf.find("draw (0.000mm,0.000mm)--(10.000mm,20.000mm);\n"
                      "draw (10.000mm,20.000mm)--(30.000mm,0.000mm);\nendchar;"),
              std::string::npos)
        << mf;
#ifndef VARDEK_SANITIZED
    // The statement is held once, with room to grow: well under three
    // times its size.
    EXPECT_LT(last_peak_kib(), 150'000);
#endif
  }
  {
    // A number token of a million digits.
    ScratchDir dir;
    write_file(dir / "in.plt", "PA" + std::string(1'000'000, '0') + "7,1;PA8," + std::string(1'000'000, '9') + ";PA8,9;");
    RunResult r = vardek({"in.plt", "out.mf", "9"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(read_file(dir / "out.mf").find("draw (0.000mm,0.000mm)--(7.000mm,1.000mm);\n"
                                             "draw (7.000mm,1.000mm)--(8.000mm,9.000mm);\nendchar;"),
              std::string::npos);
  }
  {
    // File names of 4000 bytes, through nested directories.
    ScratchDir dir;
    std::string path = dir.path();
    std::string relative;
    while (relative.size() < 3700) {
      relative += std::string(180, 'd') + "/";
      ASSERT_EQ(::mkdir((dir / relative).c_str(), 0700), 0);
    }
    std::string in = relative + std::string(4000 - relative.size() - 3, 'i') + ".pl";
    std::string out = relative + std::string(4000 - relative.size() - 3, 'o') + ".mf";
    ASSERT_EQ(in.size(), 4000u);
    write_file(dir / in, kSquare);
    RunResult r = vardek({in, out, "10"}, {.cwd = dir.path()});
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 300);
    EXPECT_EQ(r.output, kBanner + reading(in) + writing(out) + "\n");
    EXPECT_EQ(read_file(dir / out).substr(0, 22 + 4000), "% METAFONT-Quelltext " + out + ",");
  }
}

// (Spelled out: "d" + std::to_string(i) trips a false -Wrestrict in g++ 12.)
std::string numbered(std::string prefix, int i) { return prefix.append(std::to_string(i)); }

TEST(Faults, SixteenConversionsAtOnceInOneDirectory) {
  ScratchDir dir;
  const int runs = 16;
  std::vector<std::string> expected(runs);
  for (int i = 0; i < runs; ++i) {
    std::string text = "PU0,0;PD;PA";
    for (int k = 1; k <= 4000 + 500 * i; ++k) text += std::to_string((k * (i + 3)) % 997) + "," + std::to_string(k % (50 + i)) + ",";
    write_file(dir / numbered("d", i).append(".plt"), text + ";");
  }
  for (int i = 0; i < runs; ++i) {
    std::string name = numbered("d", i);
    ASSERT_EQ(vardek({name + ".plt", name + ".mf", "25"}, {.cwd = dir.path()}).status, 0);
    expected[i] = read_file(dir / (name + ".mf"));
    ASSERT_EQ(::unlink((dir / (name + ".mf")).c_str()), 0);
  }
  std::vector<std::thread> threads;
  std::vector<RunResult> results(runs);
  for (int i = 0; i < runs; ++i) {
    threads.emplace_back([&, i] {
      std::string name = numbered("d", i);
      results[i] = vardek({name + ".plt", name + ".mf", "25"}, {.cwd = dir.path()});
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < runs; ++i) {
    std::string name = numbered("d", i);
    EXPECT_EQ(results[i].status, 0) << name;
    EXPECT_EQ(read_file(dir / (name + ".mf")), expected[i]) << name;
  }
  EXPECT_EQ(dir.list().size(), static_cast<std::size_t>(2 * runs)) << "no spool file may remain";
}

}  // namespace
}  // namespace vardek::test
