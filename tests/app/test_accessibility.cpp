// Every window can be used from the keyboard and read by a screen reader: each input control
// takes the focus with Tab, in order, and is named, by its label where it has one; the focus
// starts on the first input; no access key is used twice in a dialog; Tab enters a group of radio
// buttons on the chosen one; colour swatches and status bar panels tell their value.
#include "app_fixture.h"
#include "dialogs/frame_dialog.h"
#include "dialogs/horizontal_line_dialog.h"
#include "markup/font_dialog.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "toolkit/color_swatch.h"
#include "toolkit/find_replace_dialog.h"
#include "toolkit/input_box.h"
#include "toolkit/radio_group.h"
#include "widget_input.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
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

// A control a user gives a value to; push buttons and read-only fields are not.
bool takesValue(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QCheckBox *>(w)
        || qobject_cast<QRadioButton *>(w) || qobject_cast<QAbstractSlider *>(w)
        || qobject_cast<QAbstractScrollArea *>(w);
}

// The control a focused widget belongs to: a combo box or spin box for its own line edit.
QWidget *controlOf(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))
            return p;
    }
    return w;
}

QString nameOf(QWidget *w)
{
    return w ? w->window()->objectName() + QLatin1Char('.') + w->objectName() : QStringLiteral("(none)");
}

// The radio buttons that the arrow keys move between together with this one.
QList<QRadioButton *> groupOf(QRadioButton *button)
{
    QList<QRadioButton *> group;
    for (QRadioButton *other : button->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (other->group() == button->group())
            group << other;
    }
    return group;
}

bool anyChecked(const QList<QRadioButton *> &group)
{
    return std::any_of(group.begin(), group.end(), [](QRadioButton *b) { return b->isChecked(); });
}

// Shows the dialog as the active window, as opening it does.
bool open(QDialog *dialog)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    return QTest::qWaitForWindowActive(dialog);
}

// The controls that Tab visits from the focused one until they repeat; empty when Tab is caught
// (the focus stays on one control or leaves the window). A start that is no Tab stop itself (a
// radio button that is not chosen) is left out.
QList<QWidget *> tabCycle(QDialog *dialog, bool forward = true)
{
    QList<QWidget *> visited{controlOf(QApplication::focusWidget())};
    for (int presses = 0; presses < 100; ++presses) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        QWidget *now = controlOf(QApplication::focusWidget());
        if (!now || now->window() != dialog || now == visited.last())
            return {};
        if (now == visited.first())
            return visited;
        if (visited.size() > 1 && now == visited[1])
            return visited.mid(1);
        if (visited.contains(now))
            return {};
        visited << now;
    }
    return {};
}

// The input controls a keyboard user must be able to reach, as the window now shows them: a
// group of radio buttons is reached through one of its buttons, so only that one is listed.
QList<QWidget *> reachableInputs(QDialog *dialog)
{
    QList<QWidget *> result;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (!isInputControl(w) || isPartOfAnother(w) || !w->isVisibleTo(dialog) || !w->isEnabled())
            continue;
        if (qobject_cast<QAbstractButton *>(w) && !takesValue(w))
            continue; // push buttons are checked by the name test only
        if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            const QList<QRadioButton *> group = groupOf(radio);
            const bool stop = anyChecked(group) ? radio->isChecked() : radio == group.first();
            if (!stop)
                continue;
        }
        result << w;
    }
    return result;
}

// The first control in the Tab order that takes a value, or the chosen button of its group.
QWidget *firstInput(QDialog *dialog)
{
    for (QWidget *w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        QWidget *control = controlOf(w);
        if (!control->isVisibleTo(dialog) || !control->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)
            || !takesValue(control))
            continue;
        if (auto *radio = qobject_cast<QRadioButton *>(control)) {
            for (QRadioButton *b : groupOf(radio)) {
                if (b->isChecked())
                    return b;
            }
        }
        return control;
    }
    return nullptr;
}

// The access keys in the window as it now shows them, each with the controls it reaches.
QMap<QKeySequence, QSet<QObject *>> accessKeys(QDialog *dialog)
{
    QMap<QKeySequence, QSet<QObject *>> keys;
    const auto add = [&](const QString &text, QObject *target) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            keys[key].insert(target);
    };
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        // A disabled control's access key does nothing, so it takes the key from no one.
        if (!w->isVisibleTo(dialog) || !w->isEnabled())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(button->text(), button);
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy() && label->buddy()->isEnabled())
            add(label->text(), label->buddy());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            add(box->title(), box);
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int n = 0; n < tabs->count(); ++n)
                add(tabs->tabText(n), tabs->widget(n));
        }
    }
    return keys;
}

// Every dialog of the program in each of the states that shows other controls: each page of a
// tabbed dialog, the image dialog in spacer mode, the font dialog as the base font dialog, and
// the input box that the prompting commands make for each question.
template <class Check>
void forEachDialogState(AppFixture &app, Check check)
{
    for (QDialog *dialog : app.form.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(open(dialog), qPrintable(dialog->objectName()));
        if (auto *tabs = dialog->findChild<QTabWidget *>()) {
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                check(dialog, dialog->objectName() + QStringLiteral(" page ") + QString::number(page));
                if (QTest::currentTestFailed())
                    return;
            }
            tabs->setCurrentIndex(0);
        } else {
            check(dialog, dialog->objectName());
        }
        if (QTest::currentTestFailed())
            return;
        dialog->hide();
    }
    auto *image = app.dialog<ImageDialog>();
    named<QCheckBox>(image, "spacerBox")->setChecked(true);
    QVERIFY(open(image));
    check(image, QStringLiteral("imageDialog spacer mode"));
    image->hide();
    named<QCheckBox>(image, "spacerBox")->setChecked(false);
    // The base font command leaves the dialog in its mode.
    app.platform.queueModal([](QDialog *d) { d->close(); });
    app.trigger("SetBasefont1");
    auto *font = app.dialog<FontDialog>();
    QVERIFY(open(font));
    check(font, QStringLiteral("fontDialog base font mode"));
    font->hide();
    InputBoxDialog box(QStringLiteral("Wrap in tag"), QStringLiteral("&Tag to put around the selection:"),
                       QStringLiteral("b"), &app.form);
    QVERIFY(open(&box));
    check(&box, QStringLiteral("InputBox"));
}

// What a screen reader reads for the status bar's panel that the caption names: the name of the
// status bar's element whose name starts with it, found by walking the window's tree.
QString statusPanelReading(QWidget *window, const QString &caption)
{
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *element = pending.takeFirst();
        if (element->role() == QAccessible::StatusBar) {
            for (int n = 0; n < element->childCount(); ++n) {
                const QString name = element->child(n)->text(QAccessible::Name);
                if (name.startsWith(caption))
                    return name;
            }
            return QStringLiteral("<no panel named %1>").arg(caption);
        }
        for (int n = 0; n < element->childCount(); ++n)
            pending << element->child(n);
    }
    return QStringLiteral("<no status bar>");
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
                // A radio button that is not chosen is reached with the arrow keys from its group's
                // Tab stop (see tabEntersRadioGroupOnTheChosenButton).
                const bool byArrows = qobject_cast<QRadioButton *>(w) && w->focusPolicy() != Qt::NoFocus;
                QVERIFY2(byArrows || (w->focusPolicy() & Qt::TabFocus), qPrintable(where + " cannot be reached with Tab"));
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

    void tabVisitsEveryInputInOrder()
    {
        AppFixture app;
        forEachDialogState(app, [](QDialog *dialog, const QString &where) {
            const QList<QWidget *> forward = tabCycle(dialog, true);
            QVERIFY2(!forward.isEmpty(), qPrintable(where + ": Tab does not come round, it stays in "
                                                     + nameOf(QApplication::focusWidget())));
            for (QWidget *input : reachableInputs(dialog))
                QVERIFY2(forward.count(input) == 1, qPrintable(where + ": Tab reaches " + nameOf(input) + " "
                                                                 + QString::number(forward.count(input)) + " times"));
            // Shift+Tab goes the same way back.
            QList<QWidget *> backward = tabCycle(dialog, false);
            QVERIFY2(!backward.isEmpty(), qPrintable(where + ": Shift+Tab does not come round"));
            std::reverse(backward.begin() + 1, backward.end());
            QVERIFY2(backward == forward, qPrintable(where + ": Shift+Tab does not retrace Tab"));
        });
    }

    void focusStartsOnTheFirstInputAtEachOpening()
    {
        AppFixture app;
        forEachDialogState(app, [](QDialog *dialog, const QString &where) {
            QWidget *first = firstInput(dialog);
            QVERIFY2(first, qPrintable(where + " has no input control"));
            QVERIFY2(controlOf(QApplication::focusWidget()) == first,
                     qPrintable(where + " opens on " + nameOf(QApplication::focusWidget()) + ", not on " + nameOf(first)));
            // Moved on and closed, the next opening starts there again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            dialog->hide();
            QVERIFY(open(dialog));
            QVERIFY2(controlOf(QApplication::focusWidget()) == firstInput(dialog),
                     qPrintable(where + " reopens on " + nameOf(QApplication::focusWidget())));
        });
    }

    void typingStartsInTheFirstField_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("font: the face") << "fontDialog" << "faceBox";
        QTest::newRow("frame: the name, the file field being read-only") << "frameDialog" << "nameEdit";
        QTest::newRow("image: the image") << "imageDialog" << "imageEdit";
        QTest::newRow("colour picker: red") << "colourPicker" << "redBar";
        QTest::newRow("special characters: the grid") << "specialCharacterDialog" << "characterGrid";
    }
    void typingStartsInTheFirstField()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        AppFixture app;
        auto *form = app.form.findChild<QDialog *>(dialog);
        QVERIFY(open(form));
        QCOMPARE(controlOf(QApplication::focusWidget())->objectName(), field);
    }

    void noAccessKeyReachesTwoControls()
    {
        AppFixture app;
        forEachDialogState(app, [](QDialog *dialog, const QString &where) {
            const auto keys = accessKeys(dialog);
            for (auto it = keys.begin(); it != keys.end(); ++it) {
                QStringList names;
                for (QObject *target : it.value())
                    names << target->objectName();
                names.sort();
                QVERIFY2(it.value().size() == 1, qPrintable(where + ": Alt+" + it.key().toString().right(1) + " reaches "
                                                             + names.join(QStringLiteral(", "))));
            }
        });
    }

    // Tab into a group of radio buttons lands on the chosen one, whichever that is and however it
    // was chosen (by the dialog at opening or by a click).
    void tabEntersRadioGroupOnTheChosenButton()
    {
        AppFixture app;
        int groupsSeen = 0;
        forEachDialogState(app, [&](QDialog *dialog, const QString &where) {
            QSet<QButtonGroup *> groups;
            QList<QList<QRadioButton *>> visibleGroups;
            for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
                const QList<QRadioButton *> group = groupOf(radio);
                if (radio == group.first() && radio->isVisibleTo(dialog) && radio->isEnabled())
                    visibleGroups << group;
            }
            for (const QList<QRadioButton *> &group : visibleGroups) {
                ++groupsSeen;
                // As the dialog opened, then each button chosen in turn.
                for (int chosen = -1; chosen < group.size(); ++chosen) {
                    if (chosen >= 0) {
                        if (!group[chosen]->isEnabled())
                            continue;
                        group[chosen]->click();
                    }
                    const QList<QWidget *> cycle = tabCycle(dialog);
                    QVERIFY2(!cycle.isEmpty(), qPrintable(where + ": Tab does not come round"));
                    for (QRadioButton *b : group) {
                        if (cycle.contains(b))
                            QVERIFY2(b->isChecked() || !anyChecked(group),
                                     qPrintable(where + ": Tab lands on " + nameOf(b) + ", not on the chosen button"));
                    }
                }
            }
        });
        QVERIFY(groupsSeen >= 5);
    }

    void frameScrollingIsEnteredOnAuto()
    {
        AppFixture app;
        FrameDialog *frame = app.dialog<FrameDialog>();
        QVERIFY(open(frame));
        named<RadioGroup>(frame, "scrollingGroup")->item(0)->setFocus(); // the user was on "Yes" last time
        frame->hide();
        QVERIFY(open(frame));
        const QList<QWidget *> cycle = tabCycle(frame);
        QVERIFY(cycle.contains(named<RadioGroup>(frame, "scrollingGroup")->item(2)));
        QVERIFY(!cycle.contains(named<RadioGroup>(frame, "scrollingGroup")->item(0)));
        QVERIFY(!cycle.contains(named<RadioGroup>(frame, "scrollingGroup")->item(1)));
    }

    void swatchesDescribeTheirColour()
    {
        AppFixture app;
        int swatches = 0;
        for (QDialog *dialog : app.form.findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
            dialog->show();
            for (ColorSwatch *swatch : dialog->findChildren<ColorSwatch *>()) {
                ++swatches;
                const QString where = nameOf(swatch);
                const QString shown = swatch->hasColor() ? swatch->color().name().toUpper() : QStringLiteral("no colour");
                QVERIFY2(QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Description) == shown,
                         qPrintable(where));
                swatch->setColor(QColor(0x12, 0x34, 0xAB), QStringLiteral("\"#1234AB\""));
                QCOMPARE(QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Description),
                         QStringLiteral("#1234AB"));
                swatch->clearColor();
                QCOMPARE(QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Description),
                         QStringLiteral("no colour"));
            }
            dialog->hide();
        }
        QVERIFY(swatches >= 8);
    }

    void colourValuesReachAScreenReader()
    {
        AppFixture app;
        // The picker's value beside each bar is read with the bar.
        ColourPicker *picker = app.dialog<ColourPicker>();
        picker->show();
        named<QScrollBar>(picker, "redBar")->setValue(0x12);
        named<QScrollBar>(picker, "greenBar")->setValue(0xA0);
        named<QScrollBar>(picker, "blueBar")->setValue(0);
        const std::pair<QScrollBar *, QLabel *> pairs[]
            = {{named<QScrollBar>(picker, "redBar"), named<QLabel>(picker, "redValueLabel")},
               {named<QScrollBar>(picker, "greenBar"), named<QLabel>(picker, "greenValueLabel")},
               {named<QScrollBar>(picker, "blueBar"), named<QLabel>(picker, "blueValueLabel")}};
        for (const auto &[bar, value] : pairs)
            QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description), value->text());
        QCOMPARE(named<QLabel>(picker, "greenValueLabel")->text(), QStringLiteral("A0"));
        picker->hide();

        // The horizontal line dialog's colour text is read as it stands.
        AppFixture second;
        HorizontalLineDialog *rule = second.dialog<HorizontalLineDialog>();
        rule->show();
        second.platform.queueModal([](QDialog *d) {
            auto *p = qobject_cast<ColourPicker *>(d);
            named<QScrollBar>(p, "redBar")->setValue(255);
            named<QScrollBar>(p, "greenBar")->setValue(0);
            named<QScrollBar>(p, "blueBar")->setValue(0);
            named<QPushButton>(p, "okButton")->click();
        });
        named<QPushButton>(rule, "setColourButton")->click();
        QVERIFY(!named<QLabel>(rule, "colourValueLabel")->text().isEmpty());
        QCOMPARE(
            QAccessible::queryAccessibleInterface(named<QLabel>(rule, "colourValueLabel"))->text(QAccessible::Name),
            named<QLabel>(rule, "colourValueLabel")->text());
        rule->hide();
    }

    // The status bar's panels are read out with what they show, and follow it.
    void statusPanelsReadTheirValue()
    {
        AppFixture app;
        const QString encoding = QStringLiteral("Encoding and line ends");
        QCOMPARE(statusPanelReading(&app.form, encoding), QStringLiteral("Encoding and line ends: UTF-8 · CRLF"));
        app.trigger("LF1");
        QCOMPARE(statusPanelReading(&app.form, encoding), QStringLiteral("Encoding and line ends: UTF-8 · LF"));

        const QString search = QStringLiteral("Search result");
        QCOMPARE(statusPanelReading(&app.form, search), search);
        app.setText(QStringLiteral("one two"));
        app.memo.SetCaretColumn(0);
        const auto findNext = [&app](const QString &text) {
            app.trigger("Find1");
            app.form.FindDialog1->FindEdit->setText(text);
            app.form.FindDialog1->FindNextButton->click();
        };
        findNext(QStringLiteral("zqxw"));
        QCOMPARE(statusPanelReading(&app.form, search), QStringLiteral("Search result: Not found: zqxw"));
        findNext(QStringLiteral("two"));
        QCOMPARE(statusPanelReading(&app.form, search), search);
    }

    // The style draws no focus on a scroll bar; the picker frames the bar the arrow keys move.
    void focusedColourBarIsFramed()
    {
        AppFixture app;
        ColourPicker *picker = app.dialog<ColourPicker>();
        QVERIFY(open(picker));
        for (QScrollBar *bar : {named<QScrollBar>(picker, "redBar"), named<QScrollBar>(picker, "greenBar"),
                                named<QScrollBar>(picker, "blueBar")}) {
            QCOMPARE(QApplication::focusWidget(), bar);
            QCOMPARE(named<QFocusFrame>(picker, "BarFocus")->widget(), bar);
            QVERIFY(named<QFocusFrame>(picker, "BarFocus")->isVisible());
            QTest::keyClick(bar, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), named<QPushButton>(picker, "okButton"));
        QVERIFY(!named<QFocusFrame>(picker, "BarFocus")->isVisible());
        QTest::keyClick(picker, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(named<QFocusFrame>(picker, "BarFocus")->widget(), named<QScrollBar>(picker, "greenBar"));
        QVERIFY(named<QFocusFrame>(picker, "BarFocus")->isVisible());
    }

    // Each label sits on its field's line, no taller than the field; number fields are as wide
    // as a number needs, not stretched across the dialog.
    void labelsLineUpWithTheirFieldsAndNumbersStayNarrow()
    {
        AppFixture app;
        forEachDialogState(app, [](QDialog *dialog, const QString &where) {
            dialog->layout()->activate();
            const auto box = [dialog](QWidget *w) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); };
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                QWidget *field = label->buddy();
                if (!field || !label->isVisibleTo(dialog) || !field->isVisibleTo(dialog))
                    continue;
                const QRect l = box(label);
                const QRect f = box(field);
                if (l.bottom() < f.top() || f.bottom() < l.top())
                    continue; // a label above its field
                const QString what = where + ": label of " + field->objectName();
                QVERIFY2(l.height() <= f.height() + 4,
                         qPrintable(what + QStringLiteral(" is %1 px high beside a field of %2").arg(l.height()).arg(f.height())));
                QVERIFY2(qAbs(l.center().y() - f.center().y()) <= 3, qPrintable(what + " is not level with it"));
            }
            const int numberWidth = dialog->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 60;
            for (QAbstractSpinBox *spin : dialog->findChildren<QAbstractSpinBox *>()) {
                qInfo("%s %s %d limit %d dlg %d", qPrintable(where), qPrintable(spin->objectName()), spin->width(), numberWidth, dialog->width());
                if (spin->isVisibleTo(dialog))
                    QVERIFY2(spin->width() <= numberWidth, qPrintable(where + ": " + spin->objectName()
                                                                      + QStringLiteral(" is %1 px wide").arg(spin->width())));
            }
        });
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
