#include <gtest/gtest.h>

#include <QCoreApplication>
#if ORBELIA_TEST_APP >= 1
#include <QGuiApplication>
#endif
#if ORBELIA_TEST_APP >= 2
#include <QApplication>
#endif

#include <memory>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#if ORBELIA_TEST_APP == 2
    QApplication app(argc, argv);
#elif ORBELIA_TEST_APP == 1
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
