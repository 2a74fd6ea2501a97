// When the compact output culls: after a thousand lines, or once the lines
// (each with the pen) or a fill's edges span the budget vertically.

#include "metafont/cull_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardek {
namespace {

TEST(CullPolicy, IsDueAfterAThousandLinesOrTheBudgetSpanned) {
  const struct {
    const char* name;
    double budget_mm;
    double rise_mm;  // of each line
    double pen_mm;
    int lines_before_due;
  } cases[] = {
      {"flat lines: the count", 500, 0, 0.3, 1000},
      {"no pen, flat: the count", 200, 0, 0, 1000},
      {"tall lines: the extent, 10 + 0.3 mm each", 200, 10, 0.3, 20},
      {"exactly the budget", 200, 1, 1, 100},
      {"the pen alone", 200, 0, 1, 200},
  };
  for (const auto& c : cases) {
    CullPolicy policy(c.budget_mm, c.pen_mm);
    EXPECT_FALSE(policy.take_due()) << c.name << ": nothing drawn yet";
    for (int i = 0; i < c.lines_before_due - 1; ++i) policy.add_line(c.rise_mm);
    EXPECT_FALSE(policy.take_due()) << c.name;
    policy.add_line(c.rise_mm);
    EXPECT_TRUE(policy.take_due()) << c.name;
    EXPECT_FALSE(policy.take_due()) << c.name << ": the count starts afresh";
  }
}

TEST(CullPolicy, AFillsEdgesCountLikeLines) {
  // A square of 10 mm: four edges rising and falling 20 mm in all.
  const std::vector<GridRing> square = {{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}};
  CullPolicy by_extent(100, 0.3);
  for (int i = 0; i < 4; ++i) by_extent.add_fill(square);
  EXPECT_FALSE(by_extent.take_due()) << "80 mm";
  by_extent.add_fill(square);
  EXPECT_TRUE(by_extent.take_due()) << "100 mm";

  CullPolicy by_count(1e9, 0.3);
  for (int i = 0; i < 249; ++i) by_count.add_fill(square);
  EXPECT_FALSE(by_count.take_due()) << "996 edges";
  by_count.add_fill(square);
  EXPECT_TRUE(by_count.take_due()) << "1000 edges";
}

TEST(CullPolicy, TheBudgetIsTwentyHeightsOfAtLeastAMillimetre) {
  EXPECT_EQ(cull_budget_mm(25), 500);
  EXPECT_EQ(cull_budget_mm(-25), 500);
  EXPECT_EQ(cull_budget_mm(0.5f), 20);
  EXPECT_EQ(cull_budget_mm(0), 20);
}

}  // namespace
}  // namespace vardek
