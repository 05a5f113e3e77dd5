/*
 * Runs the comparison of the open image with a second one: it adds the menu commands, hands the
 * loaded compare to the hex view for colouring and lists the differing ranges in a dock window.
 * One compare object is shared by the view, the table model and the controller, and its ranges are
 * read in place, not copied. A successful load attaches it to the view, and closing detaches it.
 * Either way Refresh then brings commands, table, summary and erase list into line, as it does
 * after document and sector map changes. Stepping through ranges starts from the view's caret, not
 * from the selected row.
 */
#include "hexwright/comparectl.h"

#include "common/numparse.h"
#include "hexwright/childview.h"
#include "hexwright/core/imagedocument.h"
#include "hexwright/dialogs/hexwrighttexts.h"
#include "hexwright/mainframe.h"
#include "hexwright/resource.h"
#include "hexwright/sectormapctl.h"
#include "modsmith/core/pdatactl.h"
#include "modsmith/core/sectors.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <climits>

namespace {

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QString Hex8(uint32_t value)
{
    return QString::fromStdString(zx::FormatHex8(value, zx::HexCase::Upper));
}

QString KindText(zx::DiffKind kind)
{
    switch (kind) {
    case zx::DiffKind::Differ: return Text(kTextDiffKindDiffer);
    case zx::DiffKind::OnlyInA: return Text(kTextDiffKindOnlyImage);
    case zx::DiffKind::OnlyInB: return Text(kTextDiffKindOnlyFile);
    }
    // Reached only by a value outside the listed kinds; the cell then stays empty.
    return QString();
}

QString VerdictText(zx::FlashVerdict verdict)
{
    switch (verdict) {
    case zx::FlashVerdict::NeedsErase: return Text(kTextVerdictNeedsErase);
    case zx::FlashVerdict::NotProgrammed: return Text(kTextVerdictNotProgrammed);
    case zx::FlashVerdict::Other: return Text(kTextVerdictOther);
    }
    return QString();
}

// The order must match the header text, which is split at each '|' and indexed by these values.
// kColumns stays last because it serves as the column count.
enum Column { kStart, kLast, kBytes, kKind, kVerdict, kSector, kColumns };

} // namespace

// The ranges as rows, read from the compare when shown: a list of millions of ranges costs
// nothing until its rows are seen.
class CDifferenceModel : public QAbstractTableModel {
public:
    // Compare and document are kept as references, so both must outlive the model.
    CDifferenceModel(const zx::CImageComparison& cmp, const zx::CImageDocument& doc, QObject* parent)
        : QAbstractTableModel(parent), m_cmp(cmp), m_doc(doc), m_headers(Text(kTextDiffColumns).split(QLatin1Char('|')))
    {}

    // The sectors laid over the image, none for no map.
    void SetMap(const zx::CSectorLayout* pMap) { m_pMap = pMap; }
    // Must follow any change of the ranges, the base address or the map: the model sends no finer
    // signals, and an attached view drops its selection and asks for its rows anew.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // The table is flat, so a valid parent has no rows. Qt counts rows in int, hence the cap
        // at INT_MAX.
        return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(m_cmp.Ranges().size(), INT_MAX));
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers[section];
        return QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the ranges as they are now, since they can shrink before
        // Reset tells the view.
        if (!index.isValid() || static_cast<size_t>(index.row()) >= m_cmp.Ranges().size())
            return QVariant();
        if (role == Qt::TextAlignmentRole)
            return index.column() == kBytes || index.column() == kSector ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        const zx::DiffRange& r = m_cmp.Ranges()[static_cast<size_t>(index.row())];
        const uint32_t base = m_doc.Params().m_dwBaseAddr;
        switch (index.column()) {
        case kStart: return Hex8(base + static_cast<uint32_t>(r.start));
        // A range's end is exclusive, so the last address is one less: with base 0x08000000, start
        // 0x10 and end 0x14 the row shows 08000010 and 08000013.
        case kLast: return Hex8(base + static_cast<uint32_t>(r.end - 1));
        case kBytes: return QString::number(r.size());
        case kKind: return KindText(r.kind);
        case kVerdict: return VerdictText(r.verdict);
        // The sector lookup takes offsets into the image, so it gets 0 as base while the address
        // columns add the real one.
        case kSector: return m_pMap ? SectorText(m_pMap->Use(0, {{r.start, r.end}})) : QString();
        }
        return QVariant();
    }

private:
    // "3", "3-5", "outside", "7, outside".
    static QString SectorText(const zx::SectorUse& use)
    {
        // Only the first and last position are shown, so sectors 3, 4 and 5 become one span. A
        // range with no sector at all gets the plain outside text; one partly covered has its
        // sector text wrapped in the other.
        QString text;
        if (!use.positions.empty()) {
            const int first = use.positions.front(), last = use.positions.back();
            text = first == last ? Text(kTextDiffSector).arg(first) : Text(kTextDiffSectors).arg(first).arg(last);
        }
        if (use.outside.empty())
            return text;
        return text.isEmpty() ? Text(kTextDiffOutside) : Text(kTextDiffPartlyOutside).arg(text);
    }

    const zx::CImageComparison& m_cmp;
    const zx::CImageDocument& m_doc;
    const zx::CSectorLayout* m_pMap = nullptr;
    QStringList m_headers;
};

// The frame becomes the QObject parent and so deletes the controller. The frame's view must exist
// by now, because it is dereferenced here.
CCompareCtl::CCompareCtl(CMainFrame& frame, zx::CImageDocument& doc, CSectorMapCtl* pSectorMap)
    : QObject(&frame), m_frame(frame), m_view(*frame.View()), m_pViewAlive(frame.View()), m_doc(doc),
      m_pSectorMap(pSectorMap)
{
    QAction* compare = MakeCommand(ID_FILE_COMPARE, "ID_FILE_COMPARE", kTextCmdCompare, QKeySequence());
    QAction* close = MakeCommand(ID_FILE_CLOSE_COMPARE, "ID_FILE_CLOSE_COMPARE", kTextCmdCloseCompare, QKeySequence());
    QAction* next = MakeCommand(ID_EDIT_NEXT_DIFF, "ID_EDIT_NEXT_DIFF", kTextCmdNextDiff, QKeySequence(Qt::Key_F8));
    QAction* prev =
        MakeCommand(ID_EDIT_PREV_DIFF, "ID_EDIT_PREV_DIFF", kTextCmdPrevDiff, QKeySequence(Qt::SHIFT | Qt::Key_F8));
    frame.AddMenuCommands(FrameMenu::File, {compare, close}, ID_APP_EXIT);
    frame.AddMenuCommands(FrameMenu::Edit, {next, prev});
    connect(compare, &QAction::triggered, this, &CCompareCtl::compareRequested);
    connect(close, &QAction::triggered, this, &CCompareCtl::CloseCompare);
    connect(next, &QAction::triggered, this, &CCompareCtl::OnNextDifference);
    connect(prev, &QAction::triggered, this, &CCompareCtl::OnPreviousDifference);

    // The view has passed the change on to the compare already; the list and the summary
    // follow it here. The base moves the addresses listed.
    connect(&m_view, &CChildView::documentChanged, this, [this](const zx::DocumentChange& change) {
        if (IsComparing() && (!change.bytes.empty() || change.range || change.size || change.base))
            Refresh();
    });
    // Another map leaves the differences as they are but changes the sector column and the erase
    // list.
    if (pSectorMap)
        connect(pSectorMap, &CSectorMapCtl::mapChanged, this, &CCompareCtl::Refresh);
    // Has to come after the MakeCommand calls, because it looks the actions up by id and expects
    // to find them.
    UpdateCommands();
}

CCompareCtl::~CCompareCtl()
{
    // The view holds a plain pointer to the compare, which dies with this object, so it is taken
    // back first. The check covers a view destroyed earlier.
    if (m_pViewAlive)
        m_pViewAlive->SetComparison(nullptr);
}

QAction* CCompareCtl::MakeCommand(int id, const char* name, const char* text, const QKeySequence& key)
{
    // The controller is the action's parent and deletes it; the map only finds it again by id.
    auto* action = new QAction(Text(text), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("commandId", id);
    action->setShortcut(key);
    m_commands[id] = action;
    return action;
}

QAction* CCompareCtl::Command(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

std::optional<zx::CLoadOutcome> CCompareCtl::CompareWith(const zx::CLoadRequest& request)
{
    std::optional<zx::CLoadOutcome> out = m_cmp.Load(m_doc, request);
    // With no outcome or a failed load, the view, the window and the commands are left untouched
    // and the caller gets the result to report.
    if (!out || out->result.status != zx::LoadStatus::Ok)
        return out;
    // The window is built on the first successful compare and afterwards only hidden and shown, so
    // until then its widget pointers must not be used.
    if (!m_dock)
        CreateWindow();
    m_view.SetComparison(&m_cmp);
    m_dock->show();
    Refresh();
    return out;
}

void CCompareCtl::CloseCompare()
{
    m_cmp.Close();
    m_view.SetComparison(nullptr);
    if (m_dock)
        m_dock->hide();
    Refresh();
}

void CCompareCtl::UpdateCommands()
{
    // at() throws for an id that was never registered, so each id listed here needs its
    // MakeCommand call in the constructor.
    for (int id : {ID_FILE_CLOSE_COMPARE, ID_EDIT_NEXT_DIFF, ID_EDIT_PREV_DIFF})
        m_commands.at(id)->setEnabled(IsComparing());
}

bool CCompareCtl::HasMap() const
{
    // A map that exists but is not shown counts as none.
    return m_pSectorMap && m_pSectorMap->IsShown();
}

void CCompareCtl::CreateWindow()
{
    m_dock = new QDockWidget(Text(kTextDifferencesTitle), &m_frame);
    m_dock->setObjectName(QStringLiteral("IDD_DIFFERENCES"));
    m_dock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(m_dock);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 4, 6, 6);
    m_summary = new QLabel(body);
    m_summary->setObjectName(QStringLiteral("IDC_DIFF_SUMMARY"));
    m_summary->setWordWrap(true);
    m_model = new CDifferenceModel(m_cmp, m_doc, this);
    m_list = new QTableView(body);
    m_list->setObjectName(QStringLiteral("IDC_DIFF_LIST"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // Fixed row heights spare the view from measuring each row, which matters with very long
    // lists.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_eraseLabel = new QLabel(body);
    m_eraseLabel->setObjectName(QStringLiteral("IDC_DIFF_ERASE_LABEL"));
    m_eraseList = new QLineEdit(body);
    m_eraseList->setObjectName(QStringLiteral("IDC_DIFF_ERASE_LIST"));
    m_eraseList->setReadOnly(true);
    m_btnCopy = new QPushButton(Text(kTextCopyEraseList), body);
    m_btnCopy->setObjectName(QStringLiteral("IDC_DIFF_COPY_ERASE_LIST"));
    auto* eraseRow = new QHBoxLayout;
    eraseRow->addWidget(m_eraseLabel);
    eraseRow->addWidget(m_eraseList, 1);
    eraseRow->addWidget(m_btnCopy);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addLayout(eraseRow);
    m_dock->setWidget(body);
    m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_frame.resizeDocks({m_dock}, {m_list->fontMetrics().height() * 12}, Qt::Vertical);
    m_dock->installEventFilter(this);

    connect(m_btnCopy, &QPushButton::clicked, this, &CCompareCtl::OnCopyEraseList);
    // A double click or Enter on a row.
    connect(m_list, &QTableView::activated, this, &CCompareCtl::OnActivated);
}

bool CCompareCtl::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window closes the compare; it comes back through Compare with...
    if (watched == m_dock && event->type() == QEvent::Close)
        CloseCompare();
    // The close event is passed on, so the dock still closes in the usual way.
    return QObject::eventFilter(watched, event);
}

QString CCompareCtl::SummaryText() const
{
    if (!IsComparing())
        return QString();
    const QString file = QFileInfo(QString::fromStdString(m_cmp.Path())).fileName();
    if (m_cmp.Ranges().empty())
        return Text(kTextCompareSame).arg(file);
    const zx::DiffSummary& sum = m_cmp.Summary();
    return Text(kTextCompareSummary)
        .arg(file)
        .arg(sum.differBytes)
        .arg(sum.differRanges)
        .arg(sum.eraseBytes)
        .arg(sum.eraseRanges)
        .arg(sum.onlyBytes)
        .arg(sum.onlyRanges);
}

QString CCompareCtl::EraseList() const
{
    if (!IsComparing() || !HasMap())
        return QString();
    const zx::CSectorLayout& map = m_pSectorMap->Map();
    // Image offsets are flash offsets: the sectors are counted from base 0.
    const std::vector<int> sectors = map.Touched(0, zx::NeedsEraseSpans(m_cmp.Ranges()));
    // The base address is added only here, when the touched sectors are turned into start
    // addresses.
    return QString::fromStdString(zx::FormatEraseList(map.StartAddresses(m_doc.Params().m_dwBaseAddr, sectors)));
}

void CCompareCtl::Refresh()
{
    // Done before the window check, since the commands exist even when no window was ever built.
    UpdateCommands();
    if (!m_dock)
        return;
    const bool map = HasMap();
    // The map is set before the reset, so the rows read afterwards already use it. Null keeps the
    // model from using a map that is no longer shown.
    m_model->SetMap(map ? &m_pSectorMap->Map() : nullptr);
    m_model->Reset();
    m_list->setColumnHidden(kSector, !map);
    m_summary->setText(SummaryText());
    const QString list = EraseList();
    if (map) {
        const zx::CSectorLayout& layout = m_pSectorMap->Map();
        const size_t sectors = layout.Touched(0, zx::NeedsEraseSpans(m_cmp.Ranges())).size();
        m_eraseLabel->setText(Text(kTextDiffErase)
                                  .arg(sectors)
                                  .arg(QString::fromStdString(zx::thePDataCtl.GetFlashTitle(m_pSectorMap->Device()))));
    } else {
        m_eraseLabel->setText(Text(kTextDiffNoDevice));
    }
    m_eraseList->setText(list);
    m_eraseList->setVisible(map);
    m_btnCopy->setVisible(map);
    m_btnCopy->setEnabled(!list.isEmpty());
}

void CCompareCtl::OnCopyEraseList()
{
    // The list is built afresh from the current ranges and map, not read from the text field.
    QApplication::clipboard()->setText(EraseList());
}

void CCompareCtl::StepTo(size_t index)
{
    // The index must be below the number of ranges; it is not checked here.
    const zx::DiffRange& r = m_cmp.Ranges()[index];
    // The view width serves as a shift from bytes to units. With shift 2 a range starting at 0x106
    // gives unit 0x41, so the caret lands at 0x104, the unit holding that byte.
    const int shift = static_cast<int>(m_view.ViewWidth());
    m_view.MoveCaret(static_cast<int32_t>(r.start >> shift), false, true);
    // Rows beyond INT_MAX do not exist in the model, so for those only the caret moves. Setting
    // the current row does not emit activated, so this does not call itself again.
    if (m_list && index <= INT_MAX) {
        const QModelIndex row = m_model->index(static_cast<int>(index), 0);
        m_list->setCurrentIndex(row);
        m_list->scrollTo(row);
    }
    const uint32_t base = m_doc.Params().m_dwBaseAddr;
    m_view.TellStatus(
        Text(kTextDiffAt)
            .arg(index + 1)
            .arg(m_cmp.Ranges().size())
            .arg(Hex8(base + static_cast<uint32_t>(r.start)), Hex8(base + static_cast<uint32_t>(r.end - 1)))
            .arg(r.size())
            .arg(KindText(r.kind), VerdictText(r.verdict)));
}

void CCompareCtl::OnNextDifference()
{
    if (!IsComparing())
        return;
    // Past the caret's unit: a range starting inside it is the one the caret shows.
    const uint64_t caret = m_view.CaretOffset();
    // With two-byte units and the caret at 0x100 the search begins at 0x102. A range starting at
    // 0x101 is skipped; otherwise the command would stay on it forever.
    const std::optional<size_t> next =
        m_cmp.FirstStartingFrom(caret + (uint64_t{1} << static_cast<int>(m_view.ViewWidth())));
    if (next)
        StepTo(*next);
    else
        m_view.TellStatus(Text(kTextNoNextDiff).arg(Hex8(m_doc.Params().m_dwBaseAddr + static_cast<uint32_t>(caret))));
}

void CCompareCtl::OnPreviousDifference()
{
    if (!IsComparing())
        return;
    const uint64_t caret = m_view.CaretOffset();
    // The search uses the caret unit's first byte. After a step to a range at 0x101 the caret
    // stands at 0x100, so the same range is not found again.
    const std::optional<size_t> previous = m_cmp.LastStartingBefore(caret);
    if (previous)
        StepTo(*previous);
    else
        m_view.TellStatus(Text(kTextNoPrevDiff).arg(Hex8(m_doc.Params().m_dwBaseAddr + static_cast<uint32_t>(caret))));
}

void CCompareCtl::OnActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Rows and ranges share one numbering, so the row serves directly as the range index.
    StepTo(static_cast<size_t>(index.row()));
    // Focus moves to the hex view so that typing continues at the difference; stepping by command
    // leaves the focus alone.
    m_view.setFocus();
}

CCompareCtl* InstallCompare(CMainFrame& frame, zx::CImageDocument& doc, CSectorMapCtl* pSectorMap)
{
    // The frame owns the result, so the caller need not delete it. The document is held by
    // reference and must outlive it.
    return new CCompareCtl(frame, doc, pSectorMap);
}
