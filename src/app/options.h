// The command line. Exactly three arguments are the classic call: drawing,
// METAFONT file and height, taken as they are (an argument starting with
// '-' is a file name there). Any other command line is options first
// (getopt_long; "--" ends them), then the same three arguments.

#ifndef VARDEK_APP_OPTIONS_H_
#define VARDEK_APP_OPTIONS_H_

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "metafont/character.h"

namespace vardek {

struct CommandLine {
  enum class Action {
    kConvert,  // settings and height_text say what
    kHelp,     // print help_text() and succeed
    kVersion,  // print version_text() and succeed
    kRefuse,   // print `problem` and usage_text(), and fail
  };
  Action action = Action::kRefuse;
  RunSettings settings;     // everything but the height
  std::string height_text;  // the third argument, read by the driver
  std::string depth_text;   // the depth as written, for depth_problem
  std::string problem;      // one message line, "- ..." and its line feed
};

// Reads the command line (argv[0] is the program). Never prints.
CommandLine parse_command_line(int argc, const char* const* argv);

// What `-h` prints: every option and an example, in German.
std::string help_text();
// The usage lines printed after a problem with the command line; the first
// is the classic call's.
std::string usage_text();
// What `--version` prints.
std::string version_text();

// The character option's value as beginchar takes it: a printable ASCII
// character other than '"' in quotes, or two or three digits as the code
// 0 to 255. False when the value is neither.
bool parse_character(const std::string& value, std::string& beginchar_code);
// The greatest height of a character in millimetres, and so of its depth:
// the height is read as a 16-bit integer (parse_height, scan_int16).
inline constexpr std::int32_t kMaxHeightMm = INT16_MAX;

// The depth option's value, a decimal number of millimetres from 0 to
// kMaxHeightMm with at most three decimals (a decimal comma is fine), in
// thousandths of a millimetre. False when it is not such a number. Up to
// the height is for the driver to check, which reads the height.
bool parse_depth(const std::string& value, std::int32_t& thousandths);
// The problem line of a depth that is no such number, or greater than the
// height: "- ..." and its line feed.
std::string depth_problem(const std::string& value);

// The pen option's value, a decimal number of millimetres greater than 0
// and at most 10 (a decimal comma is fine): its text written without
// needless zeros, and its number. False when it is not such a number.
bool parse_pen(const std::string& value, Pen& pen);

}  // namespace vardek

#endif  // VARDEK_APP_OPTIONS_H_
