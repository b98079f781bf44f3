// Caps Lock and Num Lock as the keyboard's indicators show them. Off where the platform cannot
// tell (offscreen); on X11 (run under a virtual X server) they follow the server's lock state.
#include "fetch.h"
#include "toolkit/lock_keys.h"

#include <QGuiApplication>
#include <QTest>

#if defined(VELBROOK_HAVE_XKB) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#include <X11/keysym.h>
// Set only when both the XKB library and Qt's xcb support were built in; without it the X11 test
// compiles to a skip.
#define VELBROOK_TEST_XKB 1
#endif

using namespace velbrook;

// Checks readLockKeys() against a known lock state, with one test for each kind of platform. Away
// from X11 both keys must read as off; on X11 each row sets the locks on the server and reads them
// back. The two skip in opposite cases, so a single run exercises at most one of them.
class TestLockKeys : public QObject {
    Q_OBJECT

    static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

private slots:
    void offWhereThePlatformCannotTell()
    {
        if (onX11())
            QSKIP("runs without an X server");
        const LockKeys keys = readLockKeys();
        QVERIFY(!keys.capsLock && !keys.numLock);
    }

    void followTheX11Indicators_data()
    {
        QTest::addColumn<bool>("capsLock");
        QTest::addColumn<bool>("numLock");
        QTest::newRow("caps") << true << false;
        QTest::newRow("num") << false << true;
        QTest::newRow("both") << true << true;
        QTest::newRow("none") << false << false;
    }
    void followTheX11Indicators()
    {
#ifdef VELBROOK_TEST_XKB
        if (!onX11())
            QSKIP("needs an X server");
        Display *display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
        // Num Lock has no fixed modifier bit in X11, so its mask is looked up; zero would mean
        // that no modifier carries it.
        const unsigned numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
        QVERIFY(numLockMask != 0);
        const unsigned locked = (fetch<bool>("capsLock") ? LockMask : 0) | (fetch<bool>("numLock") ? numLockMask : 0);
        // The mask names both locks and the value only those wanted, so a lock left on by the row
        // before is cleared.
        QVERIFY(XkbLockModifiers(display, XkbUseCoreKbd, LockMask | numLockMask, locked));
        // Waits until the server has handled the request, so that the reading below cannot come
        // before the change.
        XSync(display, False);
        const LockKeys keys = readLockKeys();
        QCOMPARE(keys.capsLock, fetch<bool>("capsLock"));
        QCOMPARE(keys.numLock, fetch<bool>("numLock"));
#else
        QSKIP("built without XKB");
#endif
    }
};

QTEST_MAIN(TestLockKeys)
#include "test_lock_keys.moc"
