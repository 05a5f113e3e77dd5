// Times the image operations that a 128 MiB image makes slow, for compare_objcopy.sh:
//   open  FILE.mot OUT.bin   Open of an S-record file; the image's data range is written to OUT.bin
//   open-only FILE.mot       start-up and Open, nothing else: timed from outside as a whole process
//   merge FILE.mot N         Merge of the same file over an image with N typed bytes
//   save  FILE.bin OUT.mot   S-record save of a binary image, every block it filled marked
//   rss                      resident memory through reserve, growth and use
// Each prints "name seconds" lines, or "name kib" for memory.
#include "bench/hexwright/resident.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/imageload.h"
#include "hexwright/core/imagesave.h"
#include "hexwright/core/imagestore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace zx;

namespace {

constexpr uint32_t kSize = kMaxImageSize;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A document started with a 128 MiB image, as the application starts it.
struct Session {
    CImageDocument doc;
    bool ok = false;

    Session()
    {
        ok = doc.Reserve() && doc.StartSize(kSize) == kSize;
        if (!ok)
            std::fprintf(stderr, "cannot reserve the image store\n");
        else
            doc.Clear();
    }
};

// A failed load as the benchmarks report it.
void TellFailure(const char* what, const CLoadResult& r)
{
    std::fprintf(stderr, "%s failed: status %d, error %u, line %u\n", what, static_cast<int>(r.status), r.error,
                 r.line);
}

int Open(const char* path, const char* out)
{
    Session w;
    if (!w.ok)
        return 1;
    const DataSpan& range = w.doc.Range();
    const auto t0 = std::chrono::steady_clock::now();
    const CLoadOutcome r = OpenImageFile(w.doc, CLoadRequest{path, 0, kSize, 0});
    const double s = Seconds(t0);
    if (!r.result.Ok()) {
        TellFailure("open", r.result);
        return 1;
    }
    std::printf("open %.3f\n", s);
    FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(w.doc.Image() + range.start, 1, range.size(), f) != range.size()) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    std::fclose(f);
    return 0;
}

// Start-up with a 128 MiB image, then Open of the file: the whole of what the program does
// from its start to the image ready, for timing as a whole process.
int OpenOnly(const char* path)
{
    Session w;
    if (!w.ok)
        return 1;
    const CLoadOutcome r = OpenImageFile(w.doc, CLoadRequest{path, 0, kSize, 0});
    if (!r.result.Ok()) {
        TellFailure("open", r.result);
        return 1;
    }
    return 0;
}

int Merge(const char* path, uint32_t typed)
{
    Session w;
    if (!w.ok)
        return 1;
    const CEditHistory& history = w.doc.History();
    // The file opened first, then typed bytes spread over what it loaded, so that every one
    // lies under a record of the file whatever its size.
    const CLoadOutcome first = OpenImageFile(w.doc, CLoadRequest{path, 0, kSize, 0});
    const DataSpan& range = w.doc.Range();
    const uint32_t start = static_cast<uint32_t>(range.start), span = static_cast<uint32_t>(range.size());
    if (!first.result.Ok() || span < typed) {
        TellFailure("open before the merge", first.result);
        std::fprintf(stderr, "%u bytes loaded\n", span);
        return 1;
    }
    const uint32_t step = span / typed;
    for (uint32_t i = 0; i < typed; ++i)
        w.doc.Overtype(start + i * step, w.doc.Image()[start + i * step]);
    const auto t0 = std::chrono::steady_clock::now();
    const CLoadOutcome r = MergeImageFile(w.doc, CLoadRequest{path, 0, kSize, 0});
    const double s = Seconds(t0);
    if (!r.result.Ok() || history.HasModified()) {
        TellFailure("merge", r.result);
        std::fprintf(stderr, "%zu typed bytes left\n", history.Modified().size());
        return 1;
    }
    std::printf("merge_with_%u_typed %.3f\n", typed, s);
    return 0;
}

int Save(const char* path, const char* out)
{
    Session w;
    if (!w.ok)
        return 1;
    if (!OpenImageFile(w.doc, CLoadRequest{path, 0, kSize, 0, ImageFormat::Binary}).result.Ok()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    // Every block the file filled is marked, as typing over the whole of it would.
    w.doc.MarkBlocks(0, static_cast<uint32_t>(w.doc.Range().end));
    const auto t0 = std::chrono::steady_clock::now();
    const uint32_t err = SaveSRecord(w.doc, out, 0, kSize, nullptr);
    const double s = Seconds(t0);
    if (err != 0) {
        std::fprintf(stderr, "save failed: %s\n", std::strerror(static_cast<int>(err)));
        return 1;
    }
    std::printf("save %.3f\n", s);
    return 0;
}

int Rss()
{
    CImageDocument doc;
    // The first report sets up stdout and the stream library; the baseline is taken after it.
    std::printf("rss_before_kib %ld\n", ResidentKib());
    std::printf("rss_start_kib %ld\n", ResidentKib());
    if (!doc.Reserve())
        return 1;
    std::printf("rss_after_reserve_kib %ld\n", ResidentKib());
    doc.Grow(kDefaultImageSize);
    doc.Clear();
    std::printf("rss_default_size_kib %ld\n", ResidentKib());
    doc.Grow(kSize);
    doc.Clear();
    std::printf("rss_128mib_erased_kib %ld\n", ResidentKib());
    doc.BeginLoad(LoadStaging::Merge);   // the work copy a Merge stages
    std::printf("rss_128mib_after_staging_kib %ld\n", ResidentKib());
    doc.Release();
    std::printf("rss_released_kib %ld\n", ResidentKib());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "open" && argc == 4)
        return Open(argv[2], argv[3]);
    if (mode == "open-only" && argc == 3)
        return OpenOnly(argv[2]);
    if (mode == "merge" && argc == 4)
        return Merge(argv[2], static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    if (mode == "save" && argc == 4)
        return Save(argv[2], argv[3]);
    if (mode == "rss")
        return Rss();
    std::fprintf(stderr, "usage: %s open FILE.mot OUT.bin | open-only FILE.mot | merge FILE.mot N | save FILE.bin OUT.mot | rss\n", argv[0]);
    return 2;
}
