// The Qt build's own file dialog: the filters as Qt reads them, and the dialog that the default
// presenter shows, answered as a person would.
#include "platform/dialog/file_dialog.h"
#include "platform/dialog/file_filter_qt.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Qt takes the patterns from the parentheses, separated by spaces. A description without
// parentheses gets them added, and "Old list (*.lst)" has its own replaced, because the pattern
// list decides and not the wording.
TEST(QtNameFilters, PutTheGivenPatternsInTheParenthesesQtReads)
{
    EXPECT_EQ(QtNameFilters({{"CSV files (*.csv)", {"*.csv"}},
                             {"Tables", {"*.csv", "*.txt"}},
                             {"Old list (*.lst)", {"*.old"}}}),
              (QStringList{"CSV files (*.csv)", "Tables (*.csv *.txt)", "Old list (*.old)"}));
}

// What the default presenter's dialog showed, seen from inside its own modal loop.
struct Shown {
    // Stays false until the queued answer has found the dialog, so a test can tell "never ran"
    // from "ran and saw these defaults".
    bool found = false;
    bool modal = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList nameFilters;
    QString defaultSuffix;
    QWidget* parent = nullptr;
};

// Answers the next file dialog with `answer`, or cancels it when `answer` is empty.
void AnswerTheFileDialog(QObject& context, Shown& shown, const QString& answer)
{
    // The call is queued because PresentFileDialog blocks until the dialog ends: the lambda then
    // runs inside the dialog's own event loop. It therefore has to be queued before the dialog is
    // opened, and both `context` and `shown` must live until then. The answer is captured by copy.
    QMetaObject::invokeMethod(
        &context,
        [&shown, answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "the file dialog is not the active modal window";
                // Some other modal window is up; closing it lets its loop end, so the test fails
                // instead of hanging.
                if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
                    modal->close();
                }
                return;
            }
            // Taken before the dialog is answered, while it still exists. The values follow the
            // order in which Shown declares its fields.
            shown = {true, dialog->isModal(), dialog->acceptMode(), dialog->fileMode(),
                     dialog->nameFilters(), dialog->defaultSuffix(), dialog->parentWidget()};
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(answer);
            // Enter in the name field, as the operator ends the dialog.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        },
        Qt::QueuedConnection);
}

TEST(PresentFileDialog, SaveDialogShowsTheFiltersAndGivesTheNameTypedWithItsExtension)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QObject context;
    Shown shown;
    // The name has no extension. The dialog must add the default suffix, so "cameras" comes back
    // as "cameras.csv".
    AnswerTheFileDialog(context, shown, directory.filePath("cameras"));

    // The fields are the open flag, the default extension, the suggested name, the filters and the
    // owner; here it is a save dialog without an owner.
    const auto chosen = PresentFileDialog(
        FileDialogRequest{false, "csv", "", {{"CSV files (*.csv)", {"*.csv"}}}, nullptr});

    ASSERT_TRUE(shown.found);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(shown.nameFilters, QStringList{"CSV files (*.csv)"});
    EXPECT_EQ(shown.defaultSuffix, "csv");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, std::filesystem::path(directory.filePath("cameras.csv").toStdString()));
}

TEST(PresentFileDialog, OpenDialogOverTheOwnerTakesAFileThatExistsAndCancelGivesNone)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString existing = directory.filePath("cameras.csv");
    QFile file(existing);
    // Opening for writing creates the empty file; an open dialog in ExistingFile mode accepts only
    // a name that is there.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    TestDialog owner;
    std::optional<std::filesystem::path> chosen;
    // Starts with a value, so the empty result must come from the cancelled dialog.
    std::optional<std::filesystem::path> cancelled{"not asked"};
    Shown shown;
    Shown shownCancelled;
    QWidget* ownerWindow = nullptr;
    // The owner has to be running, since only then is there a window to serve as the file dialog's
    // parent. Its pointer is kept for the comparison, because the lookup gives null after the run.
    RunModal(owner, [&](CDialog& running) {
        ownerWindow = QtWindow(running);
        QObject context;
        AnswerTheFileDialog(context, shown, existing);
        chosen = PresentFileDialog(FileDialogRequest{true, "", "", {}, &running});
        // An empty answer rejects the dialog. Each call is answered once, so the second dialog
        // needs its own queued answer, and its own Shown proves that it appeared.
        AnswerTheFileDialog(context, shownCancelled, {});
        cancelled = PresentFileDialog(FileDialogRequest{true, "", "", {}, &running});
        running.EndDialog(IDOK);
    });

    ASSERT_TRUE(shown.found);
    EXPECT_EQ(shown.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(shown.fileMode, QFileDialog::ExistingFile);
    EXPECT_EQ(shown.parent, ownerWindow);
    EXPECT_EQ(chosen, std::filesystem::path(existing.toStdString()));
    EXPECT_TRUE(shownCancelled.found);
    EXPECT_FALSE(cancelled.has_value());
}

}  // namespace
