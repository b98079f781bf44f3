// How a picked local file is referenced from the page: relative to the page's folder, the name's
// case kept; the bare name while the page has no folder.
#include "toolkit/file_names.h"

#include <QTest>

using namespace velbrook;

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
        QTest::newRow("far away") << "/media/usb/a.gif" << "/home/ann/site/index.htm" << "../../../media/usb/a.gif";
        QTest::newRow("blank in a name") << "/site/my pics/a b.gif" << "/site/index.htm" << "my pics/a b.gif";
        QTest::newRow("page's folder written untidily") << "/site/img/a.gif" << "/site/./pages/../index.htm" << "img/a.gif";
    }
    void localReference()
    {
        QFETCH(QString, picked);
        QFETCH(QString, document);
        QFETCH(QString, reference);
        QCOMPARE(velbrook::localReference(picked, document), reference);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
