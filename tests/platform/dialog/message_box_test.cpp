/*
 * Checks that AfxMessageBox hands its text, type and help context to the current presenter and
 * returns that presenter's answer. The first tests install scoped presenters that record the call
 * and answer at once. The later ones install none and meet the default Qt box, whose modal loop
 * holds the caller until it closes. They therefore queue a callable before the call, which
 * inspects and answers the box from inside that loop, and they compare the collected values
 * afterwards.
 */
#include "platform/dialog/message_box.h"

#include "test_dialog.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <vector>

namespace {

// What a presenter saw at the moment it was called; dialogVisible has to be sampled then, because
// the dialog's state changes later in the run.
struct Shown {
    std::string text;
    unsigned type;
    unsigned helpContext;
    bool dialogVisible;
};

TEST(AfxMessageBox, GoesThroughTheInstalledPresenterWithTextTypeAndHelpContext)
{
    std::vector<Shown> shown;
    const ScopedMessageBoxPresenter presenter([&](const std::string& text, unsigned type, unsigned help) {
        shown.push_back({text, type, help, false});
        return IDOK;
    });

    EXPECT_EQ(AfxMessageBox("timeout", MB_OK, 0), IDOK);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "timeout");
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[0].helpContext, 0u);
}

// Presenters nest by scope, so they must end in the reverse order of their installation.
TEST(AfxMessageBox, InnerPresenterGivesWayToTheOuterOneWhenItEnds)
{
    std::vector<std::string> outerTexts;
    const ScopedMessageBoxPresenter outer([&](const std::string& text, unsigned, unsigned) {
        outerTexts.push_back(text);
        return IDOK;
    });
    {
        const ScopedMessageBoxPresenter inner([](const std::string&, unsigned, unsigned) { return IDCANCEL; });
        EXPECT_EQ(AfxMessageBox("inner"), IDCANCEL);
    }
    EXPECT_EQ(AfxMessageBox("outer"), IDOK);
    // The list holds "outer" alone, so the inner text was not passed on to the outer presenter as
    // well.
    EXPECT_EQ(outerTexts, std::vector<std::string>{"outer"});
}

TEST(AfxMessageBox, ShownDuringInitialisationComesBeforeTheDialogIsVisible)
{
    TestDialog dialog;
    std::vector<Shown> shown;
    const ScopedMessageBoxPresenter presenter([&](const std::string& text, unsigned type, unsigned help) {
        shown.push_back({text, type, help, dialog.IsWindowVisible()});
        return IDOK;
    });
    // onInit runs inside OnInitDialog, before the window is shown; this message is therefore entry
    // 0, and the one from the running dialog is entry 1.
    dialog.onInit = [](TestDialog&) { AfxMessageBox("timeout", MB_OK, 0); };
    bool visibleInRun = false;
    const int result = RunModal(dialog, [&](CDialog& running) {
        visibleInRun = running.IsWindowVisible();
        AfxMessageBox("Success", MB_OK, 0);
        running.EndDialog(IDOK);
    });

    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "timeout");
    EXPECT_FALSE(shown[0].dialogVisible);
    EXPECT_TRUE(visibleInRun);
    EXPECT_TRUE(shown[1].dialogVisible);
}

TEST(AfxMessageBox, DefaultPresenterShowsAModalBoxWithOneOkButtonAndNoIcon)
{
    QString text;
    // This and the other starting values differ from the expected ones, so the test fails if the
    // queued callable never runs.
    QMessageBox::Icon icon = QMessageBox::Warning;
    qsizetype buttonCount = 0;
    bool okButton = false;
    bool modal = false;
    // Runs inside the box's own modal loop; dropped with `context` if no loop ever runs it.
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            QWidget* activeModal = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(activeModal);
            if (box == nullptr) {
                ADD_FAILURE() << "the message box is not the active modal window";
                // Falls back to the first message box among the top-level windows, so that it can
                // still be read and pressed, which lets the blocked call return.
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    box = box != nullptr ? box : qobject_cast<QMessageBox*>(window);
                }
            }
            if (box == nullptr) {
                ADD_FAILURE() << "no message box is open";
                if (activeModal != nullptr) {
                    activeModal->close();  // so that the run ends
                }
                return;
            }
            text = box->text();
            icon = box->icon();
            buttonCount = box->buttons().size();
            okButton = box->button(QMessageBox::Ok) != nullptr;
            modal = box->isModal();
            box->button(QMessageBox::Ok)->click();
        },
        Qt::QueuedConnection);

    // The byte E9 on its own is not valid UTF-8; the expected text holds only if the box reads it
    // as Latin-1, where it is a single accented letter.
    EXPECT_EQ(AfxMessageBox("MAC address should be 12-byte length \xE9", MB_OK, 0), IDOK);
    EXPECT_EQ(text, QString::fromLatin1("MAC address should be 12-byte length \xE9"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttonCount, 1);
    EXPECT_TRUE(okButton);
    EXPECT_TRUE(modal);
}

// One way to answer the box and the code AfxMessageBox must return for it.
struct QuestionCase {
    const char* name;
    QMessageBox::StandardButton pressed;  // NoButton: the box is closed with Esc
    int result;
};

class OkCancelBox : public testing::TestWithParam<QuestionCase> {};

TEST_P(OkCancelBox, AsksWithOkAndCancelAndSaysWhichWasPressed)
{
    qsizetype buttonCount = 0;
    QObject context;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no message box is the active modal window";
                return;
            }
            buttonCount = box->buttons().size();
            // Escape is sent to the box itself rather than to a button; Qt treats it as Cancel, so
            // this row expects the same result as pressing Cancel.
            if (GetParam().pressed == QMessageBox::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(GetParam().pressed)->click();
            }
        },
        Qt::QueuedConnection);

    EXPECT_EQ(AfxMessageBox("Reset 2 cameras?", MB_OKCANCEL), GetParam().result);
    // Exactly two buttons, so the box offers nothing beside OK and Cancel.
    EXPECT_EQ(buttonCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, OkCancelBox,
                         testing::Values(QuestionCase{"Ok", QMessageBox::Ok, IDOK},
                                         QuestionCase{"Cancel", QMessageBox::Cancel, IDCANCEL},
                                         QuestionCase{"Escape", QMessageBox::NoButton, IDCANCEL}),
                         testsupport::CaseName{});

}  // namespace
