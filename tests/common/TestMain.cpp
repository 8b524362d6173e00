#include <gtest/gtest.h>

#include <QCoreApplication>
#if ORBELIA_TEST_APP >= 1
#include <QGuiApplication>
#endif
#if ORBELIA_TEST_APP >= 2
#include <QApplication>
#endif

#include <memory>

#include <unistd.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses to start as root with its sandbox on (CI runs as root); everyone else
    // keeps the sandbox.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
#if ORBELIA_TEST_APP == 2
    QApplication app(argc, argv);
#elif ORBELIA_TEST_APP == 1
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
