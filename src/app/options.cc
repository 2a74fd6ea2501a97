// The command line read into settings, and the help; tested in tests/app/options_test.cc.

#include "app/options.h"

#include <getopt.h>

#include <charconv>
#include <cstddef>
#include <vector>

#include "app/console.h"
#include "metafont/font_characters.h"
#include "metafont/font_file.h"

namespace vardek {

namespace {

// Its text begins both version_text and help_text.
constexpr const char* kVersion = VARDEK_VERSION;

// Accepts only ASCII 0 to 9, whatever the locale, unlike std::isdigit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Every refusal made here has action kRefuse and a problem framed as the console messages are: a
// leading "- " and a closing line feed.
CommandLine refuse(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::kRefuse;
  line.problem = "- " + std::move(problem) + "\n";
  return line;
}

// The three arguments behind the options.
CommandLine take_arguments(CommandLine line, int count, const char* const* arguments) {
  // line arrives by value, carrying what the options already set; anything but exactly 3 is
  // refused with the count found, e.g. 2 when the height is missing.
  if (count != 3) {
    return refuse("Drei Argumente erwartet (HPGL-Datei, METAFONT-Datei, Zeichnungshoehe), " +
                  std::to_string(count) + " angegeben");
  }
  // The height stays text here; nothing in this file converts it.
  line.settings.character.drawing_name = arguments[0];
  line.settings.character.metafont_name = arguments[1];
  line.height_text = arguments[2];
  line.action = CommandLine::Action::kConvert;
  return line;
}

}  // namespace

// A single printable character other than the double quote becomes a quoted METAFONT string such
// as "A"; any longer value must be a code that decimal_code accepts and is written as the plain
// number. On false, beginchar_code is left as it was.
bool parse_character(const std::string& value, std::string& beginchar_code) {
  if (value.size() == 1) {
    const char c = value[0];
    // The double quote is refused because inside the quoted string built below it would end that
    // string early.
    if (c < 0x20 || c > 0x7E || c == '"') return false;
    beginchar_code = "\"" + value + "\"";
    return true;
  }
  // One digit alone is the character itself, taken above.
  const int code = decimal_code(value);
  // A negative result from decimal_code means the text is no code.
  if (code < 0) return false;
  beginchar_code = std::to_string(code);
  return true;
}

namespace {

// A decimal number of millimetres as the options take it: digits
// [separator digits], or separator digits, the separator a point or a
// comma; at most 20 characters. Its whole part and its fraction without
// needless zeros (both empty for zero). False when it is no such number.
bool split_decimal(const std::string& value, std::string& whole, std::string& fraction) {
  // The 20-character bound is checked before any digit is copied.
  if (value.empty() || value.size() > 20) return false;
  bool separator = false;
  for (char c : value) {
    if (is_digit(c)) {
      (separator ? fraction : whole) += c;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  // A digit seen in either part passes, so "0" gets through here; "." or "," alone fails.
  if (whole.empty() && fraction.empty()) return false;
  // Leading zeros of the whole part go, and an all-zero whole part becomes empty: "007,250" gives
  // "7" and "25", and "0.0" gives two empty parts.
  whole.erase(0, whole.find_first_not_of('0'));
  // For an all-zero fraction, find_last_not_of yields npos, and npos + 1 wraps to 0, so the whole
  // fraction is erased.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return true;
}

}  // namespace

// Reads millimetres into thousandths: "2,5" gives 2500, "0" gives 0, "1.2500" gives 1250.
bool parse_depth(const std::string& value, std::int32_t& thousandths) {
  std::string whole, fraction;
  // At most three decimals and at most the greatest height.
  if (!split_decimal(value, whole, fraction) || fraction.size() > 3 || whole.size() > 5) return false;
  // With at most five whole digits, units stays below 100000 before it is compared with
  // kMaxHeightMm; exactly kMaxHeightMm passes only with no fraction left.
  std::int32_t units = 0;
  for (char c : whole) units = units * 10 + (c - '0');
  if (units > kMaxHeightMm || (units == kMaxHeightMm && !fraction.empty())) return false;
  // Padding to three digits makes the fraction read as thousandths: "5" becomes "500", and an
  // empty fraction becomes "000", which stoi reads as 0.
  fraction.resize(3, '0');
  thousandths = units * 1000 + std::stoi(fraction);
  return true;
}

// Carries its own leading "- " and line feed, so it is used without refuse.
std::string depth_problem(const std::string& value) {
  return "- Unterlaenge ungueltig: " + in_quotes(value) +
         " (Millimeter von 0 bis zur Zeichnungshoehe, hoechstens drei Nachkommastellen)\n";
}

// Accepts more than 0 and at most 10 millimetres and stores a normalized text with its value:
// "0,5" and ",5" both give text "0.5", "10.0" gives "10", while "10.5", "12" and "0.00" are
// refused.
bool parse_pen(const std::string& value, Pen& pen) {
  std::string whole, fraction;
  if (!split_decimal(value, whole, fraction)) return false;
  // Greater than 0 and at most 10.
  if (whole.empty() && fraction.empty()) return false;
  if (whole.size() > 2 || (whole.size() == 2 && (whole != "10" || !fraction.empty()))) return false;
  // A comma given by the user comes out as a point and an empty whole part becomes 0, so the text
  // always has the form digits or digits.digits.
  pen.text = (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
  // The text is plain digits and a point: read as strtod reads it.
  std::from_chars(pen.text.data(), pen.text.data() + pen.text.size(), pen.mm);
  return true;
}

// When argc is 4, the three words after the program name are taken as the classic call before
// getopt sees them, so the font flag stays unset and each word is a file name or the height even
// if it starts with a dash. Otherwise the options are read and exactly three arguments must remain
// behind them.
CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  if (argc == 4) return take_arguments(line, 3, argv + 1);

  static const struct option kLong[] = {
      {"standard", no_argument, nullptr, 's'},
      {"compact", no_argument, nullptr, 'k'},
      {"char", required_argument, nullptr, 'c'},
      {"pen", required_argument, nullptr, 'p'},
      {"font", required_argument, nullptr, 'f'},
      {"help", no_argument, nullptr, 'h'},
      {"append", no_argument, nullptr, 'a'},
      {"depth", required_argument, nullptr, 'd'},
      {"version", no_argument, nullptr, 'V'},
      {"name", required_argument, nullptr, 'n'},
      {"unicode", required_argument, nullptr, 'u'},
      {"tex", no_argument, nullptr, 't'},
      {nullptr, 0, nullptr, 0},
  };
  // Every output but the classic call's is a font.
  line.settings.character.font = true;
  // getopt_long permutes and rewrites argv; it gets a copy. "+": options
  // end at the first argument that is not one. ":": a missing value is
  // told apart from an unknown option.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  opterr = 0;
  optind = 0;  // start afresh, also on a second call
  for (;;) {
    int index = -1;
    // The option string mirrors kLong except for 'V', which has no short form, so only --version
    // reaches that case.
    const int option = getopt_long(argc, args.data(), "+:skatc:d:p:f:hn:u:", kLong, &index);
    if (option == -1) break;
    // How the user wrote the option that was just read.
    const std::string written = args[optind - 1] != nullptr ? args[optind - 1] : "";
    switch (option) {
      case 's':
        line.settings.conversion = Conversion::kStandard;
        break;
      // -k after -s leaves kStandard, and -s after -k replaces kCompact, so the order of the two
      // options does not change the result.
      case 'k':
        // --standard writes compact already.
        if (line.settings.conversion == Conversion::kClassic) line.settings.conversion = Conversion::kCompact;
        break;
      case 'a':
        line.settings.character.append = true;
        break;
      case 't':
        line.settings.tex = true;
        break;
      case 'd':
        // A bad depth is reported through depth_problem, whose text is already a complete line.
        if (!parse_depth(optarg, line.settings.character.depth_thousandths)) {
          CommandLine refused;
          refused.problem = depth_problem(optarg);
          return refused;
        }
        // The depth is kept as typed beside its thousandths.
        line.depth_text = optarg;
        break;
      case 'c':
        if (!parse_character(optarg, line.settings.character.code)) {
          return refuse("Zeichen ungueltig: " + in_quotes(optarg) +
                        " (ein druckbares ASCII-Zeichen ausser \", oder ein Code von 0 bis 255 "
                        "mit zwei oder drei Ziffern)");
        }
        break;
      case 'p':
        if (!parse_pen(optarg, line.settings.character.pen)) {
          return refuse("Stiftbreite ungueltig: " + in_quotes(optarg) +
                        " (Millimeter, groesser als 0 und hoechstens 10)");
        }
        break;
      case 'n':
        // valid_tex_name decides; the limit named in the message comes from kMaxTexNameLetters.
        if (!valid_tex_name(optarg)) {
          return refuse("Name ungueltig: " + in_quotes(optarg) + " (1 bis " + std::to_string(kMaxTexNameLetters) +
                        " Buchstaben A-Z und a-z, der Name des LaTeX-Befehls)");
        }
        line.settings.character.tex_name = optarg;
        break;
      case 'u':
        // parse_unicode signals a bad value with a negative number, which is stored first and then
        // refused.
        line.settings.character.unicode = parse_unicode(optarg);
        if (line.settings.character.unicode < 0) {
          return refuse("Unicode-Zeichen ungueltig: " + in_quotes(optarg) +
                        " (U+ und bis zu sechs Hexadezimalziffern, U+0020 bis U+10FFFF, "
                        "ohne Steuerzeichen und Surrogate)");
        }
        break;
      case 'f':
        // An empty value is refused; any other text is kept as given, whether a font name or a
        // path.
        if (*optarg == '\0')
          return refuse("Schrift ungueltig: \"\" (ein Name wie rowmans oder der Pfad einer .jhf-Datei)");
        line.settings.font = optarg;
        break;
      // Help and version return at once with whatever was parsed so far, without checking the
      // arguments that follow.
      case 'h':
        line.action = CommandLine::Action::kHelp;
        return line;
      case 'V':
        line.action = CommandLine::Action::kVersion;
        return line;
      // Here written is the option that lacks its value, e.g. "--char" given last.
      case ':':
        return refuse("Option " + in_quotes(written) + " braucht einen Wert");
      default: {
        // An unknown option, or a value given to one that takes none.
        const std::size_t equals = written.find('=');
        // A long option written with '=' and a nonzero optopt is taken as a known option given a
        // value it does not take, e.g. "--tex=1", and only the part before '=' is named.
        if (written.starts_with("--") && equals != std::string::npos && optopt != 0) {
          return refuse("Option " + in_quotes(written.substr(0, equals)) + " nimmt keinen Wert");
        }
        // Otherwise a long option is named up to any '=' (the whole word when there is none, since
        // substr up to npos takes everything), and a short one as a dash and optopt, e.g. "-x".
        const std::string name =
            written.starts_with("--") ? written.substr(0, equals) : "-" + std::string(1, static_cast<char>(optopt));
        return refuse("Unbekannte Option " + in_quotes(name));
      }
    }
  }
  // What follows the options, after "--" or the first word that is not an option, must be exactly
  // the three arguments.
  return take_arguments(line, argc - optind, argv + optind);
}

std::string usage_text() {
  return "Aufruf: VARDEK [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\n"
         "        VARDEK [Optionen] [HPGL-Datei] [METAFONT-Datei] [Zeichnungshoehe in mm]\n"
         "Hilfe:  VARDEK --help\n";
}

std::string version_text() { return std::string("vardek ") + kVersion + "\n"; }

// Opens with the version from kVersion, as version_text does, followed by the fixed German help.
std::string help_text() {
  return std::string("vardek ") + kVersion +
         " - HPGL-Zeichnung nach METAFONT-Zeichen\n"
         "\n"
         "Aufruf: vardek HPGL-Datei METAFONT-Datei Zeichnungshoehe\n"
         "        vardek [Optionen] HPGL-Datei METAFONT-Datei Zeichnungshoehe\n"
         "\n"
         "Liest die Stiftbewegungen einer HPGL-Zeichnung und schreibt eine\n"
         "METAFONT-Quelle, die ein Zeichen definiert: jede Linie, die der Stift\n"
         "zieht, mit einem runden Stift, das Ganze so skaliert, dass es\n"
         "Zeichnungshoehe Millimeter hoch ist (eine ganze Zahl).\n"
         "\n"
         "Mit genau drei Argumenten arbeitet vardek wie seit jeher: Zeichen \"Z\",\n"
         "Stift 0.3 mm, eine draw-Anweisung je Strecke, nur PA, PR, PD und PU, der\n"
         "Stift anfangs unten. Fuer Dateien heutiger Programme ist fast immer\n"
         "--standard die richtige Wahl.\n"
         "\n"
         "Optionen:\n"
         "  -s, --standard   die Zeichnung lesen, wie ein HP-GL/2-Plotter sie liest:\n"
         "                   Stift anfangs oben, Punktlisten, Kreise, Boegen,\n"
         "                   Rechtecke, Polygone, kodierte Linien (PE), Skalierung,\n"
         "                   Drehung, Fenster, Beschriftungen (LB), Linienarten (LT),\n"
         "                   Fuellungen (FP, RA, WG, FT); schliesst --compact ein\n"
         "  -k, --compact    kompakte Ausgabe: zusammenhaengende Strecken als ein\n"
         "                   Pfad, dazu regelmaessig \"cull\"; METAFONT uebersetzt\n"
         "                   grosse Zeichnungen damit viel schneller und mit weniger\n"
         "                   Speicher; das Bild bleibt gleich, bis auf Rundung an\n"
         "                   den Stellen, wo Strecken aneinanderstossen\n"
         "  -c, --char=C     das Zeichen: ein druckbares ASCII-Zeichen ausser \",\n"
         "                   oder sein Code von 0 bis 255 mit zwei oder drei Ziffern\n"
         "                   (65 oder 065 fuer A, 07 fuer Code 7); Vorgabe Z\n"
         "  -p, --pen=MM     Durchmesser des Stifts in Millimetern, groesser als 0\n"
         "                   und hoechstens 10; Vorgabe 0.3\n"
         "  -d, --depth=MM   Unterlaenge: das Zeichen reicht MM Millimeter unter die\n"
         "                   Grundlinie (die Zeichnungshoehe bleibt die ganze Hoehe);\n"
         "                   von 0 bis zur Zeichnungshoehe, Vorgabe 0\n"
         "  -n, --name=NAME  Name des LaTeX-Befehls des Zeichens (-n haus gibt \\haus):\n"
         "                   nur Buchstaben A-Z und a-z, hoechstens 64; im\n"
         "                   Zeichensatz nur einmal\n"
         "  -u, --unicode=U+XXXX\n"
         "                   das Unicode-Zeichen, fuer das das Zeichen steht (U+2302);\n"
         "                   kopiert man es aus dem PDF, erhaelt man dieses Zeichen\n"
         "  -a, --append     das Zeichen dem Zeichensatz in der METAFONT-Datei\n"
         "                   hinzufuegen oder dort das Zeichen desselben Codes\n"
         "                   ersetzen; Kopf und andere Zeichen bleiben, wie sie sind\n"
         "  -t, --tex        dazu die Dateien, mit denen TeX den Zeichensatz ohne\n"
         "                   METAFONT setzt: NAME.tfm (die Masse, wie METAFONT sie\n"
         "                   schreibt), NAME.pfb (jedes Zeichen als Type-1-Umriss)\n"
         "                   und NAME.map (die Zeile fuer pdfTeX, LuaTeX, dvips und\n"
         "                   dvipdfmx); alle vier werden zusammen ersetzt oder gar\n"
         "                   nicht\n"
         "  -f, --font=NAME  Hershey-Schrift der Beschriftungen (LB) bei --standard\n"
         "                   in der Strichschrift, der Vorgabe von SD und AD (fuer\n"
         "                   andere Schriftarten, Symbol, kursiv und fett waehlt\n"
         "                   vardek andere Hershey-Schriften, siehe man vardek):\n"
         "                   ein Name aus /usr/share/hershey-fonts (rowmans,\n"
         "                   futural, timesr, ...) oder der Pfad einer .jhf-Datei;\n"
         "                   Vorgabe rowmans\n"
         "  -h, --help       diese Hilfe\n"
         "      --version    die Version\n"
         "  --               Ende der Optionen (fuer Dateinamen, die mit - beginnen)\n"
         "\n"
         "Mit Optionen wird die Datei ein Zeichensatz fuer TeX: seine Entwurfsgroesse\n"
         "ist die Zeichnungshoehe, so dass \\font\\x=a das Zeichen so hoch setzt wie\n"
         "angegeben und \\font\\x=a at 12pt 12 pt hoch.\n"
         "\n"
         "Beispiel:\n"
         "  vardek --standard -c A -p 0.4 zeichnung.plt a.mf 25\n"
         "  vardek --standard --append -c B -d 5 andere.plt a.mf 25\n"
         "  vardek --standard --append --tex -c C dritte.plt a.mf 25\n"
         "  mf '\\mode=ljfour; input a'\n"
         "\n"
         "Meldungen und Fortschritt erscheinen auf der Standardausgabe; der\n"
         "Exit-Status ist 0 nach einer Umwandlung, sonst 1. Mehr in vardek(1).\n";
}

}  // namespace vardek
