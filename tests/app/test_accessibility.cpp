// Every window can be used from the keyboard and read by a screen reader: each input control
// takes the focus with Tab and is named, by its label where it has one.
#include "app_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace velbrook;

namespace {

bool isInputControl(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<QAbstractScrollArea *>(w);
}

// Controls that belong to another control (a combo box's own line edit, a scroll area's bars).
bool isPartOfAnother(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !qobject_cast<QDialog *>(p); p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

QString stripped(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void everyDialogControlIsNamedAndReachable()
    {
        AppFixture app;
        const QList<QDialog *> dialogs = app.form.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(!dialogs.isEmpty());
        for (QDialog *dialog : dialogs) {
            dialog->show();
            for (QWidget *w : dialog->findChildren<QWidget *>()) {
                if (!isInputControl(w) || isPartOfAnother(w) || !w->isVisibleTo(dialog))
                    continue;
                const QString where = dialog->objectName() + QLatin1Char('.') + w->objectName();
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(a && !a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(where + " has no accessible name"));
                QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(where + " cannot be reached with Tab"));
            }
            // A label that introduces an input control names it; a button keeps its own text.
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                QWidget *buddy = label->buddy();
                if (!buddy || qobject_cast<QAbstractButton *>(buddy))
                    continue;
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(buddy);
                // On Linux a combo box's name is its text; the label reaches it as a relation.
                bool labelled = false;
                for (const auto &relation : a->relations(QAccessible::Label))
                    labelled = labelled || relation.first->object() == label;
                QVERIFY2(labelled || stripped(a->text(QAccessible::Name)) == stripped(label->text()),
                         qPrintable(dialog->objectName() + QLatin1Char('.') + buddy->objectName() + " is not named \""
                                    + stripped(label->text()) + "\" but \"" + a->text(QAccessible::Name) + '"'));
            }
            dialog->hide();
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
