// Icons by resource id, the window's icons, the icon static, and painting through a paint context.
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include "platform/dialog/icon.h"
#include "platform/dialog/paint_dc.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr unsigned kTestIcon = 128;
constexpr unsigned kMissingIcon = 129;
// In the table, but with a file that does not exist, unlike kMissingIcon, which has no entry at
// all.
constexpr unsigned kUnreadableIcon = 130;
const QColor kIconColour(200, 30, 40);

// An icon table with one 64 x 64 image in a scratch folder, so loading must bring it down to 32.
class IconTest : public testing::Test {
protected:
    IconTest() : icons_(MakeTable()) {}

    // Writes the image and returns the table that points to it. It runs in the constructor's
    // initialiser list and uses folder_, which must exist by then.
    IconTable MakeTable()
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(kIconColour);
        const QString path = folder_.filePath("test.png");
        image.save(path);
        return {{kTestIcon, path.toStdString()}, {kUnreadableIcon, folder_.filePath("none.png").toStdString()}};
    }

    // Declared before icons_ because members are built in that order and MakeTable writes into
    // this folder. On the way out the table goes first and the folder after it.
    QTemporaryDir folder_;
    ScopedIconTable icons_;
};

TEST_F(IconTest, LoadsAtTheStandardSizeOnlyAndGivesNoHandleForWhatIsNotThere)
{
    const HICON icon = LoadIcon(kTestIcon);
    ASSERT_NE(icon, nullptr);
    // The source is 64 x 64, so the single size of 32 x 32 shows that the image was scaled on
    // loading and the larger one was not kept.
    EXPECT_EQ(QtIcon(icon)->availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(LoadIcon(kTestIcon), icon) << "one shared handle per icon";
    EXPECT_EQ(LoadIcon(kMissingIcon), nullptr);
    EXPECT_EQ(LoadIcon(kUnreadableIcon), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST(IconTable, NoHandleOnceTheTableIsGone)
{
    {
        // The table is in force only within this block; afterwards a lookup must give null.
        const ScopedIconTable empty(IconTable{});
    }
    EXPECT_EQ(LoadIcon(kTestIcon), nullptr);
}

TEST_F(IconTest, SetIconShowsTheIconAndGivesBackTheOneBeforeInThatRole)
{
    TestDialog dialog;
    const HICON icon = LoadIcon(kTestIcon);
    // Each starting value differs from the expected result, so a message that was not answered is
    // noticed.
    LRESULT firstBig = -1, secondBig = 0, firstSmall = -1;
    QSize shownSize;
    RunModal(dialog, [&](CDialog& shown) {
        firstBig = shown.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        // The small icon has a place of its own: the answer is 0 although the big icon was set
        // just before. The second ICON_BIG then gives back the first one's handle.
        firstSmall = shown.SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        secondBig = shown.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        // Asks for 64 x 64 and must get 32 x 32, the one size the icon has.
        shownSize = QtWindow(shown)->windowIcon().actualSize(QSize(64, 64));
    });
    EXPECT_EQ(firstBig, 0);
    EXPECT_EQ(firstSmall, 0);
    EXPECT_EQ(secondBig, reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(shownSize, QSize(32, 32));
}

TEST_F(IconTest, IconStaticShowsItsIconAtTheIconsSize)
{
    DialogTemplate withIcon = TestTemplate();
    withIcon.controls.push_back(
        {IDC_STATIC, ControlClass::Static, "", {11, 80, 20, 20}, WS_CHILD | WS_VISIBLE | SS_ICON, kTestIcon});
    TestDialog dialog(withIcon);
    QRect place;
    QImage shown;
    RunModal(dialog, [&](CDialog& running) {
        // The icon static was added at the end of the template, so its label is the last one
        // created.
        auto* image = QtWindow(running)->findChildren<QLabel*>().last();
        place = image->geometry();
        shown = image->pixmap().toImage();
    });
    // The place comes from the template and the size from the icon: 11 units give 16.5, so 17
    // across, and 80 give 130 down. The 20 x 20 units would map to 30 x 33 pixels, which the
    // icon's 32 x 32 overrides.
    EXPECT_EQ(place, QRect(17, 130, 32, 32));
    ASSERT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(shown.pixelColor(16, 16), kIconColour);
}

// Paints as a minimised window does: erases through the paint context, then draws the icon.
class IconPaintingDialog : public TestDialog {
public:
    // Replaces TestDialog's map with one that has a single entry. It is static because a reference
    // is returned, and the map has to outlive the call.
    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map{MessageMapEntry::ForWindow(WM_PAINT, &IconPaintingDialog::OnPaint)};
        return map;
    }

    HICON icon = nullptr;
    // Both results are overwritten by each paint, so they tell about the latest one only.
    bool drew = false;
    bool hadContext = false;

private:
    void OnPaint()
    {
        // Built first and kept to the end of the handler, since the erase and the icon both draw
        // through it.
        CPaintDC dc(this);
        hadContext = dc.GetSafeHdc() != nullptr;
        // The erase goes before the icon, which it would otherwise cover; the message carries the
        // context in its WPARAM.
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        drew = dc.DrawIcon(5, 7, icon);
    }
};

TEST_F(IconTest, WindowsPaintRunsWmPaintWhoseContextErasesAndDrawsTheIcon)
{
    IconPaintingDialog dialog;
    dialog.icon = LoadIcon(kTestIcon);
    QImage painted;
    bool drewOutsidePaint = true;
    bool contextOutsidePaint = true;
    RunModal(dialog, [&](CDialog& shown) {
        painted = QImage(QtWindow(shown)->size(), QImage::Format_ARGB32);
        painted.fill(Qt::green);  // what the erase must cover
        // Rendering makes the window paint into the image. Without the DrawChildren flag the
        // controls are left out and cannot cover the pixels checked below.
        QtWindow(shown)->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // This second WM_PAINT comes outside any window painting. The handler still runs, and its
        // results are read at once, before another paint can replace them.
        dialog.SendMessage(WM_PAINT);
        drewOutsidePaint = dialog.drew;
        contextOutsidePaint = dialog.hadContext;
    });
    const QColor background = QDialog().palette().window().color();
    // An icon of 32 pixels drawn at (5, 7) covers 5 to 36 across and 7 to 38 down. The checks take
    // its first and last pixel and then one just outside each; the far corner shows that the erase
    // covered the whole window.
    EXPECT_EQ(painted.pixelColor(5, 7), kIconColour);
    EXPECT_EQ(painted.pixelColor(36, 38), kIconColour);
    EXPECT_EQ(painted.pixelColor(4, 7), background);
    EXPECT_EQ(painted.pixelColor(37, 39), background);
    EXPECT_EQ(painted.pixelColor(painted.width() - 1, painted.height() - 1), background);
    EXPECT_FALSE(drewOutsidePaint) << "a paint context outside the window's paint draws nothing";
    EXPECT_FALSE(contextOutsidePaint);
}

}  // namespace
