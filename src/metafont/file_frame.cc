// The lines and the handling of the file around a writing pass's
// statements; tested in tests/metafont/classic_writer_test.cc and
// tests/metafont/font_file_test.cc.

#include "metafont/file_frame.h"

#include <string>

#include "metafont/font_characters.h"
#include "metafont/font_file.h"
#include "metafont/font_head.h"
#include "metafont/numbers.h"

namespace vardek {

namespace {

// The comment line must stay one line whatever the file names hold.
std::string printable(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

// The comment line, a font's mark, mode_setup and a font's parameters.
std::string file_head(const Character& character) {
  std::string head = "% METAFONT-Quelltext " + printable(character.metafont_name) + ", erzeugt aus " +
                     printable(character.drawing_name) + "\n";
  if (character.font) head += std::string(kFontMark) + "\n";
  head += "mode_setup;\n";
  if (character.font) head += font_parameters(character.height_mm, character.depth_thousandths);
  return head;
}

// beginchar's height and depth: the height above the baseline and the
// depth below it; a plain 0 for no depth.
std::string height_and_depth(const Character& character) {
  if (character.depth_thousandths == 0) return millimetres_text(character.height_mm) + "mm#,0";
  const auto height = static_cast<std::int64_t>(character.height_mm) * 1000 - character.depth_thousandths;
  return thousandths_text(height) + "mm#," + thousandths_text(character.depth_thousandths) + "mm#";
}

// The beginchar line (the character's code, the width as written, height
// and depth), a font's character's name and code point, and the pickup
// line of its pen.
std::string character_head(const Character& character, std::string_view width_mm) {
  return "beginchar(" + character.code + "," + std::string(width_mm) + "mm#," + height_and_depth(character) +
         ");\n" + character_tags(character) + "pickup pencircle scaled " + character.pen.text + "mm;\n";
}

// The font that --append adds the character to, open for reading.
class OldFont {
 public:
  OldFont() = default;
  ~OldFont() {
    if (fd_ >= 0) close_file(fd_);
  }
  OldFont(const OldFont&) = delete;
  OldFont& operator=(const OldFont&) = delete;

  // Opens the font that `out` replaces, if there is one, and finds where
  // the character goes: kWritten when all is well (with a font or none).
  WriteOutcome open(const Character& character, const OutputFile& out) {
    if (!character.append || !path_exists(character.metafont_name)) return WriteOutcome::kWritten;
    // Copied from as it is replaced: an output written where it is would
    // be emptied before it is read.
    if (!out.replaces()) return WriteOutcome::kCannotCreate;
    fd_ = open_regular_file(character.metafont_name);
    FileIdentity identity;
    if (fd_ < 0 || !identify(fd_, identity)) return WriteOutcome::kFontUnreadable;
    if (!(identity == out.identity())) return WriteOutcome::kCannotCreate;
    FileSource source(fd_);
    const int code = character_code(character.code);
    FontListing listing;
    switch (scan_font_listing(source, code, layout_, listing)) {
      case FontCheck::kFont:
        // A name is one character's: another's of the name would make
        // the package define the command twice.
        if (named_elsewhere(listing, character.tex_name, code) != nullptr) return WriteOutcome::kNameTaken;
        return WriteOutcome::kWritten;
      case FontCheck::kForeign:
        return WriteOutcome::kNotAFont;
      case FontCheck::kMissing:
      case FontCheck::kUnreadable:
        break;
    }
    return WriteOutcome::kFontUnreadable;
  }

  bool present() const { return fd_ >= 0; }

  // The font up to the new character, and from behind it to the end.
  bool copy_before(OutputFile& out) const {
    return copy_font_part(fd_, 0, layout_.replaces ? layout_.replaced_begin : layout_.tail, out);
  }
  bool copy_after(OutputFile& out) const {
    return !layout_.replaces || copy_font_part(fd_, layout_.replaced_end, layout_.tail, out);
  }

 private:
  int fd_ = -1;
  FontLayout layout_;
};

}  // namespace

WriteOutcome write_metafont_file(const Character& character, std::string_view width_mm, const FileIdentity& drawing,
                                 InterruptGuard* guard, int spool_fd,
                                 const std::function<bool(OutputFile&)>& body) {
  const std::string head = file_head(character);
  const std::string char_head = character_head(character, width_mm);
  OutputFile out;

  if (!out.open(character.metafont_name, guard)) return WriteOutcome::kCannotCreate;
  // The name may lead to the spool or the drawing by a way the check
  // before the reading pass could not see (/proc/self/fd/N, say).
  FileIdentity spool;
  if (out.identity() == drawing || (identify(spool_fd, spool) && out.identity() == spool)) {
    return WriteOutcome::kIsTheDrawing;
  }
  OldFont old;
  if (const WriteOutcome opened = old.open(character, out); opened != WriteOutcome::kWritten) return opened;
  if (!out.start()) return WriteOutcome::kCannotCreate;
  // From here on, every way out but a complete file discards what was
  // written (and leaves a file that is replaced as it was).
  if (old.present()) {
    if (!old.copy_before(out)) {
      out.discard();
      return WriteOutcome::kFontUnreadable;
    }
  } else {
    out.write(head);
  }
  out.write(char_head);
  if (!body(out)) {
    out.discard();
    return WriteOutcome::kSpoolUnreadable;
  }
  out.write("endchar;\n");
  if (old.present() && !old.copy_after(out)) {
    out.discard();
    return WriteOutcome::kFontUnreadable;
  }
  out.write("end;\n");
  if (!out.close()) return WriteOutcome::kCannotWrite;
  return WriteOutcome::kWritten;
}

}  // namespace vardek
