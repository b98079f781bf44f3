// The page editor control: its operations, line ends of inserted text, change events, tag colouring.
#include "editor/memo_engine.h"
#include "editor/pair_lexer.h"
#include "editor/plus_memo.h"
#include "fetch.h"

#include <Qsci/qscilexer.h>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <limits>

using namespace velbrook;

class TestPlusMemo : public QObject {
    Q_OBJECT

    static void setText(TPlusMemo &memo, const QString &text)
    {
        memo.LoadText(text.toUtf8());
    }

    // Shown at a size, so that it lays out.
    static bool showAt(TPlusMemo &memo, QSize size)
    {
        memo.resize(size);
        memo.show();
        return QTest::qWaitForWindowExposed(&memo);
    }

    // Tags drawn in blue on white, as the main window sets them up; shown, so it lays out.
    static bool showWithTagColours(TPlusMemo &memo)
    {
        memo.SetPairHighlighting(true);
        memo.AddHighlightPair(QStringLiteral("<"), QStringLiteral(">"), QFont::Normal, false, 1, Qt::white, Qt::blue);
        return showAt(memo, QSize(400, 300));
    }

private slots:
    void selectionAndCaret()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("first\nsécond line\nthird"));
        QCOMPARE(memo.LineCount(), 3);
        QCOMPARE(memo.LineText(1), QStringLiteral("sécond line"));
        QCOMPARE(memo.LineText(3), QString());
        QCOMPARE(memo.LineText(-1), QString());

        memo.SetCaretLine(1);
        memo.SetCaretColumn(2); // after "sé": columns count characters, not bytes
        QCOMPARE(memo.CaretLine(), 1);
        QCOMPARE(memo.CaretColumn(), 2);
        memo.SetSelectionLength(4);
        QCOMPARE(memo.SelectedText(), QStringLiteral("cond"));
        memo.SetCaretColumn(2);
        memo.SetSelectionLength(-2);
        QCOMPARE(memo.SelectedText(), QStringLiteral("sé"));

        memo.SetCaretColumn(99); // clipped to the end of the line
        QCOMPARE(memo.CaretColumn(), 11);
        memo.SetCaretLine(99); // past the end: the last line
        QCOMPARE(memo.CaretLine(), 2);
        memo.SetSelectionLength(1000); // clipped to the text
        QCOMPARE(memo.SelectedText(), QStringLiteral("third"));
        memo.SetCaretLine(0);
        memo.SetSelectionLength(8);
        QCOMPARE(memo.SelectedText(), QStringLiteral("first\r\nsé"));

        memo.SelectAll();
        QCOMPARE(memo.CaretLine(), 2);
        QCOMPARE(memo.CaretColumn(), 5);
    }

    // The caret's column stays right however the caret moves and the text changes around it
    // (the column is counted from the last spot where it was known).
    void caretColumnFollowsMovesAndEdits()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("\U0001F600ab\u00E9cd\nline two\n\U0001F600\U0001F600xyz"));
        auto expectColumn = [&](int column) {
            QCOMPARE(memo.CaretColumn(), column);
            // A fresh count from the start of the line, as a check.
            const long caret = engineOf(memo).SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
            const long start = engineOf(memo).SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, memo.CaretLine());
            QCOMPARE(engineOf(memo).SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, start, caret), long(column));
        };
        memo.SetCaretColumn(5);
        expectColumn(5);
        memo.SetCaretColumn(2); // back along the line
        expectColumn(2);
        memo.SetCaretColumn(4);
        expectColumn(4);
        memo.ReplaceSelection(QStringLiteral("\U0001F601")); // typed at the caret
        expectColumn(5);
        memo.SetCaretColumn(1);
        memo.ReplaceSelection(QStringLiteral("zz")); // typed before the remembered spot
        memo.SetCaretColumn(7);
        expectColumn(7);
        QCOMPARE(memo.SelectedText(), QString());
        memo.SetSelectionLength(-1);
        QCOMPARE(memo.SelectedText(), QStringLiteral("\U0001F601"));
        memo.SetCaretColumn(8);
        expectColumn(8);
        memo.SetCaretLine(0);
        memo.SetCaretColumn(0);
        memo.ReplaceSelection(QStringLiteral("new line\r")); // the line now starts elsewhere
        expectColumn(0);
        memo.SetCaretLine(1);
        memo.SetCaretColumn(9);
        expectColumn(9);
        memo.SetCaretLine(3); // another line
        memo.SetCaretColumn(3);
        expectColumn(3);
        QCOMPARE(memo.SelectedText(), QString());
        memo.SetSelectionLength(2);
        QCOMPARE(memo.SelectedText(), QStringLiteral("yz"));
        memo.SelectAll(); // the end of the text
        expectColumn(5);
        memo.UndoLastEdit();
        memo.SetCaretLine(1);
        memo.SetCaretColumn(3);
        expectColumn(3);
        setText(memo, QStringLiteral("abc")); // a new text
        memo.SetCaretColumn(2);
        expectColumn(2);

        // Text changed before the caret while it stays put: deleted, undone, inserted, across a
        // line end and back.
        setText(memo, QStringLiteral("a\u00E9\U0001F600bc\nxy"));
        memo.SetCaretColumn(5);
        expectColumn(5);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_DELETERANGE, 1, 2); // the é, two bytes
        expectColumn(4);
        memo.UndoLastEdit(); // puts the caret after the é it brings back
        expectColumn(2);
        memo.SetCaretColumn(5);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_INSERTTEXT, 0UL, "\xF0\x9F\x98\x81z");
        expectColumn(7);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_INSERTTEXT, 0UL, "\n");
        QCOMPARE(memo.CaretLine(), 1);
        expectColumn(7);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_DELETERANGE, 0, 1);
        QCOMPARE(memo.CaretLine(), 0);
        expectColumn(7);
        // Deleted with undo off, as the editor's own unseen edits are: the engine does not say
        // what went, and what follows must not be taken for it (here "ab" for the é).
        setText(memo, QStringLiteral("\u00E9abcd"));
        memo.SetCaretColumn(5);
        expectColumn(5);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0UL);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_DELETERANGE, 0, 2);
        engineOf(memo).SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1UL);
        expectColumn(4);
        // Inserted in one operation: the engine says beforehand where, not what.
        setText(memo, QStringLiteral("\u00E9\u00E9\u00E9xyz"));
        memo.SetCaretColumn(6);
        expectColumn(6);
        memo.ReplaceRange(0, 0, QStringLiteral("ab"));
        memo.SelectAll();
        expectColumn(8);
    }

    void replaceSelection_data()
    {
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");
        QTest::newRow("plain") << "<b>x</b>" << "ab<b>x</b>cd" << 0 << 10;
        QTest::newRow("CR starts a line") << "1\r2" << "ab1\n2cd" << 1 << 1;
        QTest::newRow("CR LF is one line end") << "1\r\n2" << "ab1\n2cd" << 1 << 1;
        QTest::newRow("LF") << "1\n2" << "ab1\n2cd" << 1 << 1;
        QTest::newRow("CR LF CR is two") << "\r\n\r" << "ab\n\ncd" << 2 << 0;
    }
    void replaceSelection()
    {
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        TPlusMemo memo;
        setText(memo, QStringLiteral("abcd"));
        memo.SetCaretColumn(2);
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        memo.ReplaceSelection(inserted);
        QCOMPARE(memo.Text(), expected);
        QCOMPARE(memo.CaretLine(), fetch<int>("caretLine"));
        QCOMPARE(memo.CaretColumn(), fetch<int>("caretColumn"));
        QVERIFY(memo.SelectedText().isEmpty());
        QCOMPARE(changes.count(), 1);
    }

    void replacingASelectionIsOneChange()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("word"));
        memo.SelectAll();
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        memo.ReplaceSelection(QStringLiteral("<b>word</b>"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(memo.Text(), QStringLiteral("<b>word</b>"));

        // Nothing to replace and nothing to insert: no edit at all.
        memo.ReplaceSelection(QString());
        QCOMPARE(changes.count(), 1);

        // Typing over a selection is one change as well.
        memo.SelectAll();
        QTest::keyClick(&memo, Qt::Key_Z);
        QCOMPARE(memo.Text(), QStringLiteral("z"));
        QCOMPARE(changes.count(), 2);

        // Undoing it is a change too. (Ctrl+Z reaches it through the main window's Edit, Undo.)
        memo.UndoLastEdit();
        QCOMPARE(memo.Text(), QStringLiteral("<b>word</b>"));
        QCOMPARE(changes.count(), 3);
    }

    // Each change tells the first byte it touched; the bytes before it are as they were.
    void changesTellWhereTheyBegin()
    {
        struct Case {
            const char *what;
            std::function<void(TPlusMemo &)> edit;
            long long from;
        };
        const QString page = QStringLiteral("<p>one <b>two</b> three <b>four</b></p>");
        const QList<Case> cases = {
            {"a key typed", [](TPlusMemo &m) { m.SetCaretPosition(7); QTest::keyClick(&m, Qt::Key_X); }, 7},
            {"a range replaced", [](TPlusMemo &m) { m.ReplaceRange(10, 13, QStringLiteral("2")); }, 10},
            {"a selection deleted", [](TPlusMemo &m) { m.SetCaretPosition(4); m.SetSelectionLength(3); m.DeleteSelection(); }, 4},
            {"backspace", [](TPlusMemo &m) { m.SetCaretPosition(12); QTest::keyClick(&m, Qt::Key_Backspace); }, 11},
            {"replace all", [](TPlusMemo &m) { m.ReplaceAll(QStringLiteral("<b>"), QStringLiteral("<i>"), true, false); }, 7},
            {"undo of a later edit", [](TPlusMemo &m) { m.ReplaceRange(30, 30, QStringLiteral("x")); m.SetCaretPosition(0); m.UndoLastEdit(); }, 30},
            {"a text loaded", [&page](TPlusMemo &m) { m.LoadText(page.toUtf8()); }, 0},
        };
        for (const Case &c : cases) {
            TPlusMemo memo;
            setText(memo, page);
            QSignalSpy changes(&memo, &TPlusMemo::TextChangedFrom);
            c.edit(memo);
            QVERIFY2(!changes.isEmpty(), c.what);
            long long first = std::numeric_limits<long long>::max();
            for (const QList<QVariant> &change : changes)
                first = std::min(first, change.at(0).toLongLong());
            QVERIFY2(first == c.from, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.what)).arg(first)));
        }
    }

    void clearAllAndDelete()
    {
        TPlusMemo memo;
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        memo.ClearAll();
        QCOMPARE(changes.count(), 0);
        setText(memo, QStringLiteral("abc"));
        changes.clear();
        memo.DeleteSelection(); // nothing selected
        QCOMPARE(memo.Text(), QStringLiteral("abc"));
        memo.SetSelectionLength(2);
        memo.DeleteSelection();
        QCOMPARE(memo.Text(), QStringLiteral("c"));
        memo.ClearAll();
        QCOMPARE(memo.Text(), QString());
        QCOMPARE(memo.LineCount(), 1);
        QCOMPARE(changes.count(), 2);
    }

    void clipboardCarriesTheWholeText()
    {
        TPlusMemo memo;
        const QString big = QString(40000, QLatin1Char('x')) + QStringLiteral("\nend");
        setText(memo, big);
        memo.SelectAll();
        memo.CopySelection();
        QCOMPARE(QApplication::clipboard()->text(), big);
        memo.CutSelection();
        QCOMPARE(memo.Text(), QString());
        memo.PasteClipboard();
        QCOMPARE(memo.Text(), big);

        QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
        memo.ClearAll();
        memo.PasteClipboard();
        QCOMPARE(memo.Text(), QStringLiteral("a\nb"));
    }

    // Loading text replaces it as one change, raised at once even inside another operation's
    // change (a page opened from a drop on the text), with the caret at the start and no undo.
    void loadText()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("old\ntext"));
        memo.SetCaretLine(1);
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        memo.LoadText(QByteArray("caf\xC3\xA9\nb"));
        QCOMPARE(memo.Text(), QStringLiteral("café\nb"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(memo.CaretLine(), 0);
        QCOMPARE(memo.CaretColumn(), 0);
        QVERIFY(!memo.CanUndo());

        // Handed over in pieces: a character may be cut between two of them.
        memo.LoadText(6, [](const TPlusMemo::TextSink &sink) {
            sink("ca");
            sink("f\xC3");
            sink("\xA9!");
        });
        QCOMPARE(memo.Text(), QStringLiteral("café!"));
        QCOMPARE(changes.count(), 2);

        // Inside a key's change, the load's own event still comes before the load returns.
        int changesSeenAfterLoad = -1;
        memo.SetTypingCompleter([&](QChar) {
            memo.LoadText(QByteArray("loaded"));
            changesSeenAfterLoad = int(changes.count());
            return TPlusMemo::TypedCompletion{};
        });
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_X);
        QCOMPARE(changesSeenAfterLoad, 3);
    }

    // Undo and redo that walk back to the text as it was when the save point was set are at it
    // again; a text loaded since is not, as it has no history back to it.
    void savePoint()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("abc"));
        QVERIFY(!memo.AtSavePoint());
        memo.SetSavePoint();
        QVERIFY(memo.AtSavePoint());
        memo.SetCaretPosition(3);
        memo.ReplaceSelection(QStringLiteral("d"));
        memo.ReplaceSelection(QStringLiteral("e"));
        QVERIFY(!memo.AtSavePoint());
        memo.UndoLastEdit();
        QVERIFY(!memo.AtSavePoint());
        memo.UndoLastEdit();
        QVERIFY(memo.AtSavePoint());
        memo.Redo();
        QVERIFY(!memo.AtSavePoint());

        memo.SetSavePoint(); // at "abcd"
        memo.UndoLastEdit();
        QVERIFY(!memo.AtSavePoint());
        memo.Redo();
        QVERIFY(memo.AtSavePoint());

        setText(memo, QStringLiteral("abcd"));
        QVERIFY(!memo.AtSavePoint());
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("foundAt"); // -1: not found
        QTest::newRow("A to Z folded") << "xABCx" << 0 << "abc" << false << false << 1;
        QTest::newRow("match case") << "xABCx abc" << 0 << "abc" << true << false << 6;
        QTest::newRow("only before the caret") << "abc x" << 2 << "abc" << false << false << -1;
        QTest::newRow("not across lines") << "ab\ncd" << 0 << "b\r\nc" << false << false << -1;
        QTest::newRow("accents compared exactly") << "É é" << 0 << "é" << false << false << 2;
        QTest::newRow("empty never found") << "abc" << 0 << "" << false << false << -1;
        QTest::newRow("inside a word") << "concatenate cat" << 0 << "cat" << false << false << 3;
        QTest::newRow("whole word") << "concatenate cat" << 0 << "cat" << false << true << 12;
        QTest::newRow("many lower-case starts") << QString(5000, QLatin1Char('a')) + "AB" << 0 << "ab" << false << false << 5000;
    }
    void search()
    {
        QFETCH(QString, find);
        QFETCH(int, foundAt);
        TPlusMemo memo;
        setText(memo, fetch<QString>("text"));
        memo.SetCaretColumn(fetch<int>("caret"));
        const bool found = memo.SearchText(find, true, fetch<bool>("matchCase"), fetch<bool>("wholeWord"));
        QCOMPARE(found, foundAt >= 0);
        if (found) {
            QCOMPARE(memo.SelectedText().toLower(), find.toLower());
            QCOMPARE(memo.CaretColumn(), foundAt + find.size());
        } else {
            QVERIFY(memo.SelectedText().isEmpty());
        }
    }

    // Whole words end at any character that is not a letter, digit or "_" of some script.
    void searchWholeWordsOfAnyScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("foundAt"); // index in the text; -1: not found
        QTest::newRow("curly quotes") << "one \u201Ccat\u201D two" << "cat" << 5;
        QTest::newRow("guillemets") << "\u00ABcat\u00BB" << "cat" << 1;
        QTest::newRow("em dash and en dash") << "dog\u2014cat\u2013" << "cat" << 4;
        QTest::newRow("no-break spaces") << "a\u00A0cat\u00A0b" << "cat" << 2;
        QTest::newRow("emoji") << "\U0001F600cat\U0001F600" << "cat" << 2;
        QTest::newRow("accented letter before") << "\u00E9cat cat" << "cat" << 5;
        QTest::newRow("accented letter after") << "cat\u00F1 cat" << "cat" << 5;
        QTest::newRow("Cyrillic word inside a longer one") << "\u043A\u043E\u0442\u0438\u043A \u00AB\u043A\u043E\u0442\u00BB"
                                                       << "\u043A\u043E\u0442" << 7;
        QTest::newRow("Han character is a letter") << "\u732Bcat" << "cat" << -1;
        QTest::newRow("combining accent belongs to the word") << "cat\u0301 cat" << "cat" << 5;
        QTest::newRow("Arabic-Indic digit") << "cat\u0663 (cat)" << "cat" << 6;
        QTest::newRow("punctuation in the word found") << "x \u201Cend\u201D." << "\u201Cend\u201D" << 2;
    }
    void searchWholeWordsOfAnyScript()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, foundAt);
        TPlusMemo memo;
        setText(memo, text);
        memo.SetCaretColumn(0);
        const bool found = memo.SearchText(find, true, false, true);
        QCOMPARE(found, foundAt >= 0);
        if (found) {
            QCOMPARE(memo.SelectedText(), find);
            QCOMPARE(memo.CaretColumn(), TPlusMemo::ColumnOf(text, foundAt + find.size()));
        }
    }

    void searchBackward()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("ab ab ab"));
        memo.SetCaretColumn(7);
        QVERIFY(memo.SearchText(QStringLiteral("AB"), false, false));
        QCOMPARE(memo.CaretColumn(), 5);
        QVERIFY(memo.SearchText(QStringLiteral("ab"), false, false));
        QCOMPARE(memo.CaretColumn(), 2);
    }

    void firstLineContaining()
    {
        TPlusMemo memo;
        setText(memo, QStringLiteral("a\n<HEAD>\n</Head>\n</head>"));
        QCOMPARE(memo.FirstLineContaining(QStringLiteral("</head>")), 2);
        QCOMPARE(memo.FirstLineContaining(QStringLiteral("<body")), -1);
    }

    void tagColouring()
    {
        TPlusMemo memo;
        QVERIFY(showWithTagColours(memo));
        auto styles = [&memo](const QString &text) {
            memo.SelectAll();
            memo.ReplaceSelection(text);
            engineOf(memo).SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
            QString out;
            const int length = int(engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
            for (int pos = 0; pos < length; ++pos)
                out += engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos) ? QLatin1Char('T') : QLatin1Char('.');
            return out;
        };
        QCOMPARE(styles(QStringLiteral("a<b>c")), QStringLiteral(".TTT."));
        QCOMPARE(styles(QStringLiteral("a<b\nc>d")), QStringLiteral(".TTTTT."));
        QCOMPARE(styles(QStringLiteral("x<y\nzz")), QStringLiteral(".TTTTT"));
        QCOMPARE(styles(QStringLiteral("a>b<>c")), QStringLiteral("...TT."));
        QCOMPARE(engineOf(memo).lexer()->color(1), QColor(Qt::blue));
        QCOMPARE(engineOf(memo).lexer()->paper(1), QColor(Qt::white));

        // Styling restarts in the middle: a range that starts inside a tag stays a tag.
        styles(QStringLiteral("<aaaa>b"));
        engineOf(memo).SendScintilla(QsciScintillaBase::SCI_COLOURISE, 3UL, -1L);
        QCOMPARE(engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 4UL), 1L);
        QCOMPARE(engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 6UL), 0L);
    }

    void longLinesAreColouredInPieces()
    {
        // A long line (a minified page) is coloured in short pieces that alternate between a
        // style and its twin: the same colours as ever, and no piece splits a character from
        // its accents or an emoji sequence.
        TPlusMemo memo;
        QVERIFY(showWithTagColours(memo));
        const QString unit = QStringLiteral("<p class=\"a b\">Cafe\u0301 12 \U0001F469\u200D\U0001F4BB x</p>");
        QString text;
        while (text.size() < 3 * PairLexer::kLongLine)
            text += unit;
        const QString page = QStringLiteral("<b>short</b>\n") + text + QStringLiteral("\n<i>short</i>");
        memo.SelectAll();
        memo.ReplaceSelection(page);
        engineOf(memo).SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        const QByteArray bytes = memo.Bytes().toByteArray();
        const auto styleAt = [&memo](qsizetype pos) { return int(engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos)); };
        bool inTag = false;
        int twins = 0;
        for (qsizetype pos = 0; pos < bytes.size(); ++pos) {
            if (bytes[pos] == '<')
                inTag = true;
            const int style = styleAt(pos);
            twins += style >= PairLexer::kTwinOffset;
            QCOMPARE(PairLexer::baseStyle(style), inTag ? 1 : 0);
            QCOMPARE(engineOf(memo).lexer()->color(style), inTag ? QColor(Qt::blue) : engineOf(memo).lexer()->color(0));
            QCOMPARE(engineOf(memo).lexer()->paper(style), QColor(Qt::white));
            QCOMPARE(engineOf(memo).lexer()->font(style), engineOf(memo).lexer()->font(PairLexer::baseStyle(style)));
            // A byte that continues a character, an accent or a joiner stays in its piece.
            if (pos > 0 && (static_cast<unsigned char>(bytes[pos]) & 0x80))
                QCOMPARE(style, styleAt(pos - 1));
            if (bytes[pos] == '>')
                inTag = false;
        }
        QVERIFY(twins > 1000);
        // Short lines keep one run per stretch.
        QCOMPARE(styleAt(1), 1);
        QCOMPARE(styleAt(4), 0);
        QCOMPARE(styleAt(bytes.size() - 2), 1);
        // Typed into the middle of the long line, the colours follow the text as before.
        memo.SetCaretPosition(bytes.size() / 2);
        memo.ReplaceSelection(QStringLiteral("<"));
        engineOf(memo).SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(PairLexer::baseStyle(styleAt(bytes.size() / 2)), 1);
        QCOMPARE(PairLexer::baseStyle(styleAt(bytes.size() / 2 + 1)), 1);
    }

    void aFarJumpColoursWhatTheWindowShows()
    {
        // Far beyond what is coloured, the lines shown are coloured from the tag open at their
        // start, read back: here one opened before the window and closed in it, a long line,
        // and a tag left open at the end. What lies between is coloured when it is shown, and an edit far
        // before the window changes the colours in it.
        TPlusMemo memo;
        QVERIFY(showWithTagColours(memo));
        QByteArray page;
        while (page.size() < 3 * PairLexer::kWholeRangeBelow)
            page += "<tr><td class=\"a\">cell</td></tr>\n";
        const qsizetype openTag = page.size();
        page += "<p title='x'\n";
        for (int i = 0; i < 200; ++i)
            page += "inside\n";
        page += "still>after <b>bold</b>\n";
        page += QByteArray("<a href=x>link</a> ").repeated(200) + "\n"; // a long line, in pieces
        page += "<i\nopen\n";
        memo.LoadText(page);

        const auto expected = [](QByteArrayView bytes) {
            QByteArray tags;
            bool inTag = false;
            for (const char c : bytes) {
                inTag = inTag || c == '<';
                tags += inTag ? 'T' : '.';
                inTag = inTag && c != '>';
            }
            return tags;
        };
        const auto styleAt = [&memo](long long pos) {
            return PairLexer::baseStyle(int(engineOf(memo).SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos)));
        };
        const auto shownAsExpected = [&] {
            memo.TextArea()->repaint();
            const QByteArray tags = expected(memo.Bytes());
            const QList<TPlusMemo::Stretch> shown = memo.VisibleStretches();
            if (shown.isEmpty())
                return false;
            for (long long pos = shown.first().from; pos < shown.last().to; ++pos) {
                if (styleAt(pos) != (tags[pos] == 'T' ? 1 : 0)) {
                    qWarning("byte %lld coloured %d", pos, styleAt(pos));
                    return false;
                }
            }
            return true;
        };

        const qsizetype lastInside = page.lastIndexOf("inside");
        memo.SetCaretLine(memo.LineCount() - 1);
        QVERIFY(shownAsExpected());
        QCOMPARE(styleAt(lastInside), 1);
        QVERIFY(memo.TagColouredOn(memo.LineCount() - 4));
        const int middleLine = memo.LineCount() / 2;
        QVERIFY(!memo.TagColouredOn(middleLine)); // jumped over, not coloured

        memo.SetCaretLine(middleLine);
        QVERIFY(shownAsExpected());
        QVERIFY(memo.TagColouredOn(middleLine));

        // The tag that held the lines is closed where it opens: they are text now.
        memo.ReplaceRange(openTag + 2, openTag + 2, QStringLiteral(">"));
        memo.SetCaretLine(memo.LineCount() - 1);
        QVERIFY(shownAsExpected());
        QCOMPARE(styleAt(lastInside + 1), 0);
    }

    void roomForInsertionsFollowsAFarCaret()
    {
        // When the caret goes far from where the engine keeps its gap, the gap
        // follows it once the events are handled, unseen: the text, selection and undo history
        // stay, and no change is raised.
        TPlusMemo memo;
        QVERIFY(showAt(memo, QSize(400, 300)));
        QByteArray page;
        while (page.size() < 3 * (1 << 20))
            page += "<tr><td>cell</td></tr>\n";
        memo.LoadText(page);
        memo.SetCaretPosition(4);
        memo.ReplaceSelection(QStringLiteral("ab"));
        QCOMPARE(memo.InsertionRoomAt(), 6);
        const QByteArray edited = memo.Bytes().toByteArray();
        QCOMPARE(memo.InsertionRoomAt(), edited.size()); // handing out the bytes moved it

        memo.SetCaretPosition(8);
        QTRY_COMPARE(memo.InsertionRoomAt(), 8);
        QByteArray copy("before:");
        memo.AppendBytes(0, memo.TextLength(), copy); // copied on both sides of the room
        QCOMPARE(copy, "before:" + edited);
        QCOMPARE(memo.InsertionRoomAt(), 8);
        QSignalSpy changes(&memo, &TPlusMemo::Change);
        QSignalSpy pieces(&memo, &TPlusMemo::TextChangedFrom);
        const long long far = edited.size() - 100;
        memo.SetCaretPosition(far);
        memo.SetSelectionLength(-7);
        const TPlusMemo::CaretState selection = memo.Caret();
        QTRY_COMPARE(memo.InsertionRoomAt(), selection.caret);
        QCOMPARE(memo.Caret().anchor, selection.anchor);
        QCOMPARE(memo.Caret().caret, selection.caret);
        QCOMPARE(memo.BytesBetween(0, memo.TextLength()), QByteArrayView(edited));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(pieces.count(), 0);
        QVERIFY(!memo.CanRedo());
        memo.UndoLastEdit();
        QCOMPARE(memo.Bytes(), QByteArrayView(page));
        QVERIFY(!memo.CanUndo());

        // While a command gathers its edits into one undo step (its dialog may be up), the room
        // stays where it is, and the step stays one.
        {
            TPlusMemo::UndoStep step(memo);
            memo.ReplaceRange(0, 0, QStringLiteral("a"));
            memo.SetCaretPosition(far);
            QTest::qWait(50);
            QCOMPARE(memo.InsertionRoomAt(), 1);
            memo.ReplaceRange(far, far, QStringLiteral("b"));
        }
        memo.UndoLastEdit();
        QCOMPARE(memo.Bytes(), QByteArrayView(page));

        // An edit of a long line (a minified page) makes the engine measure all of it again:
        // there the room stays, and the first key pays for it.
        memo.LoadText(QByteArray("<td>cell</td>").repeated(90000));
        memo.SetCaretPosition(memo.TextLength());
        QTest::qWait(50);
        QCOMPARE(memo.InsertionRoomAt(), 0);
    }

    void textMarksOnALongLine()
    {
        // Many marks on one long line, given out of order, land at their columns.
        TPlusMemo memo;
        QString line;
        for (int i = 0; i < 4000; ++i)
            line += i % 2 ? QStringLiteral("a") : QStringLiteral("\u00E9");
        setText(memo, QStringLiteral("x\n") + line + QStringLiteral("\nend"));
        QList<TPlusMemo::TextMark> marks;
        for (int column : {3999, 5, 2000, 0, 3000, 7000})
            marks.append({1, column, 1, false, QStringLiteral("at %1").arg(column)});
        marks.append({2, 1, 1, true, QStringLiteral("end")});
        memo.SetTextMarks(marks);
        for (int column : {3999, 5, 2000, 0, 3000})
            QCOMPARE(memo.TextMarkMessages(1, column), QStringLiteral("at %1").arg(column));
        QCOMPARE(memo.TextMarkMessages(1, 6), QString());
        QCOMPARE(memo.TextMarkMessages(2, 1), QStringLiteral("end"));
    }

    // Go to line, a problem's row and a page opened again put the line in the middle third of
    // the window, whether it was out of sight or at an edge; one there already stays put.
    void jumpsPutTheLineInTheMiddleThird_data()
    {
        QTest::addColumn<double>("at"); // where the line is before, in window heights from its top
        QTest::addColumn<bool>("toColumn"); // a jump to a character (a problem) or to a line
        const std::pair<const char *, double> places[] = {
            {"on the bottom edge", 0.99}, {"on the top edge", 0.0}, {"far below", 6.0},
            {"far above", -4.0}, {"in the middle already", 0.5}};
        for (const auto &[place, at] : places) {
            QTest::addRow("line %s", place) << at << false;
            QTest::addRow("character %s", place) << at << true;
        }
    }
    void jumpsPutTheLineInTheMiddleThird()
    {
        TPlusMemo memo;
        QVERIFY(showAt(memo, QSize(400, 300)));
        QStringList lines;
        for (int n = 0; n < 2000; ++n)
            lines << QStringLiteral("line %1").arg(n);
        setText(memo, lines.join(QLatin1Char('\n')));
        const auto sci = [&memo](unsigned int message, unsigned long value = 0) {
            return int(engineOf(memo).SendScintilla(message, value));
        };
        const int shown = sci(QsciScintillaBase::SCI_LINESONSCREEN);
        QVERIFY(shown >= 9);
        const int top = 1000;
        memo.SetFirstVisibleLine(top);
        QCOMPARE(memo.FirstVisibleLine(), top);
        const int target = top + int(fetch<double>("at") * shown);
        if (fetch<bool>("toColumn"))
            memo.GoToPosition(target, 3);
        else
            memo.GoToLine(target);
        QCOMPARE(memo.CaretLine(), target);
        const int fromTop = target - memo.FirstVisibleLine();
        QVERIFY2(fromTop >= shown / 3 && fromTop < shown - shown / 3,
                 qPrintable(QStringLiteral("%1 lines from the top of %2").arg(fromTop).arg(shown)));
        if (fetch<double>("at") == 0.5)
            QCOMPARE(memo.FirstVisibleLine(), top);
    }

    void aLongLineShowsOnlyItsPartInTheWindow()
    {
        TPlusMemo memo;
        QVERIFY(showAt(memo, QSize(400, 200)));
        const QString longLine = QStringLiteral("<td>x</td>").repeated(5000);
        setText(memo, QStringLiteral("<p>one</p>\n") + longLine + QStringLiteral("\n<p>three</p>"));
        const long long longStart = 11;
        const long long longEnd = longStart + longLine.size();
        QList<TPlusMemo::Stretch> shown = memo.VisibleStretches();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].from, 0);
        QCOMPARE(shown[0].to, 10);
        QVERIFY(!shown[0].partOfLine);
        QVERIFY(shown[1].partOfLine);
        QCOMPARE(shown[1].from, longStart);
        QVERIFY2(shown[1].to > longStart + 40 && shown[1].to < longStart + 1024, qPrintable(QString::number(shown[1].to)));
        QCOMPARE(shown[2].from, longEnd + 1);

        // Scrolled to the long line's end, the short lines show their starts, the long one its end.
        memo.SetCaretPosition(longEnd);
        QApplication::processEvents();
        shown = memo.VisibleStretches();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1].to, longEnd);
        QVERIFY2(shown[1].from > longEnd - 1024, qPrintable(QString::number(shown[1].from)));
    }

    void onlyMarksNearTheWindowAreDrawn()
    {
        // The engine draws every mark of each line it shows, so of a long line only the marks
        // around the window are drawn; every mark still answers with its message.
        TPlusMemo memo;
        QVERIFY(showAt(memo, QSize(400, 200)));
        const QString line = QStringLiteral("<td>x</td>").repeated(20000);
        setText(memo, line + QStringLiteral("\nend")); // a short line shown below it
        QList<TPlusMemo::TextMark> marks;
        for (int column = 0; column < line.size(); column += 10)
            marks.append({0, column, 4, column % 20 == 0, QStringLiteral("at %1").arg(column)});
        memo.SetTextMarks(marks);
        QList<long long> drawn = memo.TextMarksDrawn();
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(drawn.first(), 0);
        // Along the line, only marks in and just beside the window: each squiggle drawn off its
        // sides costs as much as one in it.
        QVERIFY2(drawn.last() < 1024, qPrintable(QString::number(drawn.last())));
        QCOMPARE(memo.TextMarkMessages(0, 150000), QStringLiteral("at 150000"));
        QCOMPARE(memo.TextMarkMessages(0, 150010), QStringLiteral("at 150010"));

        // Going to the end of the line draws the marks there.
        memo.SetCaretPosition(line.size());
        QApplication::processEvents();
        drawn = memo.TextMarksDrawn();
        QCOMPARE(drawn.last(), line.size() - 10);
        QVERIFY2(drawn.first() > line.size() - 1024, qPrintable(QString::number(drawn.first())));

        // Removing most of the line brings marks into the window that were far from it.
        memo.ReplaceRange(0, line.size() - 100, QString());
        QApplication::processEvents();
        drawn = memo.TextMarksDrawn();
        QCOMPARE(drawn.first(), 0);
        QCOMPARE(drawn.size(), 10);
        QCOMPARE(memo.TextMarkMessages(0, 0), QStringLiteral("at %1").arg(line.size() - 100));
    }
};

QTEST_MAIN(TestPlusMemo)
#include "test_plus_memo.moc"
