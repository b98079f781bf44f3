// The find bar under the page: options, find as you type, wrapping, the count, replace with
// groups, Replace all as one undo step, closing back to the text, and following the tabs.
#include "app/find_bar.h"
#include "app_fixture.h"
#include "fetch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velbrook;

namespace {

struct BarFixture : AppFixture {
    FindBar &bar = *form.FindBar1;
    BarFixture()
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    void type(const QString &text)
    {
        bar.FindEdit->clear();
        // Key by key, each with its text: letters beyond ASCII have no key code of their own here.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, bar.FindEdit, Qt::Key_unknown, c, Qt::NoModifier);
    }
    QString status() const { return form.SearchMessage->text(); }
};

} // namespace

class TestFindBar : public QObject {
    Q_OBJECT

private slots:
    void options_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("options"); // c: match case, w: whole word, r: regular expression
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("count");
        QTest::newRow("case folded, every letter") << "x École école" << "école" << "" << "École" << "1 of 2";
        QTest::newRow("match case") << "x École école" << "école" << "c" << "école" << "1 of 1";
        QTest::newRow("whole word") << "concatenate cat" << "cat" << "w" << "cat" << "1 of 1";
        QTest::newRow("regular expression") << "<h1> <h22>" << "<h\\d+>" << "r" << "<h1>" << "1 of 2";
        QTest::newRow("not found") << "abc" << "zz" << "" << "" << "No matches";
    }
    void options()
    {
        BarFixture f;
        f.setText(fetch<QString>("text"));
        f.memo.SetCaretPosition(0);
        f.trigger("FindBar1");
        const QString options = fetch<QString>("options");
        f.bar.MatchCaseBox->setChecked(options.contains(QLatin1Char('c')));
        f.bar.WholeWordBox->setChecked(options.contains(QLatin1Char('w')));
        f.bar.RegexBox->setChecked(options.contains(QLatin1Char('r')));
        f.type(fetch<QString>("find")); // found as it is typed
        QCOMPARE(f.memo.SelectedText(), fetch<QString>("selected"));
        QCOMPARE(f.bar.CountLabel->text(), fetch<QString>("count"));
        for (QCheckBox *box : {f.bar.MatchCaseBox, f.bar.WholeWordBox, f.bar.RegexBox, f.bar.InSelectionBox})
            QCOMPARE(box->accessibleName(), box->text().remove(QLatin1Char('&')));
    }

    // Enter goes on to the next match, past the end to the start with a note; Shift+Enter back.
    void enterWrapsAndCounts()
    {
        BarFixture f;
        f.setText(QStringLiteral("ab\nab ab"));
        f.memo.SetCaretPosition(4);
        // The keys reach the window's commands from the text, not taken by the editor.
        f.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        f.memo.setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.bar.isVisible());
        f.type(QStringLiteral("ab"));
        QCOMPARE(f.memo.Caret().anchor, 6);
        QCOMPARE(f.bar.CountLabel->text(), QStringLiteral("3 of 3"));
        QVERIFY(f.status().isEmpty());
        QTest::keyClick(f.bar.FindEdit, Qt::Key_Return);
        QCOMPARE(f.memo.Caret().anchor, 0);
        QCOMPARE(f.bar.CountLabel->text(), QStringLiteral("1 of 3"));
        QVERIFY(f.status().contains(QStringLiteral("went on from the start")));
        QTest::keyClick(f.bar.FindEdit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.memo.Caret().anchor, 6);
        QVERIFY(f.status().contains(QStringLiteral("went on from the end")));
        // Find next works with the bar closed, with its text.
        QTest::keyClick(f.bar.FindEdit, Qt::Key_Escape);
        QVERIFY(!f.bar.isVisible());
        QVERIFY(f.memo.hasFocus() || f.memo.TextArea()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(f.memo.Caret().anchor, 3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(f.memo.Caret().anchor, 6);
        QVERIFY(!f.bar.isVisible());
    }

    void invalidExpressionSaysWhere()
    {
        BarFixture f;
        f.setText(QStringLiteral("x(b"));
        f.memo.SetCaretPosition(0);
        f.trigger("FindBar1");
        f.bar.RegexBox->setChecked(true);
        f.type(QStringLiteral("(b"));
        QVERIFY(f.memo.SelectedText().isEmpty()); // nothing searched
        QVERIFY2(f.bar.CountLabel->text().endsWith(QStringLiteral("at character 3")), qPrintable(f.bar.CountLabel->text()));
        QVERIFY(f.status().startsWith(QStringLiteral("Invalid regular expression: ")));
    }

    // Replace takes only a selected match; Replace all is one undo step; groups and \n go in.
    void replaceWithGroups()
    {
        BarFixture f;
        f.setText(QStringLiteral("x=1; y=22; z"));
        f.memo.SetCaretPosition(0);
        f.trigger("ReplaceBar1");
        f.bar.RegexBox->setChecked(true);
        f.bar.ReplaceEdit->setText(QStringLiteral("$2:\\1\\n"));
        f.type(QStringLiteral("(\\w)=(\\d+)"));
        QCOMPARE(f.memo.SelectedText(), QStringLiteral("x=1"));
        f.memo.RestoreCaret({0, 1}); // "x" is no match: not replaced, the next match is found
        f.bar.ReplaceButton->click();
        QCOMPARE(f.text(), QStringLiteral("x=1; y=22; z"));
        QCOMPARE(f.memo.SelectedText(), QStringLiteral("y=22"));
        f.bar.ReplaceButton->click();
        QCOMPARE(f.text(), QStringLiteral("x=1; 22:y\n; z"));
        QCOMPARE(f.memo.SelectedText(), QStringLiteral("x=1"));

        f.setText(QStringLiteral("x=1; y=22; z"));
        f.bar.ReplaceAllButton->click();
        QCOMPARE(f.text(), QStringLiteral("1:x\n; 22:y\n; z"));
        f.memo.UndoLastEdit();
        QCOMPARE(f.text(), QStringLiteral("x=1; y=22; z"));
    }

    // A selection over lines becomes the stretch searched in.
    void inSelection()
    {
        BarFixture f;
        f.setText(QStringLiteral("a a\na a\na a"));
        f.memo.RestoreCaret({2, 7});
        f.trigger("ReplaceBar1");
        QVERIFY(f.bar.InSelectionBox->isChecked());
        f.type(QStringLiteral("a"));
        QCOMPARE(f.bar.CountLabel->text(), QStringLiteral("1 of 3"));
        f.bar.ReplaceEdit->setText(QStringLiteral("bb"));
        f.bar.ReplaceAllButton->click();
        QCOMPARE(f.text(), QStringLiteral("a bb\nbb bb\na a"));
    }

    // The bar and its marks follow the page shown.
    void followsTheTabs()
    {
        BarFixture f;
        f.setText(QStringLiteral("one two one"));
        f.trigger("FindBar1");
        f.type(QStringLiteral("one"));
        QTRY_COMPARE(f.memo.Marks(TPlusMemo::Mark::FoundText).size(), 2);
        f.trigger("NewTab1");
        TPlusMemo &second = *f.form.PlusMemo1;
        QVERIFY(&second != &f.memo);
        second.ReplaceSelection(QStringLiteral("one"));
        f.trigger("FindNext1");
        QCOMPARE(second.SelectedText(), QStringLiteral("one"));
        QCOMPARE(f.bar.CountLabel->text(), QStringLiteral("1 of 1"));
        QVERIFY(f.memo.Marks(TPlusMemo::Mark::FoundText).isEmpty());
    }
};

QTEST_MAIN(TestFindBar)
#include "test_find_bar.moc"
