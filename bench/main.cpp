// Velbrook's benchmark: times the editor on huge pages it writes itself, beside a plain
// QPlainTextEdit with a tag highlighter and beside the bare cost of reading and writing the
// file, and prints one Markdown table. Runs headless (offscreen); every step that ends "until
// painted" repaints the editor synchronously and checks that the paint happened.
#include "measure.h"
#include "pages.h"
#include "plain_editor.h"

#include "app/form1.h"
#include "app/page_check_controller.h"
#include "app/preferences.h"
#include "app/page_tab.h"
#include "app/problems_panel.h"
#include "spelling/spelling_runner.h"
#include "check/check_runner.h"
#include "app/windows.h"
#include "app/search_results_panel.h"
#include "search/folder_search.h"
#include "editor/plus_memo.h"
#include "scripted_platform.h"
#include "typing/html_typing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

using namespace bench;
using velbrook::TForm1;
using velbrook::TPlusMemo;

namespace {

// Page sizes in bytes, in decimal megabytes: 50 MB and 10 MB. Rows written for kLargePage have
// targets worded for that size, such as "its start tag 50 MB back", and the last section doubles
// kHeaderPage to see how the time grows, so changing either constant means revisiting the texts
// and limits in main.
constexpr qint64 kLargePage = 50'000'000;
constexpr qint64 kHeaderPage = 10'000'000;

// Counts the paint events a widget receives, so "until painted" is checked, not assumed.
class PaintWatch : public QObject {
public:
    // The watch counts through an event filter, so the widget needs no subclass and the real
    // editor is measured as it is. It must be given the widget that receives the paint events,
    // which for both editors is the inner text area or viewport and not the frame around it.
    explicit PaintWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    // Paints the widget now and fails loudly when no paint event arrived.
    void paintNow()
    {
        const int before = m_paints;
        // repaint() paints before it returns, so the cost falls inside the step being timed.
        // update() would only post a request, and the timing would end before the work was done.
        m_widget->repaint();
        if (m_paints == before)
            qFatal("the editor was not painted");
    }
    // Paints what is waiting to be painted, as the event loop's next turn does: only the parts
    // of the editor that changed. Fails loudly when the editor was not painted.
    void paintPending()
    {
        // The count is compared with its value just before, not with zero, because the watch lives
        // through many paints and an earlier one must not pass for this one.
        const int before = m_paints;
        // Delivers only the window's waiting update requests, without turning the event loop, so
        // timers and results from workers do not slip into the measured time. Something must
        // already have asked for an update; with nothing waiting, no paint comes and the check
        // below stops the run.
        QCoreApplication::sendPostedEvents(m_widget->window(), QEvent::UpdateRequest);
        if (m_paints == before)
            qFatal("the editor was not painted");
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        // False lets the event go on to the widget. Returning true would swallow it, and the
        // benchmark would count paints that drew nothing.
        return false;
    }

private:
    QWidget *m_widget;
    int m_paints = 0;
};

// Sends the press and the release straight to the widget, so the key is handled before the call
// returns and neither focus nor the window system plays a part. The character goes along as text,
// which is why "<" can be sent without a Shift modifier.
void typeKey(QWidget *editor, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

// Ends the whole run through qFatal when a check fails, so no table is printed with a figure for a
// step that did not do its work. Unlike an assert it also works in a release build, the build
// worth timing.
void require(bool condition, const char *what)
{
    if (!condition)
        qFatal("benchmark check failed: %s", what);
}

// Reads the whole file at once. An unreadable page stops the run here and does not come back as an
// empty array, which would make the later steps look very fast.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "page readable");
    return file.readAll();
}

// As fast as lines are counted: one memchr from line end to line end.
qsizetype countLines(QByteArrayView bytes)
{
    // Starts at one because the text after the last line end counts as a line too: "a\nb" gives 2,
    // and so does "a\n", whose last line is empty. The ++p in the loop steps past the line end
    // just found; without it memchr would find the same one again.
    qsizetype lines = 1;
    const char *end = bytes.data() + bytes.size();
    for (const char *p = bytes.data(); (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
        ++lines;
    return lines;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of the target on commit(). The
    // conditions are joined in order, so after a failed open or a short write commit() is not
    // reached and a file already at the path stays as it was. The cost of the replacement is part
    // of the time reported as the floor for saving.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// A scripted desktop whose settings file, when the start-up measurement names one, is a full
// set-up as a user's would be after a while; otherwise a fresh one.
class BenchPlatform : public velbrook::ScriptedPlatform {
public:
    QString settingsFile() override
    {
        // The variable is set by Bench::startup for the child processes it starts. In the other
        // measurements it is normally unset, comes back empty, and the scripted platform's own
        // settings file is used.
        const QString named = qEnvironmentVariable("VELBROOK_BENCH_SETTINGS");
        return named.isEmpty() ? ScriptedPlatform::settingsFile() : named;
    }
};

// Every list of the set-up filled: recent pages, caret lines, window and view options.
QString writeFullSetUp(const QString &folder)
{
    // Fills the settings through Preferences itself, so the file has the form that the program
    // reads at start-up. Save() has to come before the path is returned, since the child process
    // reads the file and not this object.
    const QString file = folder + QStringLiteral("/velbrook.conf");
    velbrook::Preferences setUp(file);
    setUp.WindowSize = QSize(900, 700);
    setUp.Zoom = 1;
    setUp.FileDialogFolder = folder;
    for (int n = 0; n < velbrook::Preferences::kRememberedCaretLines; ++n) {
        const QString page = QStringLiteral("%1/site/page%2.htm").arg(folder).arg(n);
        setUp.RememberCaretLine(page, 10 * n);
        setUp.AddRecentPage(page);
    }
    setUp.Save();
    return file;
}

// The real main window over a scripted desktop, shown.
struct VelbrookSession {
    // The order of these members matters. Each is initialised from those above it: the windows
    // need the platform, the references need the windows, and the paint watch needs the editor.
    // Destruction runs the other way, so the watch goes before the editor it filters and the
    // platform outlives the windows that use it.
    BenchPlatform platform;
    velbrook::Windows windows{platform};
    TForm1 &form = *windows.Form1;
    TPlusMemo &memo = *form.PlusMemo1;
    velbrook::PageDocument &document = *form.Document;
    PaintWatch paints{memo.TextArea()};

    VelbrookSession()
    {
        // The window must be exposed before anything is timed, since a widget that is not visible
        // gets no paint events and paintNow() would stop the run. Waiting here also keeps the cost
        // of showing the window out of the later steps.
        form.show();
        require(QTest::qWaitForWindowExposed(&form), "main window shown");
    }
    void open(const Page &page)
    {
        // The answer to the file dialog is queued before the command is given, because Open1Click
        // asks for the file and reads it within the same call. The page then takes the way a
        // user's page takes, from the command to the paint.
        platform.queueOpenFile(page.path);
        form.Open1Click();
        paints.paintNow();
    }
    // Lets the check that opening started end, so it does not run beside the step measured.
    void settle() { form.CheckController->runner().waitForIdle(); }
};

struct PlainSession {
    // Laid out like VelbrookSession, with the watch after the editor so that it is destroyed
    // first. It watches the viewport, because a QPlainTextEdit draws its text there.
    PlainEditor editor;
    PaintWatch paints{editor.viewport()};

    PlainSession()
    {
        editor.show();
        require(QTest::qWaitForWindowExposed(&editor), "plain editor shown");
    }
    void open(const Page &page)
    {
        // Reading and decoding are part of the step, as they are in Open1Click, so both editors
        // are timed from the file on disk to the painted text.
        editor.setPlainText(QString::fromUtf8(readAll(page.path)));
        paints.paintNow();
    }
};

// The user's pause: the event loop waits for what comes, as the program's own loop does. (QTest's
// wait sleeps 10 ms at a time between its looks, so that work a worker hands back waits for it.)
void idle(int ms)
{
    // A local loop ended by a single-shot timer: it sleeps until something arrives, handles it at
    // once and returns after about ms milliseconds. Work already posted to the window's thread is
    // therefore handled during the pause and not in the step timed after it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// --- The operations, each on Velbrook and on the plain editor ---------------------------------

struct Row {
    // Only the operation and the page are needed at first; the rest is filled in as it is
    // measured. A reading left empty prints as a dash or a blank cell, and `met` has three states:
    // yes, no, and unset for a row without a limit.
    Row(const QString &operation, const QString &page) : operation(operation), page(page) {}
    QString operation;
    QString page;
    std::optional<Reading> velbrook;
    bool showHeld = false;
    bool wholeProcess = false; // memory is the whole process's peak, not an increase
    std::optional<Reading> plain;
    std::optional<Reading> floor;
    QString floorName;
    QString target;
    std::optional<bool> met;
};

// Each operation hands measure three steps: one that prepares, one that is timed, and one that
// checks the result and tidies up. Work that should not count, such as opening the page or waiting
// for a worker, belongs in the first or the last. Operations that leave traces in the editor, such
// as colouring or a first keystroke, build a new session for every run; the others share one.
struct Bench {
    bool repaintAll = false; // keys typed with the aids repaint the whole text area
    int velbrookRepetitions = 5;
    int plainRepetitions = 3;
    QString folder;

    Reading velbrookOpen(const Page &page)
    {
        std::unique_ptr<VelbrookSession> session;
        // The old session is released before the new one is made. Assigning the new one alone
        // would build it while the old one still held its page, so two windows and 50 MB of text
        // would be alive together and the memory reading would suffer.
        return measure(velbrookRepetitions,
                       {[&] { session.reset(); session = std::make_unique<VelbrookSession>(); },
                        [&] { session->open(page); },
                        [&] {
                            // Shows that the page was really loaded, since an empty editor would
                            // also have painted. The check that opening started is then waited for
                            // outside the timed step, so it does not run on into the next one.
                            require(session->memo.LineCount() > 1000, "page opened");
                            session->settle();
                        }});
    }
    Reading plainOpen(const Page &page)
    {
        std::unique_ptr<PlainSession> session;
        Reading reading = measure(plainRepetitions,
                                  {[&] { session.reset(); session = std::make_unique<PlainSession>(); },
                                   [&] { session->open(page); }, {}});
        session.reset();
        return reading;
    }
    Reading readFloor(const Page &page)
    {
        // The least that opening could cost: the same file read and its line ends looked for, with
        // no decoding and no editor. Using the count in the check also keeps the compiler from
        // dropping the counting as work without effect.
        return measure(velbrookRepetitions, {{}, [&] {
                                                 const QByteArray bytes = readAll(page.path);
                                                 require(countLines(bytes) > 1000, "lines counted");
                                             }, {}});
    }
    Reading writeFloor(const Page &page)
    {
        QByteArray bytes;
        const QString out = folder + QStringLiteral("/written.htm");
        // The page is read while preparing, so only the writing is timed. The bytes are let go
        // after each run, so they are not held when the next run starts. The file has another name
        // than the one the save operations use, so the two do not touch each other's output.
        return measure(velbrookRepetitions, {[&] { bytes = readAll(page.path); },
                                             [&] { require(saveBytes(out, bytes), "bytes written"); },
                                             [&] { bytes.clear(); }});
    }

    // The first keystroke after the page was opened and painted (and the caret placed), the
    // one that finds the engine's buffers as loading left them. Lengths are asked of the editor,
    // never its bytes: handing them out closes the engine's gap, moving the page.
    Reading velbrookType(const Page &page, Qt::Key key, const QString &text, bool atEnd)
    {
        std::unique_ptr<VelbrookSession> session;
        int length = 0;
        return measure(velbrookRepetitions,
                       {[&] {
                            // A new session for every run, because only the first key after
                            // loading meets the text buffers as loading left them. A second key in
                            // the same window would find them already arranged by the first and
                            // time something easier.
                            session.reset();
                            session = std::make_unique<VelbrookSession>();
                            session->open(page);
                            session->settle();
                            if (atEnd) {
                                session->memo.SetCaretLine(session->memo.LineCount() - 1);
                                // The column is far beyond the end of any line here and relies on
                                // the editor to stop at the last one, which saves asking for the
                                // length of the line.
                                session->memo.SetCaretColumn(1 << 30);
                                session->paints.paintNow();
                                // The user's pause before the key, in which the engine's room for
                                // insertions follows the caret.
                                idle(50);
                            }
                            // Taken after the pause and right before the timed key, so that the
                            // check can demand exactly one more character. A key that was ignored,
                            // or one that brought a completion with it, would fail that check.
                            length = session->memo.TextLength();
                        },
                        [&] { typeKey(&session->memo, key, text); session->paints.paintNow(); },
                        [&] { require(session->memo.TextLength() == length + 1, "character typed"); }});
    }
    Reading plainType(const Page &page, Qt::Key key, const QString &text, bool atEnd)
    {
        std::unique_ptr<PlainSession> session;
        int length = 0;
        Reading reading = measure(plainRepetitions,
                                  {[&] {
                                       // Prepared in the same order as for Velbrook: new editor,
                                       // page opened and painted, caret placed, length taken. The
                                       // two readings then describe the same keystroke.
                                       session.reset();
                                       session = std::make_unique<PlainSession>();
                                       session->open(page);
                                       if (atEnd) {
                                           session->editor.moveCursor(QTextCursor::End);
                                           session->paints.paintNow();
                                       }
                                       // characterCount() includes the separator of the final
                                       // block, so it is one more than the visible text and is 1
                                       // for an empty document. Only the difference is used, which
                                       // a typed character raises by one.
                                       length = session->editor.document()->characterCount();
                                   },
                                   [&] { typeKey(&session->editor, key, text); session->paints.paintNow(); },
                                   [&] { require(session->editor.document()->characterCount() == length + 1, "character typed"); }});
        session.reset();
        return reading;
    }

    // How the user came to the key timed with the aids: `before` put at the end of the last line
    // as pasted (no key pressed yet, so the record of open elements is not read); or pressed
    // Ctrl+End and typed `before` at once (no turn of the event loop between the keys, so nothing
    // is read while the user does nothing); or the same with a typist's pauses (0.2 s after
    // Ctrl+End, 0.15 s between keys), the event loop turning meanwhile; or pasted, then a key
    // typed and taken back, then left alone until the record is read to the end.
    // CtrlEndFast is a fast typist's pace: 80 ms after Ctrl+End and between the keys.
    enum class Lead { Pasted, CtrlEndAtOnce, CtrlEndWithPauses, CtrlEndFast, LeftAlone };

    // A key typed with the typing aids at work, at the end of the last line, after `before` (see
    // Lead) and `typedBefore` typed: what the key adds and whether a completion list is up are
    // checked. The paint is of what the key changed, as the program paints after a key, or of
    // the whole text area with repaintAll.
    Reading velbrookTypeAided(const Page &page, const QString &before, const QString &typedBefore, Qt::Key key,
                              const QString &text, int growth, bool listShown, Lead lead)
    {
        std::unique_ptr<VelbrookSession> session;
        int length = 0;
        // Types a string key by key, with a pause before each key, the first included. With no
        // pause the event loop does not turn between the keys, which is what the lead typed at
        // once depends on.
        const auto typeEach = [&](const QString &keys, int pauseMs) {
            for (const QChar c : keys) {
                if (pauseMs > 0)
                    idle(pauseMs);
                // For the characters typed here the Qt key code equals the code of the upper-case
                // character, so "s" gives Key_S and "<" gives Key_Less. A character outside that
                // range would need a mapping of its own.
                typeKey(&session->memo, Qt::Key(c.toUpper().unicode()), QString(c));
            }
        };
        return measure(velbrookRepetitions,
                       {[&] {
                            session.reset();
                            session = std::make_unique<VelbrookSession>();
                            session->open(page);
                            // In these three leads the text before the timed key is really typed,
                            // so the typing aids see every key. The other two put `before` into
                            // the page without a key press, so the aids have had no key until
                            // `typedBefore` or the timed key comes.
                            if (lead == Lead::CtrlEndAtOnce || lead == Lead::CtrlEndWithPauses || lead == Lead::CtrlEndFast) {
                                // The time between two keys in milliseconds: 150 for the typist,
                                // 80 for the fast one, and 0 for keys that follow at once.
                                const int pause = lead == Lead::CtrlEndWithPauses ? 150 : lead == Lead::CtrlEndFast ? 80 : 0;
                                QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                                QApplication::sendEvent(&session->memo, &press);
                                session->paints.paintNow();
                                // typeEach waits before its first key too, so only the rest is
                                // waited here: 200 - 150 = 50 ms, then 150 ms, which makes 0.2 s
                                // after Ctrl+End. The fast lead needs no addition, its 80 ms being
                                // the pause typeEach makes anyway.
                                if (lead == Lead::CtrlEndWithPauses)
                                    idle(200 - pause);
                                typeEach(before + typedBefore, pause);
                                session->paints.paintNow();
                                // The timed key is one more key in the same rhythm, so it comes a
                                // full pause after the last one typed. Whatever the program does
                                // in that pause stays outside the timing, as it would for the
                                // user.
                                if (pause > 0)
                                    idle(pause);
                            } else {
                                session->memo.SetCaretLine(session->memo.LineCount() - 1);
                                session->memo.SetCaretColumn(1 << 30);
                                const long long end = session->memo.CaretPosition();
                                // An empty range at the end of the text, so the replacement only
                                // inserts. The caret was put there first, and the timed key is
                                // meant to follow directly after `before`.
                                session->memo.ReplaceRange(end, end, before);
                                session->paints.paintNow();
                                idle(50); // the user's pause, as above
                                typeEach(typedBefore, 0);
                                session->paints.paintNow();
                            }
                            if (lead == Lead::LeftAlone) {
                                // A key typed (and taken back) starts the reading of the open elements.
                                typeKey(&session->memo, Qt::Key_Space, QStringLiteral(" "));
                                // Takes the space back, so the text before the timed key is the
                                // same as in the other leads and the expected growth still holds.
                                typeKey(&session->memo, Qt::Key_Backspace, QString());
                                QElapsedTimer waited;
                                waited.start();
                                // Waits in short turns of the event loop until the aids report
                                // that the open elements have been read. After 60 seconds it gives
                                // up, and the check below then stops the run, so a reading that
                                // stalls ends with a message and not with an endless wait.
                                while (!session->form.TypingAids->OpenElementsLearnt() && waited.elapsed() < 60000)
                                    QTest::qWait(10);
                                require(session->form.TypingAids->OpenElementsLearnt(), "open elements learnt");
                            }
                            length = session->memo.TextLength();
                        },
                        [&] {
                            // With paintPending only the regions that the key marked as changed
                            // are drawn, which is what the user waits for. With repaintAll the
                            // whole text area is drawn, which gives the upper bound for the same
                            // key.
                            typeKey(&session->memo, key, text);
                            if (repaintAll)
                                session->paints.paintNow();
                            else
                                session->paints.paintPending();
                        },
                        [&] {
                            // Growth counts the typed character together with what the aids added.
                            // For ">" after "<b" that is 1 for the key and 4 for the end tag, 5 in
                            // all; for "/" before "html>" it is 6. A completion that failed to
                            // come, or came twice, is caught here.
                            require(session->memo.TextLength() == length + growth, "typed with its completion");
                            require(session->memo.CompletionListShown() == listShown, "completion list as expected");
                        }});
    }

    // Go to matching tag from the page's "<table>" to its "</table>" near the end: the whole
    // page is read between them.
    Reading velbrookMatchingTag(const Page &page)
    {
        // One session serves all runs, since the jump moves only the caret and leaves the text
        // alone. The preparation puts the caret back at the start tag each time.
        VelbrookSession session;
        session.open(page);
        long long tableAt = 0;
        return measure(velbrookRepetitions,
                       {[&] {
                            session.memo.SetCaretLine(0);
                            require(session.memo.SearchText(QStringLiteral("<table"), true, false), "table found");
                            // Steps back from the end of the match into the tag itself. The text
                            // searched for is six characters long, so if it ends at position 106
                            // the caret goes to 103, between the letters of the name.
                            tableAt = session.memo.CaretPosition() - 3;
                            session.memo.SetCaretPosition(tableAt);
                            session.paints.paintNow();
                        },
                        [&] { session.form.Matchingtag1Click(); session.paints.paintNow(); },
                        [&] {
                            // The page ends shortly after the table does, so a caret within the
                            // last 100 characters shows that the jump got across the whole page
                            // and did not stop at a tag on the way.
                            require(session.memo.CaretPosition() > session.memo.TextLength() - 100, "end tag reached");
                        }});
    }

    // Go to matching tag from the last cell's end tag to its start tag on the same line: only
    // what lies between them needs reading, however long the page.
    Reading velbrookMatchingCell(const Page &page)
    {
        VelbrookSession session;
        session.open(page);
        long long endTagAt = 0;
        return measure(velbrookRepetitions,
                       {[&] {
                            // The search runs backwards from the end of the page, so the first
                            // match is the last cell. The position it leaves is kept, because the
                            // check measures the jump from there.
                            session.memo.SetCaretLine(session.memo.LineCount() - 1);
                            session.memo.SetCaretColumn(1 << 30);
                            require(session.memo.SearchText(QStringLiteral("</td>"), false, false), "last cell found");
                            endTagAt = session.memo.CaretPosition();
                            session.paints.paintNow();
                        },
                        [&] { session.form.Matchingtag1Click(); session.paints.paintNow(); },
                        [&] {
                            const long long at = session.memo.CaretPosition();
                            // The caret must have moved back, but by less than 200 characters:
                            // enough for one cell, and too little for a jump to a cell many rows
                            // further up.
                            require(at < endTagAt && at > endTagAt - 200, "start tag reached");
                        }});
    }

    // The first jump after opening: nothing but the first screen is coloured yet.
    Reading velbrookJump(const Page &page)
    {
        // Each run needs a new session, because colouring done for one jump would remain and make
        // the next one cheaper. Settling first keeps the check started by opening from competing
        // with the colouring for the processor.
        std::unique_ptr<VelbrookSession> session;
        return measure(velbrookRepetitions,
                       {[&] {
                            session.reset();
                            session = std::make_unique<VelbrookSession>();
                            session->open(page);
                            session->settle();
                        },
                        [&] {
                            session->memo.SetCaretLine(session->memo.LineCount() - 1);
                            session->paints.paintNow();
                        },
                        [&] {
                            TPlusMemo &memo = session->memo;
                            // Asks the editor whether the last line has its tag colours. The paint
                            // alone would not show it, since uncoloured text paints just as well.
                            require(memo.TagColouredOn(memo.LineCount() - 1), "the last line coloured");
                        }});
    }
    Reading plainJump(const Page &page)
    {
        std::unique_ptr<PlainSession> session;
        Reading reading = measure(plainRepetitions,
                                  {[&] {
                                       session.reset();
                                       session = std::make_unique<PlainSession>();
                                       session->open(page);
                                   },
                                   [&] { session->editor.moveCursor(QTextCursor::End); session->paints.paintNow(); },
                                   {}});
        session.reset();
        return reading;
    }

    Reading velbrookSearch(const Page &page)
    {
        // The page is opened once, because searching does not change it. Each run starts again
        // from the first line, so the whole text lies between the caret and the word, which is on
        // the last line. No paint is timed: the figure is the search alone.
        VelbrookSession session;
        session.open(page);
        session.settle();
        const QString word = QString::fromLatin1(kLastLineWord);
        // The result is kept outside the steps, so the timed one contains only the call and its
        // value is judged afterwards. For Velbrook the selection is compared with the word as
        // well.
        bool found = false;
        return measure(velbrookRepetitions,
                       {[&] { session.memo.SetCaretLine(0); },
                        [&] { found = session.memo.SearchText(word, true, false); },
                        [&] { require(found && session.memo.SelectedText() == word, "word found"); }});
    }
    Reading plainSearch(const Page &page)
    {
        PlainSession session;
        session.open(page);
        const QString word = QString::fromLatin1(kLastLineWord);
        bool found = false;
        return measure(plainRepetitions,
                       {[&] { session.editor.moveCursor(QTextCursor::Start); },
                        [&] { found = session.editor.find(word); },
                        [&] { require(found, "word found"); }});
    }

    // Edit header from the top of the page, its dialog confirmed with a new title: the head is
    // read and the title rewritten.
    // Shows the tab of `to`, both pages opened and painted before, until the page shown is
    // painted: the tab strip's change, the window's parts following the page, the layout and
    // the paint of the editor now in front.
    Reading velbrookSwitchTab(const Page &from, const Page &to)
    {
        std::unique_ptr<VelbrookSession> session;
        velbrook::PageTab *fromTab = nullptr;
        velbrook::PageTab *toTab = nullptr;
        std::unique_ptr<PaintWatch> toPaints;
        return measure(velbrookRepetitions,
                       {[&] {
                            // The watch on the second tab's editor goes before the session that
                            // owns that editor. Both are declared outside the steps because the
                            // timed step and the check still need what the preparation made.
                            toPaints.reset();
                            session.reset();
                            session = std::make_unique<VelbrookSession>();
                            session->open(from);
                            fromTab = session->form.CurrentPage;
                            // The two pages must be in different tabs for there to be a switch at
                            // all. Opening the second one brings it to the front, which is why
                            // CurrentPage is read once before and once after.
                            require(session->form.OpenInTab(to.path), "second page opened");
                            toTab = session->form.CurrentPage;
                            require(toTab != fromTab, "second page in a tab of its own");
                            toPaints = std::make_unique<PaintWatch>(toTab->editor().TextArea());
                            toPaints->paintNow();
                            session->settle();
                            // Returns to the first page and finishes everything that return set
                            // going: posted events, paint, check and a short pause. The timed step
                            // then begins with both pages painted once and no work of the
                            // preparation left over.
                            session->form.ShowPage(fromTab);
                            QCoreApplication::sendPostedEvents();
                            session->paints.paintNow();
                            session->settle();
                            idle(50);
                        },
                        [&] {
                            session->form.ShowPage(toTab);
                            // Delivers what the switch posted, such as layout requests, before the
                            // paint. Without it the editor could be painted with its old geometry,
                            // and the cost of the layout would fall outside the timing.
                            QCoreApplication::sendPostedEvents();
                            toPaints->paintNow();
                        },
                        [&] { require(session->form.CurrentPage == toTab, "tab shown"); }});
    }
    Reading velbrookEditHeader(const Page &page)
    {
        // Each run opens the page again from its file, so the title is rewritten on the same text
        // every time. The page is not saved here, so the file keeps its old title.
        VelbrookSession session;
        return measure(velbrookRepetitions,
                       {[&] {
                            session.document.SetModified(false); // the last run's edit is dropped
                            session.open(page);
                            session.settle();
                            session.memo.SetCaretLine(0);
                            // The dialog is modal and runs inside Editheader1Click, so its answer
                            // must be queued beforehand: the callback fills in the title and
                            // presses OK once the dialog is up.
                            session.platform.queueModal([](QDialog *d) {
                                d->findChild<QLineEdit *>(QStringLiteral("titleEdit"))
                                    ->setText(QStringLiteral("Yearly report"));
                                d->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
                            });
                        },
                        [&] { session.form.Editheader1Click(); },
                        [&] { require(session.platform.drained() && session.document.Modified(), "header rewritten"); }});
    }

    Reading velbrookSave(const Page &page)
    {
        VelbrookSession session;
        const QString out = folder + QStringLiteral("/saved.htm");
        // Each run saves over a fresh copy of the page, opened as itself, as a user would.
        const Page copy{page.label, out, page.bytes};
        return measure(velbrookRepetitions,
                       {[&] {
                            session.document.SetModified(false);
                            // QFile::copy does not overwrite an existing file, so the copy saved
                            // by the last run is removed first. Starting from a fresh copy also
                            // means that each run stamps the page as it was first written.
                            QFile::remove(out);
                            require(QFile::copy(page.path, out), "page copied");
                            session.open(copy);
                            session.settle();
                        },
                        [&] { session.form.Save1Click(); },
                        [&] {
                            // A cleared modified mark says that the program takes the page as
                            // saved; the size on disk says that the bytes arrived. The saved file
                            // may be larger than the page, because the stamp can add a tag, but
                            // not smaller.
                            require(!session.document.Modified() && QFileInfo(out).size() >= page.bytes, "page saved");
                            session.settle();
                        }});
    }
    // Check page from the command to the full list shown, the text marked and the count shown.
    Reading velbrookCheck(const Page &page, int *problems)
    {
        VelbrookSession session;
        session.open(page);
        session.settle();
        // The list is emptied before each run, so the problems counted afterwards are from this
        // run's check. Waiting for the runner belongs to the timed step here, since the finished
        // list is what is measured. The count goes out through the pointer for the text of the
        // row.
        return measure(velbrookRepetitions,
                       {[&] { session.form.CheckController->panel().ProblemList->clear(); },
                        [&] {
                            session.form.Checkpage1Click();
                            session.settle();
                        },
                        [&] {
                            *problems = session.form.CheckController->panel().ProblemList->topLevelItemCount();
                            require(*problems > 0, "problems listed");
                        }});
    }

    // A key typed while a check of the page runs on the worker.
    Reading velbrookTypeWhileChecking(const Page &page)
    {
        VelbrookSession session;
        session.open(page);
        session.settle();
        // The middle of the page, so that there is text on both sides of the caret. The caret is
        // placed once; the runs type on from there, and the page grows by one character with each.
        session.memo.SetCaretLine(session.memo.LineCount() / 2);
        session.paints.paintNow();
        bool checking = false;
        int length = 0;
        return measure(velbrookRepetitions,
                       {[&] {
                            length = session.memo.TextLength();
                            // Started while preparing, so the worker is already busy when the key
                            // comes. The length is taken anew in each run because the last one
                            // added a character.
                            session.form.CheckController->checkNow();
                        },
                        [&] {
                            typeKey(&session.memo, Qt::Key_X, QStringLiteral("x"));
                            session.paints.paintNow();
                            // Asked straight after the paint, inside the timed step. If the check
                            // had already ended, the key would have been timed beside an idle
                            // worker, so the run is then stopped and not reported.
                            checking = session.form.CheckController->runner().busy();
                        },
                        [&] {
                            require(checking, "the check still ran after the key");
                            require(session.memo.TextLength() == length + 1, "character typed");
                            session.settle();
                        }});
    }

    // A key typed in the middle of a page while find in files runs on a site and its results
    // stream into the results panel: the window's thread's part, until painted.
    Reading velbrookTypeWhileFindingInFiles(const Page &page, const QString &site, const QString &word)
    {
        VelbrookSession session;
        session.open(page);
        session.settle();
        session.memo.SetCaretLine(session.memo.LineCount() / 2);
        session.paints.paintNow();
        velbrook::FolderSearch &search = *session.form.FilesSearch;
        velbrook::FolderSearchRequest request;
        request.folder = site;
        request.text = word;
        bool searching = false;
        int length = 0;
        return measure(velbrookRepetitions,
                       {[&] {
                            // The panel is prepared for the request before the search starts, so
                            // that it is ready for the first results.
                            length = session.memo.TextLength();
                            session.form.SearchResults->Begin(request);
                            require(search.start(request).isEmpty(), "find in files started");
                            session.form.SearchResults->show();
                            // Results are streaming in when the key comes.
                            QElapsedTimer wait;
                            wait.start();
                            // Goes on until there is at least one match and 50 ms have passed, so
                            // the key falls into the stream of results and not into the start of
                            // the search. The word must occur somewhere on the site, for without a
                            // match the loop does not end.
                            while (search.counts().matches == 0 || wait.elapsed() < 50)
                                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                        },
                        [&] {
                            typeKey(&session.memo, Qt::Key_X, QStringLiteral("x"));
                            session.paints.paintNow();
                            searching = search.running();
                        },
                        [&] {
                            require(searching, "find in files still ran after the key");
                            require(session.memo.TextLength() == length + 1, "character typed");
                            // The search is stopped after it has been seen running, so the next
                            // run starts one of its own and does not time its key beside two.
                            search.stop();
                            session.settle();
                        }});
    }

    // Spelling: from the switch turned on to the whole page's marks shown. The window's thread
    // only starts it; the worker spells.
    Reading velbrookSpellPage(const Page &page, int *misspelt)
    {
        VelbrookSession session;
        session.open(page);
        session.settle();
        QAction &spelling = *session.form.action(QStringLiteral("Checkspelling1"));
        // The marks come from a worker and are taken over in this thread, so events must be
        // handled while waiting; a plain sleep would leave `whole` false. WaitForMoreEvents lets
        // the thread sleep between them and so adds no processor time of its own.
        const auto wholeShown = [&session] {
            while (!session.form.CurrentPage->spelling.whole)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        return measure(velbrookRepetitions,
                       {[&] {
                            // Every run must begin with spelling off, since the timed trigger
                            // flips the switch. Left on from the last run, the same call would
                            // turn it off and the wait would be for something else.
                            if (spelling.isChecked())
                                spelling.trigger();
                        },
                        [&] {
                            spelling.trigger();
                            wholeShown();
                        },
                        [&] {
                            *misspelt = int(session.memo.SpellingMarks().size());
                            // A page without a single mark would also count as finished, so at
                            // least one misspelt word is required. The page used must therefore
                            // contain some.
                            require(*misspelt > 0, "misspelt words marked");
                        }});
    }
    // A key typed in the middle of a page spelt whole: the window's thread's part, until painted.
    Reading velbrookTypeWhileSpelling(const Page &page, bool on = true)
    {
        VelbrookSession session;
        session.open(page);
        session.settle();
        QAction &spelling = *session.form.action(QStringLiteral("Checkspelling1"));
        // trigger() flips the switch, so it is called only when spelling is off. The wait that
        // follows lets the whole page be spelt before the caret is placed.
        if (!spelling.isChecked())
            spelling.trigger();
        while (!session.form.CurrentPage->spelling.whole)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // For the comparison the page is spelt first and the switch turned off afterwards. Both
        // variants have then been through the same steps, and the difference between their rows is
        // what spelling adds to a key.
        if (!on)
            spelling.trigger();
        while (on && !session.form.CurrentPage->spelling.whole)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        session.memo.SetCaretLine(session.memo.LineCount() / 2);
        session.paints.paintNow();
        int length = 0;
        return measure(velbrookRepetitions,
                       {[&] { length = session.memo.TextLength(); },
                        [&] {
                            typeKey(&session.memo, Qt::Key_X, QStringLiteral("x"));
                            session.paints.paintNow();
                        },
                        [&] {
                            require(session.memo.TextLength() == length + 1, "character typed");
                            // The page must still count as spelt whole straight after the key. If
                            // one typed letter sent the whole page back to the worker, this would
                            // be false.
                            require(!on || session.form.CurrentPage->spelling.whole, "only a piece checked again");
                            // Waits for the worker, then handles the events with which its result
                            // is handed over. In the other order the result could arrive during
                            // the next run's timed key.
                            session.form.SpellChecker->wait();
                            QCoreApplication::processEvents();
                            session.settle();
                        }});
    }

    Reading plainSave(const Page &page)
    {
        const QString out = folder + QStringLiteral("/saved.htm");
        std::unique_ptr<PlainSession> session;
        Reading reading = measure(plainRepetitions,
                                  {[&] {
                                       // A new editor for every run, because the step edits the
                                       // document; in a reused one a tag added by the first run
                                       // would be found by the second, and a different path would
                                       // be timed.
                                       session.reset();
                                       session = std::make_unique<PlainSession>();
                                       session->open(page);
                                   },
                                   [&] {
                                       // The same stamp: rewrite a generator tag, else add one before "</head>".
                                       QTextDocument *document = session->editor.document();
                                       const QString tag = QStringLiteral("meta name=generator content=\"Velbrook 1.1 \"");
                                       QTextCursor meta = document->find(QStringLiteral("<meta name=generator content="));
                                       if (!meta.isNull()) {
                                           QTextCursor end = document->find(QStringLiteral("\">"), meta);
                                           // Selects from just after the "<" up to and including
                                           // the closing quote, so the tag's own angle brackets
                                           // stay and only what is between them is replaced. That
                                           // is why `tag` is written without brackets. The first
                                           // setPosition moves the anchor as well, the second
                                           // keeps it and so makes the selection.
                                           meta.setPosition(meta.selectionStart() + 1);
                                           meta.setPosition(end.selectionStart() + 1, QTextCursor::KeepAnchor);
                                           meta.insertText(tag);
                                       } else {
                                           QTextCursor head = document->find(QStringLiteral("</head>"));
                                           if (!head.isNull()) {
                                               // Moves to the start of the match, which also drops
                                               // the selection. Inserting with the selection still
                                               // in place would replace the end tag of the head,
                                               // where it should stand before it. A page with
                                               // neither tag is written out unstamped.
                                               head.setPosition(head.selectionStart());
                                               head.insertText(QLatin1Char('<') + tag + QStringLiteral(">\n"));
                                           }
                                       }
                                       QString text = document->toPlainText();
                                       // toPlainText() separates lines with a bare line feed, so
                                       // the line ends are turned into CR LF before encoding.
                                       text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                                       require(saveBytes(out, text.toUtf8()), "plain page saved");
                                   },
                                   {}});
        session.reset();
        return reading;
    }

    // Start-up runs in a fresh process each time, so nothing is warm that would not be.
    Reading startup(const char *which)
    {
        std::vector<double> times, cpuTimes, peaks;
        // The child's environment is this process's own plus the name of the settings file, so the
        // platform chosen in main carries over to it as well.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELBROOK_BENCH_SETTINGS"), writeFullSetUp(folder));
        for (int i = 0; i < velbrookRepetitions; ++i) {
            QProcess child;
            child.setProcessEnvironment(environment);
            // Starts this same program again. The argument --startup makes main go to runStartup,
            // which shows one window, prints its figures and ends. A child that takes over a
            // minute or ends with an error stops the benchmark.
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup"), QString::fromLatin1(which)});
            require(child.waitForFinished(60000) && child.exitCode() == 0, "start-up child ran");
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            // The child prints time, processor time and peak memory on one line, separated by
            // single blanks. Anything more on its standard output would change the number of
            // fields and is caught here.
            require(fields.size() == 3, "start-up child answered");
            times.push_back(fields[0].toDouble());
            cpuTimes.push_back(fields[1].toDouble());
            peaks.push_back(fields[2].toDouble());
        }
        // Every start is a fresh process; the first also finds the libraries cold.
        const auto warm = [](const std::vector<double> &values) {
            // Leaves out the first start when there are others: of 300, 120, 110 and 130 ms the
            // median is taken of the last three, 120. With a single repetition that one value is
            // used, since there is nothing else.
            return median(values.size() > 1 ? std::vector<double>(values.begin() + 1, values.end()) : values);
        };
        // The values go into Reading by position. No held memory is measured for a process that
        // has ended, so it is 0, and the cold first start is passed on separately for the "first"
        // part of the cell.
        return {warm(times), warm(cpuTimes), warm(peaks), 0, times.front(), cpuTimes.front()};
    }
};

QString milliseconds(double ms)
{
    // One decimal below ten, whole milliseconds from there on: 4.26 gives "4.3 ms" and 12.4 gives
    // "12 ms". The limit is tested before rounding, so 9.96 appears as "10.0 ms".
    return ms < 10 ? QString::number(ms, 'f', 1) + QStringLiteral(" ms") : QString::number(qRound(ms)) + QStringLiteral(" ms");
}

QString timing(const Reading &r)
{
    // Puts the median and the first run side by side, each with its processor time. Processor time
    // above the elapsed time means that several threads worked at once; well below it, the step
    // was mostly waiting.
    return milliseconds(r.ms) + QStringLiteral(" (CPU ") + milliseconds(r.cpuMs) + QStringLiteral("); first ")
        + milliseconds(r.firstMs) + QStringLiteral(" (CPU ") + milliseconds(r.firstCpuMs) + QLatin1Char(')');
}

QString memory(const Reading &r, const Row &row)
{
    // For a start-up the peak belongs to the whole process and is printed without a plus sign. For
    // the other rows it is an increase, and what is still held afterwards is added only where the
    // row asks for it.
    if (row.wholeProcess)
        return QStringLiteral("peak %1 MB").arg(qRound(r.peakMb));
    QString text = QStringLiteral("peak +%1 MB").arg(qRound(r.peakMb));
    if (row.showHeld)
        text += QStringLiteral(", holds %1 MB").arg(qRound(r.heldMb));
    return text;
}

void printTable(const QList<Row> &rows)
{
    // The heading, the alignment line and the cells of each row must keep the same nine columns,
    // or the Markdown table falls apart. Memory is printed only beside a reading, and the Met cell
    // stays blank for a row without a limit.
    QTextStream out(stdout);
    out << "| Operation | Page | Velbrook | Velbrook memory | QPlainTextEdit | QPlainTextEdit memory | Floor | Target | Met |\n";
    out << "|---|---|--:|---|--:|---|---|---|---|\n";
    for (const Row &row : rows) {
        out << "| " << row.operation << " | " << row.page << " | "
            << (row.velbrook ? timing(*row.velbrook) : QStringLiteral("—")) << " | "
            << (row.velbrook ? memory(*row.velbrook, row) : QString()) << " | "
            << (row.plain ? timing(*row.plain) : QStringLiteral("—")) << " | "
            << (row.plain ? memory(*row.plain, row) : QString()) << " | "
            << (row.floor ? row.floorName + QLatin1Char(' ') + milliseconds(row.floor->ms) : QString()) << " | "
            << row.target << " | " << (row.met ? (*row.met ? "yes" : "**no**") : "") << " |\n";
    }
}

QString machine()
{
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : info.readAll().split('\n')) {
            // The file has an entry for each processor, so the first "model name" is enough. The
            // name is what follows the colon, with the blanks around it removed. Where the file
            // cannot be read or has no such line, the name stays empty and the rest is still
            // printed.
            if (line.startsWith("model name")) {
                cpu = QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    return QStringLiteral("%1, %2 cores; Qt %3; platform %4")
        .arg(cpu).arg(QThread::idealThreadCount()).arg(QString::fromLatin1(qVersion()), QApplication::platformName());
}

int runStartup(int argc, char *argv[], QElapsedTimer &clock)
{
    // The clock was started at the top of main, so making the application object counts towards
    // the start-up time. What the system does before main is reached is not in it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velbrook"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velbrook.svg")));
    const bool plain = qstrcmp(argv[2], "plain") == 0;
    // Only the chosen editor is built, so neither the time nor the peak memory contains anything
    // of the other. An argument other than "plain" means Velbrook.
    std::optional<VelbrookSession> velbrook;
    std::optional<PlainSession> editor;
    if (plain)
        editor.emplace();
    else
        velbrook.emplace();
    // Shown and exposed; the first paint of the editor comes with the exposure.
    (plain ? editor->paints : velbrook->paints).paintNow();
    const double ms = clock.nsecsElapsed() / 1e6;
    // The order of the three numbers, and the single blanks between them, are what Bench::startup
    // takes apart. The elapsed time is read before them, so printing is not counted.
    QTextStream(stdout) << ms << ' ' << processorMs() << ' ' << peakMb() << '\n';
    return 0;
}

// Holds the handler that was in place before, which main gets when it installs the filter below.
// It has to be set before the first message, because the filter passes messages on through it.
QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform warns at every window shown that it cannot pass on size hints.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Drops only messages that contain this word and hands on the rest, so qFatal still prints why
    // a check failed.
    if (!message.contains(QLatin1String("propagateSizeHints")))
        defaultMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes before the application object is made, so messages from setting up the platform
    // already go through the filter.
    defaultMessageHandler = qInstallMessageHandler(dropSizeHintWarnings);
    QElapsedTimer clock;
    clock.start();
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that. A value given by the caller is kept, which lets the benchmark run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Handled before the application object below is made, since runStartup makes its own and a
    // process may have only one at a time.
    if (argc == 3 && qstrcmp(argv[1], "--startup") == 0)
        return runStartup(argc, argv, clock);
    // The pages the whole-process benchmark opens: the same large table, and a small page.
    if (argc == 3 && qstrcmp(argv[1], "--write-pages") == 0) {
        // Writes the two pages into the folder named and ends. No application object is needed,
        // since only files are written.
        const QString folder = QString::fromLocal8Bit(argv[2]);
        writeTablePage(folder, kLargePage);
        writeSmallPage(folder);
        return 0;
    }

    QApplication app(argc, argv);
    Bench bench;
    const QStringList args = QApplication::arguments();
    // Index 0 is the program itself, so the option counts from 1 on, and only when a value follows
    // it. At least one run is made: "0" or a word that is not a number both become 1.
    if (const qsizetype i = args.indexOf(QStringLiteral("--repetitions")); i > 0 && i + 1 < args.size())
        bench.velbrookRepetitions = bench.plainRepetitions = std::max(1, args[i + 1].toInt());
    // For profiling one operation: --only open|type|aids|jump|search|save|check|spelling|findinfiles|tabs|header|startup, --velbrook-only.
    QString only;
    if (const qsizetype i = args.indexOf(QStringLiteral("--only")); i > 0 && i + 1 < args.size())
        only = args[i + 1];
    const bool withPlain = !args.contains(QStringLiteral("--velbrook-only"));
    // Keys typed with the aids repaint the whole text area, not only what they changed.
    bench.repaintAll = args.contains(QStringLiteral("--repaint-all"));
    // With no --only every section runs. A name that matches no section runs none of them, and the
    // table then has only its heading.
    const auto wanted = [&](const char *operation) { return only.isEmpty() || only == QLatin1String(operation); };

    QTemporaryDir folder;
    // All pages, saved copies and settings go into this folder, which is removed with everything
    // in it when main returns.
    require(folder.isValid(), "temporary folder");
    bench.folder = folder.path();

    QTextStream err(stderr);
    err << "Writing pages...\n" << Qt::flush;
    const Page table = writeTablePage(folder.path(), kLargePage);
    const Page header = writeHeaderPage(folder.path(), kHeaderPage);
    const Page text = writeLogText(folder.path(), kLargePage);
    // The targets hold for the two large pages.
    const auto large = [&](const Page *page) { return page != &header; };

    QList<Row> rows;
    auto step = [&](const QString &what) { err << what << "...\n" << Qt::flush; };

    if (wanted("startup")) {
        step(QStringLiteral("Start-up"));
        Row row(QStringLiteral("Start-up: all windows created, a full set-up read, main window shown and painted (whole process)"),
                QStringLiteral("—"));
        row.wholeProcess = true;
        row.velbrook = bench.startup("velbrook");
        if (withPlain)
            row.plain = bench.startup("plain");
        row.target = QStringLiteral("≤ 150 ms");
        row.met = row.velbrook->ms <= 150;
        rows << row;
    }
    for (const Page *page : {&table, &header, &text}) {
        if (!wanted("open"))
            break;
        step(QStringLiteral("Open ") + page->label);
        Row row(QStringLiteral("Open (`Open1Click`: read, decode, `LoadText`) until painted"), page->label);
        row.velbrook = bench.velbrookOpen(*page);
        if (withPlain)
            row.plain = bench.plainOpen(*page);
        row.floor = bench.readFloor(*page);
        row.floorName = QStringLiteral("read + count lines");
        row.showHeld = true;
        if (large(page)) {
            // With --velbrook-only there is no plain reading and the comparison counts as passed.
            // Otherwise 38 ms against 400 ms meets the tenth, since 380 is not above 400. Memory
            // is compared in decimal megabytes: a page of 50,000,000 bytes may hold up to 150 MB.
            row.target = QStringLiteral("≤ 400 ms and ≤ 1/10 of QPlainTextEdit; holds ≤ 3 × file size");
            row.met = row.velbrook->ms <= 400 && (!row.plain || row.velbrook->ms * 10 <= row.plain->ms)
                && row.velbrook->heldMb <= 3 * page->bytes / 1e6;
        }
        rows << row;
    }
    struct Typed { const Page *page; Qt::Key key; const char *text; bool atEnd; };
    // The three cases cover the start of each large page and the far end of the table, where room
    // for the insertion has to be made at the other end of the text.
    for (const Typed &typed : {Typed{&table, Qt::Key_X, "x", false}, Typed{&text, Qt::Key_Less, "<", false},
                               Typed{&table, Qt::Key_X, "x", true}}) {
        if (!wanted("type"))
            break;
        step(QStringLiteral("Type on ") + typed.page->label);
        const QString where = typed.atEnd ? QStringLiteral("at the end of the last line")
                                          : QStringLiteral("at the start of the first line");
        Row row(QStringLiteral("Type \"%1\" %2 until painted (first keystroke after opening)")
                    .arg(QLatin1String(typed.text), where),
                typed.page->label);
        const QString text = QString::fromLatin1(typed.text);
        row.velbrook = bench.velbrookType(*typed.page, typed.key, text, typed.atEnd);
        if (withPlain)
            row.plain = bench.plainType(*typed.page, typed.key, text, typed.atEnd);
        row.target = QStringLiteral("≤ 16 ms");
        row.met = row.velbrook->ms <= 16;
        rows << row;
    }
    if (wanted("aids")) {
        using Lead = Bench::Lead;
        // Filled by position below. `before` is put in or typed according to the lead,
        // `typedBefore` is then typed key by key, and `growth` and `list` are what must be true
        // after the timed key. A new case has to count its growth with the typed character
        // included.
        struct Aided { const char *before; const char *typedBefore; Qt::Key key; const char *text; int growth; bool list; Lead lead; const char *what; };
        // The four cases that complete the end tag of html differ only in the lead: same text,
        // same key, same growth of 6. Comparing their rows shows what the time between the keys
        // does to the cost.
        for (const Aided &a : {Aided{"", "", Qt::Key_Less, "<", 1, true, Lead::Pasted, "\"<\" (element list shown; first keystroke after opening)"},
                               Aided{" ", "", Qt::Key_Less, "<", 1, true, Lead::Pasted, "\"<\" (element list shown)"},
                               Aided{"<b", "", Qt::Key_Greater, ">", 5, false, Lead::Pasted, "\">\" after \"<b\" (\"</b>\" added)"},
                               Aided{"<p><", "", Qt::Key_Slash, "/", 3, false, Lead::LeftAlone, "\"/\" after \"<p><\" (\"/p>\" completed; the page left alone after a first key)"},
                               Aided{"<", "", Qt::Key_Slash, "/", 6, false, Lead::CtrlEndAtOnce, "\"/\" after \"<\" (\"/html>\" completed, its start tag 50 MB back; opened, Ctrl+End and \"</\" typed at once: the open elements read up to the caret then)"},
                               Aided{"<", "", Qt::Key_Slash, "/", 6, false, Lead::CtrlEndWithPauses, "\"/\" after \"<\" (\"/html>\" completed, its start tag 50 MB back; opened, Ctrl+End and \"</\" typed with a typist's pauses, 0.2 s and 0.15 s)"},
                               Aided{"<", "", Qt::Key_Slash, "/", 6, false, Lead::CtrlEndFast, "\"/\" after \"<\" (\"/html>\" completed, its start tag 50 MB back; opened, Ctrl+End and \"</\" typed at a fast typist's pace, 80 ms between keys)"},
                               Aided{"<", "", Qt::Key_Slash, "/", 6, false, Lead::LeftAlone, "\"/\" after \"<\" (\"/html>\" completed, its start tag 50 MB back; the page left alone after a first key)"},
                               Aided{"<img ", "s", Qt::Key_R, "r", 1, true, Lead::Pasted, "\"r\" in \"<img sr\" (attribute list narrowed)"},
                               Aided{"<style>p {", " ", Qt::Key_B, "b", 1, true, Lead::Pasted, "\"b\" in \"<style>p { b\" (list of all CSS properties narrowed)"}}) {
            step(QStringLiteral("Typing aids: ") + QLatin1String(a.what));
            Row row(QStringLiteral("Type %1 at the end of the last line until painted, typing aids on").arg(QLatin1String(a.what)),
                    table.label);
            row.velbrook = bench.velbrookTypeAided(table, QString::fromLatin1(a.before), QString::fromLatin1(a.typedBefore),
                                                   a.key, QString::fromLatin1(a.text), a.growth, a.list, a.lead);
            row.target = QStringLiteral("≤ 16 ms");
            row.met = row.velbrook->ms <= 16;
            rows << row;
        }
        step(QStringLiteral("Go to matching tag"));
        Row row(QStringLiteral("Go to matching tag (`Matchingtag1Click`) from \"<table>\" to \"</table>\" until painted"), table.label);
        row.velbrook = bench.velbrookMatchingTag(table);
        row.target = QStringLiteral("≤ 1 s");
        row.met = row.velbrook->ms <= 1000;
        rows << row;
        step(QStringLiteral("Go to matching tag in the last row"));
        Row cell(QStringLiteral("Go to matching tag (`Matchingtag1Click`) from the last \"</td>\" to its \"<td>\" until painted"),
                 table.label);
        cell.velbrook = bench.velbrookMatchingCell(table);
        cell.target = QStringLiteral("≤ 16 ms");
        cell.met = cell.velbrook->ms <= 16;
        rows << cell;
    }
    for (const Page *page : {&table, &text}) {
        if (!wanted("jump"))
            break;
        step(QStringLiteral("Jump on ") + page->label);
        Row row(QStringLiteral("Jump to the last line until painted (its window coloured)"), page->label);
        row.velbrook = bench.velbrookJump(*page);
        if (withPlain)
            row.plain = bench.plainJump(*page);
        row.target = QStringLiteral("≤ 300 ms");
        row.met = row.velbrook->ms <= 300;
        rows << row;
    }
    for (const Page *page : {&table, &text}) {
        if (!wanted("search"))
            break;
        step(QStringLiteral("Search on ") + page->label);
        Row row(QStringLiteral("`SearchText` of the word on the last line, from the start"), page->label);
        row.velbrook = bench.velbrookSearch(*page);
        if (withPlain)
            row.plain = bench.plainSearch(*page);
        row.target = QStringLiteral("≤ 100 ms");
        row.met = row.velbrook->ms <= 100;
        rows << row;
    }
    for (const Page *page : {&table, &header, &text}) {
        if (!wanted("save"))
            break;
        step(QStringLiteral("Save ") + page->label);
        // The pages differ in where the stamp goes, which decides how much text has to be looked
        // through, so the case is named in the row.
        const QString what = page == &table ? QStringLiteral("\"</head>\" on the last line")
            : page == &header ? QStringLiteral("generator tag on line 7")
                              : QStringLiteral("nothing to stamp");
        Row row(QStringLiteral("Save (`Save1Click`: stamp, encode, write), ") + what, page->label);
        row.velbrook = bench.velbrookSave(*page);
        if (withPlain)
            row.plain = bench.plainSave(*page);
        row.floor = bench.writeFloor(*page);
        row.floorName = QStringLiteral("write the bytes");
        if (large(page)) {
            row.target = QStringLiteral("≤ 400 ms");
            row.met = row.velbrook->ms <= 400;
        }
        rows << row;
    }
    if (wanted("check")) {
        const Page links = writeLinksPage(folder.path(), 1'000'000, 10'000);
        for (const Page *page : {&header, &links}) {
            step(QStringLiteral("Check ") + page->label);
            int problems = 0;
            // The operation is left empty at first, because its text contains the number of
            // problems and that is known only after the measurement.
            Row row(QString(), page->label);
            row.velbrook = bench.velbrookCheck(*page, &problems);
            row.operation = QStringLiteral("Check page (`Checkpage1Click`) until the full list is shown (%1 problems)").arg(problems);
            row.target = QStringLiteral("on a worker: typing never waits");
            rows << row;
            Row typed(QStringLiteral("Type \"x\" in the middle until painted, while a check runs"), page->label);
            typed.velbrook = bench.velbrookTypeWhileChecking(*page);
            typed.target = QStringLiteral("≤ 16 ms");
            typed.met = typed.velbrook->ms <= 16;
            rows << typed;
        }
    }
    if (wanted("findinfiles")) {
        step(QStringLiteral("Find in files"));
        // The site is written only when this section runs, so a run limited to another section
        // does not pay for a thousand pages.
        const QString site = writeSite(folder.path() + QStringLiteral("/site"), 1000);
        Row typed(QStringLiteral("Type \"x\" in the middle until painted, while find in files runs on a site of 1,000 pages "
                                 "(50 MB, every page with matches)"),
                  table.label);
        typed.velbrook = bench.velbrookTypeWhileFindingInFiles(table, site, QStringLiteral("library"));
        typed.target = QStringLiteral("≤ 16 ms");
        typed.met = typed.velbrook->ms <= 16;
        rows << typed;
    }
    if (wanted("spelling")) {
        step(QStringLiteral("Spelling"));
        const Page prose = writeProsePage(folder.path(), 5'000'000);
        // Filled in by the measurement and then put into the row's text, which is why the
        // operation is set after the reading.
        int misspelt = 0;
        Row row(QString(), prose.label);
        row.velbrook = bench.velbrookSpellPage(prose, &misspelt);
        row.operation = QStringLiteral("Spell the page (`Checkspelling1` on) until every mark is shown (%1 misspelt), on a worker").arg(misspelt);
        row.target = QStringLiteral("≤ 2 s");
        row.met = row.velbrook->ms <= 2000;
        Row typed(QStringLiteral("Type \"x\" in the middle until painted, spelling on"), prose.label);
        typed.velbrook = bench.velbrookTypeWhileSpelling(prose);
        typed.target = QStringLiteral("≤ 16 ms");
        typed.met = typed.velbrook->ms <= 16;
        Row off(QStringLiteral("Type \"x\" in the middle until painted, spelling off (for comparison)"), prose.label);
        off.velbrook = bench.velbrookTypeWhileSpelling(prose, false);
        rows << row << typed << off;
    }
    if (wanted("tabs")) {
        // Each small page gets a folder of its own, apart from the large table page written at the
        // top, which is still needed as the third page of the comparison.
        QDir(folder.path()).mkpath(QStringLiteral("one"));
        QDir(folder.path()).mkpath(QStringLiteral("two"));
        const Page first = writeTablePage(folder.path() + QStringLiteral("/one"), 1'000'000);
        const Page second = writeTablePage(folder.path() + QStringLiteral("/two"), 1'000'000);
        struct Switch { const Page *from; const Page *to; };
        // Small to small gives the plain cost of a switch. The other two go to the large page and
        // away from it, so a cost that depends on the size of either page would stand out.
        for (const Switch &s : {Switch{&first, &second}, Switch{&first, &table}, Switch{&table, &first}}) {
            step(QStringLiteral("Switch tabs to ") + s.to->label);
            Row row(QStringLiteral("Switch tabs (from the %1 page) until the page shown is painted").arg(s.from->label),
                    s.to->label);
            row.velbrook = bench.velbrookSwitchTab(*s.from, *s.to);
            row.target = QStringLiteral("≤ 16 ms");
            row.met = row.velbrook->ms <= 16;
            rows << row;
        }
    }
    if (wanted("header")) {
        step(QStringLiteral("Edit header"));
        QDir(folder.path()).mkpath(QStringLiteral("twice"));
        // The same kind of page at twice the size, in its own folder so that the first one stays
        // as it is. Comparing the two shows whether the time grows in step with the page.
        const Page doubled = writeHeaderPage(folder.path() + QStringLiteral("/twice"), 2 * kHeaderPage);
        Row row(QStringLiteral("Edit header (`Editheader1Click`), a new title confirmed"), header.label);
        row.velbrook = bench.velbrookEditHeader(header);
        Row twice(QStringLiteral("Edit header (`Editheader1Click`), a new title confirmed"), doubled.label);
        twice.velbrook = bench.velbrookEditHeader(doubled);
        // The lower bound keeps the division away from zero should the first reading be nothing.
        // With 80 ms and 170 ms the ratio is 2.13, which is within the 2.5 allowed; the margin
        // above 2 leaves room for timings that vary from run to run.
        const double ratio = twice.velbrook->ms / std::max(row.velbrook->ms, 0.001);
        row.target = QStringLiteral("≤ 1 s");
        row.met = row.velbrook->ms <= 1000;
        twice.target = QStringLiteral("at most about twice the 10 MB time (%1×)").arg(ratio, 0, 'f', 2);
        twice.met = ratio <= 2.5;
        rows << row << twice;
    }

    // The description goes to standard output above the table, while the progress lines went to
    // standard error, so the output can be sent to a file and holds only the report.
    QTextStream(stdout) << "Measured on " << machine() << "; medians of runs 2 to " << bench.velbrookRepetitions
                        << " (QPlainTextEdit: 2 to " << bench.plainRepetitions << "), then the first run.\n\n";
    printTable(rows);
    return 0;
}
