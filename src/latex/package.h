// The LaTeX package of a font of vardek's, NAME.sty beside NAME.mf (and the
// NAME.tfm, NAME.pfb and NAME.map that --tex writes, or the TFM and PK
// fonts METAFONT makes): after \usepackage{NAME}, a command for each
// character that has a name (-n), which sets it in text and in math, in
// moving arguments too (headings, captions, the table of contents).
//
// What the package does, in TeX:
// - the font is the NFSS family U/NAME/m/n, scalable (`<->s*[scale]NAME`),
//   so that a symbol follows the size of the text (\tiny to \Huge,
//   headings) and, set through amstext's \text, shrinks in sub- and
//   superscripts;
// - the scale is the font's design size as a share of the size of the
//   text; at \begin{document} it is measured so that a design size stands
//   as high as a capital H of the document's normal font at \normalsize
//   (0.683 for Computer Modern), unless the option scale=FACTOR gives it;
// - a name LaTeX already has (\section, or one beginning "end") is never
//   redefined: \@ifdefinable makes it a LaTeX error naming the command;
// - NAME.map, when it is there, is loaded in pdfTeX (\pdfmapfile), LuaTeX
//   (\pdfextension mapfile) and XeTeX (the special pdf:mapfile for
//   xdvipdfmx, on the first page); without it TeX sets the bitmaps of
//   METAFONT's PK fonts. dvips reads no map from the document:
//   `dvips -u +NAME.map`;
// - a symbol with a code point (-u) is set as a span whose ActualText is
//   that character (pdfTeX, LuaTeX and XeTeX, in PDF output), so that
//   copying from the PDF gives it with bitmap and outline fonts alike; for
//   the outline font pdfTeX and LuaTeX also map each glyph's name
//   (glyph_name in metafont/font_characters.h) to its code point and make
//   ToUnicode tables (\pdfgentounicode=1, for every font of the document).
//   DVI output (dvips) carries no code points.

#ifndef VARDEK_LATEX_PACKAGE_H_
#define VARDEK_LATEX_PACKAGE_H_

#include <string>
#include <string_view>

#include "metafont/font_characters.h"

namespace vardek {

// A font's name that can be a package's, a TeX font's and a NFSS family's:
// ASCII letters, digits and hyphens, the first a letter.
bool usable_package_name(std::string_view font_name);

// The text of NAME.sty for the font `font_name` (usable_package_name)
// whose characters `font` lists.
std::string package_text(std::string_view font_name, const FontListing& font);

// The UTF-16 of `code_point` in hexadecimal digits, after the byte order
// mark FEFF: a PDF text string ("FEFF2302", "FEFFD83CDFE0").
std::string pdf_text_hex(std::int32_t code_point);

}  // namespace vardek

#endif  // VARDEK_LATEX_PACKAGE_H_
