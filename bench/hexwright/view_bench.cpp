// Hexwright's window as a user meets it, in one process on the offscreen platform:
//   repaint  a 1920 x 1080 view of a 128 MiB image: whole repaints with no typed byte and no
//            block holding data (every byte drawn paler), with 1,000,000 typed bytes (all of
//            the window red, or spread over the image), with every other 64-byte block holding
//            data (rows of both shades) and with every block holding data, and the floor: the
//            same rows formatted and drawn as plain text into an image; a compare with 100,000
//            differing bytes, every other byte of the first 200,000 (every row on screen with
//            eight marks apart, a band each) or all of the first 100,000 (every row one band),
//            against the same rows without a compare; then thumb positions across the whole
//            bar, each timed as one drag step with its repaint.
//   rss      resident memory of the started program with the default Size, then with a
//            128 MiB image loaded the way Open stages it.
// Rounds alternate the kinds; medians are printed with their ratios.
#include "bench/hexwright/resident.h"
#include "common/qt/fonts.h"
#include "hexwright/childview.h"
#include "hexwright/core/hexrow.h"
#include "hexwright/core/imagecomparison.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/hexwrightapp.h"
#include "hexwright/mainframe.h"
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSize = 0x08000000;
// The compares: 100,000 differing bytes within the first 256 KiB.
constexpr uint32_t kComparedBytes = 0x40000;
constexpr uint32_t kMarkedBytes = 100000;
constexpr int kRounds = 31;

using Clock = std::chrono::steady_clock;

double Millis(const std::function<void()>& work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program started as main() starts it, on a folder of its own with the given Size.
struct Started {
    QTemporaryDir dir;
    CHexwrightApp app;
    bool ok = false;

    explicit Started(const char* sizeText)
    {
        std::ofstream(dir.filePath(QStringLiteral("Hexwright.INI")).toStdString())
            << "[Initialize]\r\nFROM_Size=" << sizeText << "\r\n";
        ok = app.InitInstance(dir.path().toStdString() + "/");
        QApplication::processEvents();
    }
    CChildView& View() { return *app.MainFrame()->View(); }
};

// Fits the frame so that the view's client area is w x h.
void FitClient(Started& s, int w, int h)
{
    CMainFrame& frame = *s.app.MainFrame();
    for (int i = 0; i < 3; ++i) {
        const QSize have = s.View().viewport()->size();
        frame.resize(frame.width() + w - have.width(), frame.height() + h - have.height());
        QApplication::processEvents();
    }
}

void RepaintNow(CChildView& view)
{
    view.Repaint();
    view.viewport()->repaint();
}

// One whole repaint as the window meets it again and again: one untimed repaint first, so
// that every kind starts with the same caches, then the mean of three.
double FullRepaint(CChildView& view)
{
    RepaintNow(view);
    return Millis([&view] {
               for (int i = 0; i < 3; ++i)
                   RepaintNow(view);
           }) /
           3;
}

// The floor: the rows the view shows, formatted by the same code and drawn as one plain text
// each into an image of the same size, with the same font; timed as a repaint is.
void PlainRowsOnce(CChildView& view, QImage& image)
{
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setFont(view.font());
    p.setPen(Qt::black);
    const int rowH = view.Layout().m_nRowHeight;
    const int ascent = QFontMetrics(view.font()).ascent();
    const int rows = image.height() / rowH + 1;
    for (int i = 0; i < rows; ++i) {
        const std::string row = view.FormatRow(static_cast<uint32_t>((view.TopRow() + i) * 16));
        p.drawText(0, i * rowH + ascent, QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size())));
    }
}

double PlainRows(CChildView& view, QImage& image)
{
    PlainRowsOnce(view, image);
    return Millis([&view, &image] {
               for (int i = 0; i < 3; ++i)
                   PlainRowsOnce(view, image);
           }) /
           3;
}

int Repaint()
{
    Started s("08000000");
    if (!s.ok)
        return 1;
    CChildView& view = s.View();
    FitClient(s, 1920, 1080);
    std::printf("client %dx%d, %d rows of %d px, char %d px\n", view.viewport()->width(), view.viewport()->height(),
                view.VisibleRows(), view.Layout().m_nRowHeight, view.Layout().m_nCharWidth);
    zx::CImageDocument& doc = s.app.Document();
    // Set up behind the document's back; the view is told by the repaints measured.
    uint8_t* image = const_cast<uint8_t*>(doc.Image());
    // The image as every round starts it: no block holds data.
    const auto erase = [&doc, image] {
        doc.Clear();
        for (uint32_t i = 0; i < kSize; i += 4096)
            image[i] = static_cast<uint8_t>(i >> 12);
    };

    // The compares: files of the first 256 KiB as the image holds them there, with 100,000
    // bytes changed, read beside the image. Their ranges are what the repaint reads; they are
    // made once and not passed the changes of the rounds.
    erase();
    doc.MarkBlocks(0, kComparedBytes);
    QTemporaryDir files;
    zx::CImageComparison apart, together;
    for (int k = 0; k < 2; ++k) {
        std::vector<uint8_t> bytes(doc.Image(), doc.Image() + kComparedBytes);
        for (uint32_t i = 0; i < kMarkedBytes; ++i)
            bytes[k == 0 ? 2 * i : i] ^= 0x01;
        const std::string path = files.filePath(QStringLiteral("back%1.bin").arg(k)).toStdString();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        zx::CImageComparison& cmp = k == 0 ? apart : together;
        const std::optional<zx::CLoadOutcome> out = cmp.Load(doc, zx::CLoadRequest{path, 0, kComparedBytes, 0});
        if (!out || out->result.status != zx::LoadStatus::Ok || cmp.Summary().differBytes != kMarkedBytes) {
            std::fprintf(stderr, "the compare could not be set up\n");
            return 1;
        }
    }
    std::printf("compares: %zu ranges apart, %zu together, %u bytes marked each\n", apart.Ranges().size(),
                together.Ranges().size(), kMarkedBytes);
    std::vector<double> compareBase, compareApart, compareTogether;

    QImage plainImage(view.viewport()->size(), QImage::Format_RGB32);
    std::vector<double> none, allRed, spread, plain, halfMarked, allMarked;
    // The history with a million typed bytes: the first million (every unit shown is red), or
    // one in every 134 bytes across the image.
    // Typed as one change, so that the view repaints once instead of after each byte.
    const auto type = [&doc, image](uint32_t count, uint32_t step) {
        const zx::CImageDocument::CChangeBatch batch(doc);
        for (uint32_t k = 0; k < count; ++k)
            doc.Overtype(k * step, image[k * step]);
    };
    for (int round = 0; round < kRounds; ++round) {
        doc.ResetHistory();
        erase();
        none.push_back(FullRepaint(view));
        plain.push_back(PlainRows(view, plainImage));
        type(1000000, 1);
        allRed.push_back(FullRepaint(view));
        doc.ResetHistory();
        type(1000000, 134);
        spread.push_back(FullRepaint(view));
        doc.ResetHistory();
        erase();
        for (uint32_t b = 0; b < kSize / zx::kBlockSize; b += 2)
            doc.MarkBlocks(b * zx::kBlockSize, (b + 1) * zx::kBlockSize);
        halfMarked.push_back(FullRepaint(view));
        doc.MarkBlocks(0, kSize);
        allMarked.push_back(FullRepaint(view));
        // The same rows (all holding data) without and with the marks, in turn first and last.
        const auto withMarks = [&](zx::CImageComparison* cmp, std::vector<double>& into) {
            view.SetComparison(cmp);
            into.push_back(FullRepaint(view));
        };
        if (round == 0) {
            // What the window shows of the marks.
            view.SetComparison(&apart);
            const QColor base = view.palette().color(QPalette::Base);
            int shown = 0;
            for (uint32_t b = static_cast<uint32_t>(view.TopRow()) * 16;
                 b < static_cast<uint32_t>(view.TopRow() + view.VisibleRows()) * 16; ++b)
                shown += view.MarkColour(b) != base;
            std::printf("marked bytes on screen: %d of %d apart, a band each\n", shown, view.VisibleRows() * 16);
        }
        if (round % 2 == 0) {
            withMarks(nullptr, compareBase);
            withMarks(&apart, compareApart);
            withMarks(&together, compareTogether);
        } else {
            withMarks(&together, compareTogether);
            withMarks(&apart, compareApart);
            withMarks(nullptr, compareBase);
        }
        view.SetComparison(nullptr);
    }
    const double mNone = Median(none), mRed = Median(allRed), mSpread = Median(spread), mPlain = Median(plain);
    std::printf("repaint_none_ms %.3f\nrepaint_1M_all_red_ms %.3f\nrepaint_1M_spread_ms %.3f\nplain_rows_ms %.3f\n",
                mNone, mRed, mSpread, mPlain);
    std::printf("ratio 1M_all_red/none %.2f (target <= 1.5)\n", mRed / mNone);
    std::printf("ratio 1M_spread/none %.2f (target <= 1.5)\n", mSpread / mNone);
    std::printf("ratio none/plain %.2f, 1M_all_red/plain %.2f (target <= 2)\n", mNone / mPlain, mRed / mPlain);
    const double mHalf = Median(halfMarked), mMarked = Median(allMarked);
    std::printf("repaint_half_marked_ms %.3f\nrepaint_all_marked_ms %.3f\n", mHalf, mMarked);
    std::printf("ratio half_marked/all_marked %.2f, none/all_marked %.2f (paler blocks against one shade)\n",
                mHalf / mMarked, mNone / mMarked);
    const double mBase = Median(compareBase), mApart = Median(compareApart), mTogether = Median(compareTogether);
    std::printf("repaint_compare_none_ms %.3f\nrepaint_compare_100k_apart_ms %.3f\nrepaint_compare_100k_together_ms "
                "%.3f\n",
                mBase, mApart, mTogether);
    std::printf("ratio compare_100k_apart/none %.2f, compare_100k_together/none %.2f (target <= 1.5)\n", mApart / mBase,
                mTogether / mBase);

    // Thumb drag: positions across the whole bar, each as one drag step (the bar moves, the
    // view and the bar repaint), set against a whole repaint of the same rows with the bar
    // painted too, measured right after it. The first pass meets image memory not read for a
    // while, one step a position. The second steps to each position five times, each from the
    // position before it, and sets the median step against the median whole repaint: what a
    // position costs, apart from the moments the machine was busy elsewhere.
    QScrollBar* bar = view.verticalScrollBar();
    const int positions = bar->maximum() + 1;
    const int step = std::max(positions / 512, 1);
    for (int pass = 1; pass <= 2; ++pass) {
        const int reps = pass == 1 ? 1 : 5;
        std::vector<double> drag, ratio;
        for (int p = 0; p < positions; p += step) {
            std::vector<double> steps, fulls;
            for (int r = 0; r < reps; ++r) {
                if (r > 0) {
                    bar->setSliderPosition(p >= step ? p - step : p + step);
                    view.viewport()->repaint();
                }
                steps.push_back(Millis([&view, bar, p] {
                    bar->setSliderPosition(p);
                    view.viewport()->repaint();
                }));
                fulls.push_back(Millis([&view, bar] {
                    view.Repaint();
                    bar->update();
                    view.viewport()->repaint();
                }));
            }
            drag.push_back(Median(steps));
            ratio.push_back(drag.back() / Median(fulls));
        }
        const size_t tenth = drag.size() / 10;
        const double first = Median(std::vector<double>(drag.begin(), drag.begin() + static_cast<long>(tenth)));
        const double last = Median(std::vector<double>(drag.end() - static_cast<long>(tenth), drag.end()));
        std::vector<double> sorted = ratio;
        std::sort(sorted.begin(), sorted.end());
        std::printf("drag pass %d (%s): %zu positions (every %d of %d), step ms median %.3f worst %.3f; "
                    "first tenth %.3f, last tenth %.3f; ratio step/full repaint median %.2f, p95 %.2f, worst %.2f%s\n",
                    pass, pass == 1 ? "one step each" : "median of 5 each", drag.size(), step, positions,
                    Median(drag), *std::max_element(drag.begin(), drag.end()), first, last, Median(ratio),
                    sorted[sorted.size() * 95 / 100], sorted.back(), pass == 2 ? " (target: worst <= 1)" : "");
    }
    return 0;
}

int Rss()
{
    {
        Started s("00020000");
        if (!s.ok)
            return 1;
        s.View().viewport()->repaint();
        std::printf("rss_start_default_kib %ld (target < %d)\n", ResidentKib(), 150 * 1000);
    }
    Started s("08000000");
    if (!s.ok)
        return 1;
    // Loaded as Open loads: straight into the erased image, then marked.
    zx::CImageDocument& doc = s.app.Document();
    uint8_t* image = doc.BeginLoad(zx::LoadStaging::InPlace);
    for (uint32_t i = 0; i < kSize; ++i)
        image[i] = static_cast<uint8_t>(i * 7);
    doc.CommitLoad(zx::LoadStaging::InPlace, kSize);
    doc.AddData({0, kSize});
    s.View().MoveCaret(0, false, false);
    s.View().viewport()->repaint();
    std::printf("rss_128mib_loaded_kib %ld (target < %d)\n", ResidentKib(), 2 * 128 * 1024 + 80 * 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    zx::RegisterFontSubstitutes();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "repaint")
        return Repaint();
    if (mode == "rss")
        return Rss();
    std::fprintf(stderr, "usage: %s repaint | rss\n", argv[0]);
    return 2;
}
