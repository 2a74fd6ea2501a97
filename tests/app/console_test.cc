// The console: messages and dots, shown at once only on a terminal, and
// the stores' dots printed on it.

#include "app/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "store/progress.h"

namespace vardek {
namespace {

TEST(Console, ShowsEachDotAtOnceOnlyWhenInteractive) {
  // A stream buffer that counts how often it is flushed.
  struct CountingBuf : std::stringbuf {
    int syncs = 0;
    int sync() override {
      ++syncs;
      return std::stringbuf::sync();
    }
  };
  for (bool interactive : {true, false}) {
    CountingBuf buf;
    std::ostream out(&buf);
    Console console(out, interactive);
    console.print("- Lese\n");
    console.dots(1);
    console.dots(1);
    EXPECT_EQ(buf.str(), "- Lese\n..");
    EXPECT_EQ(buf.syncs, interactive ? 3 : 0);
  }
}

TEST(ConsoleDots, PrintsTheStoresDotsAsTheyFallDue) {
  std::ostringstream out;
  Console console(out, false);
  ConsoleDots dots(console);
  Progress progress(dots);
  progress.tick_progress(9);
  EXPECT_EQ(out.str(), "");
  progress.tick_progress(12);
  EXPECT_EQ(out.str(), "..");
  progress.tick_progress(200);
  EXPECT_EQ(out.str(), std::string(22, '.'));
  EXPECT_EQ(quoted("a b.mf"), "\"a b.mf\"\n");
}

TEST(Shown, EscapesWhatCouldDriveTheTerminal) {
  const struct {
    std::string_view text;
    std::string_view shown;
  } cases[] = {
      {"plain name.plt", "plain name.plt"},
      {"tab\there", "tab\\011here"},
      {"\x1b[31mred", "\\033[31mred"},
      {std::string_view("nul\0byte", 8), "nul\\000byte"},
      {"del\x7f", "del\\177"},
      // UTF-8 letters stay; C1 controls, however written, do not.
      {"Gr\xc3\xb6\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80",
       "Gr\xc3\xb6\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"csi\xc2\x9b"
       "2J",
       "csi\\302\\2332J"},
      {"raw\x9b"
       "2J",
       "raw\\2332J"},
      // Bytes that are no UTF-8: Latin-1, a sequence cut short, an overlong
      // one, a surrogate, beyond U+10FFFF.
      {"M\xfcller", "M\\374ller"},
      {"cut\xe2\x82", "cut\\342\\202"},
      {"long\xc0\xaf", "long\\300\\257"},
      {"\xed\xa0\x80", "\\355\\240\\200"},
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.text), c.shown) << c.text;
  EXPECT_EQ(quoted("a\nb"), "\"a\\012b\"\n");
}

}  // namespace
}  // namespace vardek
