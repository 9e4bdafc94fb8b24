// The main dialog's system menu, the About box it opens, the window icon and the minimised
// painting, driven headless against a device double on loopback.
#include "platform/dialog/icon.h"
#include "platform/dialog/qt_handles.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/string_table.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/patient_wait.h"
#include "ui/icon_origin.h"
#include "ui/icon_table.h"
#include "ui/resource.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The end code Run gives when the main dialog was still open after `whileShown`; it differs from
// IDOK and IDCANCEL, so a test can tell who ended the dialog.
constexpr int kLeftOpen = 99;

// What an About box showed while it was open.
struct AboutSeen {
    std::string caption;
    std::vector<std::string> texts;  // its text labels, in template order
    bool textsFit = true;            // each text within its label's width, which clips it
    QImage icon;                     // what its icon static shows
    bool modal = false;              // the application's modal window
    bool okFocused = false;
    bool transientForMainDialog = false;  // owned by the main dialog's window
};

// Runs the real main dialog with a camera double behind it, and notes every About box and message
// box that comes up. The tests act from inside the modal loop through Run's callbacks and check
// the notes after it returns.
class AboutBoxTest : public testing::Test {
protected:
    // Runs the main dialog; `whileShown` acts on it once it shows. Each About box it opens is
    // recorded, handed to `whileAboutShown` and, if still open, answered with OK.
    int Run(const std::function<void(CVantrelDlg&)>& whileShown,
            const std::function<void(CDialog&)>& whileAboutShown = {}) {
        VantrelDlgEnvironment environment;
        // Scans go to the double's own port on loopback, so nothing depends on a real camera or
        // network.
        environment.channel.destinationPort = camera_.Port();
        environment.channel.broadcastAddress = doubles::kLoopback;
        environment.channel.replyWindow = testsupport::kPatientWait;  // the camera answers
        environment.queryHostAddresses = [] {
            return ui::HostAddressAnswer{std::vector<platform::Ipv4Value>{0xC000020Au}};
        };
        CVantrelDlg dialog(std::move(environment));
        // Called for the main dialog first and again, nested, for each box opened while
        // `whileShown` is still running. The address comparison tells the two cases apart.
        const ScopedModalHook hook([&](CDialog& shown) {
            QtWindow(shown)->activateWindow();
            // Focus and key presses depend on an active window, so nothing is recorded or acted on
            // before that.
            EXPECT_TRUE(QTest::qWaitForWindowActive(QtWindow(shown)));
            if (&shown != &dialog) {
                // Recorded before the callback, which may close the box and with it change what
                // can be seen.
                abouts_.push_back(Seen(shown));
                abouts_.back().transientForMainDialog =
                    QtWindow(shown)->parentWidget() == QtWindow(dialog) &&
                    QtWindow(shown)->windowHandle()->transientParent() == QtWindow(dialog)->windowHandle();
                if (whileAboutShown) {
                    whileAboutShown(shown);
                }
                // The callback may have ended the box itself, for example with Enter; only a box
                // still open is answered here.
                if (shown.IsWindowVisible()) {
                    shown.EndDialog(IDOK);
                }
                return;
            }
            whileShown(dialog);
            // A test may have closed the dialog already, and its end code must then stand:
            // SC_CLOSE gives IDCANCEL and not kLeftOpen.
            if (dialog.IsWindowVisible()) {
                dialog.EndDialog(kLeftOpen);
            }
        });
        return dialog.DoModal();
    }

    static AboutSeen Seen(CDialog& about) {
        AboutSeen seen;
        seen.caption = QtWindow(about)->windowTitle().toStdString();
        for (const QLabel* label : QtWindow(about)->findChildren<QLabel*>()) {
            // The icon static is a label as well; having a pixmap is what sets it apart from the
            // text labels.
            if (label->pixmap().isNull()) {
                seen.texts.push_back(label->text().toStdString());
                // Once one text is too wide the result stays false, whatever the labels after it
                // show.
                seen.textsFit = seen.textsFit &&
                                label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
            } else {
                seen.icon = label->pixmap().toImage();
            }
        }
        seen.modal = QApplication::activeModalWidget() == QtWindow(about);
        seen.okFocused = QtWindow(about)->focusWidget() == QtDlgItem(about, IDOK);
        return seen;
    }

    // A left click delivered to the window as the platform delivers it, so that a window
    // blocked by a modal one does not get it.
    static void ClickAsOperator(CDialog& dialog, int id) {
        // The click goes to the native window and not to the button, since a click sent straight
        // to the widget would pass by the modal block. The control's centre serves as a window
        // position because its geometry is relative to its parent.
        QTest::mouseClick(QtWindow(dialog)->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QtDlgItem(dialog, id)->geometry().center());
    }

    static std::vector<std::string> OpenMenuTexts() {
        std::vector<std::string> texts;
        // Gives an empty list when no popup is open or the popup is not a menu, so a menu that
        // failed to open shows as a difference in the texts.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            }
        }
        return texts;
    }

    doubles::GvcpDeviceDouble camera_;
    std::vector<AboutSeen> abouts_;
    // The texts of message boxes the dialog asked for; several tests expect none.
    std::vector<std::string> messages_;

private:
    // The tables are in place before a test body runs, so the dialog built in Run finds its
    // strings and icons.
    const ScopedStringTable strings_{VantrelStringTable()};
    const ScopedIconTable icons_{VantrelIconTable()};
    // Answers at once with IDOK, so no message box can hold up a test. Declared after `messages_`,
    // and so destroyed before the list its callback writes to.
    const ScopedMessageBoxPresenter presenter_{[this](const std::string& text, unsigned, unsigned) {
        messages_.push_back(text);
        return IDOK;
    }};
};

TEST_F(AboutBoxTest, AltSpaceShowsTheAboutEntryAfterCloseAndItsMnemonicOpensTheBox) {
    std::vector<MenuEntry> entries;
    std::vector<std::string> shownTexts;
    Run([&](CVantrelDlg& dialog) {
        entries = dialog.GetSystemMenu(false)->Entries();
        QTest::keyClick(QtWindow(dialog)->focusWidget(), Qt::Key_Space, Qt::AltModifier);
        // Read while the menu is open; the key press that follows chooses an entry and closes it.
        shownTexts = OpenMenuTexts();
        // A is the mnemonic of "&About Vantrel..." alone: "A&ll cameras..." also begins with A,
        // but its mnemonic is L.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
    });

    EXPECT_EQ(entries, (std::vector<MenuEntry>{{false, SC_CLOSE, "&Close"},
                                               {true, 0, ""},
                                               {false, IDM_ABOUTBOX, "&About Vantrel..."},
                                               {false, IDM_ALLCAMERAS, "A&ll cameras..."}}));
    EXPECT_EQ(shownTexts,
              (std::vector<std::string>{"&Close", "-", "&About Vantrel...", "A&ll cameras..."}));
    ASSERT_EQ(abouts_.size(), 1u);
    EXPECT_EQ(abouts_[0].caption, "About Vantrel");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(AboutBoxTest, NoSeparatorAndNoEntryWhenTheStringIsEmpty) {
    // Put on top of the fixture's table before Run makes the dialog, so the dialog's menu is built
    // with it in place.
    const ScopedStringTable withoutAboutText({{IDS_ABOUTBOX, ""}});
    std::vector<MenuEntry> entries;
    Run([&](CVantrelDlg& dialog) { entries = dialog.GetSystemMenu(false)->Entries(); });
    // The separator and the all-cameras entry are expected to be missing as well, not just the
    // About entry.
    EXPECT_EQ(entries, (std::vector<MenuEntry>{{false, SC_CLOSE, "&Close"}}));
}

TEST_F(AboutBoxTest, EveryCommandFrom0x10To0x1FOpensTheAboutBox) {
    std::vector<unsigned> opening;
    Run([&](CVantrelDlg& dialog) {
        // Windows keeps the low four bits of a system command for itself, so a handler compares
        // the command with those bits masked off: 0x0010 to 0x001F all become 0x0010 under 0xFFF0.
        for (unsigned command = 0x0010; command <= 0x001F; ++command) {
            const std::size_t before = abouts_.size();
            dialog.SendMessage(WM_SYSCOMMAND, command);
            // The box runs and closes within SendMessage, so the count can be compared straight
            // away. Exactly one more is required; a command that opened two would not be listed.
            if (abouts_.size() == before + 1) {
                opening.push_back(command);
            }
        }
    });
    std::vector<unsigned> all;
    for (unsigned command = 0x0010; command <= 0x001F; ++command) {
        all.push_back(command);
    }
    // Comparing lists and not counts names the commands that went wrong.
    EXPECT_EQ(opening, all);
}

struct OtherCommandRow {
    const char* name;
    unsigned command;
    // What DoModal returns: kLeftOpen when the command left the dialog open, or the code the
    // command itself ended it with.
    int endCode;
    // GoogleTest finds this by its name and prints the row's name in place of its raw bytes.
    friend void PrintTo(const OtherCommandRow& row, std::ostream* out) { *out << row.name; }
};

class OtherCommandTest : public AboutBoxTest, public testing::WithParamInterface<OtherCommandRow> {};

TEST_P(OtherCommandTest, GoesToDefaultHandlingAndOpensNoAboutBox) {
    const OtherCommandRow& row = GetParam();
    const int endCode = Run([&](CVantrelDlg& dialog) { dialog.SendMessage(WM_SYSCOMMAND, row.command); });
    EXPECT_TRUE(abouts_.empty());
    EXPECT_EQ(endCode, row.endCode);
}

// 0x0020 and 0x000F lie right beside the About range on either side and must not close the dialog;
// SC_CLOSE shows that a known command still gets its usual effect.
INSTANTIATE_TEST_SUITE_P(Commands, OtherCommandTest,
                         testing::Values(OtherCommandRow{"NextBlock0x20", 0x0020, kLeftOpen},
                                         OtherCommandRow{"Below0x0F", 0x000F, kLeftOpen},
                                         OtherCommandRow{"CloseEndsWithCancel", SC_CLOSE, IDCANCEL}),
                         testsupport::CaseName());

TEST_F(AboutBoxTest, MainDialogTakesNoInputWhileTheAboutBoxIsOpen) {
    CVantrelDlg* mainDialog = nullptr;
    std::size_t scansWhileOpen = 0;
    std::size_t scansInAll = 0;
    Run(
        [&](CVantrelDlg& dialog) {
            // Set before the box opens, because the second callback clicks on the main dialog
            // while this one is still inside SendMessage.
            mainDialog = &dialog;
            const std::size_t before = camera_.Received().size();
            dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
            // SendMessage returns only after the box has closed, so this covers the whole time it
            // was open, including the click made from the second callback.
            scansWhileOpen = camera_.Received().size() - before;
            // The same click once the box has closed: a click held back would now come twice.
            ClickAsOperator(dialog, IDC_SCAN);
            scansInAll = camera_.Received().size() - before;
        },
        [&](CDialog&) { ClickAsOperator(*mainDialog, IDC_SCAN); });

    ASSERT_EQ(abouts_.size(), 1u);
    EXPECT_TRUE(abouts_[0].modal);
    EXPECT_EQ(scansWhileOpen, 0u);
    EXPECT_EQ(scansInAll, 1u);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(AboutBoxTest, AboutBoxShowsTheIconNameAndVersionAndEndsOnEnter) {
    bool closedByEnter = false;
    Run([&](CVantrelDlg& dialog) { dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX); },
        [&](CDialog& about) {
            QTest::keyClick(QtWindow(about)->focusWidget(), Qt::Key_Return);
            // Read inside the callback, because Run ends a box that is still open right after it
            // and the two cases would look the same.
            closedByEnter = !about.IsWindowVisible();
        });

    ASSERT_EQ(abouts_.size(), 1u);
    const AboutSeen& about = abouts_[0];
    EXPECT_EQ(about.caption, "About Vantrel");
    EXPECT_EQ(about.texts,
              (std::vector<std::string>{"Vantrel Version 1.0", "GigE Vision camera IP setup"}));
    EXPECT_TRUE(about.textsFit);
    // Both sides are brought to one pixel format, as images in different formats can compare
    // unequal although they look alike.
    EXPECT_EQ(about.icon.convertToFormat(QImage::Format_ARGB32),
              QtIcon(LoadIcon(IDR_MAINFRAME))->pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(about.okFocused);
    EXPECT_TRUE(about.transientForMainDialog);
    EXPECT_TRUE(closedByEnter);
}

TEST_F(AboutBoxTest, WindowCarriesTheIconLoadedAt32By32AndGivesItForDragging) {
    const HICON icon = LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // With 32 by 32 as the only size, the pixmaps compared below are the loaded image itself and
    // not a scaled one.
    EXPECT_EQ(QtIcon(icon)->availableSizes(), QList<QSize>{QSize(32, 32)});
    QImage windowIcon;
    LRESULT dragIcon = 0;
    Run([&](CVantrelDlg& dialog) {
        windowIcon = QtWindow(dialog)->windowIcon().pixmap(32, 32).toImage();
        dragIcon = dialog.SendMessage(WM_QUERYDRAGICON);
    });
    EXPECT_EQ(windowIcon, QtIcon(icon)->pixmap(32, 32).toImage());
    // Compares the handles themselves, so the dialog must give out the same one that LoadIcon
    // returned to this test.
    EXPECT_EQ(dragIcon, reinterpret_cast<LRESULT>(icon));
}

struct PaintRow {
    const char* name;
    bool minimised;
    friend void PrintTo(const PaintRow& row, std::ostream* out) { *out << row.name; }
};

class MinimisedPaintTest : public AboutBoxTest, public testing::WithParamInterface<PaintRow> {};

TEST_P(MinimisedPaintTest, DrawsTheIconInTheMiddleOnlyWhenMinimised) {
    QImage painted;
    QImage expected;
    Run([&](CVantrelDlg& dialog) {
        QDialog* window = QtWindow(dialog);
        if (GetParam().minimised) {
            window->showMinimized();
        }
        // A failed assertion leaves only this lambda. Run then still ends the dialog, and the test
        // counts as failed.
        ASSERT_EQ(dialog.IsIconic(), GetParam().minimised);
        // The window's own painting only, without its controls; green shows what nobody painted.
        painted = QImage(window->size(), QImage::Format_ARGB32);
        painted.fill(Qt::green);
        // Without the flag for child widgets, render draws this window alone.
        window->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);

        expected = QImage(window->size(), QImage::Format_ARGB32);
        // Shown normally, the window must paint nothing but its background colour, so this plain
        // fill is the whole expectation.
        expected.fill(window->palette().window().color());
        if (GetParam().minimised) {
            QPainter painter(&expected);
            // IconOrigin is applied to each axis on its own with the icon's size of 32. The dialog
            // is checked against that function, so an error in its arithmetic would not show here.
            painter.drawPixmap(IconOrigin(window->width(), 32), IconOrigin(window->height(), 32),
                               QtIcon(LoadIcon(IDR_MAINFRAME))->pixmap(32, 32));
        }
    });
    EXPECT_EQ(painted, expected);
}

INSTANTIATE_TEST_SUITE_P(States, MinimisedPaintTest,
                         testing::Values(PaintRow{"Minimised", true}, PaintRow{"Shown", false}),
                         testsupport::CaseName());

}  // namespace
