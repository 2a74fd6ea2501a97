// The text of a Type 1 font and its PFB segments; tested in
// tests/type1/type1_font_test.cc.

#include "type1/font_program.h"

#include <cctype>

#include "type1/charstring.h"
#include "type1/encryption.h"
#include "type1/font_units.h"

namespace vardek {

// Each of the 256 codes gets its own name, for example 65 gives "c65"; the Encoding and the
// CharStrings both use it.
std::string glyph_name(std::uint8_t code) { return "c" + std::to_string(code); }

namespace {

// The clear text runs up to "currentfile eexec"; whatever follows it is read as the
// eexec-encrypted private part.
std::string clear_text(const FontProgram& font) {
  const std::string& name = font.name;
  std::string t;
  t += "%!PS-AdobeFont-1.0: " + name + " 001.000\n";
  t += "%%Title: " + name + "\n";
  t += "% Made by vardek from the drawings of " + name + ".mf, its METAFONT source\n";
  t += "12 dict begin\n";
  t += "/FontInfo 9 dict dup begin\n";
  t += "/version (001.000) readonly def\n";
  t += "/Notice (Made by vardek) readonly def\n";
  t += "/FullName (" + name + ") readonly def\n";
  t += "/FamilyName (" + name + ") readonly def\n";
  t += "/Weight (Medium) readonly def\n";
  t += "/ItalicAngle 0 def\n";
  t += "/isFixedPitch false def\n";
  // These come from integer division of units, so 1000 units give -100 and 50.
  t += "/UnderlinePosition " + std::to_string(-font.units / 10) + " def\n";
  t += "/UnderlineThickness " + std::to_string(font.units / 20) + " def\n";
  t += "end readonly def\n";
  t += "/FontName /" + name + " def\n";
  t += "/PaintType 0 def\n";
  t += "/FontType 1 def\n";
  const std::string unit = unit_fraction(font.units);
  t += "/FontMatrix [" + unit + " 0 0 " + unit + " 0 0] readonly def\n";
  t += "/Encoding 256 array\n";
  // Every one of the 256 slots is set to .notdef first; the following puts then override only the
  // codes the font has.
  t += "0 1 255 {1 index exch /.notdef put} for\n";
  for (const FontProgram::Glyph& glyph : font.glyphs) {
    t += "dup " + std::to_string(glyph.code) + " /" + glyph_name(glyph.code) + " put\n";
  }
  t += "readonly def\n";
  t += "/FontBBox {" + std::to_string(font.box[0]) + " " + std::to_string(font.box[1]) + " " +
       std::to_string(font.box[2]) + " " + std::to_string(font.box[3]) + "} readonly def\n";
  t += "currentdict end\n";
  t += "currentfile eexec\n";
  return t;
}

// `name len RD <encrypted charstring>` for an entry of Subrs or CharStrings.
void add_charstring(std::string& t, const std::string& lead, const std::string& plain, const char* close) {
  const std::string cipher = encrypt_charstring(plain);
  t += lead + " " + std::to_string(cipher.size()) + " RD ";
  t += cipher;
  t += close;
}

std::string private_text(const FontProgram& font) {
  std::string t;
  t += "dup /Private 8 dict dup begin\n";
  t += "/RD{string currentfile exch readstring pop}executeonly def\n";
  t += "/ND{noaccess def}executeonly def\n";
  t += "/NP{noaccess put}executeonly def\n";
  t += "/BlueValues [] def\n";
  t += "/MinFeature{16 16}def\n";
  t += "/password 5839 def\n";
  // Subrs are numbered by their position in font.subrs, which must match the first_subr numbering
  // that glyph_program used.
  t += "/Subrs " + std::to_string(font.subrs.size()) + " array\n";
  for (std::size_t i = 0; i < font.subrs.size(); ++i) {
    add_charstring(t, "dup " + std::to_string(i), font.subrs[i], " NP\n");
  }
  t += "ND\n";
  // The dictionary is sized one larger than the glyphs to hold .notdef.
  t += "2 index /CharStrings " + std::to_string(font.glyphs.size() + 1) + " dict dup begin\n";
  CharstringText notdef;
  // .notdef has zero side bearing and width and no path.
  notdef.number(0).number(0).command(Command::kHsbw).command(Command::kEndchar);
  add_charstring(t, "/.notdef", notdef.bytes(), " ND\n");
  for (const FontProgram::Glyph& glyph : font.glyphs) {
    add_charstring(t, "/" + glyph_name(glyph.code), glyph.charstring, " ND\n");
  }
  // These close CharStrings and Private, store Private in the font dictionary, and close that
  // dictionary before definefont.
  t += "end\nend\nreadonly put\nnoaccess put\n";
  t += "dup/FontName get exch definefont pop\n";
  t += "mark currentfile closefile\n";
  return t;
}

// The private part under eexec. Its four leading bytes are chosen so that
// the first byte of the cipher is no hexadecimal digit nor white space: a
// reader of the font as text then knows it for binary.
std::string eexec_text(const std::string& plain) {
  // Only the first lead byte is searched; the other three stay zero. The first cipher byte is that
  // byte XOR the key's high byte, so probing a single byte decides it.
  std::string lead(4, '\0');
  for (int first = 0; first < 256; ++first) {
    lead[0] = static_cast<char>(first);
    std::string probe;
    encrypt(lead.substr(0, 1), kEexecKey, probe);
    const auto c = static_cast<unsigned char>(probe[0]);
    if (!std::isxdigit(c) && !std::isspace(c)) break;
  }
  std::string out;
  // The whole private text is encrypted again from the start key, with the chosen lead in front.
  encrypt(lead + plain, kEexecKey, out);
  return out;
}

// A PFB segment is 0x80, its type (1 for text, 2 for binary), the length as four little-endian
// bytes, then the data.
void add_segment(std::string& out, int type, const std::string& data) {
  out.push_back(static_cast<char>(0x80));
  out.push_back(static_cast<char>(type));
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((n >> shift) & 0xff));
  out += data;
}

}  // namespace

// The trailer is eight lines of 64 zeros (512 in all) before cleartomark. The file ends with 0x80,
// 3 and no length.
std::string pfb_bytes(const FontProgram& font) {
  std::string trailer;
  for (int line = 0; line < 8; ++line) trailer += std::string(64, '0') + "\n";
  trailer += "cleartomark\n";
  std::string out;
  add_segment(out, 1, clear_text(font));
  add_segment(out, 2, eexec_text(private_text(font)));
  add_segment(out, 1, trailer);
  out.push_back(static_cast<char>(0x80));
  out.push_back(3);
  return out;
}

}  // namespace vardek
