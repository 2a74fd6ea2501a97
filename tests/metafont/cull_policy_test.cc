// When the compact output culls: after a thousand lines, or once the lines
// (each with the pen) or a fill's edges span the budget vertically.

#include "metafont/cull_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/written_text.h"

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

TEST(CullPolicy, FoldsWhereTheInkTurnsAndCountsAfresh) {
  // D draws, E erases; the ink turns at the first E after a D and at the
  // first D after an E, not before the first statement of all.
  const struct {
    const char* name;
    std::string marks;
    std::vector<CullReason> reasons;
  } cases[] = {
      {"drawing only", "DDD", {CullReason::kNone, CullReason::kNone, CullReason::kNone}},
      {"erasing blank paper first", "EED", {CullReason::kNone, CullReason::kNone, CullReason::kFold}},
      {"turning both ways",
       "DEEDD",
       {CullReason::kNone, CullReason::kFold, CullReason::kNone, CullReason::kFold, CullReason::kNone}},
  };
  for (const auto& c : cases) {
    CullPolicy policy(1e9, 0);
    for (std::size_t i = 0; i < c.marks.size(); ++i) {
      EXPECT_EQ(policy.before(c.marks[i] == 'E'), c.reasons[i]) << c.name << ", statement " << i;
    }
  }
  // A due cull comes as kDue; a fold does for it and starts the count afresh.
  CullPolicy due(1e9, 0);
  EXPECT_EQ(due.before(false), CullReason::kNone);
  for (int i = 0; i < 1000; ++i) due.add_line(0);
  EXPECT_EQ(due.before(false), CullReason::kDue);
  for (int i = 0; i < 1000; ++i) due.add_line(0);
  EXPECT_EQ(due.before(true), CullReason::kFold);
  EXPECT_EQ(due.before(true), CullReason::kNone) << "the fold started the count afresh";
}

// Counts the culls the estimate of METAFONT's work hears of.
struct CullCount : MetafontWork {
  int culls = 0;
  void ink(const InkSpans&, bool) override {}
  void line(Point, Point, double, bool) override {}
  void statements(double) override {}
  void cull() override { ++culls; }
};

TEST(CullWriter, WritesWhatThePolicyDecidedAndCarriesAFoldPastNothing) {
  // B(reason): something is written after the cull `reason` calls for;
  // S(reason): an area that writes nothing; W: a cull between bands.
  const struct {
    const char* name;
    std::string steps;  // pairs: B or S, then n(one), d(ue) or f(old); or W and a space
    int culls;
  } cases[] = {
      {"nothing due", "BnBnBn", 0},
      {"due and fold are written alike", "BdBnBf", 2},
      {"a due cull goes with an area of nothing", "SdBn", 0},
      {"a fold is carried past it", "SfBn", 1},
      {"... past several", "SfSnSdBn", 1},
      {"... and one cull does for the fold and the next", "SfBd", 1},
      {"... and it is written once", "SfBnBn", 1},
      {"culls between bands", "BnW W ", 2},
  };
  for (const auto& c : cases) {
    CullCount cost;
    const std::string text = test::written_text([&](OutputFile& out) {
      CullWriter culls(out, cost);
      for (std::size_t i = 0; i + 1 < c.steps.size(); i += 2) {
        const char r = c.steps[i + 1];
        const CullReason reason = r == 'd' ? CullReason::kDue : r == 'f' ? CullReason::kFold : CullReason::kNone;
        if (c.steps[i] == 'B') culls.before(reason);
        if (c.steps[i] == 'S') culls.skip(reason);
        if (c.steps[i] == 'W') culls.between();
      }
    });
    EXPECT_EQ(test::occurrences(text, std::string(kCullStatement)), static_cast<std::size_t>(c.culls)) << c.name;
    EXPECT_EQ(text.size(), static_cast<std::size_t>(c.culls) * kCullStatement.size()) << c.name << ": nothing else";
    EXPECT_EQ(cost.culls, c.culls) << c.name;
  }
}

}  // namespace
}  // namespace vardek
