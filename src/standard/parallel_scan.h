// Reading a whole HP-GL/2 drawing, with helper threads scanning blocks of
// it ahead of the calling thread.

#ifndef VARDEK_STANDARD_PARALLEL_SCAN_H_
#define VARDEK_STANDARD_PARALLEL_SCAN_H_

#include "platform/byte_source.h"
#include "standard/handler.h"

namespace vardek {

// Reads a whole drawing as Hpgl2Scanner::read does, handing everything to
// `handler` in order. With helpers, they scan blocks of the drawing (each
// cut behind a ';') while the calling thread hands the statements of the
// blocks before to the handler. A helper takes its block to begin between
// two statements in the context known when it was handed out; where that
// turns out wrong (a ';' in a label, a DT in a block not yet scanned), the
// calling thread scans the block again from the true state. Returns false
// when the input reported a read error; the statements before it have
// been handed on.
bool scan_drawing(ByteSource& input, Hpgl2Handler& handler, unsigned helpers);

}  // namespace vardek

#endif  // VARDEK_STANDARD_PARALLEL_SCAN_H_
