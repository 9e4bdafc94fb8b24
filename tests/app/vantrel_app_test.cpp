// Start-up without a socket layer: the one message, then the end, with no dialog and nothing
// sent (a dialog would send its discovery as it opens).
#include "app/vantrel_app.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"

#if !defined(_WIN32)
#include "tests/support/own_network_namespace.h"
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VantrelApp, WithoutASocketLayerSaysSoOnceAndEndsBeforeAnyDialogOpens) {
#if !defined(_WIN32)
    // Were the start-up to go on, its dialog would broadcast a discovery: only in a namespace of
    // the test's own. (The Windows tests run in one already.)
    const testsupport::OwnNetworkNamespace isolated;
    if (!isolated.Entered()) {
        GTEST_SKIP() << isolated.Failure();
    }
#endif
    std::vector<std::string> shown;
    const ScopedMessageBoxPresenter boxes([&shown](const std::string& text, unsigned, unsigned) {
        shown.push_back(text);
        return IDOK;
    });
    int dialogs = 0;
    const ScopedModalHook hook([&dialogs](CDialog& dialog) {
        ++dialogs;
        dialog.EndDialog(IDCANCEL);
    });
    int starts = 0;
    CVantrelApp app([&starts] {
        ++starts;
        return platform::SystemStatus::SocketLibraryFailure(10091);  // WSASYSNOTREADY
    });
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};

    EXPECT_EQ(AfxWinMain(app, 1, argv), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"Windows sockets initialization failed."});
    EXPECT_EQ(dialogs, 0);
}

}  // namespace
