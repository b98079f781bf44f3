// Edit, Preferences: the dialog gives back the choices made, and each choice takes effect at
// once in every page and is kept for the next run.
#include "app/preferences.h"
#include "app/preferences_dialog.h"
#include "app_fixture.h"
#include "app/page_check_controller.h"
#include "fetch.h"
#include "test_files.h"
#include "toolkit_scripts.h"
#include "toolkit/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace velbrook;

namespace {

// A page whose head ends on its second line, and a long body below.
QByteArray pageBytes()
{
    QByteArray page = "<html><head><title>Lines</title>\r\n</head><body>\r\n";
    for (int n = 1; n <= 300; ++n)
        page += "<p>line " + QByteArray::number(n) + "</p>\r\n";
    return page + "</body></html>";
}

// Fills the dialog with the choices (the font through its button) and leaves it by OK or Cancel.
void answer(ScriptedPlatform &platform, const PreferenceChoices &choices, bool accept)
{
    platform.queueFont(choices.editorFont);
    platform.queueModal([choices, accept](QDialog *d) {
        auto *dialog = dialogAs<PreferencesDialog>(d);
        dialog->stampBox->setChecked(choices.stampPages);
        dialog->keepPlaceBox->setChecked(choices.keepPlaceAfterStamp);
        dialog->lineEndsBox->setCurrentIndex(choices.newPageLineEnds == LineEnds::Lf ? 1 : 0);
        dialog->reopenBox->setChecked(choices.reopenLastPages);
        dialog->fontButton->click();
        dialog->tabWidthEdit->setValue(choices.tabWidth);
        dialog->checkAsYouTypeBox->setChecked(choices.checkAsYouType);
        dialog->spellingBox->setChecked(choices.checkSpelling);
        (accept ? dialog->okButton : dialog->cancelButton)->click();
    });
}

} // namespace

Q_DECLARE_METATYPE(velbrook::PreferenceChoices)

class TestPreferences : public QObject {
    Q_OBJECT

    TestPaths m_paths;

private slots:
    void theDialogGivesBackTheChoicesMade()
    {
        ScriptedPlatform platform;
        PreferencesDialog dialog(platform);
        PreferenceChoices current;
        current.stampPages = false;
        current.newPageLineEnds = LineEnds::Lf;
        current.reopenLastPages = false;
        current.editorFont = QFont(QStringLiteral("DejaVu Sans Mono"), 11);
        current.tabWidth = 3;
        current.checkAsYouType = false;
        // Shown as given, OK gives them back whole.
        platform.queueModal([](QDialog *d) {
            auto *shown = dialogAs<PreferencesDialog>(d);
            QCOMPARE(shown->windowTitle(), QStringLiteral("Preferences"));
            QVERIFY(!shown->keepPlaceBox->isEnabled()); // nothing to keep it from without the stamp
            shown->okButton->click();
        });
        QCOMPARE(dialog.Ask(current), std::optional(current));
        // A change made and taken back by Cancel gives nothing.
        PreferenceChoices changed = current;
        changed.stampPages = true;
        changed.keepPlaceAfterStamp = true;
        answer(platform, changed, false);
        QVERIFY(!dialog.Ask(current));
        answer(platform, changed, true);
        QCOMPARE(dialog.Ask(current), std::optional(changed));
        QVERIFY(platform.drained());
    }

    void eachChoiceTakesEffectAtOnce_data()
    {
        QTest::addColumn<PreferenceChoices>("chosen");
        QTest::addColumn<bool>("accept");
        const PreferenceChoices shipped;
        PreferenceChoices keepPlace;
        keepPlace.keepPlaceAfterStamp = true;
        keepPlace.newPageLineEnds = LineEnds::Lf;
        keepPlace.reopenLastPages = false;
        keepPlace.editorFont = QFont(QStringLiteral("DejaVu Sans Mono"), 14);
        keepPlace.tabWidth = 4;
        keepPlace.checkAsYouType = false;
        keepPlace.checkSpelling = true;
        PreferenceChoices noStamp;
        noStamp.stampPages = false;
        noStamp.tabWidth = 2;
        QTest::newRow("as shipped: stamp, caret after it, CR LF, reopen, check as you type") << shipped << true;
        QTest::newRow("stamp keeping my place, LF, no reopening, no check as you type, spelling") << keepPlace << true;
        QTest::newRow("no stamp") << noStamp << true;
        QTest::newRow("all changed, then Cancel") << keepPlace << false;
    }
    void eachChoiceTakesEffectAtOnce()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.htm"));
        writeBytes(path, pageBytes());
        AppFixture app;
        app.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app.form));
        QVERIFY(app.form.OpenInTab(path));
        PageTab *page = app.form.CurrentPage;
        app.trigger("NewTab1");
        PageTab *blank = app.form.CurrentPage;
        app.form.ShowPage(page);

        PreferenceChoices chosen = fetch<PreferenceChoices>("chosen");
        const bool accept = fetch<bool>("accept");
        if (chosen.editorFont == QFont())
            chosen.editorFont = QApplication::font();
        answer(app.platform, chosen, accept);
        app.trigger("Preferences1");
        QVERIFY(app.platform.drained());
        const PreferenceChoices in = accept ? chosen : PreferenceChoices{true, false, LineEnds::CrLf, true, QApplication::font(), 8, true};

        // The editors of every page, the blank page's line ends and those of a page made now.
        for (PageTab *each : app.form.Tabs->pages()) {
            QCOMPARE(each->editor().TabWidth(), in.tabWidth);
            QCOMPARE(each->editor().EditorFont(), in.editorFont);
        }
        QCOMPARE(blank->document().Encoding().lineEnds, in.newPageLineEnds);
        app.trigger("NewTab1");
        QCOMPARE(app.form.Document->Encoding().lineEnds, in.newPageLineEnds);
        QCOMPARE(app.form.PlusMemo1->TabWidth(), in.tabWidth);
        app.form.ShowPage(page);

        // Saving, with a word of the body selected far below the head.
        TPlusMemo &memo = page->editor();
        memo.SetFirstVisibleLine(150);
        memo.SetCaretLine(160);
        memo.SetCaretColumn(3);
        memo.SetSelectionLength(4);
        const QString selected = memo.SelectedText();
        const QString caretLine = memo.LineText(memo.CaretLine());
        const QString topLine = memo.LineText(memo.FirstVisibleLine());
        app.trigger("Save1");
        const QByteArray saved = readBytes(path);
        QCOMPARE(saved.contains("<meta name=generator content=\"Velbrook"), in.stampPages);
        if (!in.stampPages)
            QCOMPARE(saved, pageBytes());
        if (!in.stampPages || in.keepPlaceAfterStamp) {
            QCOMPARE(memo.SelectedText(), selected);
            QCOMPARE(memo.LineText(memo.CaretLine()), caretLine);
            QCOMPARE(memo.LineText(memo.FirstVisibleLine()), topLine);
        } else {
            // Right after the stamped tag.
            QVERIFY(!memo.HasSelection());
            QCOMPARE(memo.CaretColumn(), 0);
            QVERIFY(memo.LineText(memo.CaretLine() - 1).contains(QLatin1String("generator")));
        }
        // The page opened again comes back at the line the caret was left on.
        const int leftOn = memo.CaretLine();
        const QString leftOnText = memo.LineText(leftOn);
        app.trigger("ClosePage1");
        QVERIFY(app.form.OpenInTab(path));
        QCOMPARE(app.form.PlusMemo1->CaretLine(), leftOn);
        QCOMPARE(app.form.PlusMemo1->LineText(leftOn), leftOnText);

        // Typing checks the page after a pause, or waits for F7 or the next save.
        app.form.PlusMemo1->ReplaceSelection(QStringLiteral("x"));
        QCOMPARE(app.form.CheckController->pause().isActive(), in.checkAsYouType);
        // Spelling is the View menu's switch too.
        QCOMPARE(app.form.action(QStringLiteral("Checkspelling1"))->isChecked(), in.checkSpelling);

        // All of it is kept for the next run.
        const Preferences kept(app.platform.settingsFile());
        QCOMPARE(kept.StampPages, in.stampPages);
        QCOMPARE(kept.KeepPlaceAfterStamp, in.keepPlaceAfterStamp);
        QCOMPARE(kept.NewPageLineEnds, in.newPageLineEnds);
        QCOMPARE(kept.ReopenLastPages, in.reopenLastPages);
        QCOMPARE(kept.TabWidth, in.tabWidth);
        QCOMPARE(kept.CheckAsYouType, in.checkAsYouType);
        QCOMPARE(kept.SpellCheck, in.checkSpelling);
    }
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
