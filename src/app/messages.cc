// The console lines of a conversion; tested in tests/app/messages_test.cc
// and, as the program prints them, in tests/program/.

#include "app/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/console.h"
#include "metafont/metafont_limits.h"
#include "metafont/numbers.h"
#include "standard/ink.h"
#include "store/spool_file.h"
#include "type1/font_units.h"
#include "type1/type1_font.h"

namespace vardek::message {

namespace {

// A line that ends the dots of a pass before it says its piece.
std::string after_dots(const std::string& line) { return "\n" + line; }

// Reached only from the kCannotCreate case of written, so it stays in this file; unlike the
// failures that written sends through after_dots, it has no leading line feed.
std::string cannot_create_metafont(const std::string& metafont) {
  return "- Fehler beim Erzeugen der METAFONT-Datei " + quoted(metafont);
}

}  // namespace

std::string cannot_open_drawing(const std::string& drawing) {
  return "- Fehler beim Oeffnen der HPGL-Datei " + quoted(drawing);
}

// The name stands in the middle of this line, so it takes in_quotes, and the line feed comes with
// the closing words instead of through quoted.
std::string would_overwrite_drawing(const std::string& metafont) {
  return "- METAFONT-Datei " + in_quotes(metafont) + " wuerde die HPGL-Datei ueberschreiben\n";
}

// The spool is named as SpoolFile::name() reports it, the same call the spool messages further
// down use.
std::string cannot_create_spool() {
  return "- Fehler beim Erzeugen der Temporaerdatei " + quoted(SpoolFile::name());
}

// Also used by written for kNotAFont, there with the line feed of after_dots in front.
std::string not_a_font(const std::string& metafont) {
  return "- METAFONT-Datei " + in_quotes(metafont) + " ist kein vardek-Zeichensatz, bleibt unveraendert\n";
}

// Also used by written for kFontUnreadable, there with after_dots in front.
std::string cannot_read_font(const std::string& metafont) {
  return "- Fehler beim Lesen der METAFONT-Datei " + quoted(metafont);
}

std::string reading(const std::string& drawing) { return "- Lese HPGL-Datei " + quoted(drawing); }

// A failure of the reading pass comes while that pass's dots still stand on the line, so it starts
// a line of its own through after_dots.
std::string cannot_read_drawing(const std::string& drawing) {
  return after_dots("- Fehler beim Lesen der HPGL-Datei " + quoted(drawing));
}

std::string cannot_write_spool() {
  return after_dots("- Fehler beim Schreiben der Temporaerdatei " + quoted(SpoolFile::name()));
}

// The limit is printed from kMaxInkPoints, so the message follows any change to that constant.
std::string too_much_ink() {
  return after_dots("- Zeichnung zu umfangreich: mehr als " + std::to_string(kMaxInkPoints) +
                    " Punkte, METAFONT-Datei bleibt unveraendert\n");
}

std::string unreadable_font(const std::string& font_path) {
  return after_dots("- Schriftdatei " + in_quotes(font_path) + " nicht lesbar\n");
}

// The first line feed ends the reading pass's dots and the second leaves the blank line, which is
// why this line does not use after_dots.
std::string writing(const std::string& metafont) { return "\n\n- Schreibe METAFONT-Datei " + quoted(metafont); }

std::string waiting_for_font(const std::string& metafont) {
  return "- Warte auf die METAFONT-Datei " + in_quotes(metafont) + ": ein anderer Lauf schreibt sie gerade\n";
}

// tex_name goes in as given, behind a backslash as the LaTeX command is written; only the file
// name passes through in_quotes.
std::string name_taken(const std::string& metafont, const std::string& tex_name) {
  return "- Name \\" + tex_name + " gehoert schon einem anderen Zeichen in " + in_quotes(metafont) +
         ", METAFONT-Datei bleibt unveraendert\n";
}

// kWritten only ends the dots and kNoHeight brings its own two leading line feeds. kCannotCreate
// and kIsTheDrawing get no line feed in front, while every other failure comes after the writing
// pass's dots and so goes through after_dots.
std::string written(WriteOutcome outcome, const std::string& metafont, const std::string& tex_name) {
  switch (outcome) {
    case WriteOutcome::kWritten:
      return "\n";  // ends the dots
    case WriteOutcome::kNoHeight:
      return std::string(kNoHeight);
    case WriteOutcome::kCannotCreate:
      return cannot_create_metafont(metafont);
    case WriteOutcome::kIsTheDrawing:
      return would_overwrite_drawing(metafont);
    case WriteOutcome::kSpoolUnreadable:
      return after_dots("- Fehler beim Lesen der Temporaerdatei " + quoted(SpoolFile::name()));
    case WriteOutcome::kCannotWrite:
      return after_dots("- Fehler beim Schreiben der METAFONT-Datei " + quoted(metafont));
    case WriteOutcome::kNotAFont:
      return after_dots(not_a_font(metafont));
    case WriteOutcome::kFontUnreadable:
      return after_dots(cannot_read_font(metafont));
    case WriteOutcome::kNameTaken:
      return after_dots(name_taken(metafont, tex_name));
  }
  // Reached only for a value outside the listed enumerators; the empty string then prints nothing.
  return {};
}

// Both the reach and the limit kMaxMetafontMm go through precise_millimetres_text, so the two
// numbers are printed the same way.
std::string beyond_reach(double reach_mm) {
  return "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi nicht: mit dem Stift reicht es " +
         precise_millimetres_text(reach_mm) + " mm weit, hoechstens " + precise_millimetres_text(kMaxMetafontMm) +
         " mm gehen (kleinere Zeichnungshoehe oder niedrigere Aufloesung)\n";
}

// The word count is cut toward zero, not rounded: 1234567.9 words prints as 1234567.
std::string beyond_memory(double words) {
  return "- Warnung: METAFONT uebersetzt das Zeichen bei 600 dpi wohl nicht: das Bild braucht etwa " +
         std::to_string(static_cast<std::uint64_t>(words)) + " Worte Hauptspeicher, " +
         std::to_string(kMetafontMainMemory) +
         " sind vorhanden (kleinere Zeichnungshoehe, niedrigere Aufloesung oder mehr Speicher: "
         "main_memory=8000000)\n";
}

std::string slow(double seconds) {
  // Seconds up to two minutes, minutes up to two hours, then hours.
  const double minutes = seconds / 60, hours = minutes / 60;
  // Worked cases: 119.6 s rounds to 120 Sekunden; 150 s is 2.5 minutes, which lround takes away
  // from zero to 3 Minuten; 7199 s is 119.98 minutes and prints 120 Minuten; 7200 s is 2 hours and
  // prints 2 Stunden. Capping the hours at 1e9 keeps llround within range for huge estimates.
  const std::string time = seconds < 120   ? std::to_string(std::lround(seconds)) + " Sekunden"
                           : minutes < 120 ? std::to_string(std::lround(minutes)) + " Minuten"
                                           : std::to_string(std::llround(std::min(hours, 1e9))) + " Stunden";
  return "- Warnung: METAFONT braucht fuer das Zeichen bei 600 dpi wohl etwa " + time +
         " (kleinere Zeichnungshoehe, niedrigere Aufloesung, weniger Schattierungen oder seltener Wechsel zwischen "
         "weisser und schwarzer Tinte)\n";
}

namespace {

// The files of a --tex run are all kept as they were.
constexpr std::string_view kAllKept = ", alle Dateien bleiben unveraendert\n";

// A character as the messages name it: its code, and the character itself
// when it is printable.
std::string character_named(int code) {
  // Printable means 0x21 to 0x7E, so the blank (32) appears as Zeichen 32 alone, while 65 appears
  // as Zeichen 65 followed by the quoted A.
  std::string named = "Zeichen " + std::to_string(code);
  if (code > 0x20 && code < 0x7F) named += " (" + in_quotes(std::string(1, static_cast<char>(code))) + ")";
  return named;
}

}  // namespace

std::string tex_bad_name(const std::string& font) {
  return "- Schriftname " + in_quotes(font) +
         " taugt nicht fuer TeX (1 bis 127 druckbare ASCII-Zeichen, keine Leerzeichen, keines von ()<>[]{}/%)\n";
}

std::string tex_irregular_output(const std::string& output) {
  return "- --tex schreibt nur gewoehnliche Dateien, " + in_quotes(output) +
         " ist keine (Geraet, Standardausgabe, Verzeichnis)\n";
}

// Only the map file ends the line, so only it goes through quoted.
std::string writing_tex(const std::string& tfm, const std::string& pfb, const std::string& map) {
  return "- Schreibe TeX-Dateien " + in_quotes(tfm) + ", " + in_quotes(pfb) + " und " + quoted(map);
}

// kMaxGlyphPoints is the same limit that tex_too_many_points reports.
std::string coarse_arcs(int code) {
  return "- Warnung: " + character_named(code) + " im Umriss mit groeberen Boegen gezeichnet (sonst mehr als " +
         std::to_string(kMaxGlyphPoints) + " Punkte)\n";
}

std::string tex_unreadable(const std::string& metafont) {
  return "- Fehler beim Lesen der neuen METAFONT-Datei " + in_quotes(metafont) + std::string(kAllKept);
}

std::string tex_not_understood(const std::string& metafont, std::uint64_t line) {
  return "- Neue METAFONT-Datei " + in_quotes(metafont) + " in Zeile " + std::to_string(line) +
         " fuer die TeX-Dateien nicht lesbar" + std::string(kAllKept);
}

std::string tex_too_wide(int code) {
  return "- " + character_named(code) + " zu breit fuer eine Type-1-Schrift (mehr als " +
         std::to_string(kMaxCoordinate) + " Entwurfsgroessen)" + std::string(kAllKept);
}

std::string tex_too_many_points(int code, std::uint64_t points) {
  return "- " + character_named(code) + " hat im Umriss " + std::to_string(points) + " Punkte, hoechstens " +
         std::to_string(kMaxGlyphPoints) + " zeichnen PDF-Betrachter (kleinere Zeichnungshoehe, weniger " +
         "Schattierungen)" + std::string(kAllKept);
}

// Every --tex failure ends with kAllKept, because the METAFONT file and the TeX files are replaced
// together or not at all.
std::string cannot_write_tex(const std::string& file) {
  return "- Fehler beim Schreiben der TeX-Datei " + in_quotes(file) + std::string(kAllKept);
}

std::string cannot_replace_files() { return "- Fehler beim Ersetzen der Dateien" + std::string(kAllKept); }

InterruptNotice interrupted(const std::string& metafont, bool tex) {
  // Each ending starts from this comma, the quoted name and a blank, so the verb or the added TeX
  // files follow directly.
  const std::string file = ", METAFONT-Datei " + in_quotes(metafont) + " ";
  if (tex) {
    // Files of a set are never written in place: as they were, or all new.
    const std::string files = file + "und ihre TeX-Dateien ";
    // The first string opens the notice with a line feed that ends any standing dots. The three
    // endings follow in the order the header gives: as it was, given up, complete. With tex, the
    // first two read the same.
    return {"\n- Abbruch durch Signal ", files + "bleiben unveraendert\n", files + "bleiben unveraendert\n",
            files + "vollstaendig geschrieben\n"};
  }
  return {"\n- Abbruch durch Signal ", file + "bleibt unveraendert\n", file + "unvollstaendig verworfen\n",
          file + "vollstaendig geschrieben\n"};
}

// Both results view one string literal that lives for the whole run; substr(1) drops only the
// leading line feed when no dots stand.
std::string_view out_of_memory(bool in_pass) {
  constexpr std::string_view kAfterDots = "\n- Nicht genug Arbeitsspeicher\n";
  return in_pass ? kAfterDots : kAfterDots.substr(1);
}

}  // namespace vardek::message
