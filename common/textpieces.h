#pragma once
// Record text read on every core: the text is cut into pieces at line ends, each piece is
// decoded on a thread of its own, and the pieces' results are taken in file order, one piece
// at a time, while the caller's thread reads on. A reader or checking pass keeps per piece
// what one pass from the first line would have found in it, and its Take folds that in as the
// pass would have gone on: the results are those of one pass, whatever the number of threads.
//
// A piece ends right after an LF, so every line of a piece but the last ends at LF; the text
// after the last LF of the whole text is the last piece's, cut at CR as the readers cut it
// (common/srecord_lines.h).

#include "common/platform/filehandle.h"

#include <cstddef>
#include <cstdint>

namespace zx {

class CReadProgress;

struct TextPiece {
    const char* begin = nullptr;
    const char* end = nullptr;
    const char* readable = nullptr;   // the end of the memory that may be read while decoding
    bool last = false;                // the end of the text: lines after the last LF end at CR
};

// How a text is cut and spread. Left at 0, pieces of kDefaultPieceSize on one thread a core
// (at most kMaxPieceThreads), and one thread for a text of fewer than two pieces.
struct PieceOptions {
    size_t pieceSize = 0;
    unsigned threads = 0;
    // For tests: on several threads, each batch of pieces is begun from its last, as threads
    // that happen to finish out of order would, so that a result depending on the order
    // pieces are decoded in shows.
    bool bLastFirst = false;
};

// A megabyte is a few thousand lines: handing one out costs nothing beside decoding it, and
// the pieces in flight (two a thread) stay small.
inline constexpr size_t kDefaultPieceSize = size_t{1} << 20;
// Past this the decoding is no longer what takes the time: one thread reads the file and
// takes the pieces in order, and the memory bus is shared.
inline constexpr unsigned kMaxPieceThreads = 8;

// What a reader does with the pieces. Results live in slots, one a piece in flight.
class CPieceWork {
public:
    // Called once, before any piece: the slots the pieces' results are kept in, 0 to n - 1.
    virtual void Slots(size_t n) = 0;
    // On the caller's thread, in file order, before the piece is handed out: what a piece
    // needs of the pieces before it, found without decoding them.
    virtual void Prepare(size_t slot, const TextPiece& piece)
    {
        (void)slot;
        (void)piece;
    }
    // On any thread: the piece's own results, into its slot.
    virtual void Decode(size_t slot, const TextPiece& piece) = 0;
    // On any thread, in file order, one piece at a time: the slot's results taken in. false
    // stops: no later piece is taken, and the file is read no further.
    virtual bool Take(size_t slot) = 0;

protected:
    ~CPieceWork() = default;
};

// The threads a text of length bytes is read with.
unsigned PieceThreads(const PieceOptions& options, uint64_t length);

// Runs the work over text in memory: every piece may be read up to the text's end.
void RunTextPieces(const char* text, size_t length, const PieceOptions& options, CPieceWork& work);

// Runs the work over a file of about size bytes read from its position to its end, with room
// characters readable behind every piece. Tells progress of the bytes read. 0, or the errno
// of a failed read.
uint32_t RunFilePieces(const CFileHandle& file, uint64_t size, size_t room, const PieceOptions& options,
                       CReadProgress* pProgress, CPieceWork& work);

} // namespace zx
