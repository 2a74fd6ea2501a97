// The bytes of a Type 1 font in the PFB format: three segments, the clear
// text (the font's dictionary, its FontInfo, FontMatrix, FontBBox and the
// Encoding), the private part encrypted by eexec (the Subrs and the
// charstrings, each encrypted on its own), and the clear trailer of 512
// zeros and cleartomark that dvips needs when it copies the font into
// PostScript.
//
// The glyph of each code is named cCODE ("c65"), and the font's own
// Encoding maps the code to it: the font needs no encoding file. No
// UniqueID: the font changes whenever its drawings do.

#ifndef VARDEK_TYPE1_FONT_PROGRAM_H_
#define VARDEK_TYPE1_FONT_PROGRAM_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vardek {

struct FontProgram {
  std::string name;                 // the FontName (a valid PostScript name)
  std::int32_t units = 1000;        // to the design size: the FontMatrix is 1/units
  std::array<std::int32_t, 4> box;  // FontBBox: left, bottom, right, top
  struct Glyph {
    std::uint8_t code = 0;
    std::string charstring;  // not encrypted
  };
  std::vector<Glyph> glyphs;       // by code, each code once
  std::vector<std::string> subrs;  // not encrypted, from Subrs 0 on
};

// The name of the glyph of `code` ("c65").
std::string glyph_name(std::uint8_t code);

// The font's bytes as a PFB file.
std::string pfb_bytes(const FontProgram& font);

}  // namespace vardek

#endif  // VARDEK_TYPE1_FONT_PROGRAM_H_
