// Every console line of a conversion, in German, each text once: the
// driver prints them (the command line's own problems and the help are in
// options.h). A line that may follow a pass's dots starts with a line feed
// of its own; most end with a file name in double quotes and a line feed.

#ifndef VARDEK_APP_MESSAGES_H_
#define VARDEK_APP_MESSAGES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "metafont/file_frame.h"
#include "platform/signals.h"

namespace vardek::message {

// The first lines of every run but the help and the version.
inline constexpr std::string_view kBanner = "\nVARDEK - HPGL-Zeichnung nach METAFONT-Zeichen\n\n";
inline constexpr std::string_view kBadHeight = "- Zeichnungshoehe ungueltig\n";

std::string cannot_open_drawing(const std::string& drawing);
std::string would_overwrite_drawing(const std::string& metafont);
std::string cannot_create_spool();
// --append and a file that is no font of vardek's, or cannot be read.
std::string not_a_font(const std::string& metafont);
std::string cannot_read_font(const std::string& metafont);

// The reading pass, its dots behind it, and how it may fail.
std::string reading(const std::string& drawing);
std::string cannot_read_drawing(const std::string& drawing);
std::string cannot_write_spool();
std::string too_much_ink();
std::string unreadable_font(const std::string& font_path);

// The writing pass (a blank line after the reading pass's dots), its dots
// behind it, and what it came to; a drawing without height has no writing
// pass, only this line.
std::string writing(const std::string& metafont);
// --append, after a second's wait for another run that writes the font.
std::string waiting_for_font(const std::string& metafont);
inline constexpr std::string_view kNoHeight = "\n\n- Zeichnung hat keine Hoehe\n";
// `tex_name` is the character's name (-n), which kNameTaken names.
std::string written(WriteOutcome outcome, const std::string& metafont, const std::string& tex_name = "");
// --append with a name (-n) that another character of the font has.
std::string name_taken(const std::string& metafont, const std::string& tex_name);

// After a compact file is written: what METAFONT will make of it.
std::string beyond_reach(double reach_mm);
std::string beyond_memory(double words);
// METAFONT compiles it, but slowly: for about `seconds`.
std::string slow(double seconds);
inline constexpr std::string_view kNoInk =
    "- Warnung: Die Zeichnung hinterlaesst keine Tinte (leere Datei, kein HPGL, Stift nur oben oder SP0)\n";

// --tex (app/tex_files.h): refused before anything is written when the
// font's name is none TeX can take or an output is no regular file.
std::string tex_bad_name(const std::string& font);
std::string tex_irregular_output(const std::string& output);
// After the METAFONT file is complete: the TeX files written, a character
// drawn with coarse arcs, and what keeps them from being written (every
// file then as it was).
std::string writing_tex(const std::string& tfm, const std::string& pfb, const std::string& map);
std::string coarse_arcs(int code);
std::string tex_unreadable(const std::string& metafont);
std::string tex_not_understood(const std::string& metafont, std::uint64_t line);
std::string tex_too_wide(int code);
std::string tex_too_many_points(int code, std::uint64_t points);
std::string cannot_write_tex(const std::string& file);
std::string cannot_replace_files();

// A signal ends the run: the METAFONT file as it was, or, written where it
// is, given up, or already complete.
// With --tex (`tex`), the METAFONT file and the TeX files together.
InterruptNotice interrupted(const std::string& metafont, bool tex = false);

// Running out of memory, with or without a pass's dots standing; nothing
// is allocated for it.
std::string_view out_of_memory(bool in_pass);

}  // namespace vardek::message

#endif  // VARDEK_APP_MESSAGES_H_
