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

}  // namespace
}  // namespace vardek
