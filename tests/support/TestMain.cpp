// Test main shared by every suite: offscreen platform, Polish default locale, and a temporary
// HOME / XDG_CONFIG_HOME so that no test touches the real home folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "support/TestEnv.h"

namespace {
// Every case starts as if the program had just started, whatever the case before it left behind.
class FreshApplicationState : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        // a window closed or a program ended by an earlier case must not end this case's dialogs
        QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
    }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    TestEnv::setHome(home.path());

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // closing a case's last window is not the end of the test program
    app.setQuitOnLastWindowClosed(false);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshApplicationState);
    return RUN_ALL_TESTS();
}
