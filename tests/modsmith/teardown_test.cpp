// The main dialog torn down while it is still showing: its controls' last signals (a field
// losing the focus as the window goes) must not reach it once its members are gone.
#include "tests/modsmith/modsmith_fixture.h"
#include "modsmith/resource.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace mstest;

namespace {

// Counts the times a watched control is enabled or disabled.
class EnableWatch : public QObject {
public:
    int changes = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange)
            ++changes;
        return false;
    }
};

TEST(ModsmithTeardown, MainDialogDestroyedWhileAFieldHasTheFocus)
{
    // The base address field would refill the sector list, the emptied module address field
    // would enable Edit again: neither may happen once the dialog is being destroyed.
    for (int id : {IDC_BASE_ADDR, IDC_MODULE_ADDR}) {
        ModsmithRun run;
        ASSERT_TRUE(run.started) << run.error.Text();
        auto dlg = std::make_unique<CModsmithDlg>(&run.app);
        run.app.ApplySettings(*dlg);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg.get());
        auto* field = qobject_cast<QLineEdit*>(FindById(dlg.get(), id));
        auto* sectors = qobject_cast<QListWidget*>(FindById(dlg.get(), IDC_SECTORS));
        auto* edit = FindById(dlg.get(), IDC_EDIT);
        ClickRow(sectors, 0);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << id;
        if (id == IDC_MODULE_ADDR) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            ASSERT_FALSE(edit->isEnabled());
        }

        int refills = 0;
        QObject::connect(sectors->model(), &QAbstractItemModel::rowsInserted, [&] { ++refills; });
        EnableWatch watch;
        edit->installEventFilter(&watch);
        dlg.reset();
        EXPECT_EQ(refills, 0) << id;
        EXPECT_EQ(watch.changes, 0) << id;
    }
}

} // namespace
