// The hyperlink dialog and "&Hyperlink ...": the link from protocol, address, text and target,
// whether the selection becomes the link or stays in front of it, the required fields, what
// each showing resets and what it keeps, Cancel and the close box, local pages, and an image
// from the image dialog as the link's text.
#include "app_fixture.h"
#include "dialog_scripts.h"
#include "dialogs/hyperlink_dialog.h"
#include "fetch.h"
#include "pickers/image_dialog.h"
#include "widget_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velbrook;

namespace {

// Modal scripts are handed a plain QDialog; this shorthand gives them the dialog under its own
// type.
constexpr auto linkDialog = dialogAs<HyperlinkDialog>;

// A page holding only the text, all of it selected (an empty page has nothing selected).
void selectPage(AppFixture &app, const QString &text)
{
    // The text goes in before SelectAll(), so the selection covers the new text and not what the
    // page held before. With an empty text the page is empty and the dialog opens without a
    // selection.
    app.setText(text);
    app.memo.SelectAll();
}

// Runs "&Hyperlink ..." with the dialog answered by the script.
void runHyperlink(AppFixture &app, ScriptedPlatform::ModalScript script)
{
    // The script has to be queued first: trigger() opens the dialog and comes back only when it is
    // closed, so the script runs inside that call. Scripts may therefore capture the test's locals
    // by reference, and the page can be checked straight after runHyperlink().
    app.platform.queueModal(std::move(script));
    app.trigger("Hyperlink1");
}

// Fills address and text and presses OK; the protocol and target are as they stand.
void fillAndAccept(HyperlinkDialog *form, const QString &address, const QString &text)
{
    // setText() replaces what the dialog filled in itself, such as the link text taken from the
    // selection. If either field is left empty, OK is refused and the form stays open, so a script
    // may call this again on the same form.
    named<QLineEdit>(form, "addressEdit")->setText(address);
    named<QLineEdit>(form, "linkTextEdit")->setText(text);
    named<QPushButton>(form, "okButton")->click();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own AppFixture per row, so what a dialog remembers
// can pass between showings within one test but not from row to row.
class TestHyperlink : public QObject {
    Q_OBJECT

private slots:
    void links_data()
    {
        // Columns are looked up by name and type, so a change here has to be matched in the QFETCH
        // and fetch<> calls of links().
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text"); // the link text as left in the dialog
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the selected word becomes the link")
            << "Hyperlink1" << "home" << "#" << "start" << "home" << "" << "<a href=\"#start\">home</a>";
        QTest::newRow("from the tool bar") << "ToolButton13" << "home" << "#" << "start" << "home" << ""
                                           << "<a href=\"#start\">home</a>";
        // The text no longer equals the selection, so "home" stays in the page and the link is put
        // directly behind it, without a space.
        QTest::newRow("an edited text follows the selection")
            << "Hyperlink1" << "home" << "http://" << "www.velbrook.org" << "Home page" << ""
            << "home<a href=\"http://www.velbrook.org\">Home page</a>";
        QTest::newRow("case counts in the comparison") << "Hyperlink1" << "home" << "http://" << "a.org" << "Home" << ""
                                                       << "home<a href=\"http://a.org\">Home</a>";
        // With nothing selected there is nothing to keep or replace, and the link is the whole
        // page.
        QTest::newRow("mail, nothing selected") << "Hyperlink1" << "" << "mailto:" << "info" << "Write to us" << ""
                                                << "<a href=\"mailto:info\">Write to us</a>";
        // Protocol and address are simply joined, "#" and "top" giving "#top". A target adds its
        // attribute after href; an empty one adds nothing, as the rows above show.
        QTest::newRow("in-page link with a target") << "Hyperlink1" << "" << "#" << "top" << "Back" << "_self"
                                                    << "<a href=\"#top\" target=\"_self\">Back</a>";
        QTest::newRow("typed protocol and target") << "Hyperlink1" << "" << "https://" << "a.org" << "A" << "main"
                                                   << "<a href=\"https://a.org\" target=\"main\">A</a>";
        QTest::newRow("no protocol: a relative link") << "Hyperlink1" << "" << "" << "page.htm" << "Next" << ""
                                                      << "<a href=\"page.htm\">Next</a>";
        // The quotes and the <b> element reach the page as they are, without escaping. The text
        // equals the selection, so it is replaced and not doubled.
        QTest::newRow("text with quotes and markup, unchanged")
            << "Hyperlink1" << "say \"hi\" <b>now</b>" << "http://" << "a.org" << "say \"hi\" <b>now</b>" << ""
            << "<a href=\"http://a.org\">say \"hi\" <b>now</b></a>";
        // The dialog's text has a carriage return that the selection lacks, yet the two count as
        // equal: the link replaces both lines, and the page reads back with a bare line feed.
        QTest::newRow("a selection of two lines becomes the link")
            << "Hyperlink1" << "one\ntwo" << "http://" << "a.org" << "one\r\ntwo" << ""
            << "<a href=\"http://a.org\">one\ntwo</a>";
    }
    void links()
    {
        // Only the values needed outside the script are fetched here. The script captures nothing
        // and fetches the other columns itself while the row is current.
        QFETCH(QString, command);
        QFETCH(QString, expected);
        AppFixture app;
        selectPage(app, fetch<QString>("selected"));
        // Queued by hand instead of through runHyperlink(), because the command differs by row:
        // menu item or tool button.
        app.platform.queueModal([](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            // Protocol and target must be set before fillAndAccept(), which ends by pressing OK.
            setComboText(named<QComboBox>(form, "protocolBox"), fetch<QString>("protocol"));
            setComboText(named<QComboBox>(form, "targetBox"), fetch<QString>("target"));
            fillAndAccept(form, fetch<QString>("address"), fetch<QString>("text"));
        });
        app.trigger(qPrintable(command));
        // If the dialog had not opened, its script would still be queued and the checks in it
        // would not have run; this makes that a failure.
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), expected);
        QVERIFY(app.document.Modified());
    }

    void addressAndTextAreRequired_data()
    {
        // The page has "home" selected in all the rows, so an empty text here means that the text
        // filled in from the selection was deleted.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("no address") << "" << "home";
        QTest::newRow("no text") << "a.org" << "";
        QTest::newRow("neither") << "" << "";
    }
    void addressAndTextAreRequired()
    {
        QFETCH(QString, address);
        QFETCH(QString, text);
        AppFixture app;
        selectPage(app, QStringLiteral("home"));
        runHyperlink(app, [&](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            // A target other than the initial empty one, so that the checks below can tell a kept
            // value from a reset one.
            setComboText(named<QComboBox>(form, "targetBox"), QStringLiteral("_top"));
            // The first OK is refused. The script carries on with the same form, which lets it
            // look at the state between the refusal and the second try.
            fillAndAccept(form, address, text);
            // One message covers both fields, also when both are empty. A failing QCOMPARE in a
            // script leaves only the script, not the test function around it.
            QCOMPARE(app.platform.messageTexts(), QStringList{"Make sure the URL and text fields are filled"});
            QVERIFY(form->isVisible());
            QCOMPARE(app.text(), QStringLiteral("home"));
            QCOMPARE(named<QLineEdit>(form, "addressEdit")->text(), address);
            QCOMPARE(named<QLineEdit>(form, "linkTextEdit")->text(), text);
            QCOMPARE(named<QComboBox>(form, "protocolBox")->currentText(), QStringLiteral("http://"));
            QCOMPARE(named<QComboBox>(form, "targetBox")->currentText(), QStringLiteral("_top"));
            // The missing values are filled in during the same showing. The text is "home" again,
            // so the link replaces the selection, and the "_top" chosen before the refusal is
            // still used.
            fillAndAccept(form, QStringLiteral("a.org"), QStringLiteral("home"));
        });
        QVERIFY(app.platform.drained());
        // Still one message: the accepted OK did not add a second.
        QCOMPARE(app.platform.messages.size(), 1);
        QCOMPARE(app.text(), QStringLiteral("<a href=\"http://a.org\" target=\"_top\">home</a>"));
    }

    void targetIsKeptAddressAndProtocolStartAfresh()
    {
        // One fixture serves all four showings, since the point is what the dialog carries from
        // one to the next.
        AppFixture app;
        runHyperlink(app, [](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            QCOMPARE(form->windowTitle(), QStringLiteral("Add Hyperlink"));
            // The order of the entries counts too, as whole lists are compared.
            QCOMPARE(items(named<QComboBox>(form, "protocolBox")),
                     (QStringList{"http://", "mailto:", "ftp://", "gopher://", "file://", "news:", "#"}));
            QCOMPARE(items(named<QComboBox>(form, "targetBox")), (QStringList{"_self", "_parent", "_blank", "_top"}));
            QCOMPARE(named<QComboBox>(form, "protocolBox")->currentText(), QStringLiteral("http://"));
            QCOMPARE(named<QComboBox>(form, "targetBox")->currentText(), QString());
            setComboText(named<QComboBox>(form, "protocolBox"), QStringLiteral("ftp://"));
            setComboText(named<QComboBox>(form, "targetBox"), QStringLiteral("_blank"));
            fillAndAccept(form, QStringLiteral("files"), QStringLiteral("Files"));
        });
        QCOMPARE(app.text(), QStringLiteral("<a href=\"ftp://files\" target=\"_blank\">Files</a>"));

        // A typed protocol is forgotten as well as a chosen one.
        selectPage(app, QStringLiteral("next"));
        runHyperlink(app, [](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            QCOMPARE(named<QLineEdit>(form, "addressEdit")->text(), QString());
            QCOMPARE(named<QComboBox>(form, "protocolBox")->currentText(), QStringLiteral("http://"));
            QCOMPARE(named<QLineEdit>(form, "linkTextEdit")->text(), QStringLiteral("next"));
            QCOMPARE(named<QComboBox>(form, "targetBox")->currentText(), QStringLiteral("_blank"));
            named<QComboBox>(form, "protocolBox")->setEditText(QStringLiteral("irc://"));
            fillAndAccept(form, QStringLiteral("b.org"), QStringLiteral("next"));
        });
        QCOMPARE(app.text(), QStringLiteral("<a href=\"irc://b.org\" target=\"_blank\">next</a>"));

        // Emptied by the user, the target is left out from then on.
        runHyperlink(app, [](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            QCOMPARE(named<QComboBox>(form, "protocolBox")->currentText(), QStringLiteral("http://"));
            QCOMPARE(named<QComboBox>(form, "targetBox")->currentText(), QStringLiteral("_blank"));
            // Clearing the target affects this link at once and also the next showing, which
            // starts with an empty target.
            named<QComboBox>(form, "targetBox")->setEditText(QString());
            fillAndAccept(form, QStringLiteral("c.org"), QStringLiteral("C"));
        });
        runHyperlink(app, [](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            QCOMPARE(named<QComboBox>(form, "targetBox")->currentText(), QString());
            fillAndAccept(form, QStringLiteral("d.org"), QStringLiteral("D"));
        });
        QVERIFY(app.text().endsWith(QStringLiteral("<a href=\"http://c.org\">C</a><a href=\"http://d.org\">D</a>")));
        QVERIFY(app.platform.drained());
    }

    void nothingInserted_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void nothingInserted()
    {
        // Both ways out have to give the same result: page, selection and modified state as they
        // were before the dialog.
        QFETCH(bool, closeBox);
        AppFixture app;
        // A link made before must not come back.
        runHyperlink(app, [](QDialog *d) { fillAndAccept(linkDialog(d), QStringLiteral("a.org"), QStringLiteral("A")); });
        // The first link changed the page. The Modified() check at the end relies on the text set
        // here leaving the page unmodified.
        selectPage(app, QStringLiteral("home"));
        runHyperlink(app, [&](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            // With "home" filled in from the selection, both required fields now hold something,
            // so an OK would have inserted a link. The page stays as it is only because of the way
            // the dialog is left.
            named<QLineEdit>(form, "addressEdit")->setText(QStringLiteral("b.org"));
            if (closeBox)
                form->close();
            else
                named<QPushButton>(form, "cancelButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), QStringLiteral("home"));
        QCOMPARE(app.memo.SelectedText(), QStringLiteral("home"));
        QVERIFY(!app.document.Modified());
    }

    void localPage_data()
    {
        // The chosen file is named relative to the folder of the document, so
        // "/site/docs/Guide.htm" seen from "/site/index.htm" becomes "docs/Guide.htm". An untitled
        // page has no folder, and the bare file name is used.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("picked"); // empty: the file dialog is cancelled
        QTest::addColumn<QString>("protocolAfter"); // chosen after the pick; empty: none
        QTest::addColumn<QString>("expected");
        QTest::newRow("untitled page: bare name, case kept")
            << "Untitled" << "/home/ann/Site/About.HTM" << "" << "<a href=\"About.HTM\">x</a>";
        QTest::newRow("page beside the document") << "/site/index.htm" << "/site/about.htm" << ""
                                                  << "<a href=\"about.htm\">x</a>";
        QTest::newRow("page below the document's folder") << "/site/index.htm" << "/site/docs/Guide.htm" << ""
                                                          << "<a href=\"docs/Guide.htm\">x</a>";
        QTest::newRow("a protocol chosen again goes in front") << "/site/index.htm" << "/site/a.htm" << "file://"
                                                               << "<a href=\"file://a.htm\">x</a>";
        QTest::newRow("cancelled file dialog changes nothing") << "/site/index.htm" << "" << ""
                                                               << "<a href=\"ftp://typed\">x</a>";
    }
    void localPage()
    {
        QFETCH(QString, picked);
        QFETCH(QString, protocolAfter);
        AppFixture app;
        // The path has to be set before the dialog runs, because the picked file is named from it.
        app.form.Document->SetPath(fetch<QString>("document"));
        app.platform.queueOpenFile(picked);
        runHyperlink(app, [&](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            setComboText(named<QComboBox>(form, "protocolBox"), QStringLiteral("ftp://"));
            named<QLineEdit>(form, "addressEdit")->setText(QStringLiteral("typed"));
            named<QPushButton>(form, "localPageButton")->click();
            // This has to follow the pick, which would otherwise clear the protocol again.
            if (!protocolAfter.isEmpty())
                setComboText(named<QComboBox>(form, "protocolBox"), protocolAfter);
            // The page is empty, so no text was filled in from a selection, and OK would be
            // refused without one.
            named<QLineEdit>(form, "linkTextEdit")->setText(QStringLiteral("x"));
            named<QPushButton>(form, "okButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }

    // The dialogs live as long as the window, the pages come and go: a link goes into the page
    // shown, named from that page's folder.
    void actsOnThePageShown()
    {
        AppFixture app;
        // The first page gets a folder of its own, so a link named from the wrong page would not
        // come out as "docs/a.htm".
        app.form.Document->SetPath(QStringLiteral("/other/index.htm"));
        app.setText(QStringLiteral("first"));
        // AddPage() also brings the new page to the front: from here on form.Document is the
        // second page's document, while app.text() still reads the first.
        PageTab *second = app.form.AddPage();
        app.form.Document->SetPath(QStringLiteral("/site/index.htm"));
        app.platform.queueOpenFile(QStringLiteral("/site/docs/a.htm"));
        runHyperlink(app, [](QDialog *d) {
            named<QPushButton>(d, "localPageButton")->click();
            named<QLineEdit>(d, "linkTextEdit")->setText(QStringLiteral("x"));
            named<QPushButton>(d, "okButton")->click();
        });
        QVERIFY(app.platform.drained());
        QCOMPARE(second->editor().Text(), QStringLiteral("<a href=\"docs/a.htm\">x</a>"));
        QCOMPARE(app.text(), QStringLiteral("first"));
    }

    void imageAsLink_data()
    {
        QTest::addColumn<bool>("spacer"); // the mode the image dialog was left in
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected"); // "home" was selected
        // The tag put into the text field differs from the selected "home", so the usual rule
        // applies and the selection stays in front of the link.
        QTest::newRow("image: the link follows the selection")
            << false << true << "home<a href=\"http://a.org\"><img src=logo.gif border=0></a>";
        QTest::newRow("cancelled image: the selection becomes the link")
            << false << false << "<a href=\"http://a.org\">home</a>";
        QTest::newRow("left in spacer mode: a spacer as the text")
            << true << true << "home<a href=\"http://a.org\"><spacer></a>";
    }
    void imageAsLink()
    {
        QFETCH(bool, spacer);
        QFETCH(bool, accept);
        AppFixture app;
        // The image dialog remembers its mode between showings, so it is put into the wanted mode
        // beforehand. The page is filled only afterwards.
        leaveImageDialogInMode(app, spacer);

        selectPage(app, QStringLiteral("home"));
        // Two scripts are queued in the order in which the dialogs open. The second runs while
        // this one is still inside the click on imageAsLinkButton, and that click returns once the
        // image dialog is closed.
        app.platform.queueModal([&](QDialog *d) {
            HyperlinkDialog *form = linkDialog(d);
            named<QLineEdit>(form, "addressEdit")->setText(QStringLiteral("a.org"));
            named<QPushButton>(form, "imageAsLinkButton")->click();
            // Back from the image dialog without a new showing: the address typed before stays.
            QCOMPARE(named<QLineEdit>(form, "addressEdit")->text(), QStringLiteral("a.org"));
            const QString image = spacer ? QStringLiteral("<spacer>") : QStringLiteral("<img src=logo.gif border=0>");
            // Accepting replaces the link text with the whole tag; cancelling leaves the text
            // taken from the selection.
            QCOMPARE(named<QLineEdit>(form, "linkTextEdit")->text(), accept ? image : QStringLiteral("home"));
            named<QPushButton>(form, "okButton")->click();
        });
        app.platform.queueModal([&](QDialog *d) {
            auto *image = qobject_cast<ImageDialog *>(d);
            QVERIFY(image);
            // Opened from here, the image dialog has this title in spacer mode as well.
            QCOMPARE(image->windowTitle(), QStringLiteral("Image as hyperlink"));
            QCOMPARE(image->SpacerMode(), spacer);
            // Spacer mode needs no file name, and the result is a bare <spacer>.
            if (!spacer)
                named<QLineEdit>(image, "imageEdit")->setText(QStringLiteral("logo.gif"));
            named<QPushButton>(image, accept ? "okButton" : "cancelButton")->click();
        });
        app.trigger("Hyperlink1");
        QVERIFY(app.platform.drained());
        QCOMPARE(app.text(), fetch<QString>("expected"));
    }
};

// QTEST_MAIN supplies main(), which makes this file a test program of its own. The moc output is
// included because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHyperlink)
#include "test_hyperlink.moc"
