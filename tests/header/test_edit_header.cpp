// Edit header: the dialog filled from the page, searching forward from the caret; the items
// rewritten in place; the head lines a page without a title line gets; the body tag rebuilt;
// Cancel.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "header_scripts.h"
#include "widget_input.h"

#include <QTest>

using namespace velbrook;

namespace {

const QString kEditCaption = QStringLiteral("Edit header");

// A page as New HTML document writes it.
const QString kSkeletonPage = QStringLiteral(
    "<html>\n<head>\n<title>Home</title>\n"
    "<meta name=author content=\"Ann\">\n"
    "<meta name=keywords content=\"k1,k2\">\n"
    "<meta name=description content=\"About\">\n"
    "<meta name=generator content=\"Velbrook 1.1 \">\n"
    "<base href=/site/>\n"
    "<link rel=stylesheet href=\"site.css\" type=\"text/css\">\n"
    "\n</head>\n<body>\n\n</body>\n</html>");

// The lines a page without a title line gets before "</head>", all fields empty but the title.
QString missingLines(const QString &title)
{
    return QStringLiteral("<title>") + title + QStringLiteral("</title>\n"
                                                              "<meta name=author content=\"\">\n"
                                                              "<meta name=keywords content=\"\">\n"
                                                              "<meta name=description content=\"\">\n"
                                                              "<base href=>\n"
                                                              "<link rel=stylesheet href=\"\" type=\"text/css\">\n");
}

QStringList boxTexts(const TForm12 *form)
{
    return {form->Edit5->text(), form->Edit1->text(), form->Edit2->text(),
            form->Edit3->text(), form->Edit6->text(), form->Edit7->text()};
}

void setPage(AppFixture &app, const QString &text, int caretLine = 0)
{
    app.setText(text);
    app.memo.SetCaretLine(caretLine);
}

} // namespace

class TestEditHeader : public QObject {
    Q_OBJECT

private slots:
    void skeletonPageWithTheCaretAtTheStart()
    {
        AppFixture app;
        setPage(app, kSkeletonPage);
        queueHeaderOk(app.platform, kEditCaption, [](TForm12 *form) {
            QCOMPARE(boxTexts(form), (QStringList{"Home", "Ann", "k1,k2", "About", "/site/", "site.css"}));
            form->Edit5->setText(QStringLiteral("Welcome"));
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QString expected = kSkeletonPage;
        expected.replace(QStringLiteral("<title>Home</title>"), QStringLiteral("<title>Welcome</title>"));
        expected.replace(QStringLiteral("<body>\n"), QStringLiteral("<body>\n\n"));
        QCOMPARE(app.text(), expected);
        QVERIFY(app.memo.Modified());
        QCOMPARE(app.form.windowIconText(), QStringLiteral("Velbrook")); // untouched
    }

    void itemsBeforeTheCaretAreNotRead()
    {
        AppFixture app;
        TForm12 *form = app.form.Form12;
        form->Edit5->setText(QStringLiteral("Earlier")); // left from an earlier use
        form->Edit1->setText(QStringLiteral("Someone"));
        setPage(app, kSkeletonPage, 3); // the author line
        queueHeaderOk(app.platform, kEditCaption, [](TForm12 *form) {
            QCOMPARE(boxTexts(form), (QStringList{"Earlier", "Ann", "k1,k2", "About", "/site/", "site.css"}));
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        // Every item line is still rewritten, the title with the box's earlier text.
        QVERIFY(app.text().contains(QLatin1String("\n<title>Earlier</title>\n<meta name=author content=\"Ann\">\n")));
    }

    void boxesFromThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("boxes"); // title, author, keywords, description, base, style sheet
        const QString kept = QStringLiteral("kept");
        QTest::newRow("indented title: a fixed number of characters cut from each end")
            << "  <title>Home</title>" << QStringList{"e>Home", kept, kept, kept, kept, kept};
        QTest::newRow("upper-case tags are found")
            << "<TITLE>Big</TITLE>\n<META NAME=AUTHOR CONTENT=\"Bo\">" << QStringList{"Big", "Bo", kept, kept, kept, kept};
        QTest::newRow("empty author content") << "<meta name=author content=\"\">" << QStringList{kept, "", kept, kept, kept, kept};
        QTest::newRow("line too short") << "<title>" << QStringList{"", kept, kept, kept, kept, kept};
        QTest::newRow("each search goes on after the last match")
            << "<base href=/a/>\n<title>T</title>\n<base href=/b/>" << QStringList{"T", kept, kept, kept, "/b/", kept};
    }
    void boxesFromThePage()
    {
        AppFixture app;
        TForm12 *form = app.form.Form12;
        for (QLineEdit *box : {form->Edit5, form->Edit1, form->Edit2, form->Edit3, form->Edit6, form->Edit7})
            box->setText(QStringLiteral("kept"));
        setPage(app, fetch<QString>("page"));
        app.platform.queueModal([](QDialog *d) {
            QCOMPARE(boxTexts(headerDialog(d)), fetch<QStringList>("boxes"));
            headerDialog(d)->Button2->click();
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
    }

    void rewrites_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");      // typed into the title box unless empty
        QTest::addColumn<QString>("author");     // typed into the author box unless empty
        QTest::addColumn<QString>("background"); // typed into the background box
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const QString &page, const QString &expected) {
            QTest::newRow(name) << page << "" << "" << "" << "0" << "" << expected;
        };
        row("title line: nothing inserted",
            "<head>\n<title>Old</title>\n</head>", "<head>\n<title>Old</title>\n</head>");
        QTest::newRow("no title: missing lines once, before the first </head>")
            << "<head>\n</head>\n</head>" << "T" << "" << "" << "0" << ""
            << "<head>\n" + missingLines("T") + "</head>\n</head>";
        QTest::newRow("no title, but an author: no author line")
            << "<head><meta name=author content=\"A\"></head>" << "" << "B" << "" << "0" << ""
            << "<head><meta name=author content=\"B\"><title></title>\n<meta name=keywords content=\"\">\n"
               "<meta name=description content=\"\">\n<base href=>\n"
               "<link rel=stylesheet href=\"\" type=\"text/css\">\n</head>";
        row("upper-case title: shown, not rewritten, a new title line",
            "<head>\n<TITLE>Big</TITLE>\n</HEAD>", "<head>\n<TITLE>Big</TITLE>\n" + missingLines("Big") + "</HEAD>");
        QTest::newRow("indented author: blanks kept")
            << "  <meta name=author content=\"A\">" << "" << "B" << "" << "0" << ""
            << "  <meta name=author content=\"B\">";
        row("refresh removed when none is given", "<meta http-equiv=\"refresh\" content=\"5; url=a.html\">", "");
        QTest::newRow("refresh rewritten")
            << "<meta http-equiv=\"refresh\" content=\"5; url=a.html\">" << "" << "" << "" << "10" << "b.html"
            << "<meta http-equiv=\"refresh\" content=\"10; url=b.html\">";
        row("refresh removed, the rest of its line kept",
            "<head><meta http-equiv=\"refresh\" content=\"5; url=a\"> x", "<head> x");
        row("upper-case body: rebuilt from the fields, one line break after it", "<BODY BGCOLOR=\"#FFFFFF\">",
            "<body>\n");
        QTest::newRow("body with text after it") << "<body>Hello" << "" << "" << "bg.gif" << "0" << ""
                                                 << "<body background=bg.gif>\nHello";
        row("every body tag after the caret", "<body>\n<Body text=red>", "<body>\n\n<body>\n");
        row("no body: nothing after the head changes", "<head>\n<title>A</title>\n</head>\n<p>text</p>",
            "<head>\n<title>A</title>\n</head>\n<p>text</p>");
        // Lines that do not keep to the skeleton's layout.
        QTest::newRow("closing text also before the opening: the one after it counts")
            << "<p class=\"a\"><meta name=author content=\"A\">" << "" << "B" << "" << "0" << ""
            << "<p class=\"a\"><meta name=author content=\"B\">";
        QTest::newRow("title over two lines: left as it is, no second title")
            << "<head>\n<title>Long\nrest</title>\n</head>" << "T" << "" << "" << "0" << ""
            << "<head>\n<title>Long\nrest</title>\n</head>";
        row("'>' before the body tag", "<p>x</p><body bgcolor=red>y", "<p>x</p><body>\ny");
        row("body tag over two lines: left as it is", "<body\nbgcolor=red>", "<body\nbgcolor=red>");
        QTest::newRow("characters outside the basic plane")
            << "\U0001F600<title>\U0001F600\U0001F600</title>!" << "Home" << "" << "" << "0" << ""
            << "\U0001F600<title>Home</title>!";
    }
    void rewrites()
    {
        AppFixture app;
        setPage(app, fetch<QString>("page"));
        queueHeaderOk(app.platform, kEditCaption, [](TForm12 *form) {
            if (!fetch<QString>("title").isEmpty())
                form->Edit5->setText(fetch<QString>("title"));
            if (!fetch<QString>("author").isEmpty())
                form->Edit1->setText(fetch<QString>("author"));
            form->Edit4->setText(fetch<QString>("background"));
            setSpinText(form->SpinEdit1, fetch<QString>("seconds"));
            form->Edit8->setText(fetch<QString>("url"));
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }

    void emptyAuthorContentTakesTheEarlierAuthor()
    {
        AppFixture app;
        setPage(app, QStringLiteral("<meta name=author content=\"Ann\">"));
        queueHeaderOk(app.platform, kEditCaption);
        app.trigger("Editheader1");
        setPage(app, QStringLiteral("<meta name=author content=\"\">"));
        queueHeaderOk(app.platform, kEditCaption, [](TForm12 *form) { QVERIFY(form->Edit1->text().isEmpty()); });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("<meta name=author content=\"Ann\">"));
    }

    void colourSetInTheDialogGoesIntoTheBody()
    {
        AppFixture app;
        setPage(app, QStringLiteral("<head>\n<title>A</title>\n</head>\n<body bgcolor=\"#FFFFFF\" text=red>"));
        queueHeaderOk(app.platform, kEditCaption, [&app](TForm12 *form) {
            queuePicker(app.platform, Qt::green);
            form->Button6->click(); // link
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QVERIFY(app.text().endsWith(QLatin1String("\n<body link=\"#00FF00\">\n")));
    }

    void cancelLeavesThePage_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelLeavesThePage()
    {
        AppFixture app;
        setPage(app, kSkeletonPage);
        queueHeaderCancel(app.platform, fetch<bool>("closeBox"));
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), kSkeletonPage);
        QVERIFY(!app.memo.Modified());
        // The last item found stays selected.
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("<link rel=stylesheet href=\""));
    }
};

QTEST_MAIN(TestEditHeader)
#include "test_edit_header.moc"
