// The lines and the handling of the file around a writing pass's
// statements; tested in tests/metafont/classic_writer_test.cc.

#include "metafont/file_frame.h"

#include <string>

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

// The comment line, mode_setup, the beginchar line (the character's code
// and height, the width as written) and the pickup line of its pen.
std::string file_head(const Character& character, std::string_view width_mm) {
  return "% METAFONT-Quelltext " + printable(character.metafont_name) + ", erzeugt aus " +
         printable(character.drawing_name) + "\nmode_setup;\nbeginchar(" + character.code + "," +
         std::string(width_mm) + "mm#," + millimetres_text(character.height_mm) +
         "mm#,0);\npickup pencircle scaled " + character.pen.text + "mm;\n";
}

}  // namespace

WriteOutcome write_metafont_file(const Character& character, std::string_view width_mm, const FileIdentity& drawing,
                                 int spool_fd, const std::function<bool(OutputFile&)>& body) {
  const std::string head = file_head(character, width_mm);
  InterruptGuard guard;
  OutputFile out;

  if (!out.open(character.metafont_name, &guard)) return WriteOutcome::kCannotCreate;
  // The name may lead to the spool or the drawing by a way the check
  // before the reading pass could not see (/proc/self/fd/N, say).
  FileIdentity spool;
  if (out.identity() == drawing || (identify(spool_fd, spool) && out.identity() == spool)) {
    return WriteOutcome::kIsTheDrawing;
  }
  if (!out.start()) return WriteOutcome::kCannotCreate;
  // From here on, every way out but a complete file discards what was
  // written (and leaves a file that is replaced as it was).
  out.write(head);
  if (!body(out)) {
    out.discard();
    return WriteOutcome::kSpoolUnreadable;
  }
  out.write("endchar;\nend;\n");
  if (!out.close()) return WriteOutcome::kCannotWrite;
  return WriteOutcome::kWritten;
}

}  // namespace vardek
