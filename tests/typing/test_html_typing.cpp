// The typing aids in the real main window and editor: what typing adds, tag pairs and the jump
// between them, completion lists, Wrap in tag, swatches and changing a colour value through
// the colour picker. "|" in a page marks the caret.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "fetch.h"
#include "typing/html_typing.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <QScrollBar>
#include <QTest>

using namespace velbrook;

namespace {

// Puts the page in the editor with the caret at its "|".
void setPage(AppFixture &app, const QString &marked)
{
    const qsizetype caret = marked.indexOf(QLatin1Char('|'));
    QString page = marked;
    page.remove(caret, 1);
    app.setText(page);
    app.memo.SetCaretPosition(page.left(caret).toUtf8().size());
}

// The editor's text with a "|" at the caret.
QString pageWithCaret(AppFixture &app)
{
    QByteArray text = app.memo.Bytes().toByteArray();
    text.insert(app.memo.CaretPosition(), '|');
    return QString::fromUtf8(text);
}

void type(AppFixture &app, const QString &keys)
{
    QTest::keyClicks(&app.memo, keys);
}

// Takes the highlighted entry of the completion list, as Enter does.
void choose(AppFixture &app)
{
    QTest::keyClick(&app.memo, Qt::Key_Return);
    QCoreApplication::processEvents();
}

using Mark = TPlusMemo::Mark;

QList<std::pair<long long, long long>> marked(AppFixture &app, Mark mark)
{
    QList<std::pair<long long, long long>> ranges;
    for (const TPlusMemo::MarkedRange &r : app.memo.Marks(mark))
        ranges.append({r.begin, r.end});
    return ranges;
}

// Shows the window so that the editor has lines on screen.
void showWindow(AppFixture &app)
{
    app.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app.form));
}

} // namespace

class TestHtmlTyping : public QObject {
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("element") << "<p>|</p>" << "<b>" << "<p><b>|</b></p>";
        QTest::newRow("with attributes") << "|" << "<a href=\"x.htm\">" << "<a href=\"x.htm\">|</a>";
        QTest::newRow("nested") << "<div>|</div>" << "<ul><li>" << "<div><ul><li>|</li></ul></div>";
        for (const char *name : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                 "source", "track", "wbr", "param", "basefont", "frame", "spacer"}) {
            const QString tag = QStringLiteral("<%1>").arg(QLatin1String(name));
            QTest::addRow("void %s", name) << "<p>|</p>" << tag << QStringLiteral("<p>%1|</p>").arg(tag);
        }
        QTest::newRow("comment") << "<!-- |" << "<b>" << "<!-- <b>|";
        QTest::newRow("attribute value") << "<a title=\"|\">" << "<b>" << "<a title=\"<b>|\">";
        QTest::newRow("script") << "<script>|</script>" << "if (a<b>c)" << "<script>if (a<b>c)|</script>";
        QTest::newRow("style") << "<style>|</style>" << "p<b>" << "<style>p<b>|</style>";
        QTest::newRow("self-closing") << "|" << "<div/>" << "<div/>|";
        QTest::newRow("closing tag typed") << "<b>x|" << "<" << "<b>x<|";
        QTest::newRow("end tag completed") << "<div><p>a|" << "</" << "<div><p>a</p>|";
        QTest::newRow("unclosed items") << "<ul><li>a<li>b|" << "</" << "<ul><li>a<li>b</li>|";
        QTest::newRow("after closed elements") << "<div><p>a</p><br>|" << "</" << "<div><p>a</p><br></div>|";
        QTest::newRow("nothing open") << "<p>a</p>|" << "</" << "<p>a</p></|";
        // End tags typed by hand go over the ones written for the user instead of doubling them.
        QTest::newRow("end tag typed after one written") << "<p>|</p>" << "<b>bold</b>" << "<p><b>bold</b>|</p>";
        QTest::newRow("nested end tags typed") << "|" << "<div><p>x</p></div>" << "<div><p>x</p></div>|";
        QTest::newRow("next element after one typed") << "|" << "<ul><li>a</li><li>" << "<ul><li>a</li><li>|</li></ul>";
        QTest::newRow("end tag typed after completion") << "<div><p>a|" << "</p>" << "<div><p>a</p>|";
        QTest::newRow("new text after completion") << "<b>x|" << "</bold" << "<b>x</b>bold|";
        QTest::newRow("part of a long end tag, then new text") << "<blockquote>x|" << "</blu"
                                                                << "<blockquote>x</blockquote>blu|";
        QTest::newRow("start tag before a written end tag") << "|" << "<h1>x<b" << "<h1>x<b|</h1>";
        QTest::newRow("other end tag over a written one") << "<p>|</p>" << "<b>x</i" << "<p><b>x</i|b></p>";
    }
    void typing()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        AppFixture app;
        setPage(app, before);
        type(app, keys);
        QCOMPARE(pageWithCaret(app), fetch<QString>("after"));
    }

    // Typing goes over what the aids wrote only while the caret has not left it: after the
    // caret moved away and back, or once the written text was stepped over, keys go in.
    // "←", "→", "⇱" and "⇲" are the arrow keys, Home and End.
    void typingOverEndsWhenTheCaretLeaves_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        QTest::newRow("completion, then away and back") << "<b>x|" << "</⇱⇲b" << "<b>x</b>b|";
        QTest::newRow("completion, then back and forth") << "<b>x|" << "</←→b>" << "<b>x</b>b>|";
        QTest::newRow("written end tag gone over, then back into it") << "<p>|</p>" << "<b>x</b>←>"
                                                                      << "<p><b>x</b>|></p>";
        QTest::newRow("before a written end tag, away and back") << "<p>|</p>" << "<b>←→</b>"
                                                                 << "<p><b></b>|</b></p>";
        QTest::newRow("into a written end tag, away and back") << "<p>|</p>" << "<b></←→b"
                                                               << "<p><b></b|b></p>";
        // Typing, deleting and new lines take the caret along: the end tag is still gone over.
        QTest::newRow("typing and deleting before a written end tag") << "<p>|</p>" << "<ul>x\b\n</ul>"
                                                                       << "<p><ul>\n</ul>|</p>";
    }
    void typingOverEndsWhenTheCaretLeaves()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        AppFixture app;
        setPage(app, before);
        const QHash<QChar, Qt::Key> moves{{u'←', Qt::Key_Left}, {u'→', Qt::Key_Right},
                                          {u'⇱', Qt::Key_Home}, {u'⇲', Qt::Key_End},
                                          {u'\b', Qt::Key_Backspace}, {u'\n', Qt::Key_Return}};
        for (const QChar key : keys) {
            if (moves.contains(key))
                QTest::keyClick(&app.memo, moves[key]);
            else
                type(app, key);
        }
        QCOMPARE(pageWithCaret(app), fetch<QString>("after"));
    }

    void closingTagIsOneUndoStepWithTheGreaterThan()
    {
        AppFixture app;
        setPage(app, QStringLiteral("<p>|</p>"));
        type(app, QStringLiteral("<em"));
        type(app, QStringLiteral(">"));
        QCOMPARE(app.text(), QStringLiteral("<p><em></em></p>"));
        app.memo.UndoLastEdit();
        QCOMPARE(app.text(), QStringLiteral("<p><em</p>"));
    }

    void closingTagsCanBeTurnedOff()
    {
        AppFixture app;
        QAction *option = app.form.action(QStringLiteral("Closetags1"));
        QVERIFY(option->isCheckable() && option->isChecked());
        QCOMPARE(option->parent()->objectName(), QStringLiteral("View1"));
        option->trigger();
        setPage(app, QStringLiteral("<div>|"));
        type(app, QStringLiteral("<b></"));
        QCOMPARE(app.text(), QStringLiteral("<div><b></"));
        option->trigger();
        type(app, QStringLiteral("<i>"));
        QCOMPARE(pageWithCaret(app), QStringLiteral("<div><b></<i>|</i>"));
    }

    void matchingTagMarkedAndJumpedTo()
    {
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<div|><p>a</p><br></div>"));
        app.form.TypingAids->RefreshMarks();
        QCOMPARE(marked(app, Mark::MatchingTag), (QList<std::pair<long long, long long>>{{1, 4}, {19, 22}}));
        QVERIFY(marked(app, Mark::UnmatchedTag).isEmpty());

        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), 19);
        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), 1);
        QCOMPARE(app.form.action(QStringLiteral("Matchingtag1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

        // The caret on a void element or in text marks nothing; an unmatched tag is marked so.
        app.memo.SetCaretPosition(15);
        app.form.TypingAids->RefreshMarks();
        QVERIFY(marked(app, Mark::MatchingTag).isEmpty());
        setPage(app, QStringLiteral("<section>\n<p|>a</section>"));
        app.form.TypingAids->RefreshMarks();
        QCOMPARE(marked(app, Mark::UnmatchedTag), (QList<std::pair<long long, long long>>{{11, 12}}));
        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), 12); // no partner: the caret stays
    }

    void aidsFarIntoALongPage()
    {
        // The aids read only the text near the caret and the lines shown; far into a page, what
        // they find is placed where it is in the page.
        AppFixture app;
        showWindow(app);
        QString rows;
        for (int i = 0; i < 8000; ++i)
            rows += QStringLiteral("<tr><td bgcolor=\"#00FF00\">cell</td></tr>\n");
        const QString head = QStringLiteral("<div>\n<table>\n");
        setPage(app, head + rows + QStringLiteral("</table>\n<p>|</div>"));
        const long long end = app.memo.CaretPosition();
        QVERIFY(end > 250'000);

        // Swatches of the last lines, at the values' places.
        app.form.TypingAids->RefreshMarks();
        const QList<TPlusMemo::MarkedRange> swatches = app.memo.Marks(Mark::ColourSwatch);
        QVERIFY(!swatches.isEmpty());
        const long long lastValue = app.memo.Bytes().lastIndexOf("#00FF00");
        QCOMPARE(swatches.last().begin, lastValue - 1);
        QCOMPARE(app.memo.SwatchColourAt(lastValue - 1), QColor(0, 255, 0));

        // An end tag, a completion list and its entry, where the caret is.
        type(app, QStringLiteral("<b cl"));
        QVERIFY(app.memo.CompletionListShown());
        choose(app);
        type(app, QStringLiteral("x"));
        QTest::keyClick(&app.memo, Qt::Key_Right);
        type(app, QStringLiteral(">"));
        QVERIFY(pageWithCaret(app).endsWith(QStringLiteral("</table>\n<p><b class=\"x\">|</b></div>")));
        type(app, QStringLiteral("</b>")); // goes over the end tag written for it
        QVERIFY(pageWithCaret(app).endsWith(QStringLiteral("<p><b class=\"x\"></b>|</div>")));
        type(app, QStringLiteral("</"));
        QVERIFY(pageWithCaret(app).endsWith(QStringLiteral("<p><b class=\"x\"></b></p>|</div>")));

        // The last row's cell pairs with its end tag.
        const long long cell = app.memo.Bytes().lastIndexOf("<td");
        app.memo.SetCaretPosition(cell + 1);
        app.form.TypingAids->RefreshMarks();
        const long long cellEnd = app.memo.Bytes().lastIndexOf("</td>");
        QCOMPARE(marked(app, Mark::MatchingTag),
                 (QList<std::pair<long long, long long>>{{cell + 1, cell + 3}, {cellEnd + 2, cellEnd + 4}}));

        // The division's end tag lies beyond what the marks read: the tag is marked alone, not
        // as unmatched, and Go to matching tag still finds its partner.
        app.memo.SetCaretPosition(1);
        app.form.TypingAids->RefreshMarks();
        QCOMPARE(marked(app, Mark::MatchingTag), (QList<std::pair<long long, long long>>{{1, 4}}));
        QVERIFY(marked(app, Mark::UnmatchedTag).isEmpty());
        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), app.memo.Bytes().lastIndexOf("</div>") + 2);
        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), 1);

        // The division's start tag lies far back from its end, yet "</" completes it, and the
        // jump from that end tag finds it.
        app.memo.SetCaretPosition(app.memo.Bytes().lastIndexOf("</div>"));
        type(app, QStringLiteral("</"));
        QVERIFY(pageWithCaret(app).endsWith(QStringLiteral("</p></div>|</div>")));
        app.trigger("Matchingtag1");
        QCOMPARE(app.memo.CaretPosition(), 1);
    }

    void marksFollowTheCaret()
    {
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<b>x</b> <i>y</i>|"));
        QTest::keyClick(&app.memo, Qt::Key_Left); // into "</i>"
        QTest::qWait(50);
        QCOMPARE(marked(app, Mark::MatchingTag), (QList<std::pair<long long, long long>>{{10, 11}, {15, 16}}));
    }

    void completionLists_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("elements") << "<body>|" << "<" << QStringList{"main", "picture", "track", "section"};
        QTest::newRow("elements by prefix") << "<body>|" << "<pi" << QStringList{"picture"};
        QTest::newRow("attributes") << "<img|" << " " << QStringList{"srcset", "alt", "class"};
        QTest::newRow("attributes of source") << "<picture>|" << "<source s" << QStringList{"srcset", "sizes"};
        QTest::newRow("attribute values") << "<track|" << " kind=\"" << QStringList{"subtitles", "captions"};
        QTest::newRow("CSS properties") << "<style>|</style>" << "p { back" << QStringList{"background", "background-color"};
        QTest::newRow("CSS values") << "<style>|</style>" << "p { display:" << QStringList{"flex", "grid", "inline-block"};
        QTest::newRow("style attribute values") << "<p|>" << " style=\"text-align: " << QStringList{"center", "justify"};
    }
    void completionLists()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QStringList, offered);
        AppFixture app;
        showWindow(app);
        setPage(app, before);
        type(app, keys);
        QVERIFY(app.memo.CompletionListShown());
        const QStringList shown = app.memo.ShownCompletionList();
        for (const QString &entry : offered)
            QVERIFY2(shown.contains(entry), qPrintable(entry + QStringLiteral(" not in ") + shown.join(u',').left(400)));
        // The highlighted entry's description is shown beside the list (the data describes
        // few of the fixed attribute values).
        if (QByteArray(QTest::currentDataTag()) != "attribute values")
            QVERIFY(!app.memo.ShownTip().isEmpty());
    }

    void listNarrowsAsTheWordGrows()
    {
        // The list holds only the entries that start with the word typed, narrowing as it
        // grows and widening again as it shrinks; a word that no entry starts with takes the
        // list away.
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<body>|"));
        const auto startingWith = [](const QStringList &entries, const QString &word) {
            return std::all_of(entries.begin(), entries.end(), [&word](const QString &e) { return e.startsWith(word); });
        };
        type(app, QStringLiteral("<"));
        const QStringList all = app.memo.ShownCompletionList();
        QVERIFY(all.contains(QStringLiteral("main")) && all.contains(QStringLiteral("section")));
        type(app, QStringLiteral("s"));
        const QStringList s = app.memo.ShownCompletionList();
        QVERIFY(s.contains(QStringLiteral("section")) && s.contains(QStringLiteral("span")));
        QVERIFY(s.size() < all.size() && startingWith(s, QStringLiteral("s")));
        type(app, QStringLiteral("ec"));
        QCOMPARE(app.memo.ShownCompletionList(), QStringList{QStringLiteral("section")});
        QCOMPARE(app.memo.HighlightedCompletion(), QStringLiteral("section"));
        QVERIFY(app.memo.ShownTip().startsWith(QStringLiteral("The section element")));
        QTest::keyClick(&app.memo, Qt::Key_Backspace);
        QTest::keyClick(&app.memo, Qt::Key_Backspace);
        QCOMPARE(app.memo.ShownCompletionList(), s);
        QCOMPARE(app.memo.HighlightedCompletion(), s.first());
        // The tip stands beside the list shown now, not over it.
        const QWidget *tip = app.memo.findChild<QLabel *>(QStringLiteral("CompletionTip"));
        QVERIFY(tip && tip->isVisible());
        for (const QListWidget *list : app.memo.findChildren<QListWidget *>()) {
            if (list->isVisible() && list->count() == s.size())
                QVERIFY(tip->geometry().left() >= list->mapToGlobal(QPoint(list->width(), 0)).x());
        }
        type(app, QStringLiteral("x"));
        QVERIFY(!app.memo.CompletionListShown());
        QVERIFY(!app.memo.TipShown());
        // Case does not matter; what is chosen is the entry as listed.
        setPage(app, QStringLiteral("<body>|</body>"));
        type(app, QStringLiteral("<PIC"));
        QCOMPARE(app.memo.ShownCompletionList(), QStringList{QStringLiteral("picture")});
        QCOMPARE(app.memo.HighlightedCompletion(), QStringLiteral("picture"));
        choose(app);
        QCOMPARE(pageWithCaret(app), QStringLiteral("<body><picture|</body>"));
        // A new word in the tag gets the list that fits it.
        setPage(app, QStringLiteral("<body>|"));
        type(app, QStringLiteral("<img s"));
        QVERIFY(!app.memo.ShownCompletionList().contains(QStringLiteral("img")));
        QVERIFY(app.memo.ShownCompletionList().contains(QStringLiteral("srcset")));
        QVERIFY(startingWith(app.memo.ShownCompletionList(), QStringLiteral("s")));
        QCOMPARE(app.memo.HighlightedCompletion(), QStringLiteral("sizes"));
    }

    void obsoleteEntriesLastAndMarked()
    {
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<body>|"));
        type(app, QStringLiteral("<"));
        const QStringList shown = app.memo.ShownCompletionList();
        const qsizetype center = shown.indexOf(QStringLiteral("center (obsolete)"));
        QVERIFY(center > shown.indexOf(QStringLiteral("wbr")));
        for (qsizetype i = center; i < shown.size(); ++i)
            QVERIFY2(shown[i].endsWith(QStringLiteral(" (obsolete)")), qPrintable(shown[i]));
    }

    void choosingAnEntryWritesIt()
    {
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<body>|</body>"));
        type(app, QStringLiteral("<pictu"));
        QCOMPARE(app.memo.HighlightedCompletion(), QStringLiteral("picture"));
        choose(app);
        QCOMPARE(pageWithCaret(app), QStringLiteral("<body><picture|</body>"));
        type(app, QStringLiteral("><img srcs"));
        choose(app);
        // An attribute comes with its quotes, the caret between them.
        QCOMPARE(pageWithCaret(app), QStringLiteral("<body><picture><img srcset=\"|\"</picture></body>"));

        setPage(app, QStringLiteral("<p style=\"|\">"));
        type(app, QStringLiteral("font-we"));
        choose(app);
        QCOMPARE(pageWithCaret(app), QStringLiteral("<p style=\"font-weight: |\">"));
        QVERIFY(app.memo.ShownCompletionList().contains(QStringLiteral("bold")));
    }

    // A CSS property taken from the list comes with ": "; the colon or blank typed by habit
    // right after it goes over what is there instead of doubling it, in a style attribute and
    // in a style sheet alike. "←" and "→" are the arrow keys.
    void cssPropertySeparatorTypedOver_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        const QString page = QStringLiteral("/tmp/page.htm");
        const QString sheet = QStringLiteral("/tmp/site.css");
        QTest::newRow("nothing typed") << page << "<p style=\"|\">" << "" << "<p style=\"color: |\">";
        QTest::newRow("colon") << page << "<p style=\"|\">" << ":" << "<p style=\"color: |\">";
        QTest::newRow("colon and blank") << page << "<p style=\"|\">" << ": red" << "<p style=\"color: red|\">";
        QTest::newRow("blank") << page << "<p style=\"|\">" << " red" << "<p style=\"color: red|\">";
        QTest::newRow("style sheet") << sheet << "h1 { |" << ": red;" << "h1 { color: red;|";
        QTest::newRow("second colon goes in") << page << "<p style=\"|\">" << "::" << "<p style=\"color: :|\">";
        QTest::newRow("after the caret left") << page << "<p style=\"|\">" << "←→:" << "<p style=\"color: :|\">";
    }
    void cssPropertySeparatorTypedOver()
    {
        AppFixture app;
        showWindow(app);
        app.form.Document->SetPath(fetch<QString>("path"));
        setPage(app, fetch<QString>("before"));
        type(app, QStringLiteral("colo"));
        QCOMPARE(app.memo.HighlightedCompletion(), QStringLiteral("color"));
        choose(app);
        for (const QChar key : fetch<QString>("keys")) {
            if (key == u'←' || key == u'→')
                QTest::keyClick(&app.memo, key == u'←' ? Qt::Key_Left : Qt::Key_Right);
            else
                type(app, key);
        }
        QCOMPARE(pageWithCaret(app), fetch<QString>("after"));
    }

    void endTagFromFarBackAcrossEdits()
    {
        // Tags in a comment opened further back than the aids read around the caret: only the
        // page read from its start tells that they are not markup. That reading is kept while
        // the page is left alone, and read again after an edit before it.
        AppFixture app;
        const QString paragraphs = QStringLiteral("<p>x\n").repeated(30000);
        setPage(app, QStringLiteral("<div><!--") + paragraphs + QStringLiteral("-->|"));
        // Opening alone reads nothing more; the first key typed starts the reading.
        QTest::qWait(300);
        QVERIFY(!app.form.TypingAids->OpenElementsLearnt());
        type(app, QStringLiteral(" "));
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());
        type(app, QStringLiteral("</"));
        QVERIFY2(app.text().endsWith(QStringLiteral("--> </div>")), qPrintable(app.text().right(20)));

        setPage(app, QStringLiteral("<div>") + paragraphs + QStringLiteral("-->|"));
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());
        type(app, QStringLiteral("</"));
        QVERIFY2(app.text().endsWith(QStringLiteral("--></p>")), qPrintable(app.text().right(20)));
        // The comment opened at the top: the paragraphs are in it now.
        app.memo.ReplaceRange(5, 5, QStringLiteral("<!--"));
        QVERIFY(!app.form.TypingAids->OpenElementsLearnt());
        app.memo.SetCaretPosition(app.memo.TextLength());
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());
        type(app, QStringLiteral("</"));
        QVERIFY2(app.text().endsWith(QStringLiteral("--></p></div>")), qPrintable(app.text().right(20)));
    }

    void recordReadFromTheFirstKeyOrClick_data()
    {
        QTest::addColumn<int>("key"); // 0: a mouse press in the text
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << int(Qt::ControlModifier);
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("mouse press") << 0 << 0;
    }
    void recordReadFromTheFirstKeyOrClick()
    {
        // Going to where one will type is the first step of typing: the record is read from
        // there on, while opening alone reads nothing.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("|<div>") + QStringLiteral("<p>x\n").repeated(30000));
        QTest::qWait(300);
        QVERIFY(!app.form.TypingAids->OpenElementsLearnt());
        if (key != 0)
            QTest::keyClick(&app.memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::mouseClick(app.memo.TextArea(), Qt::LeftButton, {}, QPoint(40, 5));
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());

        // The next page opened in the window waits for a key or click of its own.
        app.memo.LoadText(QByteArray("<div>") + QByteArray("<p>y\n").repeated(30000));
        QTest::qWait(300);
        QVERIFY(!app.form.TypingAids->OpenElementsLearnt());
        QTest::keyClick(&app.memo, Qt::Key_Down);
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());
    }

    void editWhileTheRecordIsReadIsHeeded()
    {
        // The record is read on a worker, a stretch at a time: an edit before the end of the
        // stretch being read (a comment opened at the top) throws that reading away.
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("<div>") + QStringLiteral("<p>x\n").repeated(1000000) + QStringLiteral("|"));
        QTest::keyClick(&app.memo, Qt::Key_End);
        QCoreApplication::processEvents(); // the first stretch goes to the worker
        app.memo.ReplaceRange(0, 0, QStringLiteral("<!--"));
        app.memo.SetCaretPosition(app.memo.TextLength());
        QTRY_VERIFY_WITH_TIMEOUT(app.form.TypingAids->OpenElementsLearnt(), 20000);
        type(app, QStringLiteral("</"));
        QVERIFY2(app.text().endsWith(QStringLiteral("<p>x\n</")), qPrintable(app.text().right(20)));
    }

    void endTagBeforeTheRecordIsRead_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ending");
        // More than a megabyte back, so that only a reading from the top tells what is open.
        const QString paragraphs = QStringLiteral("<p>x\n").repeated(250000);
        QTest::newRow("comment closed far down") << QStringLiteral("<div><!--") + paragraphs + QStringLiteral("-->|")
                                                 << QStringLiteral("--></div>");
        QTest::newRow("in a comment opened far back") << QStringLiteral("<div><!--") + paragraphs + QStringLiteral("|")
                                                      << QStringLiteral("<p>x\n</");
        QTest::newRow("script closed far down")
            << QStringLiteral("<div><script>'") + paragraphs + QStringLiteral("'</script>|") << QStringLiteral("</script></div>");
        QTest::newRow("paragraphs") << QStringLiteral("<div>") + paragraphs + QStringLiteral("|")
                                    << QStringLiteral("<p>x\n</p>");
    }
    void endTagBeforeTheRecordIsRead()
    {
        // "</" typed at once after opening, the record not read yet: it is read on up to the
        // caret there and then, and the answer is the one a reading from the top gives.
        QFETCH(QString, page);
        QFETCH(QString, ending);
        AppFixture app;
        setPage(app, page);
        QVERIFY(!app.form.TypingAids->OpenElementsLearnt());
        type(app, QStringLiteral("</"));
        QVERIFY2(app.text().endsWith(ending), qPrintable(app.text().right(20)));
        // What was read then is kept: the rest of the reading goes on from there.
        QTRY_VERIFY(app.form.TypingAids->OpenElementsLearnt());
    }

    void styleSheetPagesCompleteCss()
    {
        AppFixture app;
        showWindow(app);
        app.form.Document->SetPath(QStringLiteral("/tmp/site.css"));
        setPage(app, QStringLiteral("|"));
        type(app, QStringLiteral("h1 { colo"));
        QVERIFY(app.memo.ShownCompletionList().contains(QStringLiteral("color")));
        // A style sheet has no tags to close.
        setPage(app, QStringLiteral("a|"));
        type(app, QStringLiteral("<b>"));
        QCOMPARE(app.text(), QStringLiteral("a<b>"));
    }

    void wrapInTypedTag_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("link") << "a href=\"x\"" << "see <a href=\"x\">the page</a> now";
        QTest::newRow("unquoted class") << "span class=note" << "see <span class=note>the page</span> now";
    }
    void wrapInTypedTag()
    {
        QFETCH(QString, typed);
        AppFixture app;
        setPage(app, QStringLiteral("see |the page now"));
        app.memo.SetSelectionLength(8);
        app.platform.queueModal([typed](QDialog *d) {
            auto *box = dialogAs<InputBoxDialog>(d);
            QCOMPARE(box->windowTitle(), QStringLiteral("Wrap in tag"));
            QVERIFY(box->Edit->completer());
            answerInputBox(box, typed, QStringLiteral("ok"));
        });
        app.trigger("Wrapintag1");
        QCOMPARE(app.text(), fetch<QString>("result"));
        app.memo.UndoLastEdit();
        QCOMPARE(app.text(), QStringLiteral("see the page now"));
        QVERIFY(app.platform.drained());
    }

    // Return in the list of names takes the name picked there, else the name as typed, and
    // closes the box at once, as Return in the field does.
    void wrapInTagReturnInTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("result");
        QTest::newRow("picked") << "blockq" << true << "<blockquote>word</blockquote>";
        QTest::newRow("as typed") << "b" << false << "<b>word</b>";
    }
    void wrapInTagReturnInTheList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pick);
        AppFixture app;
        setPage(app, QStringLiteral("|word"));
        app.memo.SetSelectionLength(4);
        app.platform.queueModal([&](QDialog *d) {
            auto *box = dialogAs<InputBoxDialog>(d);
            box->Edit->clear();
            QTest::keyClicks(box->Edit, typed);
            QAbstractItemView *list = box->Edit->completer()->popup();
            QVERIFY(list->isVisible());
            if (pick)
                QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!box->isVisible());
            QCOMPARE(box->result(), int(QDialog::Accepted));
        });
        app.trigger("Wrapintag1");
        QCOMPARE(app.text(), fetch<QString>("result"));
        QVERIFY(app.platform.drained());
    }

    void wrapCancelledOrEmptyLeavesThePage()
    {
        AppFixture app;
        setPage(app, QStringLiteral("|word"));
        app.memo.SetSelectionLength(4);
        app.platform.queueModal([](QDialog *d) { answerInputBox(dialogAs<InputBoxDialog>(d), QStringLiteral("b"), QStringLiteral("cancel")); });
        app.trigger("Wrapintag1");
        app.platform.queueModal([](QDialog *d) { answerInputBox(dialogAs<InputBoxDialog>(d), QStringLiteral("  "), QStringLiteral("ok")); });
        app.platform.queueAnswer(MessageAnswer::Ok);
        app.trigger("Wrapintag1");
        QCOMPARE(app.text(), QStringLiteral("word"));
        QVERIFY(!app.document.Modified());
    }

    void swatches_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("swatchAt");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("bgcolor") << "<body bgcolor=\"#FF0000\">" << 14 << QColor(255, 0, 0);
        QTest::newRow("unquoted") << "<font color=navy>" << 11 << QColor(0, 0, 128);
        QTest::newRow("CSS rgb") << "<p style=\"color: rgb(0, 128, 0)\">" << 16 << QColor(0, 128, 0);
        QTest::newRow("style element") << "<style>\nh1 { background: #abc }\n</style>" << 24 << QColor(0xaa, 0xbb, 0xcc);
    }
    void swatches()
    {
        QFETCH(QString, page);
        QFETCH(int, swatchAt);
        QFETCH(QColor, colour);
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("|") + page);
        app.form.TypingAids->RefreshMarks();
        const QList<TPlusMemo::MarkedRange> swatches = app.memo.Marks(Mark::ColourSwatch);
        QCOMPARE(swatches.size(), 1);
        QCOMPARE(swatches[0].begin, swatchAt);
        QCOMPARE(swatches[0].end, swatchAt + 1);
        QCOMPARE(app.memo.SwatchColourAt(swatchAt), colour);
    }

    void swatchesOnlyForTheLinesShown()
    {
        AppFixture app;
        showWindow(app);
        QString page;
        for (int i = 0; i < 2000; ++i)
            page += QStringLiteral("<td bgcolor=\"#00FF00\">cell</td>\n");
        setPage(app, QStringLiteral("|") + page);
        app.form.TypingAids->RefreshMarks();
        const qsizetype shown = app.memo.Marks(Mark::ColourSwatch).size();
        QVERIFY(shown > 0);
        QVERIFY(shown < 200);
    }

    void colourValueChangedThroughThePicker_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QColor>("startsAt");
        QTest::addColumn<QString>("result");
        const QColor picked(0x12, 0x34, 0x56);
        QTest::newRow("hex") << "<body bgcolor=\"#FF|0000\">" << QColor(255, 0, 0) << "<body bgcolor=\"#123456\">";
        QTest::newRow("short hex lower") << "<p style=\"color:#a|bc\">" << QColor(0xaa, 0xbb, 0xcc) << "<p style=\"color:#123456\">";
        QTest::newRow("rgb") << "<style>p{color: rgb(0, 128, 0)|}</style>" << QColor(0, 128, 0) << "<style>p{color: rgb(18, 52, 86)}</style>";
        QTest::newRow("name without a name") << "<font color=|red>" << QColor(255, 0, 0) << "<font color=#123456>";
        Q_UNUSED(picked);
    }
    void colourValueChangedThroughThePicker()
    {
        QFETCH(QString, page);
        QFETCH(QColor, startsAt);
        AppFixture app;
        setPage(app, page);
        app.platform.queueModal([startsAt](QDialog *d) {
            ColourPicker *form = dialogAs<ColourPicker>(d);
            QCOMPARE(QColor(named<QScrollBar>(form, "redBar")->value(), named<QScrollBar>(form, "greenBar")->value(),
                            named<QScrollBar>(form, "blueBar")->value()),
                     startsAt);
            named<QScrollBar>(form, "redBar")->setValue(0x12);
            named<QScrollBar>(form, "greenBar")->setValue(0x34);
            named<QScrollBar>(form, "blueBar")->setValue(0x56);
            named<QPushButton>(form, "okButton")->click();
        });
        app.trigger("Editcolor1");
        QCOMPARE(app.text(), fetch<QString>("result"));
        app.memo.UndoLastEdit();
        QCOMPARE(app.text(), QString(page).remove(QLatin1Char('|')));

        // The Color... command still opens the picker at white.
        app.platform.queueModal([](QDialog *d) {
            ColourPicker *form = dialogAs<ColourPicker>(d);
            QCOMPARE(named<QScrollBar>(form, "redBar")->value() + named<QScrollBar>(form, "greenBar")->value()
                         + named<QScrollBar>(form, "blueBar")->value(),
                     3 * 255);
            named<QPushButton>(form, "cancelButton")->click();
        });
        app.trigger("Color1");
        QVERIFY(app.platform.drained());
    }

    void swatchDoubleClickOpensThePicker()
    {
        AppFixture app;
        showWindow(app);
        setPage(app, QStringLiteral("|<body text=\"navy\" bgcolor=white>"));
        app.form.TypingAids->RefreshMarks();
        const QList<TPlusMemo::MarkedRange> swatches = app.memo.Marks(Mark::ColourSwatch);
        QCOMPARE(swatches.size(), 2);
        queuePicker(app.platform, QColor(255, 0, 0));
        emit app.memo.DoubleClicked(swatches[1].begin);
        QCOMPARE(app.text(), QStringLiteral("<body text=\"navy\" bgcolor=red>"));
        // Cancel changes nothing; a double-click away from a swatch opens nothing.
        queuePicker(app.platform, QColor(0, 0, 0), false);
        emit app.memo.DoubleClicked(swatches[0].begin);
        emit app.memo.DoubleClicked(2);
        QCOMPARE(app.text(), QStringLiteral("<body text=\"navy\" bgcolor=red>"));
        QVERIFY(app.platform.drained());
    }

    void colourCommandAwayFromAColourSaysSo()
    {
        AppFixture app;
        setPage(app, QStringLiteral("<p>re|d</p>"));
        app.platform.queueAnswer(MessageAnswer::Ok);
        app.trigger("Editcolor1");
        QCOMPARE(app.platform.messages.size(), 1);
        QVERIFY(app.platform.messages[0].text.contains(QStringLiteral("color value")));
        QCOMPARE(app.text(), QStringLiteral("<p>red</p>"));
    }
};

QTEST_MAIN(TestHtmlTyping)
#include "test_html_typing.moc"
