// The style properties dialog and "Style properties...": the declaration each field adds, the
// lists offered, the rule OK writes into the page, the required selector, what each showing
// empties and keeps, Cancel and the close box, and the colour and image pickers.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "pickers/colour_picker.h"
#include "pickers/image_dialog.h"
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

constexpr auto styleDialog = dialogAs<TForm17>;

// The list's lines as the user sees them.
QStringList listed(const TForm17 *form)
{
    QString text = form->Memo1->toPlainText();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Chooses the text from the list when it is there (trailing blank included), else types it.
void enter(QWidget *control, const QString &text)
{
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

QLabel *labelOf(const TForm17 *form, const QWidget *control)
{
    for (QLabel *label : form->findChildren<QLabel *>())
        if (label->buddy() == control)
            return label;
    return nullptr;
}

QPushButton *addButton(const TForm17 *form, int page)
{
    QPushButton *const buttons[] = {form->Button1, form->BtnAddColors, form->BtnAddBox, form->BtnAddClass,
                                    form->BtnAddText};
    return buttons[page];
}

// Shows the dialog through the command; the script ends it with Cancel.
void withDialog(AppFixture &app, const std::function<void(TForm17 *)> &script)
{
    app.platform.queueModal([script](QDialog *d) {
        TForm17 *form = styleDialog(d);
        script(form);
        if (form->isVisible())
            form->BtnCancel->click();
    });
    app.trigger("Styleproperties1");
}

} // namespace

class TestStyleProperties : public QObject {
    Q_OBJECT

private slots:
    void dialog()
    {
        AppFixture app;
        QVERIFY(app.form.action(QStringLiteral("Styleproperties1"))->isEnabled());
        withDialog(app, [](TForm17 *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("Style properties"));
            QCOMPARE(labelOf(form, form->EditTag)->text().remove(QLatin1Char('&')), QStringLiteral("TAG:"));
            QStringList pages;
            for (int n = 0; n < form->PageControl1->count(); ++n)
                pages << form->PageControl1->tabText(n);
            QCOMPARE(pages, (QStringList{"Font", "Colors and backgrounds", "Box", "Classification", "Text"}));
            // The first showing opens on the colours.
            QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet2);
            QVERIFY(form->Memo1->isReadOnly());
            // The pages and the list grow with the window.
            const QSize pagesBefore = form->PageControl1->size();
            const QSize listBefore = form->Memo1->size();
            form->resize(form->size() + QSize(200, 200));
            QCoreApplication::sendPostedEvents();
            QVERIFY(form->PageControl1->width() > pagesBefore.width());
            QVERIFY(form->PageControl1->height() > pagesBefore.height());
            QVERIFY(form->Memo1->width() > listBefore.width());
            QVERIFY(form->Memo1->height() > listBefore.height());
        });
    }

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
        row(0, "Edit1", "Font family:", "Arial", "font-family: Arial;");
        row(0, "ComboBox1", "Font style:", "italic", "font-style: italic;");
        row(0, "ComboBox2", "Font variant:", "small-caps", "font-variant: small-caps;");
        row(0, "ComboBox3", "Font weight:", "bold", "font-weight: bold;");
        row(0, "ComboBox4", "Font size:", "12pt", "font-size: 12pt;");
        row(1, "Edit2", "Color:", "red", "color: red;");
        row(1, "Edit3", "Background color:", "#FF8000", "background-color: #FF8000;");
        row(1, "Edit4", "Background image:", "bg.gif", "background-image: url(bg.gif);");
        row(1, "ComboBox5", "Background repeat:", "repeat-x", "background-repeat: repeat-x;");
        row(1, "ComboBox6", "Background attachment:", "fixed", "background-attachment: fixed;");
        row(1, "ComboBox7", "Background position:", "left ", "background-position: left ;");
        row(2, "Edit9", "Top:", "1em", "margin-top: 1em;");
        row(2, "Edit10", "Bottom:", "2em", "margin-bottom: 2em;");
        row(2, "Edit11", "Left:", "3em", "margin-left: 3em;");
        row(2, "Edit12", "Right:", "4em", "margin-right: 4em;");
        row(2, "Edit13", "Top:", "1px", "padding-top: 1px;");
        row(2, "Edit14", "Bottom:", "2px", "padding-bottom: 2px;");
        row(2, "Edit15", "Left:", "3px", "padding-left: 3px;");
        row(2, "Edit16", "Right:", "4px", "padding-right: 4px;");
        row(2, "ComboBox12", "Top:", "thin", "border-top-width: thin;");
        row(2, "ComboBox13", "Bottom:", "medium", "border-bottom-width: medium;");
        row(2, "ComboBox14", "Left:", "thick", "border-left-width: thick;");
        row(2, "ComboBox15", "Right:", "5px", "border-right-width: 5px;");
        row(2, "Edit17", "Color:", "blue", "border-color: blue;");
        row(2, "ComboBox16", "Style:", "dotted ", "border-style: dotted ;");
        row(2, "Edit18", "Width:", "50%", "width: 50%;");
        row(2, "Edit19", "Height:", "20px", "height: 20px;");
        row(2, "ComboBox17", "Float:", "right", "float: right;");
        row(2, "ComboBox18", "Clear:", "both", "clear: both;");
        row(3, "ComboBox19", "Display:", "list-item ", "display: list-item ;");
        row(3, "ComboBox20", "White-space:", "nowrap", "white-space: nowrap;");
        row(3, "ComboBox21", "List style:", "upper-roman ", "list-style-type: upper-roman ;");
        row(3, "Edit20", "List style image:", "dot.gif", "list-style-image: url(dot.gif);");
        row(3, "ComboBox22", "List style positon:", "inside", "list-style-position: inside;");
        row(4, "Edit5", "Word spacing: ", "2px", "word-spacing: 2px;");
        row(4, "Edit6", "Letter spacing:", "1px", "letter-spacing: 1px;");
        row(4, "ComboBox8", "Text decoration:", "line-through", "text-decoration: line-through;");
        row(4, "ComboBox9", "Vertical alignment:", "text-bottom", "vertical-align: text-bottom;");
        row(4, "ComboBox10", "Text transformation:", "capitalize", "text-transform: capitalize;");
        row(4, "ComboBox11", "Text alignment:", "justify", "text-align: justify;");
        row(4, "Edit7", "Text indentation:", "  3em ", "text-indent:   3em ;"); // kept as typed
        row(4, "Edit8", "Line height:", "1.5", "line-height: 1.5;");
    }
    void add()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        AppFixture app;
        withDialog(app, [&](TForm17 *form) {
            auto *field = form->findChild<QWidget *>(control);
            QVERIFY(field);
            QVERIFY(form->PageControl1->widget(page)->isAncestorOf(field));
            QLabel *label = labelOf(form, field);
            QVERIFY(label);
            QCOMPARE(label->text().remove(QLatin1Char('&')), fetch<QString>("label"));
            form->PageControl1->setCurrentIndex(page);
            enter(field, fetch<QString>("value"));
            // Only the page's own Add lists the field; the other pages' fields are empty.
            for (int other = 0; other < form->PageControl1->count(); ++other)
                if (other != page)
                    addButton(form, other)->click();
            QCOMPARE(listed(form), QStringList());
            addButton(form, page)->click();
            QCOMPARE(listed(form), QStringList{fetch<QString>("line")});
            QCOMPARE(textOf(field), fetch<QString>("value")); // the field keeps its text
        });
    }

    void items_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("items");
        const QStringList widths{"thin", "medium", "thick"};
        QTest::newRow("font style") << "ComboBox1" << QStringList{"normal", "italic", "oblique"};
        QTest::newRow("font variant") << "ComboBox2" << QStringList{"normal", "small-caps"};
        QTest::newRow("font weight") << "ComboBox3"
                                     << QStringList{"normal", "bold", "bolder", "lighter", "100", "200", "300",
                                                    "400", "500", "600", "700", "800", "900"};
        QTest::newRow("font size") << "ComboBox4"
                                   << QStringList{"xx-small", "x-small", "small", "medium", "large", "x-large",
                                                  "xx-large"};
        QTest::newRow("background repeat") << "ComboBox5" << QStringList{"repeat", "repeat-x", "repeat-y", "no-repeat"};
        QTest::newRow("background attachment") << "ComboBox6" << QStringList{"scroll", "fixed"};
        QTest::newRow("background position") << "ComboBox7" << QStringList{"top", "center", "bottom", "left ", "right"};
        QTest::newRow("border top") << "ComboBox12" << widths;
        QTest::newRow("border bottom") << "ComboBox13" << widths;
        QTest::newRow("border left") << "ComboBox14" << widths;
        QTest::newRow("border right") << "ComboBox15" << widths;
        QTest::newRow("border style") << "ComboBox16"
                                      << QStringList{"none ", "dotted ", "dashed ", "solid ", "double ", "groove ",
                                                     "ridge ", "inset ", "outset "};
        QTest::newRow("float") << "ComboBox17" << QStringList{"left", "right", "none"};
        QTest::newRow("clear") << "ComboBox18" << QStringList{};
        QTest::newRow("display") << "ComboBox19" << QStringList{"block", "inline", "list-item ", "none"};
        QTest::newRow("white-space") << "ComboBox20" << QStringList{"normal", "pre", "nowrap"};
        QTest::newRow("list style") << "ComboBox21"
                                    << QStringList{"disc", "circle", "square", "decimal", "lower-roman",
                                                   "upper-roman ", "lower-alpha ", "upper-alpha ", "none"};
        QTest::newRow("list style position") << "ComboBox22" << QStringList{"inside", "outside"};
        QTest::newRow("text decoration") << "ComboBox8"
                                         << QStringList{"none", "underline", "overline", "line-through", "blink"};
        QTest::newRow("vertical alignment") << "ComboBox9"
                                            << QStringList{"baseline", "sub", "super", "top", "text-top", "middle",
                                                           "bottom", "text-bottom"};
        QTest::newRow("text transformation") << "ComboBox10"
                                             << QStringList{"none", "capitalize", "uppercase", "lowercase"};
        QTest::newRow("text alignment") << "ComboBox11" << QStringList{"left", "right", "center", "justify"};
    }
    void items()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, items);
        AppFixture app;
        auto *box = app.form.Form17->findChild<QComboBox *>(control);
        QVERIFY(box);
        QStringList offered;
        for (int n = 0; n < box->count(); ++n)
            offered << box->itemText(n);
        QCOMPARE(offered, items);
        QVERIFY(box->isEditable());
        QCOMPARE(box->currentText(), QString()); // no item chosen at the start
    }

    void okWritesTheRule_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("declarations");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("page");
        QTest::newRow("two declarations")
            << "h1" << true << "h1\r{\rfont-family: Arial;\r\nfont-weight: bold;\r\n\r}"
            << "before h1\n{\nfont-family: Arial;\nfont-weight: bold;\n\n} after";
        QTest::newRow("no declarations") << "p" << false << "p\r{\r\r}" << "before p\n{\n\n} after";
    }
    void okWritesTheRule()
    {
        QFETCH(QString, selector);
        QFETCH(bool, declarations);
        AppFixture app;
        app.setText(QStringLiteral("before old after"));
        app.memo.SetCaretColumn(7);
        app.memo.SetSelectionLength(3);
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("old"));
        app.platform.queueModal([&](QDialog *d) {
            TForm17 *form = styleDialog(d);
            form->EditTag->setText(selector);
            if (declarations) {
                form->Edit1->setText(QStringLiteral("Arial"));
                enter(form->ComboBox3, QStringLiteral("bold"));
                form->Button1->click();
            }
            form->BtnOK->click();
        });
        app.trigger("Styleproperties1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.form.Form17->StyleRule, fetch<QString>("rule"));
        QCOMPARE(app.text(), fetch<QString>("page"));
        QVERIFY(app.document.Modified());
    }

    void okNeedsASelector()
    {
        AppFixture app;
        app.platform.queueModal([&](QDialog *d) {
            TForm17 *form = styleDialog(d);
            form->Edit2->setText(QStringLiteral("red"));
            form->BtnAddColors->click();
            form->BtnOK->click();
            QVERIFY(form->isVisible());
            QCOMPARE(app.platform.messageTexts(), QStringList{"You must enter a tag"});
            QCOMPARE(app.platform.messages.first().kind, MessageKind::Information);
            QCOMPARE(form->StyleRule, QString());
            QCOMPARE(listed(form), QStringList{"color: red;"}); // the list is kept
            form->EditTag->setText(QStringLiteral("em"));
            form->BtnOK->click();
        });
        app.trigger("Styleproperties1");
        QCOMPARE(app.text(), QStringLiteral("em\n{\ncolor: red;\n\n}"));
    }

    void addTwiceListsTwice()
    {
        AppFixture app;
        withDialog(app, [](TForm17 *form) {
            form->Edit9->setText(QStringLiteral("0"));
            enter(form->ComboBox16, QStringLiteral("solid "));
            form->BtnAddBox->click();
            form->BtnAddBox->click();
            QCOMPARE(listed(form), (QStringList{"margin-top: 0;", "border-style: solid ;", "margin-top: 0;",
                                                "border-style: solid ;"}));
            QCOMPARE(form->Declarations(),
                     QStringLiteral("margin-top: 0;\r\nborder-style: solid ;\r\nmargin-top: 0;\r\nborder-style: solid ;\r\n"));
        });
    }

    void eachShowingEmptiesSelectorAndList()
    {
        AppFixture app;
        app.platform.queueModal([](QDialog *d) {
            TForm17 *form = styleDialog(d);
            form->EditTag->setText(QStringLiteral("h2"));
            form->PageControl1->setCurrentWidget(form->TabSheet5);
            form->Edit8->setText(QStringLiteral("2"));
            form->BtnAddText->click();
            form->BtnOK->click();
        });
        app.trigger("Styleproperties1");
        withDialog(app, [](TForm17 *form) {
            QCOMPARE(form->EditTag->text(), QString());
            QCOMPARE(form->Memo1->toPlainText(), QString());
            // The fields and the page last chosen are kept.
            QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet5);
            QCOMPARE(form->Edit8->text(), QStringLiteral("2"));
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
            TForm17 *form = styleDialog(d);
            form->EditTag->setText(QStringLiteral("h1"));
            form->BtnOK->click();
        });
        app.trigger("Styleproperties1");
        app.setText(QStringLiteral("keep"));
        app.memo.SelectAll();
        app.platform.queueModal([closeBox](QDialog *d) {
            TForm17 *form = styleDialog(d);
            form->EditTag->setText(QStringLiteral("h2"));
            if (closeBox)
                form->close();
            else
                form->BtnCancel->click();
        });
        app.trigger("Styleproperties1");
        QCOMPARE(app.form.Form17->StyleRule, QString());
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
        QTest::newRow("colour, OK") << "BtnPickColor" << "Edit2" << true << "#FF0000";
        QTest::newRow("colour, cancel") << "BtnPickColor" << "Edit2" << false << "green";
        QTest::newRow("background colour, OK") << "BtnPickBackGrColor" << "Edit3" << true << "#FF0000";
        QTest::newRow("background colour, cancel") << "BtnPickBackGrColor" << "Edit3" << false << "green";
        QTest::newRow("border colour, OK") << "Button2" << "Edit17" << true << "#FF0000";
        QTest::newRow("border colour, cancel") << "Button2" << "Edit17" << false << "green";
    }
    void pickColor()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, accept);
        AppFixture app;
        app.form.Form6->setWindowTitle(QStringLiteral("Last caption"));
        withDialog(app, [&](TForm17 *form) {
            auto *field = form->findChild<QLineEdit *>(box);
            field->setText(QStringLiteral("green"));
            queuePicker(app.platform, Qt::red, accept, QStringLiteral("Last caption"));
            form->findChild<QPushButton *>(button)->click();
            QCOMPARE(field->text(), fetch<QString>("expected"));
        });
        QVERIFY(app.platform.drained());
    }

    void pickImage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("background image, OK") << "BtnPickImage" << "Edit4" << true << "images/bg.gif";
        QTest::newRow("background image, cancel") << "BtnPickImage" << "Edit4" << false << "old.gif";
        QTest::newRow("list style image, OK") << "BtnLocalImage" << "Edit20" << true << "images/bg.gif";
        QTest::newRow("list style image, cancel") << "BtnLocalImage" << "Edit20" << false << "old.gif";
    }
    void pickImage()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(bool, accept);
        AppFixture app;
        withDialog(app, [&](TForm17 *form) {
            auto *field = form->findChild<QLineEdit *>(box);
            field->setText(QStringLiteral("old.gif"));
            app.platform.queueModal([accept](QDialog *d) {
                auto *images = qobject_cast<TForm4 *>(d);
                QVERIFY(images);
                QCOMPARE(images->windowTitle(), QStringLiteral("Add Image"));
                images->Edit1->setText(QStringLiteral("images/bg.gif"));
                (accept ? images->Button2 : images->Button3)->click();
            });
            form->findChild<QPushButton *>(button)->click();
            QCOMPARE(field->text(), fetch<QString>("expected"));
        });
        QVERIFY(app.platform.drained());
    }
};

QTEST_MAIN(TestStyleProperties)
#include "test_style_properties.moc"
