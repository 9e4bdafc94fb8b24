/*
 * Runs AfxWinMain for real with an application object that only records what it saw, first where a
 * display is expected and then with the display variables removed. The pure choice behind the
 * second case, HasDisplayToOpen, is checked apart on a table of environments, so no process state
 * is touched there.
 */
#include "platform/dialog/win_app.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

namespace {

class CountingApp : public CWinApp {
public:
    bool InitInstance() override
    {
        ++calls;
        applicationExisted = QApplication::instance() != nullptr;
        // The first test expects AfxWinMain to turn this false into a return value of 0.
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

TEST(AfxWinMain, WithoutADisplayReturnsOneBeforeStartingAnything)
{
    // These stay unset for the rest of the process, so a test that needs a display belongs above
    // this one.
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    CountingApp app;
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(AfxWinMain(app, 1, argv), 1);
    EXPECT_EQ(app.calls, 0);
}

struct DisplayCase {
    const char* name;
    const char* qpaPlatform;
    const char* waylandDisplay;
    const char* x11Display;
    bool hasDisplay;
};

class HasDisplayToOpenTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(HasDisplayToOpenTest, JudgesTheEnvironment)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(HasDisplayToOpen(c.qpaPlatform, c.waylandDisplay, c.x11Display), c.hasDisplay);
}

// An empty variable counts as unset, and one with text is enough: ":0" alone gives true.
INSTANTIATE_TEST_SUITE_P(
    Environments, HasDisplayToOpenTest,
    ::testing::Values(DisplayCase{"NothingSet", nullptr, nullptr, nullptr, false},
                      DisplayCase{"AllEmpty", "", "", "", false},
                      DisplayCase{"X11", nullptr, nullptr, ":0", true},
                      DisplayCase{"Wayland", nullptr, "wayland-0", nullptr, true},
                      DisplayCase{"PlatformChosen", "offscreen", nullptr, nullptr, true}),
    testsupport::CaseName());

}  // namespace
