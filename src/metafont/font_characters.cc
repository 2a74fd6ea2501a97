// A character's name and code point kept in a font, and the font listed
// for TeX; tested in tests/metafont/font_characters_test.cc.

#include "metafont/font_characters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/files.h"

namespace vardek {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A length as beginchar and font_size have it, "8.571mm#" (or a plain
// "0"), from the start of `text`, moved past it and a comma or the
// closing bracket behind it. Nothing when it is no such length.
std::optional<double> take_length(std::string_view& text) {
  // Parses the number with from_chars, takes an optional "mm#", then needs a ',', ')' or ';' and
  // steps past it: "8.571mm#,10mm#,0);" gives 8.571 and leaves "10mm#,0);", and then "0);" gives 0
  // and leaves ";". A leading space fails the parse.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  std::string_view rest = text.substr(static_cast<std::size_t>(end - text.data()));
  if (rest.starts_with("mm#")) rest.remove_prefix(3);
  if (rest.empty() || (rest[0] != ',' && rest[0] != ')' && rest[0] != ';')) return std::nullopt;
  text = rest.substr(1);
  return value;
}

// Collects what the scan of a font tells of its lines into a listing.
class ListingReader final : public FontLines {
 public:
  explicit ListingReader(FontListing& listing) : listing_(listing) {}

  void head_line(std::string_view line) override {
    // tell() hands over only lines starting with "font_size ", so the prefix is always there to
    // remove.
    line.remove_prefix(std::string_view("font_size ").size());
    if (const auto size = take_length(line)) listing_.design_size_mm = *size;
  }

  void character_begins(int code, std::string_view line) override {
    // A fresh record per beginchar: a box that does not parse stays 0 while the code is kept.
    current_ = FontCharacter{};
    current_.code = code;
    // beginchar(code,width,height,depth);
    std::string_view rest = line.substr(std::min(line.size(), std::string_view("beginchar(").size()));
    // The code in quotes may be the comma itself.
    const std::size_t comma = rest.starts_with('"') ? 3 : rest.find(',');
    if (comma >= rest.size() || rest[comma] != ',') return;
    rest.remove_prefix(comma + 1);
    const auto width = take_length(rest);
    // Each length is read only if the one before it was, so a broken width leaves the whole box at
    // zero.
    const auto height = width ? take_length(rest) : std::nullopt;
    const auto depth = height ? take_length(rest) : std::nullopt;
    if (!depth) return;
    current_.width_mm = *width;
    current_.height_mm = *height;
    current_.depth_mm = *depth;
  }

  void character_line(std::string_view line) override {
    if (line.starts_with(kNameTag)) {
      const std::string_view name = line.substr(kNameTag.size());
      // A name that is not 1 to kMaxTexNameLetters letters is dropped, leaving the character
      // without one.
      if (valid_tex_name(name)) current_.name = name;
    } else if (line.starts_with(kUnicodeTag)) {
      current_.unicode = parse_unicode(line.substr(kUnicodeTag.size()));
    }
  }

  void character_ends() override {
    // A later character of the same code overwrites an earlier one, so the last of each code wins.
    // A code of -1 (unreadable) is never stored.
    if (current_.code >= 0) by_code_[static_cast<std::size_t>(current_.code)] = current_;
  }

  // The characters, by code.
  void finish() {
    listing_.characters.clear();
    // Walking the array gives the characters in ascending code order.
    for (const auto& character : by_code_) {
      if (character) listing_.characters.push_back(*character);
    }
  }

 private:
  FontListing& listing_;
  FontCharacter current_;
  // One slot per byte code, as character_code returns 0 to 255 or -1.
  std::array<std::optional<FontCharacter>, 256> by_code_;
};

std::string hex(std::int32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Digits are prepended until both the value is used up and `digits` are written, so the result
  // is zero-padded to at least `digits`: 0x2302 gives "2302", 0x1F3E0 gives "1F3E0", 0 gives
  // "0000".
  for (; value > 0 || digits > 0; value >>= 4, --digits) text.insert(text.begin(), kDigits[value & 0xF]);
  return text;
}

}  // namespace

bool valid_tex_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxTexNameLetters && std::ranges::all_of(name, is_letter);
}

std::int32_t parse_unicode(std::string_view text) {
  // Three to eight characters means one to six hex digits, so `value` stays at most 0xFFFFFF and
  // cannot overflow.
  if (text.size() < 3 || text.size() > 8 || (text[0] != 'U' && text[0] != 'u') || text[1] != '+') return -1;
  std::int32_t value = 0;
  for (const char c : text.substr(2)) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  const bool control = value < 0x20 || (value >= 0x7F && value <= 0x9F);
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (control || surrogate || value > 0x10FFFF) return -1;
  return value;
}

// Always at least four digits, as hex pads to four.
std::string unicode_text(std::int32_t code_point) { return "U+" + hex(code_point, 4); }

std::string character_tags(const Character& character) {
  if (!character.font) return {};
  std::string tags;
  if (!character.tex_name.empty()) tags += std::string(kNameTag) + character.tex_name + "\n";
  if (character.unicode >= 0) tags += std::string(kUnicodeTag) + unicode_text(character.unicode) + "\n";
  return tags;
}

FontCheck scan_font_listing(ByteSource& font, int code, FontLayout& layout, FontListing& listing) {
  listing = FontListing{};
  ListingReader reader(listing);
  const FontCheck check = scan_font(font, code, layout, &reader);
  reader.finish();
  return check;
}

FontCheck read_font_listing(const std::string& path, FontListing& listing) {
  if (!path_exists(path)) return FontCheck::kMissing;
  const int fd = open_regular_file(path);
  if (fd < 0) return FontCheck::kUnreadable;
  FileSource source(fd);
  FontLayout layout;
  // Code -1 matches no character, so the layout marks nothing as replaced.
  const FontCheck check = scan_font_listing(source, -1, layout, listing);
  close_file(fd);
  return check;
}

const FontCharacter* named_elsewhere(const FontListing& listing, std::string_view name, int code) {
  for (const FontCharacter& character : listing.characters) {
    // An empty name never counts as taken.
    if (character.code != code && !name.empty() && character.name == name) return &character;
  }
  return nullptr;
}

std::string glyph_name(const FontListing& listing, const FontCharacter& character) {
  if (character.unicode < 0) return "g" + std::to_string(character.code);
  // Beyond U+FFFF, hex writes five or six digits behind "u" ("u1F3E0").
  std::string name =
      character.unicode <= 0xFFFF ? "uni" + hex(character.unicode, 4) : "u" + hex(character.unicode, 4);
  // Only a character of a lower code with the same code point adds the suffix, so the lowest of
  // them keeps the plain "uniXXXX" name.
  const bool shared = std::ranges::any_of(listing.characters, [&](const FontCharacter& other) {
    return other.code < character.code && other.unicode == character.unicode;
  });
  if (shared) name += ".g" + std::to_string(character.code);
  return name;
}

}  // namespace vardek
