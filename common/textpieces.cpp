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

// Decodes the pieces handed to it on threads of its own, each piece into its slot, and takes
// them in file order as they are done: whichever thread finds the next piece decoded takes it,
// and the ones after it that are done too, one thread at a time. The caller only hands out
// pieces, and waits for a slot to be free.
class CPiecePool {
public:
    CPiecePool(unsigned threads, size_t slots, CPieceWork& work) : m_work(work), m_slots(slots), m_decoded(slots)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    ~CPiecePool()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The pieces not yet begun are left undecoded: their results would not be taken.
            m_queue.clear();
            m_bEnd = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    CPiecePool(const CPiecePool&) = delete;
    CPiecePool& operator=(const CPiecePool&) = delete;

    // The slot of the next piece, once one is free; false when a piece stopped the reading.
    bool NextSlot(size_t& slot)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_progress.wait(lock, [&] { return m_bStopped || m_given - m_taken < m_slots; });
        slot = static_cast<size_t>(m_given % m_slots);
        return !m_bStopped;
    }
    void Submit(size_t slot, const TextPiece& piece)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back({slot, piece});
            ++m_given;
        }
        m_wake.notify_one();
    }
    // Waits until every piece handed out is taken, or one stopped the reading: false then.
    bool TakeAll()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_progress.wait(lock, [&] { return m_bStopped || m_taken == m_given; });
        return !m_bStopped;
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
    bool Full()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_given - m_taken >= m_slots;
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
            if (!m_bStopped) {
                lock.unlock();
                m_work.Decode(job.slot, job.piece);
                lock.lock();
            }
            m_decoded[job.slot] = true;
            TakeDecoded(lock);
        }
    }

    // Takes the pieces decoded in file order, unless another thread is at it.
    void TakeDecoded(std::unique_lock<std::mutex>& lock)
    {
        if (m_bTaking)
            return;
        m_bTaking = true;
        while (m_taken < m_given && m_decoded[m_taken % m_slots]) {
            const size_t slot = static_cast<size_t>(m_taken % m_slots);
            bool ok = false;
            if (!m_bStopped) {
                lock.unlock();
                ok = m_work.Take(slot);
                lock.lock();
            }
            m_decoded[slot] = false;
            ++m_taken;
            m_bStopped = m_bStopped || !ok;
            m_progress.notify_all();
        }
        m_bTaking = false;
    }

    CPieceWork& m_work;
    const uint64_t m_slots;
    std::mutex m_mutex;
    std::condition_variable m_wake;       // a piece to decode, or the end
    std::condition_variable m_progress;   // a piece taken
    std::deque<Job> m_queue;
    std::vector<bool> m_decoded;
    std::vector<std::thread> m_threads;
    uint64_t m_given = 0;
    uint64_t m_taken = 0;
    bool m_bTaking = false;
    bool m_bStopped = false;
    bool m_bEnd = false;
    bool m_bPaused = false;
};

// Hands the pieces next(slot, piece) gives to the work: on the caller's thread alone with one
// thread, else decoded and taken on the threads while the caller reads the next ones. next
// returns false at the end of the text.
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
    CPiecePool pool(threads, slots, work);
    // Taking the pieces in order makes any order of decoding right; the test order proves it
    // with each batch of pieces begun from its last.
    for (bool more = true; more;) {
        if (lastFirst) {
            if (!pool.TakeAll())
                break;
            pool.Pause();
        }
        do {
            size_t slot = 0;
            TextPiece piece;
            if (!pool.NextSlot(slot) || !next(slot, piece)) {
                more = false;
                break;
            }
            work.Prepare(slot, piece);
            pool.Submit(slot, piece);
        } while (lastFirst && !pool.Full());
        if (lastFirst)
            pool.ResumeLastFirst();
    }
    pool.TakeAll();
    // The threads are joined before the caller's buffers go.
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
