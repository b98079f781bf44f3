// The page document driven on its own, with no window: open, save, encodings, line ends, the
// file's fingerprint and another program's changes, recovery copies, the picked folder.
#include "document/page_document.h"
#include "editor/plus_memo.h"
#include "fetch.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace velbrook;

namespace {

// A document over an editor that is never shown, its recovery copies in a folder of the test's.
struct Page {
    explicit Page(const QString &recoveryFolder)
        : document(text, std::make_unique<RecoveryStore>(recoveryFolder))
    {
    }
    TPlusMemo text;
    PageDocument document;
};

bool never()
{
    return false;
}

bool always()
{
    return true;
}

} // namespace

class TestPageDocument : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString recoveryFolder() const { return m_dir.filePath(QStringLiteral("recovery")); }
    // A save with no generator stamp and no question about characters.
    PageDocument::SaveOptions plainSave() const { return {QString(), path(QStringLiteral("backups")), {}}; }
    // Opens the bytes as a page file (one that looks binary too).
    void open(Page &page, const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("opened.htm"));
        writeBytes(file, bytes);
        QCOMPARE(page.document.Open(file, always).result, PageDocument::OpenResult::Opened);
    }

private slots:
    void startsUntitledInTheStartFolder()
    {
        Page page(recoveryFolder());
        QCOMPARE(page.document.Path(), QStringLiteral("Untitled"));
        QVERIFY(page.document.IsUntitled());
        QCOMPARE(page.document.FilePath(), QString());
        QVERIFY(!page.document.Modified());
        QCOMPARE(page.document.PickedFolder(), QDir::currentPath());
        QCOMPARE(page.document.Folder(), QDir::currentPath());
    }

    // Each file opens in its own encoding and line ends and saves back to the same bytes.
    void openAndSaveKeepTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("utf-8, CR LF") << QByteArray("<p>caf\xc3\xa9</p>\r\n<p>b</p>")
                                      << QStringLiteral("<p>café</p>\n<p>b</p>") << QStringLiteral("UTF-8 · CRLF");
        QTest::newRow("utf-8 with a byte order mark, LF")
            << QByteArray("\xef\xbb\xbf<p>\xe2\x82\xac</p>\n<p>b</p>\n") << QStringLiteral("<p>€</p>\n<p>b</p>\n")
            << QStringLiteral("UTF-8 · LF");
        QTest::newRow("declared latin-1")
            << QByteArray("<meta charset=iso-8859-1><p>caf\xe9</p>\r\n")
            << QStringLiteral("<meta charset=iso-8859-1><p>café</p>\n") << QString();
        QTest::newRow("windows-1252 guessed") << QByteArray("\x93quoted\x94 \x80\r\n")
                                             << QStringLiteral("“quoted” €\n") << QString();
    }
    void openAndSaveKeepTheFile()
    {
        const QByteArray bytes = fetch<QByteArray>("bytes");
        const QString file = path(QStringLiteral("page.htm"));
        writeBytes(file, bytes);
        Page page(recoveryFolder());
        QSignalSpy paths(&page.document, &PageDocument::PathChanged);
        const PageDocument::Opening opening = page.document.Open(file, never);
        QCOMPARE(opening.result, PageDocument::OpenResult::Opened);
        QCOMPARE(page.text.Text(), fetch<QString>("text"));
        QCOMPARE(page.document.Path(), file);
        QCOMPARE(paths.count(), 1);
        QVERIFY(!page.document.Modified());
        QVERIFY(!page.document.ReadOnly());
        if (!fetch<QString>("status").isEmpty())
            QCOMPARE(page.document.Encoding().statusText(), fetch<QString>("status"));

        const QString copy = path(QStringLiteral("copy.htm"));
        QVERIFY(page.document.FileBytes(UnencodableCharacters::Refuse));
        QCOMPARE(page.document.Save(copy, plainSave()), PageDocument::SaveResult::Saved);
        QCOMPARE(readBytes(copy), bytes);
        QCOMPARE(page.document.Path(), copy);
        QCOMPARE(paths.count(), 2);
        QVERIFY(page.document.UnchangedOnDisk());
    }

    void openRefusesWhatItCannotRead()
    {
        Page page(recoveryFolder());
        page.text.ReplaceSelection(QStringLiteral("kept"));
        page.document.SetModified(false);
        QCOMPARE(page.document.Open(path(QStringLiteral("missing.htm")), never).result,
                 PageDocument::OpenResult::CannotOpen);
        QCOMPARE(page.document.Open(m_dir.path(), never).result, PageDocument::OpenResult::CannotOpen);
        QCOMPARE(page.text.Text(), QStringLiteral("kept"));
        QVERIFY(page.document.IsUntitled());

        // A file that looks binary opens only when the user says so.
        const QString binary = path(QStringLiteral("picture.htm"));
        writeBytes(binary, QByteArray("GIF89a\0\0\0\x01\x02", 11));
        int asked = 0;
        const PageDocument::Opening declined = page.document.Open(binary, [&] { ++asked; return false; });
        QCOMPARE(declined.result, PageDocument::OpenResult::Declined);
        QVERIFY(!declined.textLost);
        QCOMPARE(page.text.Text(), QStringLiteral("kept"));
        QCOMPARE(page.document.Open(binary, [&] { ++asked; return true; }).result, PageDocument::OpenResult::Opened);
        QCOMPARE(asked, 2);
        QVERIFY(page.document.Binary());
    }

    // The modified state follows edits and saves, and is signalled once per change of it.
    void modifiedStateAndLineEnds()
    {
        const QString file = path(QStringLiteral("ends.htm"));
        writeBytes(file, "a\r\nb");
        Page page(recoveryFolder());
        QCOMPARE(page.document.Open(file, never).result, PageDocument::OpenResult::Opened);
        QSignalSpy modified(&page.document, &PageDocument::ModifiedChanged);
        page.text.ReplaceSelection(QStringLiteral("x"));
        page.text.ReplaceSelection(QStringLiteral("y"));
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.last().at(0).toBool(), true);

        page.document.SetModified(false);
        page.document.SetLineEnds(LineEnds::CrLf); // as it is: no change
        QVERIFY(!page.document.Modified());
        page.document.SetLineEnds(LineEnds::Lf);
        QVERIFY(page.document.Modified());
        QCOMPARE(modified.count(), 3);
        QCOMPARE(page.document.Save(file, plainSave()), PageDocument::SaveResult::Saved);
        QCOMPARE(readBytes(file), QByteArray("xya\nb"));
        QVERIFY(!page.document.Modified());
        QCOMPARE(modified.count(), 4);
        // Taking an edit back after the save is a change of the saved page too.
        page.text.UndoLastEdit();
        QVERIFY(page.document.Modified());
        QCOMPARE(modified.count(), 5);
    }

    // Every line end is read as one; the file is written back with CR LF between lines unless
    // every line ended with LF alone, with no line end added after the last.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("empty") << QByteArray() << "" << QByteArray();
        QTest::newRow("LF kept") << QByteArray("a\nb") << "a\nb" << QByteArray("a\nb");
        QTest::newRow("final CR LF kept once") << QByteArray("a\r\n") << "a\n" << QByteArray("a\r\n");
        QTest::newRow("mixed") << QByteArray("1\r2\n3\r\n4\n\r5") << "1\n2\n3\n4\n5" << QByteArray("1\r\n2\r\n3\r\n4\r\n5");
        QTest::newRow("CR CR is two") << QByteArray("1\r\r2") << "1\n\n2" << QByteArray("1\r\n\r\n2");
        QTest::newRow("LF CR LF is two") << QByteArray("1\n\r\n2") << "1\n\n2" << QByteArray("1\r\n\r\n2");
        QTest::newRow("NUL bytes kept") << QByteArray("a\0b\r\n", 5) << QString::fromUtf8("a\0b\n", 4) << QByteArray("a\0b\r\n", 5);
    }
    void lineEnds()
    {
        Page page(recoveryFolder());
        open(page, fetch<QByteArray>("file"));
        QCOMPARE(QString::fromUtf8(page.text.Bytes()), fetch<QString>("text"));
        QCOMPARE(page.document.FileBytes(UnencodableCharacters::Refuse).value(), fetch<QByteArray>("saved"));
        QVERIFY(!page.document.Modified());
        QCOMPARE(page.text.CaretLine(), 0);
        QCOMPARE(page.text.CaretColumn(), 0);
    }

    // Apart from line ends, a page opened and saved unchanged is the same bytes: every byte value,
    // and each encoding a page is read in.
    void everyByteSurvivesARoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all.append(char(b));
        }
        Page page(recoveryFolder());
        open(page, all);
        QCOMPARE(page.document.Encoding().kind, FileEncoding::Kind::Windows1252);
        QCOMPARE(page.document.FileBytes(UnencodableCharacters::Refuse).value(), all);
    }
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << "café" << int(FileEncoding::Kind::Utf8);
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFx") << "x" << int(FileEncoding::Kind::Utf8);
        QTest::newRow("Windows-1252") << QByteArray("\x80 \x93q\x94 caf\xE9") << "€ “q” café" << int(FileEncoding::Kind::Windows1252);
        QTest::newRow("invalid UTF-8") << QByteArray("a\xC3(b") << "aÃ(b" << int(FileEncoding::Kind::Windows1252);
        QTest::newRow("declared KOI8-R")
            << QByteArray("<meta charset=\"koi8-r\">\xF0\xD2\xC9\xD7\xC5\xD4")
            << "<meta charset=\"koi8-r\">Привет" << int(FileEncoding::Kind::Named);
        QTest::newRow("ASCII declaring Latin-1") << QByteArray("<meta charset=latin1>") << "<meta charset=latin1>"
                                                 << int(FileEncoding::Kind::Windows1252);
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\xE9\0\r\0\n\0=\xD8\0\xDE", 12) << "é\n😀" << int(FileEncoding::Kind::Named);
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0\xE9\0\r\0\n\xD8=\xDE\0", 12) << "é\n😀" << int(FileEncoding::Kind::Named);
        // A lone surrogate is not UTF-16 text: the bytes are kept as Windows-1252.
        QTest::newRow("broken UTF-16") << QByteArray("\xFE\xFF\xD8" "A") << "þÿØA" << int(FileEncoding::Kind::Windows1252);
    }
    void encodings()
    {
        QFETCH(QByteArray, file);
        Page page(recoveryFolder());
        open(page, file);
        QCOMPARE(page.text.Text(), fetch<QString>("text"));
        QCOMPARE(int(page.document.Encoding().kind), fetch<int>("kind"));
        QCOMPARE(page.document.FileBytes(UnencodableCharacters::Refuse).value(), file);
    }

    void unencodableCharactersAreNeverDroppedSilently()
    {
        Page page(recoveryFolder());
        open(page, QByteArray("caf\xE9 "));
        page.text.SelectAll();
        page.text.ReplaceSelection(QStringLiteral("café Ω€"));
        QVERIFY(!page.document.FileBytes(UnencodableCharacters::Refuse));
        QCOMPARE(page.document.FileBytes(UnencodableCharacters::WriteReferences).value(), QByteArray("caf\xE9 &#937;\x80"));
    }

    // A save stamps the page, and asks what to do with characters its encoding cannot hold. A
    // save that is cancelled leaves the page as it was: text, caret, encoding, modified. One that
    // fails keeps the stamp, an edit of the page, with the caret after it, and takes the rest back.
    void saveStampsAndAsks_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("file"); // empty: the old file is kept
        const QByteArray stamp = "<meta name=generator content=\"Velbrook 1.1 \">\r\n";
        using C = PageDocument::UnencodableChoice;
        using R = PageDocument::SaveResult;
        QTest::newRow("references") << int(C::WriteReferences) << true << int(R::Saved)
                                    << "<meta charset=iso-8859-1>\r\n" + stamp + "</head>\xe9&#937;";
        QTest::newRow("as UTF-8") << int(C::SaveAsUtf8) << true << int(R::Saved)
                                  << "<meta charset=utf-8>\r\n" + stamp + "</head>\xc3\xa9\xce\xa9";
        QTest::newRow("cancelled") << int(C::Cancel) << true << int(R::Cancelled) << QByteArray();
        QTest::newRow("as UTF-8, cannot write") << int(C::SaveAsUtf8) << false << int(R::CannotCreate) << QByteArray();
    }
    void saveStampsAndAsks()
    {
        const QByteArray old = "<meta charset=iso-8859-1>\r\n</head>\xe9";
        const QString file = path(QStringLiteral("latin.htm"));
        writeBytes(file, old);
        Page page(recoveryFolder());
        QCOMPARE(page.document.Open(file, never).result, PageDocument::OpenResult::Opened);
        page.text.SetCaretLine(1);
        page.text.SetCaretColumn(8);
        page.text.ReplaceSelection(QStringLiteral("Ω"));
        const QString text = page.text.Text();
        QSignalSpy encodings(&page.document, &PageDocument::EncodingChanged);

        QStringList asked;
        PageDocument::SaveOptions options = plainSave();
        options.generator = QStringLiteral("Velbrook 1.1 ");
        options.unencodable = [&](const QString &encoding, bool declared) {
            asked << encoding + (declared ? QStringLiteral(", declared") : QString());
            return PageDocument::UnencodableChoice(fetch<int>("choice"));
        };
        const QString target = fetch<bool>("writable") ? file : path(QStringLiteral("missing/latin.htm"));
        QCOMPARE(int(page.document.Save(target, options)), fetch<int>("result"));
        QCOMPARE(asked, QStringList{QStringLiteral("Windows-1252, declared")});
        const QByteArray saved = fetch<QByteArray>("file");
        if (saved.isEmpty()) {
            QCOMPARE(readBytes(file), old);
            if (fetch<int>("result") == int(PageDocument::SaveResult::Cancelled)) {
                QCOMPARE(page.text.Text(), text);
                QCOMPARE(page.text.CaretLine(), 1);
                QCOMPARE(page.text.CaretColumn(), 9);
            } else {
                QCOMPARE(page.text.Text(), QString(text).insert(text.indexOf(QStringLiteral("</head>")),
                                                                QStringLiteral("<meta name=generator content=\"Velbrook 1.1 \">\n")));
                QCOMPARE(page.text.CaretLine(), 2);
                QCOMPARE(page.text.CaretColumn(), 0);
            }
            QVERIFY(page.document.Modified());
            QCOMPARE(page.document.Encoding().kind, FileEncoding::Kind::Windows1252);
            // An encoding changed for the save and taken back is announced both ways, or not at all.
            QVERIFY(encodings.count() % 2 == 0);
        } else {
            QCOMPARE(readBytes(file), saved);
            QVERIFY(!page.document.Modified());
            QCOMPARE(encodings.count(), fetch<int>("choice") == int(PageDocument::UnencodableChoice::SaveAsUtf8) ? 1 : 0);
        }
    }

    // The window's encoding panel follows the document: each change of encoding or line ends is
    // told once, and nothing else is.
    void encodingChangesAreTold()
    {
        const QString file = path(QStringLiteral("told.htm"));
        writeBytes(file, "caf\xe9\n");
        Page page(recoveryFolder());
        QList<FileEncoding> told;
        connect(&page.document, &PageDocument::EncodingChanged, this, [&](const FileEncoding &e) { told << e; });
        QCOMPARE(page.document.Open(file, never).result, PageDocument::OpenResult::Opened);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.last().statusText(), QStringLiteral("Windows-1252 · LF"));
        page.document.SetLineEnds(LineEnds::Lf); // as it is
        page.text.ReplaceSelection(QStringLiteral("x"));
        QCOMPARE(told.size(), 1);
        page.document.SetLineEnds(LineEnds::CrLf);
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last().statusText(), QStringLiteral("Windows-1252 · CRLF"));
        page.document.Reset();
        QCOMPARE(told.size(), 3);
        QCOMPARE(told.last().statusText(), QStringLiteral("UTF-8 · CRLF"));
        page.document.Reset();
        QCOMPARE(told.size(), 3);
    }

    // Another program's change is reported once; a touch that keeps the content is none.
    void diskChangesAreReportedOnce()
    {
        const QString file = path(QStringLiteral("watched.htm"));
        writeBytes(file, "<p>one</p>");
        Page page(recoveryFolder());
        QCOMPARE(page.document.Open(file, never).result, PageDocument::OpenResult::Opened);
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::None);

        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        writeBytes(file, "<p>one</p>"); // the same content, a new time
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::None);
        QVERIFY(page.document.UnchangedOnDisk());

        writeBytes(file, "<p>two</p>");
        QVERIFY(!page.document.UnchangedOnDisk());
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::Changed);
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::None);

        QVERIFY(QFile::remove(file));
        QVERIFY(page.document.FileGone());
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::Gone);
        QCOMPARE(page.document.CheckDisk(), PageDocument::DiskChange::None);

        // Reset forgets the file: nothing more to watch.
        page.document.Reset();
        QVERIFY(page.document.IsUntitled());
        QVERIFY(!page.document.HasFileOnDisk());
        QCOMPARE(page.text.Text(), QString());
    }

    // An unsaved page's copy, left by an instance that ended, comes back in another document
    // with its name, encoding and what its file held; saving drops the copy.
    void recoveryCopies()
    {
        const QString file = path(QStringLiteral("recovered.htm"));
        writeBytes(file, "<p>caf\xe9</p>\n");
        auto first = std::make_unique<Page>(recoveryFolder());
        QCOMPARE(first->document.Open(file, never).result, PageDocument::OpenResult::Opened);
        first->text.ReplaceSelection(QStringLiteral("new "));
        QVERIFY(first->document.WriteRecoveryCopy());
        first.reset(); // the instance ends without closing: its copy stays

        auto second = std::make_unique<Page>(recoveryFolder());
        std::vector<RecoveredPage> orphans = second->document.RecoveryOrphans();
        QCOMPARE(orphans.size(), size_t(1));
        second->document.Recover(orphans.front());
        // As the window does: this page's own copy first, then the old copy goes.
        QVERIFY(second->document.WriteRecoveryCopy());
        second->document.RemoveRecoveryOrphan(orphans.front());
        QCOMPARE(second->document.Path(), file);
        QCOMPARE(second->text.Text(), QStringLiteral("new <p>café</p>\n"));
        QVERIFY(second->document.Modified());
        QCOMPARE(second->document.Encoding().lineEnds, LineEnds::Lf);
        QVERIFY(second->document.UnchangedOnDisk());

        QCOMPARE(second->document.Save(file, plainSave()), PageDocument::SaveResult::Saved);
        QCOMPARE(readBytes(file), QByteArray("new <p>caf\xe9</p>\n"));
        // Saved: the instance ends, and no copy is left for a later one to offer.
        second.reset();
        Page third(recoveryFolder());
        QVERIFY(third.document.RecoveryOrphans().empty());
    }

    // A page with no file takes files from the folder of the last picked file; a page with a
    // file from its own folder. Nothing changes the process's current folder.
    void pickedFolder()
    {
        const QString start = QDir::currentPath();
        Page page(recoveryFolder());
        page.document.FollowPickedFile(path(QStringLiteral("pictures/a.png")));
        QCOMPARE(page.document.PickedFolder(), path(QStringLiteral("pictures")));
        QCOMPARE(page.document.Folder(), path(QStringLiteral("pictures")));
        page.document.SetPath(path(QStringLiteral("site/index.htm")));
        QCOMPARE(page.document.Folder(), path(QStringLiteral("site")));
        QCOMPARE(QDir::currentPath(), start);
    }

    // The generator tag is rewritten where it is, or added before the head's end.
    void stamp_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QString>("result");
        QTest::newRow("rewritten") << QStringLiteral("<head><meta name=generator content=\"Old 2\" /></head>") << true
                                   << QStringLiteral("<head><meta name=generator content=\"Velbrook 1.1 \" /></head>");
        QTest::newRow("added") << QStringLiteral("<HEAD>\n</Head>") << true
                               << QStringLiteral("<HEAD>\n<meta name=generator content=\"Velbrook 1.1 \">\n</Head>");
        QTest::newRow("no head") << QStringLiteral("<p>text</p>") << false << QStringLiteral("<p>text</p>");
        QTest::newRow("open value") << QStringLiteral("<meta name=generator content=\"Old\n\">") << false
                                    << QStringLiteral("<meta name=generator content=\"Old\n\">");
    }
    void stamp()
    {
        Page page(recoveryFolder());
        page.text.ReplaceSelection(fetch<QString>("page"));
        QCOMPARE(page.document.Stamp(QStringLiteral("Velbrook 1.1 ")), fetch<bool>("stamped"));
        QCOMPARE(page.text.Text(), fetch<QString>("result"));
    }
};

QTEST_MAIN(TestPageDocument)
#include "test_page_document.moc"
