// Edit header on pages of every kind: the dialog shows the page's own values; OK with nothing
// changed leaves the page byte for byte; a change rewrites only its item, in place; emptied
// items go, added ones go where a new page has them; the body keeps what the dialog does not
// manage; items that cannot be read are named and left alone; Cancel; one step to undo.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "header_scripts.h"
#include "toolkit/color_swatch.h"
#include "widget_input.h"

#include <QTest>

using namespace velbrook;

namespace {

// The same dialog also serves New HTML document; queueHeaderOk checks this caption to be sure the
// right use of it is open.
const QString kEditCaption = QStringLiteral("Edit header");

// A page as New HTML document writes it.
const QString kSkeletonPage = QStringLiteral(
    "<html>\n<head>\n<title>Home</title>\n"
    "<meta name=author content=\"Ann\">\n"
    "<meta name=keywords content=\"k1,k2\">\n"
    "<meta name=description content=\"About\">\n"
    "<meta name=generator content=\"" VELBROOK_TITLE "\">\n"
    "<base href=/site/>\n"
    "<link rel=stylesheet href=\"site.css\" type=\"text/css\">\n"
    "\n</head>\n<body background=bg.gif text=\"#FF0000\">\n\n</body>\n</html>");

// What the dialog shows: title, author, keywords, description, base URL, style sheet, refresh
// seconds, refresh URL, background image.
QStringList shown(const HeaderDialog *form)
{
    // The order is fixed: the "shown" columns list their values this way, and
    // refreshInputsStartEmptyAgain takes entries 6 and 7 as the refresh. An unset delay reads "0",
    // not an empty string. Colours are not in the list; the tests that need them ask the swatches.
    return {named<QLineEdit>(form, "titleEdit")->text(),
            named<QLineEdit>(form, "authorEdit")->text(),
            named<QLineEdit>(form, "keywordsEdit")->text(),
            named<QLineEdit>(form, "descriptionEdit")->text(),
            named<QLineEdit>(form, "baseUrlEdit")->text(),
            named<QLineEdit>(form, "styleSheetEdit")->text(),
            QString::number(named<SpinEdit>(form, "refreshSecondsEdit")->value()),
            named<QLineEdit>(form, "refreshUrlEdit")->text(),
            named<QLineEdit>(form, "backgroundImageEdit")->text()};
}

// Types "box=text" changes into the dialog, as a user would.
void type(HeaderDialog *form, const QStringList &changes)
{
    // Changes are applied in the order given, which need not be the order in which the items are
    // written to the page.
    for (const QString &change : changes) {
        const QString key = change.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so a value may contain that sign itself.
        // "keywords=" gives an empty text, which empties the box and so asks for the item to be
        // removed.
        const QString text = change.section(QLatin1Char('='), 1);
        // The delay sits in a SpinEdit, not a QLineEdit, so it has its own way in and skips the
        // lookup below.
        if (key == QLatin1String("seconds")) {
            setSpinText(named<SpinEdit>(form, "refreshSecondsEdit"), text);
            continue;
        }
        // A key that is not listed gives a null pointer, so a misspelt change in a table row fails
        // with its own text instead of being passed over.
        QLineEdit *box = key == QLatin1String("title") ? named<QLineEdit>(form, "titleEdit")
            : key == QLatin1String("author")           ? named<QLineEdit>(form, "authorEdit")
            : key == QLatin1String("keywords")         ? named<QLineEdit>(form, "keywordsEdit")
            : key == QLatin1String("description")      ? named<QLineEdit>(form, "descriptionEdit")
            : key == QLatin1String("base")             ? named<QLineEdit>(form, "baseUrlEdit")
            : key == QLatin1String("sheet")            ? named<QLineEdit>(form, "styleSheetEdit")
            : key == QLatin1String("url")              ? named<QLineEdit>(form, "refreshUrlEdit")
            : key == QLatin1String("background")       ? named<QLineEdit>(form, "backgroundImageEdit")
                                                       : nullptr;
        QVERIFY2(box, qPrintable(change));
        box->setText(text);
    }
}

void setPage(AppFixture &app, const QString &text, int caretLine = 0)
{
    // The text goes in before the caret, as the wanted line has to exist first.
    app.setText(text);
    app.memo.SetCaretLine(caretLine);
}

// Runs Edit header with the dialog confirmed after the changes.
void editHeader(AppFixture &app, const QStringList &changes = {})
{
    // The script holds its own copy of the changes, since it runs later, when the command opens
    // the dialog. Without changes it just presses OK.
    queueHeaderOk(app.platform, kEditCaption, [changes](HeaderDialog *form) { type(form, changes); });
    app.trigger("Editheader1");
    // Fails if the command returned without showing the dialog; a test that expects an unchanged
    // page would otherwise pass without having tested anything.
    QVERIFY(app.platform.drained());
}

} // namespace

// Most tests load a page, queue what the user does in the dialog, trigger the command and compare
// the whole text. Comparing all of it is what shows that nothing outside the edited items moved.
// Messages are part of the result too: an item that cannot be read or placed must be reported, and
// an ordinary edit must stay silent.
class TestEditHeader : public QObject {
    Q_OBJECT

private slots:
    // Each page: the dialog shows its values; OK with nothing changed leaves it byte for byte
    // and unmodified; then the change gives the expected page.
    void fixturePages_data()
    {
        // "shown" follows the order of the shown() helper; "change" holds "box=text" entries for
        // type().
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("expected");

        // Quoted attributes, two style sheets, a refresh, and a body with only attributes that the
        // dialog does not manage.
        const QString handWritten = QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
            "  <meta charset=\"utf-8\">\n"
            "  <title>Home</title>\n"
            "  <meta name=\"author\" content=\"Ann\">\n"
            "  <link rel=\"stylesheet\" href=\"a.css\">\n"
            "  <link rel=\"stylesheet\" href=\"b.css\">\n"
            "  <meta http-equiv=\"refresh\" content=\"30; url=next.html\">\n"
            "</head>\n<body onload=\"init()\" class=\"main\">\n<p>Hi</p>\n</body>\n</html>\n");
        // The keywords line takes the two-space indentation of the author line it follows, but its
        // attributes are written as a new page writes them, with the name unquoted. The expected
        // pages are built on a copy, as replace() changes the string it is called on.
        QTest::newRow("hand-written: a changed title, keywords added after the author, indented")
            << handWritten << QStringList{"Home", "Ann", "", "", "", "a.css", "30", "next.html", ""}
            << QStringList{"title=Welcome", "keywords=k"}
            << QString(handWritten)
                   .replace("<title>Home</title>", "<title>Welcome</title>")
                   .replace("content=\"Ann\">\n", "content=\"Ann\">\n  <meta name=keywords content=\"k\">\n");
        // With two style sheets the box holds the first, and a change must not reach the second.
        QTest::newRow("hand-written: the first style sheet changed, the second kept")
            << handWritten << QStringList{"Home", "Ann", "", "", "", "a.css", "30", "next.html", ""}
            << QStringList{"sheet=c.css"} << QString(handWritten).replace("a.css", "c.css");
        // Neither onload nor class is managed by the dialog, so there is no managed attribute to
        // stand beside and the background goes last.
        QTest::newRow("hand-written: the body keeps its own attributes and gains a background")
            << handWritten << QStringList{"Home", "Ann", "", "", "", "a.css", "30", "next.html", ""}
            << QStringList{"background=bg.gif"}
            << QString(handWritten).replace("class=\"main\">", "class=\"main\" background=bg.gif>");

        // A delay of 0 with an empty address means no refresh, so confirming the dialog must not
        // write one into this page.
        QTest::newRow("skeleton-made: only the title changes, no line added")
            << kSkeletonPage << QStringList{"Home", "Ann", "k1,k2", "About", "/site/", "site.css", "0", "", "bg.gif"}
            << QStringList{"title=Welcome"} << QString(kSkeletonPage).replace("Home", "Welcome");
        // Only the values change: quoted ones keep their quotes, and the unquoted base and
        // background stay unquoted.
        QTest::newRow("skeleton-made: each value changed in place")
            << kSkeletonPage << QStringList{"Home", "Ann", "k1,k2", "About", "/site/", "site.css", "0", "", "bg.gif"}
            << QStringList{"author=Bo", "keywords=k3", "description=New", "base=/web/", "sheet=w.css", "background=b.png"}
            << QString(kSkeletonPage)
                   .replace("\"Ann\"", "\"Bo\"")
                   .replace("k1,k2", "k3")
                   .replace("About", "New")
                   .replace("/site/", "/web/")
                   .replace("site.css", "w.css")
                   .replace("bg.gif", "b.png");
        // An item on a line of its own goes together with its line end, so no blank line is left.
        // The background is an attribute, so only it and the space before it go.
        QTest::newRow("skeleton-made: emptied items removed with their lines")
            << kSkeletonPage << QStringList{"Home", "Ann", "k1,k2", "About", "/site/", "site.css", "0", "", "bg.gif"}
            << QStringList{"keywords=", "base=", "background="}
            << QString(kSkeletonPage)
                   .remove("<meta name=keywords content=\"k1,k2\">\n")
                   .remove("<base href=/site/>\n")
                   .remove(" background=bg.gif");

        const QString upper = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Big</TITLE>\n<META NAME=AUTHOR CONTENT='Bo'>\n"
                                             "<LINK REL=STYLESHEET HREF=s.css>\n</HEAD>\n"
                                             "<BODY BGCOLOR=\"#FFFFFF\" ONLOAD=\"go()\">\n</BODY>\n</HTML>");
        // The author keeps its single quotes. The new style sheet name contains a space, which
        // would end an unquoted value after "my", so quotes are added there. Tag and attribute
        // names keep their capitals.
        QTest::newRow("upper case: read, and rewritten in place with the page's quotes")
            << upper << QStringList{"Big", "Bo", "", "", "", "s.css", "0", "", ""}
            << QStringList{"title=Bigger", "author=Al", "sheet=my sheet.css"}
            << QString(upper)
                   .replace("Big<", "Bigger<")
                   .replace("'Bo'", "'Al'")
                   .replace("HREF=s.css", "HREF=\"my sheet.css\"");

        const QString indented = QStringLiteral("<html>\n  <head>\n    <title>Home</title>\n"
                                                "\t<meta name=author content=\"A\">\n  </head>\n  <body>\n  </body>\n</html>");
        // The description follows the author and copies that line's tab, not the four spaces of
        // the title.
        QTest::newRow("indented: values whole, the indentation kept and copied")
            << indented << QStringList{"Home", "A", "", "", "", "", "0", "", ""}
            << QStringList{"author=B", "description=D"}
            << QString(indented).replace("content=\"A\">", "content=\"B\">\n\t<meta name=description content=\"D\">");

        // Here content comes before name and href before rel, so an item can be recognised only
        // once its whole tag has been read.
        const QString anyOrder = QStringLiteral("<head>\n<meta content=\"Ann\" name=\"Author\">\n"
                                                "<link href='x.css' type=\"text/css\" rel=\"stylesheet\">\n</head>");
        QTest::newRow("attributes in any order")
            << anyOrder << QStringList{"", "Ann", "", "", "", "x.css", "0", "", ""} << QStringList{"author=Bea", "sheet=y.css"}
            << QString(anyOrder).replace("Ann", "Bea").replace("x.css", "y.css");

        const QString missing = QStringLiteral("<html>\n<head>\n<title>T</title>\n</head>\n<body>\n</body>\n</html>");
        // Typed as sheet, author, base, but written as author, base, sheet, the order
        // kSkeletonPage has.
        QTest::newRow("missing items: added after the title in a new page's order")
            << missing << QStringList{"T", "", "", "", "", "", "0", "", ""}
            << QStringList{"sheet=s.css", "author=A", "base=/b/"}
            << QString(missing).replace("<title>T</title>\n",
                                        "<title>T</title>\n<meta name=author content=\"A\">\n<base href=/b/>\n"
                                        "<link rel=stylesheet href=\"s.css\" type=\"text/css\">\n");
        const QString noTitle = QStringLiteral("<html>\n<head>\n</head>\n<body>\n</body>\n</html>");
        // Without a title or any other known item to follow, the new lines go right before the end
        // of the head, title first. No empty author or generator line comes with them.
        QTest::newRow("missing items: no title, before </head>, only what was typed")
            << noTitle << QStringList{"", "", "", "", "", "", "0", "", ""} << QStringList{"title=New", "keywords=k"}
            << QString(noTitle).replace("</head>", "<title>New</title>\n<meta name=keywords content=\"k\">\n</head>");
        // In a new page the author stands before the generator and the base after it, so the two
        // additions land on either side of the line. The generator itself keeps its content.
        QTest::newRow("missing items: a generator line is a landmark for the base")
            << "<head>\n<meta name=generator content=\"X\">\n</head>" << QStringList{"", "", "", "", "", "", "0", "", ""}
            << QStringList{"base=/b/", "author=A"}
            << "<head>\n<meta name=author content=\"A\">\n<meta name=generator content=\"X\">\n<base href=/b/>\n</head>";

        // The comment holds both a body tag and a title, each of which would be found first by a
        // plain text search.
        const QString commented = QStringLiteral("<head>\n<title>T</title>\n<!-- <body bgcolor=red>\n"
                                                 "<title>Old</title> -->\n</head>\n<body class=x>\n<p>a</p>");
        QTest::newRow("commented body: the comment is not the body")
            << commented << QStringList{"T", "", "", "", "", "", "0", "", ""} << QStringList{"background=bg.gif"}
            << QString(commented).replace("<body class=x>", "<body class=x background=bg.gif>");
        // The title and body tag inside the script string come before the real ones; reading them
        // would show "no" in the title box and edit the script.
        const QString scripted = QStringLiteral("<head>\n<script>var s = \"<title>no</title><body>\";</script>\n"
                                                "<title>yes</title>\n</head>\n<body>");
        QTest::newRow("script text is not markup")
            << scripted << QStringList{"yes", "", "", "", "", "", "0", "", ""} << QStringList{"title=Yes"}
            << QString(scripted).replace("<title>yes", "<title>Yes");

        const QString xhtml = QStringLiteral(
            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>X</title>\n"
            "<meta name=\"author\" content=\"Ann\" />\n<base href=\"/x/\" />\n"
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\" />\n</head>\n<body bgcolor=\"#FFFFFF\"/>");
        // The background goes before bgcolor, as managed attributes have an order of their own.
        // The closing slash must neither end up in a value nor be lost when the tag gains an
        // attribute.
        QTest::newRow("XHTML style: values read through />, which stays")
            << xhtml << QStringList{"X", "Ann", "", "", "/x/", "s.css", "0", "", ""}
            << QStringList{"author=Bob", "sheet=", "background=b.gif"}
            << QString(xhtml)
                   .replace("\"Ann\"", "\"Bob\"")
                   .remove("<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\" />\n")
                   .replace("<body bgcolor=\"#FFFFFF\"/>", "<body background=b.gif bgcolor=\"#FFFFFF\"/>");

        const QString refresh = QStringLiteral("<head>\n<title>R</title>\n<meta http-equiv=\"Refresh\" CONTENT=\"30;URL=next.html\">\n</head>");
        // Delay and address are replaced separately, so the page's own spelling between them,
        // ";URL=" without a space, is kept.
        QTest::newRow("refresh changed: delay and address in place")
            << refresh << QStringList{"R", "", "", "", "", "", "30", "next.html", ""} << QStringList{"seconds=5", "url=last.html"}
            << QString(refresh).replace("30;URL=next.html", "5;URL=last.html");
        // Only the address is emptied and the box still says 30 seconds, yet the whole meta line
        // goes.
        QTest::newRow("refresh removed with its address")
            << refresh << QStringList{"R", "", "", "", "", "", "30", "next.html", ""} << QStringList{"url="}
            << QString(refresh).remove("<meta http-equiv=\"Refresh\" CONTENT=\"30;URL=next.html\">\n");
        // With nothing to preserve, a new refresh is written in the standard form, with a space
        // after the semicolon. It goes directly after the title, as this page has no other item.
        QTest::newRow("refresh set where a new page has it")
            << missing << QStringList{"T", "", "", "", "", "", "0", "", ""} << QStringList{"seconds=10", "url=b.html"}
            << QString(missing).replace("</title>\n", "</title>\n<meta http-equiv=\"refresh\" content=\"10; url=b.html\">\n");

        const QString quoting = QStringLiteral("<head><meta name=description content=\"plain\"></head>");
        // Inside double quotes the value would end after "say ", so the attribute changes to
        // single quotes.
        QTest::newRow("a value with quotes stays one value")
            << quoting << QStringList{"", "", "", "plain", "", "", "0", "", ""} << QStringList{"description=say \"hi\""}
            << QString(quoting).replace("\"plain\"", "'say \"hi\"'");
        // Each emoji takes two QString units and four UTF-8 bytes. One stands before the title and
        // two inside it, so a mix-up of offsets would cut in the wrong place; the "!" guards the
        // far end.
        QTest::newRow("characters outside the basic plane before the spot")
            << "\U0001F600<title>\U0001F600\U0001F600</title>!" << QStringList{"\U0001F600\U0001F600", "", "", "", "", "", "0", "", ""}
            << QStringList{"title=Home"} << "\U0001F600<title>Home</title>!";
        // The items share one line, so the title goes without taking a line with it, and the
        // author is added without a line break.
        QTest::newRow("a page with one line")
            << "<html><head><title>A</title></head><body text=red>x</body></html>"
            << QStringList{"A", "", "", "", "", "", "0", "", ""} << QStringList{"author=Z", "title="}
            << "<html><head><meta name=author content=\"Z\"></head><body text=red>x</body></html>";
    }
    void fixturePages()
    {
        const QString page = fetch<QString>("page");
        AppFixture app;
        // The caret is away from the first line, as the command has to find the head wherever the
        // user is.
        setPage(app, page, 2);
        // The first pass only compares and then presses OK, so any difference in the page
        // afterwards is the command's own doing.
        queueHeaderOk(app.platform, kEditCaption,
                      [](HeaderDialog *form) { QCOMPARE(shown(form), fetch<QStringList>("shown")); });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), page);
        // Matching text is not enough: rewriting the page with the same content would still mark
        // it as changed.
        QVERIFY(!app.document.Modified());

        // The second pass works on the same page and application, so it also shows that the first
        // confirmation left nothing behind that disturbs an edit.
        editHeader(app, fetch<QStringList>("change"));
        QCOMPARE(app.text(), fetch<QString>("expected"));
        QVERIFY(app.document.Modified());
        // These pages have no unreadable item and a place for every added one, so neither kind of
        // notice may appear.
        QVERIFY(app.platform.messages.isEmpty());
    }

    // Only the start of a page is read, more of it until the body tag is whole within it.
    void headsLongerThanThePieceRead_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        // Sixteen characters repeated 20,000 times make 320,000, enough to push the body tag far
        // from the start.
        const QString style = QStringLiteral("p { margin: 0 }\n").repeated(20000);
        QTest::newRow("a long style sheet in the head")
            << "<head><title>T</title><style>" + style + "</style></head>\n<body text=red>\n<p>x</p>"
            << "<head><title>T</title><style>" + style + "</style></head>\n<body background=b.gif text=red>\n<p>x</p>";
        // The body tag in the comment comes before the end of the comment. A reader that judged a
        // piece without knowing the comment was still open could take it for the real one.
        QTest::newRow("a long comment that hides a body tag")
            << "<head><title>T</title></head><!--" + style + "<body bgcolor=red>-->\n<body>"
            << "<head><title>T</title></head><!--" + style + "<body bgcolor=red>-->\n<body background=b.gif>";
        // The 33 characters before the filler, its 65,500 and the three that close the comment put
        // the body tag at character 65,536. The long onload value stretches the tag to 116
        // characters, and the background must still go at its very end.
        QTest::newRow("the body tag cut by the first piece")
            << "<head><title>T</title></head><!--" + style.left(65500) + "--><body onload=\"" + QString(100, u'x') + "\">"
            << "<head><title>T</title></head><!--" + style.left(65500) + "--><body onload=\"" + QString(100, u'x')
                   + "\" background=b.gif>";
        // Here the search reaches the end of the page without success, so the text stays as it is.
        QTest::newRow("no body tag at all")
            << "<head><title>T</title></head>" + style << "<head><title>T</title></head>" + style;
    }
    void headsLongerThanThePieceRead()
    {
        AppFixture app;
        setPage(app, fetch<QString>("page"));
        editHeader(app, {"background=b.gif"});
        QCOMPARE(app.text(), fetch<QString>("expected"));
        // An unchanged page means that the background had no body tag to go into, which earns one
        // notice; the other rows expect none. The count is worked out from the text so that the
        // table needs no further column.
        QCOMPARE(app.platform.messages.size(), app.text() == fetch<QString>("page") ? 1 : 0);
    }

    void boxesShowThisPageOnly()
    {
        AppFixture app;
        setPage(app, kSkeletonPage);
        // Confirms the full page first, so that the dialog has values it could wrongly carry over.
        editHeader(app);
        // A page without those items after one with them: empty boxes, nothing written.
        const QString bare = QStringLiteral("<head>\n<title>Second</title>\n</head>\n<body>\n");
        setPage(app, bare, 3);
        queueHeaderOk(app.platform, kEditCaption, [](HeaderDialog *form) {
            QCOMPARE(shown(form), (QStringList{"Second", "", "", "", "", "", "0", "", ""}));
            // The first page had a red text colour, so the swatch has something to forget as well
            // as the boxes.
            QVERIFY(!named<ColorSwatch>(form, "textColourSwatch")->hasColor());
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), bare);
        // New HTML document still starts from what the dialog last confirmed.
        queueHeaderOk(app.platform, QStringLiteral("New HTML document"));
        // Calls the dialog directly to get at the fields themselves; the script queued just before
        // presses its OK.
        const std::optional<HeaderFields> fields = app.dialog<HeaderDialog>()->ask(QStringLiteral("New HTML document"));
        QVERIFY(fields);
        // "Ann" is from the first page and "Second" from the second: an item the later page lacks
        // does not wipe the remembered value, while one it has replaces it.
        QCOMPARE(fields->HeaderAuthor, QStringLiteral("Ann"));
        QCOMPARE(fields->HeaderTitle, QStringLiteral("Second"));
    }

    void unreadableItemsAreNamedAndLeftAlone_data()
    {
        // "named" is the line expected in the notice, with the item and the reason.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("kept"); // the unreadable item, exactly as it stood
        QTest::newRow("title over two lines")
            << "<head>\n<title>Long\nrest</title>\n</head>" << "- the title: it spans more than one line"
            << "\n<title>Long\nrest</title>\n";
        // With no end tag there is no telling where the title stops, and the body tag after it
        // could be part of it.
        QTest::newRow("title without its end tag")
            << "<head>\n<title>Open\n<body>" << "- the title: it has no end tag" << "<title>Open\n<body>";
        QTest::newRow("author over two lines")
            << "<head><meta name=author content=\"A\nB\"></head>" << "- the author: it spans more than one line"
            << "<meta name=author content=\"A\nB\">";
        // "soon" has no number to put in the seconds box, so the item is left rather than shown as
        // 0.
        QTest::newRow("refresh of another form")
            << "<head><meta http-equiv=refresh content=\"soon\"></head>"
            << "- the refresh: its content is not a delay in seconds and an address"
            << "<meta http-equiv=refresh content=\"soon\">";
        // The colour itself could be made out, but the tag around it never ends, so there is no
        // sure place to write to.
        QTest::newRow("body tag without >")
            << "<head></head><body text=red" << "- the text color: the body tag has no closing \">\"" << "<body text=red";
    }
    void unreadableItemsAreNamedAndLeftAlone()
    {
        const QString page = fetch<QString>("page");
        AppFixture app;
        setPage(app, page);
        HeaderDialog *form = app.dialog<HeaderDialog>();
        // Leaves a value in the box, as an earlier use would, to show that an unreadable title
        // gives an empty box and not this text.
        named<QLineEdit>(form, "titleEdit")->setText(QStringLiteral("from an earlier page"));
        queueHeaderOk(app.platform, kEditCaption, [](HeaderDialog *form) {
            QCOMPARE(named<QLineEdit>(form, "titleEdit")->text(), QString()); // nothing half read, nothing left over
            // The same input serves all rows: it touches each item that some row makes unreadable.
            // That item must ignore what was entered, while the others may take it.
            type(form, {"title=T", "author=A", "seconds=3", "url=u.html"});
            named<QPushButton>(form, "clearTextColourButton")->click(); // clears the text colour
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        // One notice covers the page, however many items were changed in the dialog.
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.platform.messages[0].kind, MessageKind::Information);
        const QString message = app.platform.messages[0].text;
        QVERIFY2(message.startsWith(QLatin1String("Edit header cannot read these items of the page safely and leaves them as they are:\n")),
                 qPrintable(message));
        QVERIFY2(message.contains(fetch<QString>("named")), qPrintable(message));
        QVERIFY2(app.text().contains(fetch<QString>("kept")), qPrintable(app.text()));
        // An unreadable title must not get a second one beside it, and a page without a title
        // gains the one typed; either way exactly one is left.
        QCOMPARE(app.text().count(QLatin1String("<title")), qMax(qsizetype(1), page.count(QLatin1String("<title"))));
    }

    void coloursFromThePage()
    {
        AppFixture app;
        // One colour is a hexadecimal value and the other a name; both have to reach the swatches.
        const QString page = QStringLiteral("<head>\n<title>A</title>\n</head>\n<body bgcolor=\"#FFFFFF\" text=red onload=go()>\n");
        setPage(app, page);
        queueHeaderOk(app.platform, kEditCaption, [&app](HeaderDialog *form) {
            QCOMPARE(named<ColorSwatch>(form, "backgroundColourSwatch")->color(), QColor(Qt::white));
            QCOMPARE(named<ColorSwatch>(form, "textColourSwatch")->color(), QColor(Qt::red));
            QVERIFY(!named<ColorSwatch>(form, "linkColourSwatch")->hasColor());
            // The picker's answer is queued before the click, because the click opens it as a
            // nested dialog.
            queuePicker(app.platform, Qt::green);
            named<QPushButton>(form, "setLinkColourButton")->click(); // link colour
            named<QPushButton>(form, "clearBackgroundColourButton")->click(); // clears the background colour
        });
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        // The untouched text colour keeps its name and is not rewritten as a number. The link
        // colour goes after it and before onload, which the dialog does not manage.
        QCOMPARE(app.text(), QStringLiteral("<head>\n<title>A</title>\n</head>\n<body text=red link=\"#00FF00\" onload=go()>\n"));
    }

    void pageWithoutHeadOrBodySaysWhatWasNotAdded()
    {
        AppFixture app;
        // Neither a head nor a body tag, so a title and a background have nowhere to go.
        setPage(app, QStringLiteral("<p>Just text</p>"));
        editHeader(app, {"title=T", "background=b.gif"});
        QCOMPARE(app.text(), QStringLiteral("<p>Just text</p>"));
        // Both items are listed in a single notice, so the user learns that the typed values were
        // not used.
        QCOMPARE(app.platform.messageTexts(),
                 QStringList{"Edit header did not add these items, as the page has no head or body tag to hold them: "
                             "title, background image."});
    }

    void oneStepToUndo()
    {
        AppFixture app;
        setPage(app, kSkeletonPage);
        // A changed value, a removed line and a changed body attribute: three separate places in
        // the page.
        editHeader(app, {"title=New", "sheet=", "background=x.gif"});
        // Without this check the test would pass if the edit had done nothing, as the undo would
        // then have nothing to prove.
        QVERIFY(app.text() != kSkeletonPage);
        // A single call must bring back all three places; if each were an edit of its own, two
        // changes would remain.
        app.memo.UndoLastEdit();
        QCOMPARE(app.text(), kSkeletonPage);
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
        // The caret is set to a line other than the first, so that the last check can notice if
        // the command moves it.
        setPage(app, kSkeletonPage, 5);
        queueHeaderCancel(app.platform, fetch<bool>("closeBox"));
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), kSkeletonPage);
        QVERIFY(!app.document.Modified());
        QCOMPARE(app.memo.CaretLine(), 5);
    }

    // The head of a big page is read where the engine holds the page's first piece: asking for
    // the whole page would move it all in memory, behind a dialog that may change nothing.
    void bigPageIsReadInPlace()
    {
        AppFixture app;
        QString page = kSkeletonPage;
        // The rows add 1.1 million characters, all of them after the body tag, so nothing that the
        // dialog needs lies in them.
        page.insert(page.indexOf(QStringLiteral("</body>")), QStringLiteral("<p>row</p>\n").repeated(100000));
        app.memo.LoadText(page.toUtf8());
        // Sets the starting point: the same check after the command means something only if the
        // value is 0 before it.
        QCOMPARE(app.memo.InsertionRoomAt(), 0LL);
        // Cancel rules out an edit, so if the value has moved afterwards, reading the page moved
        // it.
        queueHeaderCancel(app.platform, false);
        app.trigger("Editheader1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.memo.InsertionRoomAt(), 0LL);
    }

    // The refresh shown for one page is not shown again for the next use of the dialog.
    void refreshInputsStartEmptyAgain()
    {
        AppFixture app;
        setPage(app, QStringLiteral("<head><meta http-equiv=refresh content=\"9; url=a.html\"></head>"));
        // Confirms the page unchanged, so that the 9 seconds and the address have been both shown
        // and accepted.
        editHeader(app);
        queueHeaderOk(app.platform, QStringLiteral("New HTML document"), [](HeaderDialog *form) {
            // Entries 6 and 7 of shown() are the delay and its address. Unlike the author and
            // title, which New HTML document does take over, these start afresh.
            QCOMPARE(shown(form).mid(6, 2), (QStringList{"0", ""}));
        });
        app.trigger("HTMLdocument1");
        QVERIFY(app.platform.drained());
    }
};

// QTEST_MAIN sets up the application object that the widgets in these tests need before they can
// be created.
QTEST_MAIN(TestEditHeader)
#include "test_edit_header.moc"
