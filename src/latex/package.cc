// The LaTeX package of a font; tested in tests/latex/package_test.cc and,
// set by pdflatex, lualatex and xelatex, in tests/program/package_tex_test.cc.

#include "latex/package.h"

#include <cstdint>
#include <string>

namespace vardek {

namespace {

// What every package of vardek's defines alike (a second package of
// vardek's defines the same again): reading the option scale=, measuring
// the scale and declaring the font shape at \begin{document}, loading the
// map file in each engine, the spans of ActualText, the glyphs' code
// points for ToUnicode, and setting a symbol in text or math. #1 of each
// is the font's name.
constexpr std::string_view kCommon = R"(\def\vardek@option#1{\expandafter\vardek@option@\CurrentOption==\@nil{#1}}
\def\vardek@option@#1=#2=#3\@nil#4{%
  \def\reserved@a{#1}\def\reserved@b{scale}%
  \ifx\reserved@a\reserved@b
    \@namedef{vardek@scale@#4}{#2}%
  \else
    \PackageError{#4}{Unknown option `\CurrentOption'}%
      {The package knows one option, scale=FACTOR: the font's design size\MessageBreak
       as a share of the size of the text.}%
  \fi}
\def\vardek@declare#1{%
  \expandafter\ifx\csname vardek@scale@#1\endcsname\@empty
    \begingroup\normalfont\normalsize
      \ifdim\fontcharht\font`H>\z@
        \expandafter\xdef\csname vardek@scale@#1\endcsname{\strip@pt\dimexpr
          \numexpr\fontcharht\font`H*65536/\dimexpr\f@size\p@\relax\relax sp\relax}%
      \else
        \expandafter\gdef\csname vardek@scale@#1\endcsname{0.7}%
      \fi
    \endgroup
  \fi
  \edef\reserved@a{\noexpand\DeclareFontShape{U}{#1}{m}{n}%
    {<->s*[\csname vardek@scale@#1\endcsname]#1}{}}%
  \reserved@a}
\def\vardek@mapfile#1{%
  \ifdefined\pdfextension \pdfextension mapfile{+#1}%
  \else\ifdefined\pdfmapfile \pdfmapfile{+#1}%
  \else\ifdefined\XeTeXrevision \AddToHook{shipout/firstpage}{\special{pdf:mapfile #1}}%
  \fi\fi\fi}
\ifdefined\pdfextension
  \def\vardek@span#1{\ifnum\outputmode>\z@ \pdfextension literal page{#1}\fi}
  \def\vardek@tounicode#1#2{\pdfextension glyphtounicode{#1}{#2}\pdfvariable gentounicode=1 }
\else\ifdefined\pdfliteral
  \def\vardek@span#1{\ifnum\pdfoutput>\z@ \pdfliteral page{#1}\fi}
  \def\vardek@tounicode#1#2{\pdfglyphtounicode{#1}{#2}\pdfgentounicode=1 }
\else\ifdefined\XeTeXrevision
  \def\vardek@span#1{\special{pdf:literal direct #1}}
  \def\vardek@tounicode#1#2{}
\else
  \def\vardek@span#1{}
  \def\vardek@tounicode#1#2{}
\fi\fi\fi
\def\vardek@glyph#1#2#3{\leavevmode
  \ifx\relax#3\relax\else\vardek@span{/Span<</ActualText<#3>>>BDC}\fi
  {\usefont{U}{#1}{m}{n}\char#2\relax}%
  \ifx\relax#3\relax\else\vardek@span{EMC}\fi}
\def\vardek@symbol#1#2#3{%
  \ifmmode\text{\vardek@glyph{#1}{#2}{#3}}\else\vardek@glyph{#1}{#2}{#3}\fi}
)";

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Four hexadecimal digits of a UTF-16 unit, as unicode_text writes them.
std::string hex4(std::uint32_t unit) { return unicode_text(static_cast<std::int32_t>(unit)).substr(2); }

// `code_point` in UTF-8.
std::string utf8(std::int32_t code_point) {
  const auto c = static_cast<std::uint32_t>(code_point);
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// The comment line that lists a character: its code, command and code
// point.
std::string listed(const FontCharacter& character) {
  std::string line = "%   code " + std::to_string(character.code);
  line += character.name.empty() ? ", no command" : ", \\" + character.name;
  if (character.unicode >= 0) line += ", " + unicode_text(character.unicode);
  return line + "\n";
}

}  // namespace

bool usable_package_name(std::string_view font_name) {
  if (font_name.empty() || !is_letter(font_name[0])) return false;
  for (const char c : font_name) {
    if (!is_letter(c) && !(c >= '0' && c <= '9') && c != '-') return false;
  }
  return true;
}

std::string pdf_text_hex(std::int32_t code_point) {
  const auto value = static_cast<std::uint32_t>(code_point);
  if (value <= 0xFFFF) return "FEFF" + hex4(value);
  const std::uint32_t rest = value - 0x10000;
  return "FEFF" + hex4(0xD800 + (rest >> 10)) + hex4(0xDC00 + (rest & 0x3FF));
}

std::string package_text(std::string_view font_name, const FontListing& font) {
  const std::string name(font_name);
  std::string text = "% " + name + ".sty: the symbols of the font " + name + ", written by vardek from " + name +
                     ".mf and\n"
                     "% written anew whole by every run; edit the drawings, not this file.\n"
                     "% Its characters:\n";
  for (const FontCharacter& character : font.characters) text += listed(character);
  text += "\\NeedsTeXFormat{LaTeX2e}[2020/10/01]\n\\ProvidesPackage{" + name + "}[vardek font " + name + "]\n" +
          "\\RequirePackage{amstext}\n" + std::string(kCommon) + "\\expandafter\\let\\csname vardek@scale@" + name +
          "\\endcsname\\@empty\n" + "\\DeclareOption*{\\vardek@option{" + name + "}}\n\\ProcessOptions\\relax\n" +
          "\\DeclareFontFamily{U}{" + name + "}{}\n\\AtBeginDocument{\\vardek@declare{" + name + "}}\n" +
          "\\IfFileExists{" + name + ".map}{\\vardek@mapfile{" + name + ".map}}{}\n";
  for (const FontCharacter& character : font.characters) {
    if (character.unicode < 0) continue;
    text += "\\vardek@tounicode{" + glyph_name(font, character) + "}{" + unicode_text(character.unicode).substr(2) +
            "}\n";
  }
  for (const FontCharacter& character : font.characters) {
    if (character.name.empty()) continue;
    const std::string command = "\\" + character.name;
    const std::string actual = character.unicode >= 0 ? pdf_text_hex(character.unicode) : "";
    text += "\\@ifdefinable" + command + "{\\DeclareRobustCommand" + command + "{\\vardek@symbol{" + name + "}{" +
            std::to_string(character.code) + "}{" + actual + "}}}\n";
  }
  // hyperref's bookmarks take the Unicode character in place of the
  // symbol (nothing without one).
  std::string bookmarks;
  for (const FontCharacter& character : font.characters) {
    if (character.name.empty()) continue;
    bookmarks += character.unicode >= 0 ? "\\def\\" + character.name + "{" + utf8(character.unicode) + "}"
                                        : "\\let\\" + character.name + "\\@empty";
  }
  if (!bookmarks.empty()) {
    text += "\\AtBeginDocument{\\ifdefined\\pdfstringdefDisableCommands\n  \\pdfstringdefDisableCommands{" +
            bookmarks + "}%\n\\fi}\n";
  }
  return text + "\\endinput\n";
}

}  // namespace vardek
