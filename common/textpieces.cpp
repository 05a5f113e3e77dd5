#include "common/textpieces.h"

#include "common/progress.h"
#include "common/srecord_lines.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zx {

namespace {

size_t PieceSize(const PieceOptions& options)
{
    return options.pieceSize ? options.pieceSize : kDefaultPieceSize;
}

// The last LF in [begin, end), or nullptr.
const char* LastLf(const char* begin, const char* end)
{
    for (const char* p = end; p > begin;) {
        if (*--p == '\n')
            return p;
    }
    return nullptr;
}

// Decodes the pieces handed to it on threads of its own, each piece into its slot.
class CDecoders {
public:
    CDecoders(unsigned threads, size_t slots, CPieceWork& work) : m_work(work), m_done(slots, true)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    ~CDecoders()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bEnd = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    CDecoders(const CDecoders&) = delete;
    CDecoders& operator=(const CDecoders&) = delete;

    void Submit(size_t slot, const TextPiece& piece)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done[slot] = false;
            m_queue.push_back({slot, piece});
        }
        m_wake.notify_one();
    }
    void Wait(size_t slot)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [&] { return m_done[slot]; });
    }
    // Pieces handed out while paused wait, and are begun from the last on resuming.
    void Pause()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bPaused = true;
    }
    void ResumeLastFirst()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bPaused = false;
            std::reverse(m_queue.begin(), m_queue.end());
        }
        m_wake.notify_all();
    }
    // The pieces not yet begun are left undecoded: their results would not be taken.
    void Drop()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const Job& job : m_queue)
            m_done[job.slot] = true;
        m_queue.clear();
    }

private:
    struct Job {
        size_t slot;
        TextPiece piece;
    };

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_bEnd || (!m_queue.empty() && !m_bPaused); });
            if (m_queue.empty())
                return;
            const Job job = m_queue.front();
            m_queue.pop_front();
            lock.unlock();
            m_work.Decode(job.slot, job.piece);
            lock.lock();
            m_done[job.slot] = true;
            m_finished.notify_all();
        }
    }

    CPieceWork& m_work;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Job> m_queue;
    std::vector<bool> m_done;
    std::vector<std::thread> m_threads;
    bool m_bEnd = false;
    bool m_bPaused = false;
};

// Hands the pieces next(slot, piece) gives to the work: on the caller's thread alone with one
// thread, else decoded on the threads while the caller reads the next ones and takes the
// finished ones in order. next returns false at the end of the text.
template <class NextFn>
void Drive(unsigned threads, bool lastFirst, CPieceWork& work, NextFn&& next)
{
    if (threads <= 1) {
        work.Slots(1);
        TextPiece piece;
        while (next(size_t{0}, piece)) {
            work.Prepare(0, piece);
            work.Decode(0, piece);
            if (!work.Take(0))
                return;
        }
        return;
    }
    // Two slots a thread: each thread can begin its next piece while the one before waits to
    // be taken.
    const size_t slots = size_t{2} * threads;
    work.Slots(slots);
    CDecoders decoders(threads, slots, work);
    uint64_t given = 0;
    uint64_t taken = 0;
    auto takeNext = [&] {
        const size_t slot = static_cast<size_t>(taken % slots);
        decoders.Wait(slot);
        ++taken;
        return work.Take(slot);
    };
    // Taking the pieces in order makes any order of decoding right; the test order proves it
    // with each batch of pieces begun from its last.
    auto takeAll = [&] {
        while (taken < given) {
            if (!takeNext())
                return false;
        }
        return true;
    };
    for (bool more = true; more;) {
        if (lastFirst) {
            if (!takeAll())
                break;
            decoders.Pause();
        } else if (given - taken == slots && !takeNext()) {
            break;
        }
        do {
            const size_t slot = static_cast<size_t>(given % slots);
            TextPiece piece;
            if (!next(slot, piece)) {
                more = false;
                break;
            }
            work.Prepare(slot, piece);
            decoders.Submit(slot, piece);
            ++given;
        } while (lastFirst && given - taken < slots);
        if (lastFirst)
            decoders.ResumeLastFirst();
        if (!more)
            takeAll();
    }
    decoders.Drop();
    // The decoders are joined before the caller's buffers go.
}

} // namespace

unsigned PieceThreads(const PieceOptions& options, uint64_t length)
{
    if (length < uint64_t{2} * PieceSize(options))
        return 1;
    if (options.threads)
        return options.threads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxPieceThreads);
}

void RunTextPieces(const char* text, size_t length, const PieceOptions& options, CPieceWork& work)
{
    const size_t pieceSize = PieceSize(options);
    const char* cur = text;
    const char* const end = text + length;
    bool done = false;
    Drive(PieceThreads(options, length), options.bLastFirst, work, [&](size_t, TextPiece& piece) {
        if (done)
            return false;
        const char* stop = end;
        if (static_cast<size_t>(end - cur) > pieceSize) {
            // A line longer than a piece makes the piece longer.
            const char* lf = LastLf(cur, cur + pieceSize);
            if (!lf)
                lf = FindLf(cur + pieceSize, end);
            if (lf)
                stop = lf + 1;
        }
        // An empty text is one empty piece: its pass still ends.
        done = stop == end;
        piece = {cur, stop, end, done};
        cur = stop;
        return true;
    });
}

uint32_t RunFilePieces(const CFileHandle& file, uint64_t size, size_t room, const PieceOptions& options,
                       CReadProgress* pProgress, CPieceWork& work)
{
    const size_t pieceSize = PieceSize(options);
    // Each slot's text; the unfinished line at the end of one piece opens the next.
    std::vector<std::vector<char>> buffers;
    size_t carrySlot = 0;
    size_t carryAt = 0;
    size_t carried = 0;
    uint64_t total = 0;
    uint32_t err = 0;
    bool ended = false;
    Drive(PieceThreads(options, size), options.bLastFirst, work, [&](size_t slot, TextPiece& piece) {
        if (ended)
            return false;
        if (buffers.size() <= slot)
            buffers.resize(slot + 1);
        std::vector<char>& buffer = buffers[slot];
        // A small file gets a buffer of its size, and one byte more to see its end.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(pieceSize, size + 1));
        if (buffer.size() < carried + want + room)
            buffer.resize(carried + want + room);
        // With one slot the carry lies in the same buffer.
        std::memmove(buffer.data(), buffers[carrySlot].data() + carryAt, carried);
        size_t have = carried;
        const char* stop = nullptr;
        for (;;) {
            const size_t want = buffer.size() - room - have;
            size_t got = 0;
            if ((err = ReadFull(file, buffer.data() + have, want, got)) != 0)
                return ended = true, false;
            const size_t before = have;
            have += got;
            total += got;
            if (pProgress)
                pProgress->Read(total);
            if (got < want) {
                ended = true;
                break;
            }
            if ((stop = LastLf(buffer.data() + before, buffer.data() + have)) != nullptr)
                break;
            // A line longer than the buffer: the piece grows until it ends.
            buffer.resize(have * 2 + room);
        }
        const char* begin = buffer.data();
        const char* pieceEnd = ended ? begin + have : stop + 1;
        piece = {begin, pieceEnd, begin + buffer.size(), ended};
        carrySlot = slot;
        carryAt = static_cast<size_t>(pieceEnd - begin);
        carried = have - carryAt;
        return true;
    });
    if (err == 0 && pProgress)
        pProgress->Done(total);
    return err;
}

} // namespace zx
