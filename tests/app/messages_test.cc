// The console lines the driver prints for what a writing pass came to, and
// the lines that name files as they were given.

#include "app/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

// Each outcome is paired with its exact line. Outcomes that end a pass's dots start with a line
// feed; those reported before any dot do not.
TEST(Messages, EveryOutcomeOfTheWritingPassHasItsLine) {
  const std::string name = "out.mf";
  const struct {
    WriteOutcome outcome;
    std::string line;
  } cases[] = {
      // After the writing pass's dots: a line feed ends them.
      {WriteOutcome::kWritten, "\n"},
      {WriteOutcome::kNoHeight, "\n\n- Zeichnung hat keine Hoehe\n"},
      // Before any dot, the writing line ended with its own line feed.
      {WriteOutcome::kCannotCreate, "- Fehler beim Erzeugen der METAFONT-Datei \"out.mf\"\n"},
      {WriteOutcome::kIsTheDrawing, "- METAFONT-Datei \"out.mf\" wuerde die HPGL-Datei ueberschreiben\n"},
      {WriteOutcome::kSpoolUnreadable, "\n- Fehler beim Lesen der Temporaerdatei \"VARDEK-XXXXXX.TMP\"\n"},
      {WriteOutcome::kCannotWrite, "\n- Fehler beim Schreiben der METAFONT-Datei \"out.mf\"\n"},
      {WriteOutcome::kNotAFont, "\n- METAFONT-Datei \"out.mf\" ist kein vardek-Zeichensatz, bleibt unveraendert\n"},
      {WriteOutcome::kFontUnreadable, "\n- Fehler beim Lesen der METAFONT-Datei \"out.mf\"\n"},
  };
  // The cases use the two-argument form; kNameTaken needs the third argument and is tested
  // separately below.
  for (const auto& c : cases) EXPECT_EQ(message::written(c.outcome, name), c.line);
  // The character's name is shown with a leading backslash, "\house", inside the quoted file name.
  EXPECT_EQ(message::written(WriteOutcome::kNameTaken, name, "house"),
            "\n- Name \\house gehoert schon einem anderen Zeichen in \"out.mf\", METAFONT-Datei bleibt "
            "unveraendert\n");
  // The failure of the writing pass equals the early check's line with one leading line feed to
  // end the dots.
  EXPECT_EQ(message::written(WriteOutcome::kNameTaken, name, "house"), "\n" + message::name_taken(name, "house"))
      << "the check before the reading pass says the same";
  EXPECT_EQ(message::written(WriteOutcome::kIsTheDrawing, name), message::would_overwrite_drawing(name))
      << "the check before the reading pass says the same";
  // For kNoHeight the line is the shared constant itself, two leading line feeds included.
  EXPECT_EQ(message::written(WriteOutcome::kNoHeight, name), message::kNoHeight);
  EXPECT_EQ(message::written(WriteOutcome::kNotAFont, name), "\n" + message::not_a_font(name))
      << "the check before the reading pass says the same";
  EXPECT_EQ(message::written(WriteOutcome::kFontUnreadable, name), "\n" + message::cannot_read_font(name));
}

// Control bytes in a name are shown as octal escapes, so \r becomes \015, while spaces and inner
// quotes stay as given.
TEST(Messages, NamesAppearAsGivenButTheirControlBytes) {
  const std::string name = "x\ry \"z\".mf";
  const std::string shown = "\"x\\015y \"z\".mf\"";
  EXPECT_EQ(message::writing(name), "\n\n- Schreibe METAFONT-Datei " + shown + "\n");
  EXPECT_EQ(message::reading(name), "- Lese HPGL-Datei " + shown + "\n");
  EXPECT_EQ(message::unreadable_font(name), "\n- Schriftdatei " + shown + " nicht lesbar\n");
  EXPECT_EQ(message::not_a_font(name),
            "- METAFONT-Datei " + shown + " ist kein vardek-Zeichensatz, bleibt unveraendert\n");
  EXPECT_EQ(message::waiting_for_font(name),
            "- Warte auf die METAFONT-Datei " + shown + ": ein anderer Lauf schreibt sie gerade\n");
  // An interrupt notice is a start plus three endings; the caller puts the signal's name between
  // them and picks the ending by what became of the file.
  const InterruptNotice notice = message::interrupted(name);
  EXPECT_EQ(notice.before + "SIGTERM" + notice.kept,
            "\n- Abbruch durch Signal SIGTERM, METAFONT-Datei " + shown + " bleibt unveraendert\n");
  EXPECT_EQ(notice.before + "SIGXCPU" + notice.discarded,
            "\n- Abbruch durch Signal SIGXCPU, METAFONT-Datei " + shown + " unvollstaendig verworfen\n");
  EXPECT_EQ(notice.before + "SIGINT" + notice.written,
            "\n- Abbruch durch Signal SIGINT, METAFONT-Datei " + shown + " vollstaendig geschrieben\n");
}

// The reach is shown rounded to three decimals, so 173.4567 gives 173.457. The memory figure is
// cut to a whole number, so 6000000.9 gives 6000000, not 6000001.
TEST(Messages, WarningsGiveTheirFigures) {
  EXPECT_EQ(message::beyond_reach(173.4567),
            "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi nicht: mit dem Stift reicht es 173.457 mm "
            "weit, hoechstens 173.355 mm gehen (kleinere Zeichnungshoehe oder niedrigere Aufloesung)\n");
  EXPECT_EQ(
      message::beyond_memory(6000000.9),
      "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi wohl nicht: das Bild braucht etwa 6000000 "
      "Worte Hauptspeicher, 5000000 sind vorhanden (kleinere Zeichnungshoehe, niedrigere Aufloesung oder mehr "
      "Speicher: main_memory=8000000)\n");
}

// The time is rounded in its unit. 119.4 s gives 119 seconds; 150 s is 2.5 minutes and gives 3;
// 7199 s gives 120 minutes; 1e7 s is 2777.8 hours and gives 2778.
TEST(Messages, ASlowCharacterIsWarnedOfInSecondsMinutesOrHours) {
  const std::string start = "- Warnung: METAFONT braucht fuer das Zeichen bei 600 dpi wohl etwa ";
  const std::string end =
      " (kleinere Zeichnungshoehe, niedrigere Aufloesung, weniger Schattierungen oder seltener Wechsel zwischen "
      "weisser und schwarzer Tinte)\n";
  // Seconds below two minutes, minutes below two hours, rounded.
  const struct {
    double seconds;
    const char* time;
  } cases[] = {
      {30.4, "30 Sekunden"}, {119.4, "119 Sekunden"}, {120, "2 Minuten"},    {150, "3 Minuten"},
      {7199, "120 Minuten"}, {7200, "2 Stunden"},     {1e7, "2778 Stunden"},
  };
  for (const auto& c : cases) EXPECT_EQ(message::slow(c.seconds), start + c.time + end) << c.seconds;
}

// true means a pass's dots are on the line, so a line feed ends them first.
TEST(Messages, OutOfMemoryEndsTheDotsOfAPass) {
  EXPECT_EQ(message::out_of_memory(false), "- Nicht genug Arbeitsspeicher\n");
  EXPECT_EQ(message::out_of_memory(true), "\n- Nicht genug Arbeitsspeicher\n");
}

}  // namespace
}  // namespace vardek
