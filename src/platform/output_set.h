// Outputs a run replaces together (with --tex, the METAFONT file and the
// TeX files made from it): all of them once every one is complete, or
// none.
//
// Each file of the set is written as OutputFile writes a file that
// replaces its output: into a new file beside the output, under a hidden
// name. Closing it only completes it; the complete files wait for
// commit(), which puts every one in its output's place. Until then each
// output is as it was, and a failure, the set going away first, or a
// signal of the guard removes every new file, complete or not: the discard
// plans of all the set's files are chained (DiscardPlan::next) and
// registered with the guard as one. commit() renames the files with the
// signals held back, so that a signal finds either every output as it was
// or every output replaced; should a rename fail, the outputs replaced
// before it get their old files back (kept meanwhile under a second hidden
// name each, a hard link) and the new files go. Only a crash (SIGKILL, a
// power cut) in the middle of commit() leaves some outputs new and some
// old, and a hidden file behind.
//
// While the set lives, the guard it is made with gathers the run's output
// files into it (InterruptGuard::gather): an OutputFile opened under that
// guard joins the set, whoever opens it. An output that would have to be
// written where it is (a device, a FIFO, a directory that takes no new
// file) cannot be replaced together: OutputFile::open refuses it.

#ifndef VARDEK_PLATFORM_OUTPUT_SET_H_
#define VARDEK_PLATFORM_OUTPUT_SET_H_

#include <list>
#include <string>

#include "platform/signals.h"

namespace vardek {

class OutputSet {
 public:
  // Gathers the output files opened under `guard` from now on.
  explicit OutputSet(InterruptGuard& guard);
  // Removes every file of the set that commit() did not put in place.
  ~OutputSet();
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // A file of the set, as OutputFile hands it over.
  struct Member;

  // The new file `path` (beside `target`, the output it replaces, links
  // followed; `given` the name the output was opened by) exists from now
  // on: its plan (a copy is kept) joins the chain the guard carries out.
  // Called with the signals held back.
  Member* join(const DiscardPlan& plan, const std::string& path, const std::string& target,
               const std::string& given);
  // The file is complete: it waits for commit(), which also closes its
  // descriptor.
  void complete(Member* member);
  // The file is given up and leaves the set: its writer carries its plan
  // out (the new file removed) and closes it. The set is given up too:
  // commit() puts nothing in place.
  void leave(Member* member);

  // The descriptor of the complete new file waiting for the output opened
  // as `given`, open for reading (read_at); -1 when there is none.
  int descriptor(const std::string& given) const;

  // Puts every file in its output's place, in the order they joined, once
  // all are complete; false (every output as it was, every new file gone)
  // when one is not, one was given up, or a rename fails. Afterwards the
  // set holds no complete file. The set outlives the writers of its files.
  bool commit();

 private:
  // Chains the members' plans and registers them with the guard.
  void chain();

  InterruptGuard& guard_;
  std::list<Member> members_;  // in the order they joined
  bool given_up_ = false;      // a file left the set incomplete
};

struct OutputSet::Member {
  DiscardPlan plan;
  std::string path;    // the new file's hidden name
  std::string target;  // the output it replaces
  std::string given;   // the output's name as opened
  bool complete = false;
};

}  // namespace vardek

#endif  // VARDEK_PLATFORM_OUTPUT_SET_H_
