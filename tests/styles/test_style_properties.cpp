// The style properties dialog and "Style properties...": the declaration each field adds, the
// lists offered, the rule OK writes into the page, the required selector, what each showing
// empties and keeps, Cancel and the close box, and the colour and image pickers.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
#include "styles/style_markup.h"
#include "styles/style_properties_dialog.h"
#include "widget_input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using namespace velbrook;

namespace {

// A short name for one instance of the helper template. It turns the plain QDialog that a modal
// script receives into the style form.
constexpr auto styleDialog = dialogAs<StylePropertiesDialog>;

// The list's lines as the user sees them.
QStringList listed(const StylePropertiesDialog *form)
{
    // Each declaration ends with a line break, so the last one is cut before splitting: "color:
    // red;" plus its break gives one entry, not two. An empty text is handled apart because
    // split() would return one empty string for it.
    QString text = named<QPlainTextEdit>(form, "declarationsList")->toPlainText();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Chooses the text from the list when it is there (trailing blank included), else types it.
void enter(QWidget *control, const QString &text)
{
    // The control must be a combo box or a line edit, since whatever is not the first is taken to
    // be the second. add() can thus drive fields of both kinds from one table.
    if (auto *box = qobject_cast<QComboBox *>(control))
        setComboText(box, text);
    else
        qobject_cast<QLineEdit *>(control)->setText(text);
}

QString textOf(const QWidget *control)
{
    if (auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    return qobject_cast<const QLineEdit *>(control)->text();
}

// Finds the label through its buddy, the control that its shortcut key focuses, so the lookup does
// not depend on position or wording. Returns null when no label is tied to the control.
QLabel *labelOf(const StylePropertiesDialog *form, const QWidget *control)
{
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

// The page is the tab index, 0 to 4, and the array follows the order of the tabs that dialog()
// checks. Moving a tab means moving its entry here and the page numbers in add_data().
QPushButton *addButton(const StylePropertiesDialog *form, int page)
{
    QPushButton *const buttons[]
        = {named<QPushButton>(form, "addFontButton"), named<QPushButton>(form, "addColoursButton"),
           named<QPushButton>(form, "addBoxButton"), named<QPushButton>(form, "addClassificationButton"),
           named<QPushButton>(form, "addTextButton")};
    return buttons[page];
}

// Shows the dialog through the command; the script ends it with Cancel.
void withDialog(AppFixture &app, const std::function<void(StylePropertiesDialog *)> &script)
{
    // The script has to be queued before the command is triggered: the dialog is modal, so
    // trigger() does not come back until something has closed it.
    app.platform.queueModal([script](QDialog *d) {
        StylePropertiesDialog *form = styleDialog(d);
        // A failed check inside the script returns from the script alone, so control still reaches
        // the Cancel below and the modal dialog cannot hang the run.
        script(form);
        // A script may have closed the dialog itself, and then there is nothing left to cancel.
        if (form->isVisible())
            named<QPushButton>(form, "cancelButton")->click();
    });
    app.trigger("Styleproperties1");
}

} // namespace

// Every test function builds its own AppFixture, so field contents, the chosen tab and the page
// text do not carry over from one test or data row to the next. Tests about what a second showing
// keeps must trigger the command twice on one fixture.
class TestStyleProperties : public QObject {
    Q_OBJECT

private slots:
    void dialog()
    {
        AppFixture app;
        QVERIFY(app.form.action(QStringLiteral("Styleproperties1"))->isEnabled());
        withDialog(app, [](StylePropertiesDialog *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Style properties"));
            // The ampersand marks the shortcut letter in the label's text and is not shown, so it
            // is removed before comparing.
            QCOMPARE(labelOf(form, named<QLineEdit>(form, "tagEdit"))->text().remove(QLatin1Char('&')),
                     QStringLiteral("TAG:"));
            QStringList pages;
            for (int n = 0; n < named<QTabWidget>(form, "pageTabs")->count(); ++n)
                pages << named<QTabWidget>(form, "pageTabs")->tabText(n);
            QCOMPARE(pages, (QStringList{"Font", "Colors and backgrounds", "Box", "Classification", "Text"}));
            // The first showing opens on the colours.
            QCOMPARE(named<QTabWidget>(form, "pageTabs")->currentWidget(), named<QWidget>(form, "colourTab"));
            QVERIFY(named<QPlainTextEdit>(form, "declarationsList")->isReadOnly());
            // The pages and the list grow with the window.
            const QSize pagesBefore = named<QTabWidget>(form, "pageTabs")->size();
            // Sizes are taken before the resize and compared with greater-than, since the two
            // areas share the added 200 pixels with each other and the margins.
            const QSize listBefore = named<QPlainTextEdit>(form, "declarationsList")->size();
            form->resize(form->size() + QSize(200, 200));
            // Layout changes may still be waiting as posted events. Delivering them here settles
            // the sizes before they are measured.
            QCoreApplication::sendPostedEvents();
            QVERIFY(named<QTabWidget>(form, "pageTabs")->width() > pagesBefore.width());
            QVERIFY(named<QTabWidget>(form, "pageTabs")->height() > pagesBefore.height());
            QVERIFY(named<QPlainTextEdit>(form, "declarationsList")->width() > listBefore.width());
            QVERIFY(named<QPlainTextEdit>(form, "declarationsList")->height() > listBefore.height());
        });
    }

    // One row for each field, named after the control, so a failure points straight to it. The
    // columns are the tab index, the control's object name, its label, the text entered and the
    // exact line that Add must list.
    void add_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        const auto row = [](int page, const char *control, const char *label, const char *value, const char *line) {
            QTest::newRow(control) << page << QString::fromLatin1(control) << QString::fromLatin1(label)
                                   << QString::fromLatin1(value) << QString::fromLatin1(line);
        };
        row(0, "fontFamilyEdit", "Font family:", "Arial", "font-family: Arial;");
        row(0, "fontStyleBox", "Font style:", "italic", "font-style: italic;");
        row(0, "fontVariantBox", "Font variant:", "small-caps", "font-variant: small-caps;");
        row(0, "fontWeightBox", "Font weight:", "bold", "font-weight: bold;");
        // 12pt is not among the offered sizes, so this row also covers a value typed into a list
        // field, as 5px does for the right border.
        row(0, "fontSizeBox", "Font size:", "12pt", "font-size: 12pt;");
        row(1, "colourEdit", "Color:", "red", "color: red;");
        row(1, "backgroundColourEdit", "Background color:", "#FF8000", "background-color: #FF8000;");
        // The user enters a bare file name and Add wraps it in url(). The list style image is
        // treated the same way, while all other values go in unchanged.
        row(1, "backgroundImageEdit", "Background image:", "bg.gif", "background-image: url(bg.gif);");
        row(1, "backgroundRepeatBox", "Background repeat:", "repeat-x", "background-repeat: repeat-x;");
        row(1, "backgroundAttachmentBox", "Background attachment:", "fixed", "background-attachment: fixed;");
        // The offered item ends with a blank, which is carried into the declaration ahead of the
        // semicolon. The rows for border style, display and list style have such items too.
        row(1, "backgroundPositionBox", "Background position:", "left ", "background-position: left ;");
        // Labels such as Top: and Left: occur three times on this page, for margin, padding and
        // border. That is why the test finds a label by its buddy and not by its text.
        row(2, "marginTopEdit", "Top:", "1em", "margin-top: 1em;");
        row(2, "marginBottomEdit", "Bottom:", "2em", "margin-bottom: 2em;");
        row(2, "marginLeftEdit", "Left:", "3em", "margin-left: 3em;");
        row(2, "marginRightEdit", "Right:", "4em", "margin-right: 4em;");
        row(2, "paddingTopEdit", "Top:", "1px", "padding-top: 1px;");
        row(2, "paddingBottomEdit", "Bottom:", "2px", "padding-bottom: 2px;");
        row(2, "paddingLeftEdit", "Left:", "3px", "padding-left: 3px;");
        row(2, "paddingRightEdit", "Right:", "4px", "padding-right: 4px;");
        row(2, "borderTopWidthBox", "Top:", "thin", "border-top-width: thin;");
        row(2, "borderBottomWidthBox", "Bottom:", "medium", "border-bottom-width: medium;");
        row(2, "borderLeftWidthBox", "Left:", "thick", "border-left-width: thick;");
        row(2, "borderRightWidthBox", "Right:", "5px", "border-right-width: 5px;");
        row(2, "borderColourEdit", "Color:", "blue", "border-color: blue;");
        row(2, "borderStyleBox", "Style:", "dotted ", "border-style: dotted ;");
        row(2, "widthEdit", "Width:", "50%", "width: 50%;");
        row(2, "heightEdit", "Height:", "20px", "height: 20px;");
        row(2, "floatBox", "Float:", "right", "float: right;");
        // This field offers no items, as items_data() states, so the value is typed.
        row(2, "clearBox", "Clear:", "both", "clear: both;");
        row(3, "displayBox", "Display:", "list-item ", "display: list-item ;");
        row(3, "whiteSpaceBox", "White-space:", "nowrap", "white-space: nowrap;");
        // The property written is list-style-type, although the label says just list style.
        row(3, "listStyleBox", "List style:", "upper-roman ", "list-style-type: upper-roman ;");
        row(3, "listStyleImageEdit", "List style image:", "dot.gif", "list-style-image: url(dot.gif);");
        row(3, "listStylePositionBox", "List style positon:", "inside", "list-style-position: inside;");
        row(4, "wordSpacingEdit", "Word spacing: ", "2px", "word-spacing: 2px;");
        row(4, "letterSpacingEdit", "Letter spacing:", "1px", "letter-spacing: 1px;");
        row(4, "textDecorationBox", "Text decoration:", "line-through", "text-decoration: line-through;");
        row(4, "verticalAlignmentBox", "Vertical alignment:", "text-bottom", "vertical-align: text-bottom;");
        row(4, "textTransformationBox", "Text transformation:", "capitalize", "text-transform: capitalize;");
        row(4, "textAlignmentBox", "Text alignment:", "justify", "text-align: justify;");
        // The line has three blanks after the colon: one from the separator and two from the
        // value. The blank after 3em stays as well, so nothing trims the input.
        row(4, "textIndentationEdit", "Text indentation:", "  3em ", "text-indent:   3em ;"); // kept as typed
        row(4, "lineHeightEdit", "Line height:", "1.5", "line-height: 1.5;");
    }
    void add()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        AppFixture app;
        withDialog(app, [&](StylePropertiesDialog *form) {
            // Looked up as a plain QWidget because the row may name a combo box or a line edit.
            auto *field = form->findChild<QWidget *>(control);
            QVERIFY(field);
            // Being a descendant of the tab's page proves that the field sits on the page whose
            // Add button is pressed below.
            QVERIFY(named<QTabWidget>(form, "pageTabs")->widget(page)->isAncestorOf(field));
            QLabel *label = labelOf(form, field);
            QVERIFY(label);
            QCOMPARE(label->text().remove(QLatin1Char('&')), fetch<QString>("label"));
            named<QTabWidget>(form, "pageTabs")->setCurrentIndex(page);
            enter(field, fetch<QString>("value"));
            // Only the page's own Add lists the field; the other pages' fields are empty.
            for (int other = 0; other < named<QTabWidget>(form, "pageTabs")->count(); ++other)
                if (other != page)
                    addButton(form, other)->click();
            // Four Add buttons have been pressed by now. The list staying empty shows both that
            // they ignore this page's field and that empty fields produce no line.
            QCOMPARE(listed(form), QStringList());
            addButton(form, page)->click();
            // Exactly one line is expected, so the empty neighbours on the same page must be
            // passed over as well.
            QCOMPARE(listed(form), QStringList{fetch<QString>("line")});
            QCOMPARE(textOf(field), fetch<QString>("value")); // the field keeps its text
        });
    }

    void items_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("items");
        // Shared by the four border widths, which have to offer the same choices.
        const QStringList widths{"thin", "medium", "thick"};
        QTest::newRow("font style") << "fontStyleBox" << QStringList{"normal", "italic", "oblique"};
        QTest::newRow("font variant") << "fontVariantBox" << QStringList{"normal", "small-caps"};
        QTest::newRow("font weight") << "fontWeightBox"
                                     << QStringList{"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                                    "400",    "500",  "600",    "700",     "800", "900"};
        QTest::newRow("font size") << "fontSizeBox" << QStringList{"xx-small", "x-small", "small",   "medium",
                                                                   "large",    "x-large", "xx-large"};
        QTest::newRow("background repeat")
            << "backgroundRepeatBox" << QStringList{"repeat", "repeat-x", "repeat-y", "no-repeat"};
        QTest::newRow("background attachment") << "backgroundAttachmentBox" << QStringList{"scroll", "fixed"};
        // Trailing blanks belong to the expected items here and further down. They are compared
        // exactly and end up in the declarations, so trimming one changes the page text.
        QTest::newRow("background position")
            << "backgroundPositionBox" << QStringList{"top", "center", "bottom", "left ", "right"};
        QTest::newRow("border top") << "borderTopWidthBox" << widths;
        QTest::newRow("border bottom") << "borderBottomWidthBox" << widths;
        QTest::newRow("border left") << "borderLeftWidthBox" << widths;
        QTest::newRow("border right") << "borderRightWidthBox" << widths;
        QTest::newRow("border style") << "borderStyleBox"
                                      << QStringList{"none ",   "dotted ", "dashed ", "solid ", "double ",
                                                     "groove ", "ridge ",  "inset ",  "outset "};
        QTest::newRow("float") << "floatBox" << QStringList{"left", "right", "none"};
        // An empty but editable list: the user can type a value, though none is offered.
        QTest::newRow("clear") << "clearBox" << QStringList{};
        QTest::newRow("display") << "displayBox" << QStringList{"block", "inline", "list-item ", "none"};
        QTest::newRow("white-space") << "whiteSpaceBox" << QStringList{"normal", "pre", "nowrap"};
        QTest::newRow("list style") << "listStyleBox" << QStringList{"disc",         "circle",       "square",
                                                                     "decimal",      "lower-roman",  "upper-roman ",
                                                                     "lower-alpha ", "upper-alpha ", "none"};
        QTest::newRow("list style position") << "listStylePositionBox" << QStringList{"inside", "outside"};
        QTest::newRow("text decoration") << "textDecorationBox"
                                         << QStringList{"none", "underline", "overline", "line-through", "blink"};
        QTest::newRow("vertical alignment")
            << "verticalAlignmentBox"
            << QStringList{"baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom"};
        QTest::newRow("text transformation")
            << "textTransformationBox" << QStringList{"none", "capitalize", "uppercase", "lowercase"};
        QTest::newRow("text alignment") << "textAlignmentBox" << QStringList{"left", "right", "center", "justify"};
    }
    void items()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, items);
        AppFixture app;
        auto *box = app.dialog<StylePropertiesDialog>()->findChild<QComboBox *>(control);
        QVERIFY(box);
        QStringList offered;
        for (int n = 0; n < box->count(); ++n)
            offered << box->itemText(n);
        // Compares the order as well as the texts, because the lists are shown in this order.
        QCOMPARE(offered, items);
        QVERIFY(box->isEditable());
        // Qt selects the first item when an empty combo box is filled, so the blank start takes a
        // deliberate step. Without it Add would list values that the user never chose.
        QCOMPARE(box->currentText(), QString()); // no item chosen at the start
    }

    void okWritesTheRule_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("declarations");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("page");
        // The rule is the selector, CR, brace, CR, the list, CR and the closing brace, while each
        // listed line ends in CR LF. In the page a CR LF pair and a lone CR each become one LF, so
        // the last declaration is followed by a blank line.
        QTest::newRow("two declarations")
            << "h1" << true << "h1\r{\rfont-family: Arial;\r\nfont-weight: bold;\r\n\r}"
            << "before h1\n{\nfont-family: Arial;\nfont-weight: bold;\n\n} after";
        // An empty list is allowed: the two CRs around it remain and give one blank line between
        // the braces. Only the selector is required.
        QTest::newRow("no declarations") << "p" << false << "p\r{\r\r}" << "before p\n{\n\n} after";
    }
    void okWritesTheRule()
    {
        QFETCH(QString, selector);
        QFETCH(bool, declarations);
        AppFixture app;
        app.setText(QStringLiteral("before old after"));
        // The selection runs from the caret, so the column is set first. Columns count from 0
        // here: "before " takes 0 to 6, and the three characters from 7 are "old".
        app.memo.SetCaretColumn(7);
        app.memo.SetSelectionLength(3);
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("old"));
        // Queued directly and not through withDialog(), because this script ends with OK. The
        // references it captures stay valid, as the script runs inside trigger() below.
        app.platform.queueModal([&](QDialog *d) {
            StylePropertiesDialog *form = styleDialog(d);
            named<QLineEdit>(form, "tagEdit")->setText(selector);
            if (declarations) {
                named<QLineEdit>(form, "fontFamilyEdit")->setText(QStringLiteral("Arial"));
                enter(named<QComboBox>(form, "fontWeightBox"), QStringLiteral("bold"));
                named<QPushButton>(form, "addFontButton")->click();
            }
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Styleproperties1");
        // Checks that the queued script was used up. Had the command shown no dialog, everything
        // inside the script would have been skipped without a failure.
        QVERIFY(app.platform.drained());
        // The rule as made, before the page turns its line breaks into its own.
        const QString listed
            = declarations ? QStringLiteral("font-family: Arial;\r\nfont-weight: bold;\r\n") : QString();
        QCOMPARE(buildStyleRule(selector, listed), fetch<QString>("rule"));
        // The rule replaces the selected "old" and leaves the text on both sides, with its blanks,
        // as it was.
        QCOMPARE(app.text(), fetch<QString>("page"));
        // setText() leaves the page unmodified, as cancelInsertsNothing() also relies on, so the
        // flag can come only from inserting the rule.
        QVERIFY(app.document.Modified());
    }

    void okNeedsASelector()
    {
        AppFixture app;
        app.platform.queueModal([&](QDialog *d) {
            StylePropertiesDialog *form = styleDialog(d);
            named<QLineEdit>(form, "colourEdit")->setText(QStringLiteral("red"));
            named<QPushButton>(form, "addColoursButton")->click();
            // The selector is still empty, so this press has to be refused: one message, the
            // dialog left open and nothing inserted.
            named<QPushButton>(form, "okButton")->click();
            QVERIFY(form->isVisible());
            QCOMPARE(app.platform.messageTexts(), QStringList{"You must enter a tag"});
            QCOMPARE(app.platform.messages.first().kind, MessageKind::Information);
            QCOMPARE(listed(form), QStringList{"color: red;"}); // the list is kept
            named<QLineEdit>(form, "tagEdit")->setText(QStringLiteral("em"));
            // The second press succeeds with the declaration added before the refusal, so the user
            // does not have to enter it again.
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Styleproperties1");
        // The page started empty, so the rule is its whole text, and a refused OK that had
        // inserted something would show up here.
        QCOMPARE(app.text(), QStringLiteral("em\n{\ncolor: red;\n\n}"));
    }

    void addTwiceListsTwice()
    {
        AppFixture app;
        withDialog(app, [](StylePropertiesDialog *form) {
            // A zero is a value like others and must not be mistaken for an empty field.
            named<QLineEdit>(form, "marginTopEdit")->setText(QStringLiteral("0"));
            enter(named<QComboBox>(form, "borderStyleBox"), QStringLiteral("solid "));
            named<QPushButton>(form, "addBoxButton")->click();
            named<QPushButton>(form, "addBoxButton")->click();
            // Each press appends the page's filled fields in their fixed order. Earlier lines are
            // neither replaced nor merged, so the pair appears twice.
            QCOMPARE(listed(form), (QStringList{"margin-top: 0;", "border-style: solid ;", "margin-top: 0;",
                                                "border-style: solid ;"}));
            // Declarations() ends every line with CR LF, the last included, and this is the form
            // that goes into the rule. The list widget gives back plain LF for the same text,
            // which is why listed() splits on that.
            QCOMPARE(form->Declarations(),
                     QStringLiteral("margin-top: 0;\r\nborder-style: solid ;\r\nmargin-top: 0;\r\nborder-style: solid ;\r\n"));
        });
    }

    void eachShowingEmptiesSelectorAndList()
    {
        AppFixture app;
        // The first showing ends with OK after filling the selector, the list, one field and the
        // tab, so the second showing has something to empty and something to keep.
        app.platform.queueModal([](QDialog *d) {
            StylePropertiesDialog *form = styleDialog(d);
            named<QLineEdit>(form, "tagEdit")->setText(QStringLiteral("h2"));
            named<QTabWidget>(form, "pageTabs")->setCurrentWidget(named<QWidget>(form, "textTab"));
            named<QLineEdit>(form, "lineHeightEdit")->setText(QStringLiteral("2"));
            named<QPushButton>(form, "addTextButton")->click();
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Styleproperties1");
        // The same fixture is used again, so the command shows the dialog with the state left by
        // the first showing.
        withDialog(app, [](StylePropertiesDialog *form) {
            QCOMPARE(named<QLineEdit>(form, "tagEdit")->text(), QString());
            QCOMPARE(named<QPlainTextEdit>(form, "declarationsList")->toPlainText(), QString());
            // The fields and the page last chosen are kept.
            QCOMPARE(named<QTabWidget>(form, "pageTabs")->currentWidget(), named<QWidget>(form, "textTab"));
            QCOMPARE(named<QLineEdit>(form, "lineHeightEdit")->text(), QStringLiteral("2"));
        });
    }

    void cancelInsertsNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelInsertsNothing()
    {
        QFETCH(bool, closeBox);
        AppFixture app;
        // A rule from an earlier OK is not inserted again.
        app.platform.queueModal([](QDialog *d) {
            StylePropertiesDialog *form = styleDialog(d);
            named<QLineEdit>(form, "tagEdit")->setText(QStringLiteral("h1"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Styleproperties1");
        // Puts back a known text and an unmodified page after the first rule went in, so the
        // checks at the end concern the second showing alone.
        app.setText(QStringLiteral("keep"));
        // With everything selected, a wrongly inserted rule would replace "keep", and a lost
        // selection would be noticed too.
        app.memo.SelectAll();
        app.platform.queueModal([closeBox](QDialog *d) {
            StylePropertiesDialog *form = styleDialog(d);
            // The selector is filled in so that OK would have been accepted. The way of closing is
            // then the one thing that prevents the insertion.
            named<QLineEdit>(form, "tagEdit")->setText(QStringLiteral("h2"));
            if (closeBox)
                form->close();
            else
                named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Styleproperties1");
        QCOMPARE(app.text(), QStringLiteral("keep"));
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("keep"));
        QVERIFY(!app.document.Modified());
    }

    void pickColor_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        // Pure red is 255, 0, 0, written as FF, 00, 00 in capitals. The cancel rows expect
        // "green", the text that the test puts into the field beforehand.
        QTest::newRow("colour, OK") << "pickColourButton"
                                    << "colourEdit" << true << "#FF0000";
        QTest::newRow("colour, cancel") << "pickColourButton"
                                        << "colourEdit" << false << "green";
        QTest::newRow("background colour, OK") << "pickBackgroundColourButton"
                                               << "backgroundColourEdit" << true << "#FF0000";
        QTest::newRow("background colour, cancel") << "pickBackgroundColourButton"
                                                   << "backgroundColourEdit" << false << "green";
        QTest::newRow("border colour, OK") << "pickBorderColourButton"
                                           << "borderColourEdit" << true << "#FF0000";
        QTest::newRow("border colour, cancel") << "pickBorderColourButton"
                                               << "borderColourEdit" << false << "green";
    }
    void pickColor()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, accept);
        AppFixture app;
        // The same title is handed to queuePicker() below, so the two texts have to be changed
        // together.
        app.dialog<ColourPicker>()->setWindowTitle(QStringLiteral("Last caption"));
        withDialog(app, [&](StylePropertiesDialog *form) {
            auto *field = form->findChild<QLineEdit *>(box);
            field->setText(QStringLiteral("green"));
            // Queued from inside the running script, because the picker opens on top of the style
            // dialog. It must be in place before the click, which returns once the picker has
            // closed.
            queuePicker(app.platform, Qt::red, accept, QStringLiteral("Last caption"));
            form->findChild<QPushButton *>(button)->click();
            QCOMPARE(field->text(), fetch<QString>("expected"));
        });
        // The cancel rows would pass even if the button did nothing, as the field keeps its text
        // either way. An empty queue shows that the picker really opened.
        QVERIFY(app.platform.drained());
    }

    void pickImage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        // The picker fills in the bare path. The url() around it is added later by the page's Add
        // button, as the rows in add_data() show.
        QTest::newRow("background image, OK") << "pickBackgroundImageButton"
                                              << "backgroundImageEdit" << true << "images/bg.gif";
        QTest::newRow("background image, cancel") << "pickBackgroundImageButton"
                                                  << "backgroundImageEdit" << false << "old.gif";
        QTest::newRow("list style image, OK") << "pickListStyleImageButton"
                                              << "listStyleImageEdit" << true << "images/bg.gif";
        QTest::newRow("list style image, cancel") << "pickListStyleImageButton"
                                                  << "listStyleImageEdit" << false << "old.gif";
    }
    void pickImage()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, accept);
        AppFixture app;
        withDialog(app, [&](StylePropertiesDialog *form) {
            auto *field = form->findChild<QLineEdit *>(box);
            field->setText(QStringLiteral("old.gif"));
            // A second modal script, run by the click below while the style dialog is still open
            // underneath.
            app.platform.queueModal([accept](QDialog *d) {
                auto *images = qobject_cast<ImageDialog *>(d);
                // Confirms which dialog the button opened before its fields are touched.
                QVERIFY(images);
                QCOMPARE(images->windowTitle(), QStringLiteral("Add Image"));
                // The path is entered in the cancel rows too, so Cancel has a new value to discard
                // and the field must still read old.gif.
                named<QLineEdit>(images, "imageEdit")->setText(QStringLiteral("images/bg.gif"));
                named<QPushButton>(images, accept ? "okButton" : "cancelButton")->click();
            });
            form->findChild<QPushButton *>(button)->click();
            QCOMPARE(field->text(), fetch<QString>("expected"));
        });
        // As in pickColor(), this tells a cancelled dialog from one that was never shown.
        QVERIFY(app.platform.drained());
    }
};

// Real widgets are created, so this one needs a full QApplication and a display or an offscreen
// platform.
QTEST_MAIN(TestStyleProperties)
#include "test_style_properties.moc"
