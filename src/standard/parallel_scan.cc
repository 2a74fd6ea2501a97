// Scanning a drawing with helper threads; tested in tests/standard/scanner_test.cc and by plot() of
// tests/standard/plotting.h.

#include "standard/parallel_scan.h"

#include <optional>

#include "platform/block_reader.h"
#include "platform/ordered_pool.h"
#include "standard/recording.h"
#include "standard/scanner.h"

namespace vardek {

namespace {

// A block of the drawing and what a helper's scanner made of it.
struct ScanJob {
  ByteBlock bytes;
  bool last = false;    // the input ends behind this block
  ScanContext assumed;  // where the helper began
  Hpgl2Recording calls;
  // Where it got to: between statements (in a context), or in the middle
  // of one (the scanner itself, to go on from), or past a Ctrl-Z.
  ScanContext end_context;
  std::optional<Hpgl2Scanner> end;
  bool ended = false;
};

constexpr std::size_t kScanBlock = 256 * 1024;

}  // namespace

bool scan_drawing(ByteSource& input, Hpgl2Handler& handler, unsigned helpers) {
  if (helpers == 0) {
    Hpgl2Scanner scanner(handler);
    return scanner.read(input);
  }
  OrderedPool<ScanJob> pool(helpers, 2, [](ScanJob& job) {
    job.calls.clear();
    Hpgl2Scanner scanner(job.calls, job.assumed);
    scanner.feed(job.bytes.data(), job.bytes.size());
    if (job.last) scanner.finish();
    job.end_context = scanner.context();
    job.ended = scanner.ended();
    job.end.reset();
    if (!scanner.between_statements()) job.end.emplace(scanner);
  });
  // The true state at the end of the blocks handed on: a context between
  // statements, or the scanner itself.
  ScanContext context;
  std::optional<Hpgl2Scanner> unfinished;
  // Blocks of whole statements, as far as ';' tells: what is left behind
  // a block's last ';' goes to the next block.
  BlockReader reader(input);
  bool reading = true;
  bool failed = false;
  bool ended = false;
  for (;;) {
    while (reading && !pool.full()) {
      ScanJob& job = pool.next();
      reader.begin(job.bytes);
      const std::ptrdiff_t got = reader.read(job.bytes, kScanBlock).got;
      job.last = got <= 0;
      failed = got < 0;
      reading = got > 0;
      job.assumed = context;
      pool.submit();
    }
    if (pool.empty()) break;
    ScanJob& job = pool.oldest();
    if (!ended) {
      if (!unfinished && job.assumed == context) {
        job.calls.replay(handler);
        context = job.end_context;
        if (job.end) unfinished.emplace(*job.end);
        ended = job.ended;
      } else {
        // The helper began in the wrong state: scan the block again from
        // the true one, straight to the handler.
        Hpgl2Scanner scanner = unfinished ? *unfinished : Hpgl2Scanner(handler, context);
        scanner.set_handler(handler);
        scanner.feed(job.bytes.data(), job.bytes.size());
        if (job.last) scanner.finish();
        unfinished.reset();
        if (scanner.between_statements()) {
          context = scanner.context();
        } else {
          unfinished.emplace(scanner);
        }
        ended = scanner.ended();
      }
      if (ended) reading = false;
    }
    pool.release();
  }
  return !failed;
}

}  // namespace vardek
