#include "platform/dialog/win_app.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

class CountingApp : public CWinApp {
public:
    bool InitInstance() override
    {
        ++calls;
        applicationExisted = QApplication::instance() != nullptr;
        return false;
    }

    int calls = 0;
    bool applicationExisted = false;
};

TEST(AfxWinMain, CallsInitInstanceOnceInsideTheQtApplicationAndReturnsZero)
{
    CountingApp app;
    char name[] = "vantrel";
    char ignored[] = "--anything";
    char* argv[] = {name, ignored, nullptr};
    EXPECT_EQ(AfxWinMain(app, 2, argv), 0);
    EXPECT_EQ(app.calls, 1);
    EXPECT_TRUE(app.applicationExisted);
    EXPECT_EQ(QApplication::instance(), nullptr);  // gone with the run
}

}  // namespace
