// How a picked local file is referenced from the page: relative to the page's folder, the name's
// case kept; the bare name while the page has no folder; written as an address.
#include "fetch.h"
#include "toolkit/file_names.h"

#include <QTest>

using namespace velbrook;

// Runs two table-driven checks on how a picked file's path becomes the text a page holds. The
// first expects a relative path as plain text, blanks left alone; the second expects it
// percent-escaped, and quoted where needed, as an attribute value. Qt Test calls the slot ending
// in _data first, then runs its test slot once per row. The test creates none of the files: the
// paths are only names here.
class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void localReference_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("reference");
        QTest::newRow("untitled page: bare name, case kept") << "/home/ann/Pics/Logo.GIF" << "Untitled" << "Logo.GIF";
        QTest::newRow("no document path: bare name") << "/home/ann/Pics/Logo.GIF" << "" << "Logo.GIF";
        QTest::newRow("beside the page") << "/site/logo.gif" << "/site/index.htm" << "logo.gif";
        QTest::newRow("in a folder below") << "/site/img/Logo.GIF" << "/site/index.htm" << "img/Logo.GIF";
        QTest::newRow("two folders below") << "/site/img/small/a.jpg" << "/site/index.htm" << "img/small/a.jpg";
        QTest::newRow("in a folder beside the page's") << "/site/img/a.gif" << "/site/pages/about.htm" << "../img/a.gif";
        // The page's folder /home/ann/site shares only the root with the picture, so three "../"
        // climb out before media/usb/a.gif is added.
        QTest::newRow("far away") << "/media/usb/a.gif" << "/home/ann/site/index.htm" << "../../../media/usb/a.gif";
        QTest::newRow("blank in a name") << "/site/my pics/a b.gif" << "/site/index.htm" << "my pics/a b.gif";
        // The page's folder has to be tidied first: /site/./pages/.. comes down to /site, which
        // leaves img/a.gif.
        QTest::newRow("page's folder written untidily") << "/site/img/a.gif" << "/site/./pages/../index.htm" << "img/a.gif";
    }
    void localReference()
    {
        QFETCH(QString, picked);
        QFETCH(QString, document);
        QFETCH(QString, reference);
        // The qualifier is needed: inside the class the plain name means this test slot, which
        // hides the function under test.
        QCOMPARE(velbrook::localReference(picked, document), reference);
    }

    // As an attribute value: an address that the browser reads back as the file's name, quoted
    // only where it must be.
    void localAddressValue_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain name as it is") << "/site/img/Logo.GIF" << "img/Logo.GIF";
        QTest::newRow("blank") << "/site/My Photo.png" << "My%20Photo.png";
        QTest::newRow("blank in a folder's name") << "/site/my pics/a.png" << "my%20pics/a.png";
        QTest::newRow("quotes") << "/site/say \"hi\" 'x'.png" << "say%20%22hi%22%20%27x%27.png";
        QTest::newRow("address characters") << "/site/#1?%&.png" << "%231%3F%25%26.png";
        // The percent sign is escaped too, as %25, so "%20" in the name becomes "%2520" and is
        // read back as "%20", not as a blank.
        QTest::newRow("an escape in the name is part of it") << "/site/a%20b.png" << "a%2520b.png";
        QTest::newRow("markup characters") << "/site/<a>`b`\\c.png" << "%3Ca%3E%60b%60%5Cc.png";
        QTest::newRow("control character") << "/site/a\tb\x7f.png" << "a%09b%7F.png";
        QTest::newRow("letters of any script") << QStringLiteral("/site/café/Ωmega 写真.png")
                                               << QStringLiteral("café/Ωmega%20写真.png");
        // The equals sign is not escaped, so this value needs the quotes; they are part of the
        // expected text.
        QTest::newRow("equals sign: quoted") << "/site/a=b.png" << "\"a=b.png\"";
        QTest::newRow("equals sign and blank") << "/site/a = b.png" << "\"a%20=%20b.png\"";
    }
    void localAddressValue()
    {
        QCOMPARE(velbrook::localAddressValue(fetch<QString>("picked"), QStringLiteral("/site/index.htm")),
                 fetch<QString>("value"));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
