// Outputs replaced together: the files waiting, their chained plans, and
// the commit that renames them all or none; tested in
// tests/platform/output_set_test.cc and tests/program/tex_test.cc.

#include "platform/output_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files.h"

namespace vardek {

OutputSet::OutputSet(InterruptGuard& guard) : guard_(guard) { guard_.gather(this); }

OutputSet::~OutputSet() {
  InterruptGuard::Hold hold;
  guard_.gather(nullptr);
  guard_.protect(nullptr);
  // Only complete files are the set's to discard; a file being written is
  // its writer's (and the writer goes first, since it joined later).
  for (Member& member : members_) {
    if (!member.complete) continue;
    discard_output(member.plan);
    ::close(member.plan.fd);
  }
}

void OutputSet::chain() {
  const DiscardPlan* next = nullptr;
  for (Member& member : members_) {
    member.plan.next = next;
    next = &member.plan;
  }
  guard_.protect(next);
}

OutputSet::Member* OutputSet::join(const DiscardPlan& plan, const std::string& path, const std::string& target,
                                   const std::string& given) {
  Member& member = members_.emplace_back();
  member.path = path;
  member.target = target;
  member.given = given;
  member.plan = plan;
  member.plan.path = member.path.c_str();
  chain();
  return &member;
}

void OutputSet::complete(Member* member) { member->complete = true; }

void OutputSet::leave(Member* member) {
  InterruptGuard::Hold hold;
  given_up_ = true;
  members_.remove_if([&](const Member& m) { return &m == member; });
  chain();
}

int OutputSet::descriptor(const std::string& given) const {
  for (const Member& member : members_) {
    if (member.complete && member.given == given) return member.plan.fd;
  }
  return -1;
}

namespace {

// An old output kept under a hidden name while its new file is renamed
// over it, so that it can be put back.
struct Kept {
  std::string target;
  std::string backup;  // empty: there was no old file, or it could not be kept
};

// A hard link to the file at `target` under a new hidden name beside it;
// empty when there is no file or no link could be made.
std::string keep_old(const std::string& target) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  std::string backup = hidden_name_beside(target);
  if (backup.empty()) return {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fill_random_suffix(backup);
    if (::link(target.c_str(), backup.c_str()) == 0) return backup;
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

bool OutputSet::commit() {
  // No signal between the first rename and the last: it finds the outputs
  // all as they were, or all replaced.
  InterruptGuard::Hold hold;
  bool all_complete = !members_.empty() && !given_up_;
  for (const Member& member : members_) all_complete = all_complete && member.complete;
  std::vector<Kept> kept;
  bool renamed = all_complete;
  if (renamed) {
    kept.reserve(members_.size());
    for (const Member& member : members_) kept.push_back({member.target, keep_old(member.target)});
    std::size_t done = 0;
    for (const Member& member : members_) {
      if (::rename(member.path.c_str(), member.target.c_str()) != 0) break;
      ++done;
    }
    renamed = done == members_.size();
    if (!renamed) {
      // The outputs replaced so far get their old files back; where there
      // was none, the new file goes.
      for (std::size_t i = done; i-- > 0;) {
        if (!kept[i].backup.empty()) {
          ::rename(kept[i].backup.c_str(), kept[i].target.c_str());
          kept[i].backup.clear();
        } else {
          ::unlink(kept[i].target.c_str());
        }
      }
    }
    for (const Kept& k : kept) {
      if (!k.backup.empty()) ::unlink(k.backup.c_str());
    }
  }
  guard_.protect(nullptr);
  for (Member& member : members_) {
    // A file renamed is the output now: its plan finds its hidden name
    // gone and leaves it whole.
    if (member.complete) {
      if (!renamed) discard_output(member.plan);
      ::close(member.plan.fd);
      member.plan.fd = -1;
    }
  }
  std::erase_if(members_, [](const Member& m) { return m.complete; });
  chain();
  if (renamed) guard_.settle(InterruptGuard::Output::kWritten);
  return renamed;
}

}  // namespace vardek
