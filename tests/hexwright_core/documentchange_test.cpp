// What the document tells its listener: one report per change (one per batch), naming the
// bytes it wrote and which of size, base, byte order, data range and history moved; nothing
// for a change that changed nothing.
#include "hexwright/core/imageload.h"
#include "hexwright/core/memfill.h"
#include "tests/hexwright_core/storefixture.h"

#include <functional>

// How a failed case shows a change; gtest finds it beside the type.
namespace zx {
// Only the flags that are set print, as words after the span, so a report that moved nothing but
// bytes ends at the bracket. The span is half-open and in hex, in the same form the table writes
// it.
void PrintTo(const DocumentChange& c, std::ostream* o)
{
    *o << "bytes [" << std::hex << c.bytes.start << ", " << c.bytes.end << ")" << (c.size ? " size" : "")
       << (c.base ? " base" : "") << (c.endian ? " endian" : "") << (c.range ? " range" : "")
       << (c.history ? " history" : "");
}
} // namespace zx

using namespace zx;

namespace {

// A change from its parts, as the table below writes them.
DocumentChange Change(DataSpan bytes, const char* moved)
{
    DocumentChange c;
    c.bytes = bytes;
    // Each letter is searched for on its own, so their order is free and an absent letter leaves
    // its flag false: "RH" sets range and history and clears size, base and endian.
    const std::string m = moved;
    c.size = m.find('S') != std::string::npos;
    c.base = m.find('B') != std::string::npos;
    c.endian = m.find('E') != std::string::npos;
    c.range = m.find('R') != std::string::npos;
    c.history = m.find('H') != std::string::npos;
    return c;
}

// Records every report the document makes. A test brings the document to its starting state,
// clears the list, makes one change and compares the whole list, so a missing report, an extra one
// and a wrong one all fail.
class DocumentChanges : public StoreTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first and the listener is attached after it, so nothing the base
        // does to the document ends up in the list.
        StoreTest::SetUp();
        doc.SetListener([this](const DocumentChange& c) { told.push_back(c); });
    }
    // Reports in the order they came. Nothing empties it between steps of a test, so each test
    // clears it itself.
    std::vector<DocumentChange> told;
};

struct ChangeCase {
    const char* name;
    std::function<void(CImageDocument&)> before;   // not reported
    std::function<void(CImageDocument&)> change;
    // The complete list, not a subset: {} means the change must stay silent, and one entry means
    // exactly one report.
    std::vector<DocumentChange> expected;
};

TEST_F(DocumentChanges, EachKindOfChangeIsReportedOnceWithWhatItMoved)
{
    const auto nothing = [](CImageDocument&) {};
    // Run on a cleared document, this makes the range [0x100, 0x101) and leaves one undo step.
    // Rows use it as their start when they need a byte already in range or a step to undo or
    // forget.
    const auto typedAt100 = [](CImageDocument& d) { d.Overtype(0x100, 0x12); };
    // Rows to read with care: the nibble falls inside the range the first byte made, so only
    // history moves. Undo does not shrink the range, hence "H" without "R". The LONG fill asks for
    // 5 bytes from 0x202, that is [0x202, 0x207), and whole 4-byte units widen it to [0x200,
    // 0x208). Clearing moves the range but leaves the history alone.
    const ChangeCase cases[] = {
        {"a byte typed outside the range", nothing, typedAt100, {Change({0x100, 0x101}, "RH")}},
        {"a nibble typed over a byte of the range", typedAt100,
         [](CImageDocument& d) { d.Overtype(0x100, 0x34, 0x0F); }, {Change({0x100, 0x101}, "H")}},
        {"typing past the committed store", nothing,
         [](CImageDocument& d) { d.Overtype(d.CommitSize(), 0); }, {}},
        {"undo of a step whose range was empty", typedAt100,
         [](CImageDocument& d) { d.Undo(); }, {Change({0x100, 0x101}, "H")}},
        {"undo with nothing to undo", nothing, [](CImageDocument& d) { d.Undo(); }, {}},
        {"redo", [](CImageDocument& d) { d.Overtype(0x100, 1); d.Undo(); },
         [](CImageDocument& d) { d.Redo(); }, {Change({0x100, 0x101}, "H")}},
        {"a base address", nothing, [](CImageDocument& d) { d.SetBase(0x1000); }, {Change({}, "B")}},
        {"a byte order", nothing, [](CImageDocument& d) { d.SetEndian(Endian::Little); }, {Change({}, "E")}},
        {"a Size accepted again", nothing, [](CImageDocument& d) { d.SetSize(d.Size()); }, {Change({}, "S")}},
        {"a Size past the reserve", nothing, [](CImageDocument& d) { d.SetSize(kImageReserve + 1); }, {}},
        {"a LONG fill, its units whole, the steps forgotten", typedAt100,
         [](CImageDocument& d) { MemoryFill(d, CFillRequest{0x202, 5, UnitWidth::Long, Endian::Big, 1}); },
         {Change({0x200, 0x208}, "RH")}},
        {"a fill that writes nothing and had no step to forget", nothing,
         [](CImageDocument& d) { MemoryFill(d, CFillRequest{0x202, 0, UnitWidth::Byte, Endian::Big, 1}); }, {}},
        {"clearing", typedAt100, [](CImageDocument& d) { d.Clear(); }, {Change({0, 0x20000}, "R")}},
        {"forgetting the history", typedAt100, [](CImageDocument& d) { d.ResetHistory(); }, {Change({}, "H")}},
        {"marking a marked block again", typedAt100, [](CImageDocument& d) { d.MarkBlocks(0x100, 0x140); }, {}},
        {"two bytes typed in one batch",
         nothing,
         [](CImageDocument& d) {
             // The batch is a named object so that it lives until the lambda returns and spans
             // both writes. The single report covers from the lowest to the highest byte, [0x10,
             // 0x301), although nothing between them was written.
             const CImageDocument::CChangeBatch batch(d);
             d.Overtype(0x300, 1);
             d.Overtype(0x10, 2);
         },
         {Change({0x10, 0x301}, "RH")}},
    };
    for (const ChangeCase& c : cases) {
        // All rows share one document, so each starts by putting everything back. Clear alone
        // would not do, as it keeps the undo steps; base and byte order are set back because
        // earlier rows change them.
        doc.Clear();
        doc.ResetHistory();
        doc.SetBase(0);
        doc.SetEndian(Endian::Big);
        c.before(doc);
        // Drops the reports of the reset and of the row's own preparation, leaving only what the
        // change itself causes.
        told.clear();
        c.change(doc);
        EXPECT_EQ(c.expected, told) << c.name;
    }
}

TEST_F(DocumentChanges, OpenAndMergeReportOnceAndAFailedMergeNothing)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    // Gives the open a step and a typed byte to forget; this is why its report carries the history
    // flag.
    doc.Overtype(0x10, 1);
    told.clear();
    OpenImageFile(doc, CLoadRequest{dir.file("a.bin"), 0, 0x100, 0x1000});
    // Erased whole, loaded, the history emptied: one report.
    EXPECT_EQ((std::vector<DocumentChange>{Change({0, 0x20000}, "RH")}), told);

    told.clear();
    // The report names the whole image although the request is for 0x10 bytes. The range moves
    // because 0x2000 lies beyond the 0x100 bytes opened at 0x1000, and history does not, since the
    // open had already emptied it.
    MergeImageFile(doc, CLoadRequest{dir.file("a.bin"), 0, 0x10, 0x2000});
    EXPECT_EQ((std::vector<DocumentChange>{Change({0, 0x20000}, "R")}), told);

    told.clear();
    // The file holds 0x100 bytes and the request starts at 0x200, so there is nothing to read and
    // the listener must hear nothing.
    MergeImageFile(doc, CLoadRequest{dir.file("a.bin"), 0x200, 0x10, 0x2000});   // past the file's end
    EXPECT_TRUE(told.empty());
}

} // namespace
