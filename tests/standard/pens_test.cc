// Pens: widths (PW, WU), the palette (NP, SP), colours (PC, CR) and
// transparency (TR), as the ink of what the plotter draws.

#include "standard/pens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/plotting.h"
#include "store/path_sink.h"

namespace vardek {
namespace {

using namespace test;

constexpr InkTone kDraw = InkTone::draw();
constexpr InkTone kErase = InkTone::erase();

// The ink of the first path a drawing draws, and of every fill.
TEST(Hpgl2Pens, LinesAreDrawnAsWideAsTheirPenAndInItsColour) {
  // IN: P1-P2 is 10000 by 7500, a diagonal of 12500 units; 40 units a mm.
  const struct {
    const char* name;
    std::string text;
    InkUsed ink;  // of the line the drawing ends with
  } cases[] = {
      {"the output's pen by default", "PD100,0;", {0, kDraw}},
      {"PW in mm, every pen", "PW0.5;SP3;PD100,0;", {20, kDraw}},
      {"PW for one pen; SP picks it", "PW2,3;PD100,0;SP3;PD0,0;", {80, kDraw}},
      {"... and the others keep theirs", "PW2,3;SP3;SP2;PD100,0;", {0, kDraw}},
      {"PW0 is the thinnest line", "PW0;PD100,0;", {0, kDraw}},
      {"PW; is the default", "PW3;PW;PD100,0;", {0, kDraw}},
      {"WU1: percent of the diagonal", "WU1;PW1;PD100,0;", {125, kDraw}},
      {"WU1 alone: the default", "PW3;WU1;PD100,0;", {0, kDraw}},
      {"relative widths follow P1 and P2", "WU1;PW1;IP0,0,3000,4000;PD100,0;", {50, kDraw}},
      {"WU resets every width", "PW3;WU0;PD100,0;", {0, kDraw}},
      {"DF keeps the widths", "PW3;DF;PD100,0;", {120, kDraw}},
      {"IN resets them", "PW3;IN;PD100,0;", {0, kDraw}},
      {"a negative width, a pen beyond the palette are ignored", "PW3;PW-1;PW1,8;PD100,0;", {120, kDraw}},
      {"pen 0 is white and erases", "SP0;PD100,0;", {0, kErase}},
      {"SP; is pen 0", "SP;PD100,0;", {0, kErase}},
      {"any colour but white draws black", "SP2;PC2,10,200,30;PD100,0;", {0, kDraw}},
      {"PC makes a pen white", "PC1,255,255,255;PD100,0;", {0, kErase}},
      {"... or any colour", "PC0,1,1,1;SP0;PD100,0;", {0, kDraw}},
      {"PC pen; and PC; restore the default colours", "PC0,1,1,1;PC0;SP0;PD100,0;", {0, kErase}},
      {"CR sets the range of PC", "CR0,100,0,100,0,100;PC1,100,100,100;PD100,0;", {0, kErase}},
      {"... and PC clamps to it", "CR0,100,0,100,0,100;PC1,900,900,900;PD100,0;", {0, kErase}},
      {"SP beyond the palette wraps round, never to pen 0", "NP4;PW2,3;SP6;PD100,0;", {80, kDraw}},
      {"NP rounds up to a power of two", "NP3;PW2,3;SP6;PD100,0;", {80, kDraw}},
      {"NP keeps what the pens it keeps had", "PW2,3;NP16;SP3;PD100,0;", {80, kDraw}},
      {"NP gives a pen beyond the palette its place in it", "NP16;PW2,2;SP11;NP4;PD100,0;", {80, kDraw}},
      {"labels are drawn in the thinnest line", "PW2;SI1,1;LBI\x03", {0, kDraw}},
      {"... and a white pen erases them", "SP0;SI1,1;LBI\x03", {0, kErase}},
  };
  for (const auto& c : cases) {
    const Plot p = plot("IN;" + c.text);
    ASSERT_FALSE(p.path_inks.empty()) << c.name;
    EXPECT_NEAR(p.path_inks.back().width, c.ink.width, 1e-9) << c.name;
    EXPECT_EQ(p.path_inks.back().tone, c.ink.tone) << c.name;
  }
}

TEST(Hpgl2Pens, FillsShadeByLevelAndColourAndEraseAsTRSays) {
  // sRGB grey 128 has a relative luminance of 0.2158.
  const double grey = 1 - 0.21586;
  const struct {
    const char* name;
    std::string text;
    std::vector<InkTone> tones;  // of each fill, drawn with PW1
    std::size_t paths;          // hatch lines besides
  } cases[] = {
      {"solid black", "RR100,100;", {kDraw}, 0},
      {"FT10: the level's share", "FT10,30;RR100,100;", {InkTone::shade(0.3)}, 0},
      {"FT10 at 0 draws nothing", "FT10,0;RR100,100;", {}, 0},
      {"TR0: a shade erases its area first", "TR0;FT10,30;RR100,100;", {kErase, InkTone::shade(0.3)}, 0},
      {"TR0 at 0 only erases", "TR0;FT10,0;RR100,100;", {kErase}, 0},
      {"TR0 leaves a solid fill as it is", "TR0;RR100,100;", {kDraw}, 0},
      {"DF makes fills transparent again", "TR0;DF;FT10,30;RR100,100;", {InkTone::shade(0.3)}, 0},
      {"... and so does TR;", "TR0;TR;FT10,30;RR100,100;", {InkTone::shade(0.3)}, 0},
      {"a solid fill in a colour shades by its lightness and covers",
       "PC1,128,128,128;RR100,100;",
       {kErase, InkTone::shade(grey)},
       0},
      {"... under TR0 too", "TR0;PC1,128,128,128;RR100,100;", {kErase, InkTone::shade(grey)}, 0},
      {"... and FT10 at 100 is solid", "PC1,128,128,128;FT10,100;RR100,100;", {kErase, InkTone::shade(grey)}, 0},
      {"a shade in a colour: the level times the lightness, transparent under TR1",
       "PC1,128,128,128;FT10,50;RR100,100;",
       {InkTone::shade(grey / 2)},
       0},
      {"... covering under TR0", "TR0;PC1,128,128,128;FT10,50;RR100,100;", {kErase, InkTone::shade(grey / 2)}, 0},
      {"a pattern in a colour is black lines, transparent under TR1",
       "PC1,255,0,0;FT21,4;RR100,100;",
       {InkTone::pattern(4)},
       0},
      {"hatching in a colour too", "PC1,255,0,0;FT3,50;PU10,10;RR100,100;", {}, 2},
      {"the white pen erases the area", "SP0;FT10,30;RR100,100;", {kErase}, 0},
      {"FT21: the pattern's tone", "FT21,4;RR100,100;", {InkTone::pattern(4)}, 0},
      {"TR0: a pattern erases first", "TR0;FT21,4;RR100,100;", {kErase, InkTone::pattern(4)}, 0},
      {"TR0: hatching erases first, then its lines", "TR0;FT3,50;PU10,10;RR100,100;", {kErase}, 2},
      {"hatching is lines only", "FT3,50;PU10,10;RR100,100;", {}, 2},
  };
  for (const auto& c : cases) {
    const Plot p = plot("IN;PW1;" + c.text);
    ASSERT_EQ(p.fill_inks.size(), c.tones.size()) << c.name;
    for (std::size_t i = 0; i < c.tones.size(); ++i) {
      const InkTone tone = p.fill_inks[i].tone;
      EXPECT_EQ(tone.kind(), c.tones[i].kind()) << c.name << ", fill " << i;
      EXPECT_NEAR(tone.share(), c.tones[i].share(), 1e-4) << c.name << ", fill " << i;
      EXPECT_EQ(tone.pattern_number(), c.tones[i].pattern_number()) << c.name << ", fill " << i;
      EXPECT_EQ(p.fill_inks[i].width, 40) << c.name << ": the pen's width";
    }
    EXPECT_EQ(p.paths.size(), c.paths) << c.name;
  }
}

TEST(Hpgl2Pens, WhatIsErasedCanBeDrawnAgain) {
  const std::string square = "PU0,0;PM0;PD1000,0,1000,1000,0,1000;PM2;";
  // The same fill and outline again add nothing...
  Plot p = plot("IN;" + square + "FP;EP;FP;EP;");
  EXPECT_EQ(p.fills.size(), 1u);
  EXPECT_EQ(p.paths.size(), 1u);
  // ... unless ink was erased in between, or the ink changed.
  p = plot("IN;" + square + "FP;EP;SP0;PU0,0;PD500,500;SP1;FP;EP;");
  EXPECT_EQ(p.fills.size(), 2u);
  EXPECT_EQ(p.paths.size(), 3u);
  p = plot("IN;" + square + "FP;EP;PW1;FP;EP;");
  EXPECT_EQ(p.fills.size(), 2u);
  EXPECT_EQ(p.paths.size(), 2u);
}

// A fill or outline that erases, drawn again, covers what was drawn since:
// it is drawn again (and only then).
TEST(Hpgl2Pens, WhatErasesIsDrawnAgainOverLaterInk) {
  const std::string square = "PU0,0;PM0;PD1000,0,1000,1000,0,1000;PM2;PU;";
  const std::string line = "PU0,500;PD1000,500;PU;";
  const struct {
    const char* name;
    std::string text;
    std::size_t fills, paths;
  } cases[] = {
      {"a white fill over a line", "SP0;FP;SP1;" + line + "SP0;FP;", 2, 1},
      {"a white fill again, nothing between", "SP0;FP;FP;", 1, 0},
      {"an opaque shade over a line", "TR0;FT10,30;FP;" + line + "FP;", 4, 1},
      {"an opaque shade again, nothing between", "TR0;FT10,30;FP;FP;", 2, 0},
      {"a white outline over a line", "SP0;EP;SP1;" + line + "SP0;EP;", 0, 3},
      {"a white outline over a fill", "SP0;EP;SP1;FP;SP0;EP;", 1, 2},
      {"a black fill again over a line adds nothing", "FP;" + line + "FP;", 1, 1},
  };
  for (const auto& c : cases) {
    const Plot p = plot("IN;" + square + c.text);
    EXPECT_EQ(p.fills.size(), c.fills) << c.name;
    EXPECT_EQ(p.paths.size(), c.paths) << c.name;
  }
}

TEST(Pens, StatementsOutsideTheirRangeAreIgnored) {
  Pens pens;
  const double np1[] = {1}, np_big[] = {100000}, wu2[] = {2}, pc_short[] = {1, 2}, pc9[] = {9, 0, 0, 0},
               cr_flat[] = {5, 5, 0, 255, 0, 255};
  EXPECT_FALSE(pens.palette_size(np1, 1));
  EXPECT_TRUE(pens.palette_size(np_big, 1));
  EXPECT_EQ(pens.size(), kMaxPens);
  EXPECT_FALSE(pens.width_unit(wu2, 1));
  EXPECT_FALSE(pens.colour(pc_short, 2));
  EXPECT_TRUE(pens.colour(pc9, 4));  // in a palette of kMaxPens
  pens.reset();
  EXPECT_FALSE(pens.colour(pc9, 4));
  EXPECT_FALSE(pens.colour_range(cr_flat, 6));
  EXPECT_EQ(pens.selected(-1), -1);
  EXPECT_EQ(pens.selected(8), 1);   // ((8 - 1) mod 7) + 1
  EXPECT_EQ(pens.selected(15), 1);  // never the white pen
  EXPECT_EQ(pens.selected(14), 7);
}

}  // namespace
}  // namespace vardek
