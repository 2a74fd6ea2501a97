#include "metafont/file_frame.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include "platform/signals.h"
#include "store/spool_file.h"

namespace vardek {

namespace {

// A file name in double quotes, then the line feed: the end of most
// messages, as the front end's quoted() (app/console.h) writes it.
std::string in_quotes(const std::string& name) { return "\"" + name + "\"\n"; }

// The comment line must stay one line whatever the file names hold.
std::string printable(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

// "000" to "999", for the three decimals.
struct ThreeDigits {
  char table[1000][3];
  constexpr ThreeDigits() : table() {
    for (int i = 0; i < 1000; ++i) {
      table[i][0] = static_cast<char>('0' + i / 100);
      table[i][1] = static_cast<char>('0' + i / 10 % 10);
      table[i][2] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr ThreeDigits kThreeDigits;

// Writes a number of thousandths as "[-]units.ddd".
char* format_thousandths(char* out, bool negative, std::uint64_t thousandths) {
  if (negative) *out++ = '-';
  out = std::to_chars(out, out + kMaxNumberChars, thousandths / 1000).ptr;
  *out++ = '.';
  std::memcpy(out, kThreeDigits.table[thousandths % 1000], 3);
  return out + 3;
}

}  // namespace

char* format_millimetres(char* out, float value) {
  // A float is m * 2^e with a 24-bit integer m, so value * 1000 is
  // m * 1000 * 2^e, and rounding it to an integer (halfway cases to even)
  // is exact integer arithmetic. That gives the digits printf would print,
  // at a fraction of the cost. Values of 2^40 and more go to the library.
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  int exponent;  // value = mantissa * 2^exponent
  if (biased == 0) {
    exponent = -149;  // zero and subnormals
  } else {
    mantissa |= 0x800000;
    exponent = biased - 150;
  }
  if (exponent > 16) {
    return std::to_chars(out, out + kMaxNumberChars, static_cast<double>(value),
                         std::chars_format::fixed, 3)
        .ptr;
  }
  std::uint64_t thousandths;
  const std::uint64_t scaled = mantissa * 1000;  // below 2^34
  if (exponent >= 0) {
    thousandths = scaled << exponent;  // below 2^50
  } else if (exponent > -40) {
    const int shift = -exponent;
    thousandths = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (thousandths & 1) != 0)) ++thousandths;
  } else {
    thousandths = 0;  // below 2^-6 thousandths: far under one half
  }
  return format_thousandths(out, negative, thousandths);
}

char* format_precise_millimetres(char* out, double value) {
  // Up to 2^53 thousandths the rounded product is exact enough; beyond,
  // and for what is not a number, the library writes it.
  const double thousandths = std::nearbyint(std::fabs(value) * 1000.0);
  if (!(thousandths < 9007199254740992.0)) {
    return std::to_chars(out, out + kMaxNumberChars, value, std::chars_format::fixed, 3).ptr;
  }
  return format_thousandths(out, thousandths != 0 && value < 0, static_cast<std::uint64_t>(thousandths));
}

CharacterScale compute_scale(const DrawingExtent& extent, float height_mm) {
  // A drawing without a segment keeps a square box and draws nothing.
  if (extent.empty()) return {height_mm, 0.0f};
  double height = height_mm;
  return {static_cast<float>(extent.span_x() * height / extent.span_y()),
          static_cast<float>(height / extent.span_y())};
}

float scale_coordinate(std::int32_t offset, float scale) {
  return static_cast<float>(offset * static_cast<double>(scale));
}

CoordinateText::CoordinateText(float scale, std::int32_t max_offset)
    : scale_(scale), slots_(static_cast<std::size_t>(std::clamp(max_offset + 1, 0, kOffsets))) {
  char text[kMaxNumberChars];
  for (std::size_t offset = 0; offset < slots_.size(); ++offset) {
    Slot& slot = slots_[offset];
    const auto size = static_cast<std::size_t>(
        format_millimetres(text, scale_coordinate(static_cast<std::int32_t>(offset), scale)) - text);
    // |offset * scale| <= 65535 * 32768, so the text fits ("-2147450880.000");
    // should it not, this offset and the ones above are formatted directly.
    if (size > sizeof slot.text) {
      slots_.resize(offset);
      break;
    }
    std::memcpy(slot.text, text, size);
    slot.size = static_cast<unsigned char>(size);
  }
}

std::string millimetres_text(float value) {
  char number[kMaxNumberChars];
  return {number, format_millimetres(number, value)};
}

std::string precise_millimetres_text(double value) {
  char number[kMaxNumberChars];
  return {number, format_precise_millimetres(number, value)};
}

std::string character_head(const Character& settings, std::string_view width_mm) {
  return "beginchar(" + settings.code + "," + std::string(width_mm) + "mm#," +
         millimetres_text(settings.height_mm) + "mm#,0);\npickup pencircle scaled " + settings.pen_mm + "mm;\n";
}

int write_metafont_file(const Character& settings, std::string_view width_mm, const FileIdentity& drawing,
                        int spool_fd, MessageSink& console,
                        const std::function<BodyResult(OutputFile&)>& body) {
  const std::string& name = settings.metafont_name;
  console.print("\n\n- Schreibe METAFONT-Datei " + in_quotes(name));
  const std::string spool_failed = "\n- Fehler beim Lesen der Temporaerdatei " + in_quotes(SpoolFile::name());
  const std::string write_failed = "\n- Fehler beim Schreiben der METAFONT-Datei " + in_quotes(name);
  const std::string head = "% METAFONT-Quelltext " + printable(name) + ", erzeugt aus " +
                           printable(settings.drawing_name) + "\nmode_setup;\n" +
                           character_head(settings, width_mm);
  InterruptGuard guard;
  OutputFile out;

  if (!out.open(name, &guard)) {
    console.print("- Fehler beim Erzeugen der METAFONT-Datei " + in_quotes(name));
    return 1;
  }
  // The name may lead to the spool or the drawing by a way the check
  // before the reading pass could not see (/proc/self/fd/N, say).
  FileIdentity spool;
  if (out.identity() == drawing || (identify(spool_fd, spool) && out.identity() == spool)) {
    console.print("- METAFONT-Datei \"" + name + "\" wuerde die HPGL-Datei ueberschreiben\n");
    return 1;
  }
  if (!out.start()) {
    console.print("- Fehler beim Erzeugen der METAFONT-Datei " + in_quotes(name));
    return 1;
  }
  // From here on, every way out but a complete file discards what was
  // written (and leaves a file that is replaced as it was).
  out.write(head);
  if (body(out) == BodyResult::kSpoolUnreadable) {
    out.discard();
    console.print(spool_failed);
    return 1;
  }
  out.write("endchar;\nend;\n");
  if (!out.close()) {
    console.print(write_failed);
    return 1;
  }
  console.print("\n");
  return 0;
}

}  // namespace vardek
