// Files as the run meets them: the standard descriptors, the drawing and
// the font opened for reading, whether anything is at a name, where its
// links lead and the directory it is in, what makes two names the same
// file, the private files of the run, and plain reads at an offset,
// writes, rewinds and closes of a descriptor. Failures come back as -1 or
// false, with errno as the system left it.

#ifndef VARDEK_PLATFORM_FILES_H_
#define VARDEK_PLATFORM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>

struct stat;

namespace vardek {

// Gives /dev/null to any of the descriptors 0, 1 and 2 that is closed, so
// that no file the program opens later takes its number and receives what
// is meant for the console. False when one stays closed.
bool ensure_standard_descriptors();

// Opens an existing file for reading. Returns the descriptor, or -1 when the
// path cannot be opened or names a directory.
int open_for_reading(const std::string& path);

// Opens an existing regular file for reading without waiting on it: a FIFO
// (which would hold the open until something writes to it), a device or a
// directory is refused at once, and no terminal becomes the controlling
// one. Returns the descriptor, or -1.
int open_regular_file(const std::string& path);

// True when something is at `path` (a link is followed: one that leads
// nowhere is nothing); false only when nothing is there.
bool path_exists(const std::string& path);

// True when something is at `path` (links followed) and it is no regular
// file: a device, a FIFO, a socket, a directory.
bool is_irregular_file(const std::string& path);

// Follows the symbolic links `path` ends in, as far as they go: `name`
// becomes the first name on the way that is not a link (it may not
// exist). Links in the directories on the way are left to the kernel.
// False for a loop of links and for a link that cannot be read.
bool follow_links(const std::string& path, std::string& name);

// The directory a file of `path` is in, as a path: "." for a bare name,
// otherwise `path` up to its last slash (which it keeps).
std::string directory_of(const std::string& path);

// The name of a new file beside `target`, hidden: the directory of
// `target`, ".", its name (shortened to fit where names are long), "." and
// the six characters "XXXXXX" for fill_random_suffix to replace. Empty
// when `target` names no file (it ends in "/", ".", "..").
std::string hidden_name_beside(const std::string& target);
// Replaces the last six characters of `name` by random letters and
// digits (the kernel's random numbers, or the clock and the process).
void fill_random_suffix(std::string& name);

// Reads up to `size` bytes of `fd` at `offset`, retrying after
// interruptions: the number read, 0 at the end, -1 after an error.
std::ptrdiff_t read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset);

// The device and inode of a file: what makes it the same file under any
// name.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the file `st` describes.
FileIdentity identity_of(const struct stat& st);
// The identity of an open descriptor; false when it cannot be found out.
bool identify(int fd, FileIdentity& identity);

// True when `path` names the same file (device and inode) as the open
// descriptor `fd`, whatever the spelling or links on the way.
bool names_same_file(int fd, const std::string& path);

// Creates a new file in the current directory from `pattern`, whose "XXXXXX"
// is replaced by six random characters. The file is created exclusively with
// mode 0600, so an existing file or symbolic link of that name is never
// opened. Returns the read-write descriptor and stores the name in `name`,
// or returns -1.
int create_unique_file(const char* pattern, std::string& name);

// Creates a read-write file of mode 0600 for the run's own use in the
// current directory that no name refers to: where the file system allows,
// it never has one (O_TMPFILE); otherwise it is created as
// create_unique_file does and its name removed at once. With `unnamed`
// false only the second way is tried. Returns the descriptor, or -1.
int create_private_file(const char* pattern, bool unnamed = true);

// Writes all of `data`, retrying after interruptions; false on any error.
bool write_fully(int fd, const char* data, std::size_t size);

// Moves an open file back to its first byte; false on failure.
bool rewind_file(int fd);

// Closes a descriptor; false when the close reported an error.
bool close_file(int fd);

// True when the descriptor is a terminal.
bool is_terminal(int fd);

}  // namespace vardek

#endif  // VARDEK_PLATFORM_FILES_H_
