// The main dialog driven as an operator would, against device doubles on loopback. The channel
// sends its "broadcasts" to 127.0.0.1, where one double listens; a second double on 127.0.0.3
// stands for a camera reached by unicast.
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/qt_handles.h"
#include "platform/dialog/message_box.h"
#include "tests/doubles/device_double.h"
#include "tests/support/case_name.h"
#include "tests/support/patient_wait.h"
#include "ui/resource.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using doubles::GvcpDeviceDouble;
using doubles::PlannedAnswer;

constexpr platform::Ipv4Value kUnicastCamera = 0x7F000003;  // 127.0.0.3
// The end code of a run the test did not close itself; it differs from IDOK and IDCANCEL, so a key
// that failed to end the dialog shows up in the result.
constexpr int kLeftOpen = 99;
// The window of a run in which no command is answered; any other run waits patiently, as a
// good answer ends its wait at once.
constexpr std::chrono::milliseconds kNoReplyWindow = 200ms;

// Compared with the report field as a whole, so the CR LF after the last line counts too.
const char* const kDefaultCameraReport =
    "Kestrel Optics\r\nKX-200\r\n"
    "MAC Address    : 001A2B3C4D5E\r\n"
    "IP Address     : 192.168.0.10\r\n"
    "NetMask        : 255.255.255.0\r\n"
    "DefaultGateway : 192.168.0.1\r\n";

// The MAC is what tells the doubles apart in the dialog: 0011223344AA here, 001A2B3C4D5E for the
// default identity.
doubles::DeviceIdentity UnicastCameraIdentity() {
    doubles::DeviceIdentity identity;
    identity.mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0xAA};
    identity.manufacturer = "Unicast Works";
    return identity;
}

// The id is in bytes 6 and 7, high byte first: 0x00 0x02 gives 2. A command shorter than eight
// bytes makes at() throw, which fails the test instead of reading past the end.
std::uint16_t RequestIdOf(const doubles::ReceivedCommand& command) {
    return static_cast<std::uint16_t>((command.bytes.at(6) << 8) | command.bytes.at(7));
}

// Keeps the order of arrival, so one comparison checks how many commands came, which ones, and in
// what order.
std::vector<std::uint16_t> RequestIdsOf(const std::vector<doubles::ReceivedCommand>& commands) {
    std::vector<std::uint16_t> ids;
    for (const auto& command : commands) {
        ids.push_back(RequestIdOf(command));
    }
    return ids;
}

class VantrelDlgTest : public testing::Test {
protected:
    // Members are initialised in order of declaration, so camera_ has to stay declared before
    // unicastCamera_, whose options need its port. The default plan's single entry answers
    // repeated scans as well; an empty plan answers nothing.
    explicit VantrelDlgTest(std::vector<PlannedAnswer> cameraPlan = {PlannedAnswer{}})
        : camera_(CameraOptions(std::move(cameraPlan))),
          unicastCamera_(UnicastCameraOptions(camera_.Port())) {}

    static doubles::DeviceDoubleOptions CameraOptions(std::vector<PlannedAnswer> plan) {
        doubles::DeviceDoubleOptions options;
        options.plan = std::move(plan);
        return options;
    }

    // The channel has one destination port for both kinds of scan, so this double takes the same
    // port as the first and differs only in its address.
    static doubles::DeviceDoubleOptions UnicastCameraOptions(std::uint16_t port) {
        doubles::DeviceDoubleOptions options;
        options.address = kUnicastCamera;
        options.port = port;
        options.identity = UnicastCameraIdentity();
        return options;
    }

    // Runs the dialog; `whileShown` acts on it once it shows, and a run it leaves open is ended.
    int Run(const std::function<void(CVantrelDlg&)>& whileShown) {
        VantrelDlgEnvironment environment;
        environment.channel.destinationPort = camera_.Port();
        environment.channel.broadcastAddress = doubles::kLoopback;
        environment.channel.replyWindow = replyWindow_;
        // The list is read when the dialog asks for it, and the reply window is copied above, so a
        // test must set hostAddresses_ and replyWindow_ before it calls Run.
        environment.queryHostAddresses = [this] { return hostAddresses_; };
        CVantrelDlg dialog(std::move(environment));
        // Set before DoModal, because the scan at start can already raise a message box, and the
        // presenter then asks this dialog whether it is visible.
        dialog_ = &dialog;
        // The hook has to be in place before DoModal, which does not return until the dialog has
        // ended; whileShown therefore runs inside that call.
        const ScopedModalHook hook([&](CDialog&) {
            // Keys go where the focus is, as they do for the operator.
            QtWindow(dialog)->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(QtWindow(dialog)));
            whileShown(dialog);
            // A dialog the test has already closed, by Enter for instance, keeps its own end code;
            // one still open has to be ended here or DoModal would not return.
            if (dialog.IsWindowVisible()) {
                dialog.EndDialog(kLeftOpen);
            }
        });
        const int endCode = dialog.DoModal();
        // The dialog is a local of this function, so the pointer must not outlive the call.
        dialog_ = nullptr;
        return endCode;
    }

    // Tests read fields and messages straight after a click, so they count on the button's
    // handler, with its wait for a reply, having finished when this returns.
    static void Click(CVantrelDlg& dialog, int id) {
        QTest::mouseClick(QtDlgItem(dialog, id), Qt::LeftButton);
    }
    // One key press per character, as a keyboard or an input method delivers them.
    static void Type(CVantrelDlg& dialog, int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(QtDlgItem(dialog, id));
        // A fatal assertion leaves only this helper, not the calling test, which goes on with the
        // failure recorded.
        ASSERT_NE(edit, nullptr);
        edit->clear();
        // Walks code points, not UTF-16 units, so that a character such as U+1F4F7, a surrogate
        // pair in a QString, arrives in one key event instead of two broken halves.
        for (const char32_t character : text.toUcs4()) {
            const QString typed = QString::fromUcs4(&character, 1);
            if (character < 0x80) {
                QTest::keyClicks(edit, typed);
            } else {  // no key code of its own
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed, Qt::NoModifier);
            }
        }
    }
    // Empties the fields, then types from the first one on. The focus widget is looked up again
    // for each character, because the control itself moves the focus from field to field; an empty
    // text leaves the control blank. The cast is unchecked, so the id must be that of an address
    // control.
    static void TypeAddress(CVantrelDlg& dialog, int id, const QString& dotted) {
        auto* control = static_cast<IpAddressEdit*>(QtDlgItem(dialog, id));
        for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
            control->Field(field)->clear();
        }
        control->Field(0)->setFocus();
        for (const QChar character : dotted) {
            QTest::keyClicks(QApplication::focusWidget(), character);
        }
    }
    static std::uint32_t AddressIn(CVantrelDlg& dialog, int id) {
        return static_cast<IpAddressEdit*>(QtDlgItem(dialog, id))->Address();
    }

    GvcpDeviceDouble camera_;
    GvcpDeviceDouble unicastCamera_;
    ui::HostAddressAnswer hostAddresses_{std::vector<platform::Ipv4Value>{0xC000020Au}};
    std::chrono::milliseconds replyWindow_ = testsupport::kPatientWait;
    std::vector<std::string> messages_;
    // Runs parallel to messages_: entry i tells whether the dialog was visible when message i came
    // up.
    std::vector<bool> visibleAtMessage_;

private:
    const ScopedStringTable strings_{VantrelStringTable()};
    CVantrelDlg* dialog_ = nullptr;
    // Records the box and answers OK at once, so no message box holds up a run. A box can also
    // come while no dialog is set, hence the null check.
    const ScopedMessageBoxPresenter presenter_{[this](const std::string& text, unsigned, unsigned) {
        messages_.push_back(text);
        visibleAtMessage_.push_back(dialog_ != nullptr && dialog_->IsWindowVisible());
        return IDOK;
    }};
};

// A network where no command is answered. Each scan waits out its whole reply window, so the
// window is the short one.
class SilentNetworkTest : public VantrelDlgTest {
protected:
    SilentNetworkTest() : VantrelDlgTest({}) { replyWindow_ = kNoReplyWindow; }
};

TEST_F(SilentNetworkTest, StartBroadcastsDiscoveryOneThenTimeoutBeforeTheDialogShows) {
    // Proves that the callback ran; if the dialog never showed, the expectations inside it would
    // be skipped without a failure.
    bool checkedShownDialog = false;
    Run([&](CVantrelDlg& dialog) {
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT), "");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "");
        EXPECT_EQ(QtWindow(dialog)->focusWidget(), QtDlgItem(dialog, IDOK));
        checkedShownDialog = true;
    });

    EXPECT_TRUE(checkedShownDialog);
    EXPECT_EQ(messages_, std::vector<std::string>{"timeout"});
    // One box, raised while the dialog was still hidden.
    EXPECT_EQ(visibleAtMessage_, std::vector<bool>{false});
    const auto received = camera_.Received();
    ASSERT_EQ(received.size(), 1u);
    // An eight-byte header and nothing more: bytes 4 and 5 give a payload length of 0, and the
    // last two give request id 1, the first one used.
    EXPECT_EQ(received[0].bytes, (doubles::Bytes{0x42, 0x11, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_TRUE(unicastCamera_.Received().empty());
}

TEST_F(VantrelDlgTest, StartShowsTheAnsweringCameraBeforeTheDialogShows) {
    // Nothing is clicked here, so whatever the fields hold came from the scan at start.
    Run([&](CVantrelDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT), kDefaultCameraReport);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "001A2B3C4D5E");
    });
    EXPECT_TRUE(messages_.empty());
}

// The target is typed in every row, ticked or not, so a row can tell an ignored target from a
// missing one.
struct ScanRow {
    const char* name;
    bool tickUnicast;
    const char* target;
    bool expectUnicast;
    friend void PrintTo(const ScanRow& row, std::ostream* out) { *out << row.name; }
};

class ScanDestinationTest : public VantrelDlgTest, public testing::WithParamInterface<ScanRow> {};

TEST_P(ScanDestinationTest, GoesUnicastOnlyWhenTickedWithATarget) {
    const ScanRow& row = GetParam();
    Run([&](CVantrelDlg& dialog) {
        if (row.tickUnicast) {
            Click(dialog, IDC_USE_UNICAST);
        }
        TypeAddress(dialog, IDC_UNICAST_ADDRESS, row.target);
        Click(dialog, IDC_SCAN);
        // The MAC shown tells which of the two doubles answered the click.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS),
                  row.expectUnicast ? "0011223344AA" : "001A2B3C4D5E");
    });

    EXPECT_TRUE(messages_.empty());
    // The scan at start is always a broadcast and takes id 1, so the clicked scan has id 2. Sent
    // by unicast, it leaves {1} at the broadcast side and {2} at the target; otherwise the
    // broadcast side has {1, 2} and the target nothing.
    const std::vector<std::uint16_t> broadcastIds =
        row.expectUnicast ? std::vector<std::uint16_t>{1} : std::vector<std::uint16_t>{1, 2};
    EXPECT_EQ(RequestIdsOf(camera_.Received()), broadcastIds);
    const std::vector<std::uint16_t> unicastIds =
        row.expectUnicast ? std::vector<std::uint16_t>{2} : std::vector<std::uint16_t>{};
    EXPECT_EQ(RequestIdsOf(unicastCamera_.Received()), unicastIds);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, ScanDestinationTest,
    testing::Values(ScanRow{"ClearWithoutTarget", false, "", false},
                    ScanRow{"ClearWithTarget", false, "127.0.0.3", false},
                    ScanRow{"TickedWithoutTarget", true, "", false},
                    ScanRow{"TickedWithZeroTarget", true, "0.0.0.0", false},
                    ScanRow{"TickedWithTarget", true, "127.0.0.3", true}),
    testsupport::CaseName());

// The camera reports 192.168.0.10 and 255.255.255.0; the fields keep what the operator typed.
TEST_F(VantrelDlgTest, ScanOverwritesTheMacFieldAndLeavesTheAddressFieldsAsTheyWere) {
    Run([&](CVantrelDlg& dialog) {
        // Not a MAC at all, yet the scan succeeds: it does not depend on what this field holds.
        Type(dialog, IDC_MAC_ADDRESS, "typed by hand");
        TypeAddress(dialog, IDC_IP_ADDRESS, "198.51.100.7");
        TypeAddress(dialog, IDC_NET_MASK, "255.255.0.0");
        Click(dialog, IDC_SCAN);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "001A2B3C4D5E");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT), kDefaultCameraReport);
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0xC6336407u);
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), 0xFFFF0000u);
    });
    EXPECT_TRUE(messages_.empty());
    // The discovery at start and the one clicked.
    EXPECT_EQ(camera_.Received().size(), 2u);
}

TEST_F(SilentNetworkTest, ATimeoutLeavesTheMacAndAddressFieldsAsTheyWere) {
    Run([&](CVantrelDlg& dialog) {
        Type(dialog, IDC_MAC_ADDRESS, "0011223344AA");
        TypeAddress(dialog, IDC_IP_ADDRESS, "198.51.100.7");
        TypeAddress(dialog, IDC_NET_MASK, "255.255.0.0");
        Click(dialog, IDC_SCAN);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "0011223344AA");
        // The report stays blank, as the scan at start found nothing either.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT), "");
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0xC6336407u);
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), 0xFFFF0000u);
    });
    EXPECT_EQ(messages_, (std::vector<std::string>{"timeout", "timeout"}));  // at start, then Scan
}

TEST_F(VantrelDlgTest, SetAfterScanAddressesTheCameraJustFound) {
    Run([&](CVantrelDlg& dialog) {
        // The defaults from the host's 192.0.2.10: 192.0.2.11 and 255.255.255.0.
        Click(dialog, IDC_SET);
    });

    EXPECT_EQ(messages_, std::vector<std::string>{"Success"});
    const auto received = camera_.Received();
    // Stops the test before received[1] is read if Set sent nothing.
    ASSERT_EQ(received.size(), 2u);
    const doubles::Bytes& set = received[1].bytes;
    // Eight bytes of header and 56 of payload; the length field below says the same, 0x0038.
    ASSERT_EQ(set.size(), 64u);
    // The header carries id 2, following the scan at start. The MAC fills bytes 10 to 15, after
    // two zero bytes.
    EXPECT_EQ(doubles::Bytes(set.begin(), set.begin() + 16),
              (doubles::Bytes{0x42, 0x11, 0x00, 0x04, 0x00, 0x38, 0x00, 0x02, 0x00, 0x00, 0x00, 0x1A,
                              0x2B, 0x3C, 0x4D, 0x5E}));
    EXPECT_EQ(doubles::Bytes(set.begin() + 28, set.begin() + 32), (doubles::Bytes{192, 0, 2, 11}));
    EXPECT_EQ(doubles::Bytes(set.begin() + 44, set.begin() + 48),
              (doubles::Bytes{255, 255, 255, 0}));
    // The last four bytes of the command repeat the camera's new address.
    EXPECT_EQ(doubles::Bytes(set.begin() + 60, set.begin() + 64), (doubles::Bytes{192, 0, 2, 11}));
}

// Set addresses cameras by MAC alone, so it always goes to the broadcast address: with Unicast
// ticked and a target filled in, the camera standing for the broadcast side gets it and the
// target gets nothing.
TEST_F(VantrelDlgTest, SetGoesToTheBroadcastAddressEvenWithUnicastTickedAndATarget) {
    Run([&](CVantrelDlg& dialog) {
        Click(dialog, IDC_USE_UNICAST);
        TypeAddress(dialog, IDC_UNICAST_ADDRESS, "127.0.0.3");
        // These two assertions show that the tick and the target took hold; without them the test
        // would also pass if the clicks had missed.
        ASSERT_EQ(dialog.IsDlgButtonChecked(IDC_USE_UNICAST), 1u);
        ASSERT_EQ(AddressIn(dialog, IDC_UNICAST_ADDRESS), kUnicastCamera);
        Type(dialog, IDC_MAC_ADDRESS, "001A2B3C4D5E");
        Click(dialog, IDC_SET);
    });

    EXPECT_EQ(messages_, std::vector<std::string>{"Success"});
    const auto received = camera_.Received();
    ASSERT_EQ(received.size(), 2u);  // the discovery at start, then Set
    // The size tells Set from a discovery, which has only eight bytes.
    EXPECT_EQ(received[1].bytes.size(), 64u);
    EXPECT_EQ(RequestIdOf(received[1]), 2);
    EXPECT_TRUE(unicastCamera_.Received().empty());
}

struct SetRow {
    const char* name;
    const char* macText;
    const char* address;
    const char* expectedMessage;  // empty: no message box
    bool expectSent;
    friend void PrintTo(const SetRow& row, std::ostream* out) { *out << row.name; }
};

class SetMessageTest : public VantrelDlgTest, public testing::WithParamInterface<SetRow> {};

// The scan at start always reaches camera_, so one received command means that Set sent nothing.
TEST_P(SetMessageTest, TellsTheOperatorWhatBecameOfTheCommand) {
    const SetRow& row = GetParam();
    // Only these rows wait the reply window out, so only they get the short one. It must be chosen
    // before Run, which copies it into the channel's settings.
    if (std::string(row.expectedMessage) == "No ACK") {
        replyWindow_ = kNoReplyWindow;
    }
    Run([&](CVantrelDlg& dialog) {
        messages_.clear();  // only what Set shows; the scan at start is another test's concern
        Type(dialog, IDC_MAC_ADDRESS, QString::fromUtf8(row.macText));
        // Makes sure the field took every character. Were one dropped, a 13-unit text would shrink
        // to 12 and the row would test another case than its name says.
        ASSERT_EQ(qobject_cast<QLineEdit*>(QtDlgItem(dialog, IDC_MAC_ADDRESS))->text(),
                  QString::fromUtf8(row.macText));  // typed as the operator types it
        TypeAddress(dialog, IDC_IP_ADDRESS, row.address);
        Click(dialog, IDC_SET);
    });

    // Looks at the first character: an empty text starts with its terminator and means that no box
    // is expected.
    const std::vector<std::string> expected =
        *row.expectedMessage ? std::vector<std::string>{row.expectedMessage}
                             : std::vector<std::string>{};
    EXPECT_EQ(messages_, expected);
    if (row.expectSent) {
        ASSERT_TRUE(camera_.WaitForReceived(2, testsupport::kPatientWait));
    }
    EXPECT_EQ(camera_.Received().size(), row.expectSent ? 2u : 1u);
}

// Length is checked before digits. "00-1A-2B-3C-4D-5E" has 17 characters and fails on length,
// while "0011-2233-44" has exactly 12 and fails on its hyphens. Eleven digits and a euro sign make
// 12 units and get as far as the digit check; eleven digits and U+1F4F7 make 13 and do not.
// MacNobodyHas carries the unicast double's MAC, which the broadcast side does not answer for.
// HostsOwnAddress uses the fixture's 192.0.2.10.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SetMessageTest,
    testing::Values(
        SetRow{"KnownMac", "001a2b3c4d5e", "192.0.2.20", "Success", true},
        SetRow{"MacNobodyHas", "0011223344AA", "192.0.2.20", "No ACK", true},
        SetRow{"ZeroAddressSendsWithoutWaitOrMessage", "001A2B3C4D5E", "0.0.0.0", "", true},
        SetRow{"SeparatedMac", "00-1A-2B-3C-4D-5E", "192.0.2.20",
               "MAC address should be 12-byte length", false},
        SetRow{"EmptyMac", "", "192.0.2.20", "MAC address should be 12-byte length", false},
        SetRow{"HostsOwnAddress", "001A2B3C4D5E", "192.0.2.10",
               "IP address should not be the host's own address", false},
        SetRow{"NotHexadecimal", "0011-2233-44", "192.0.2.20",
               "MAC address should be 12 hexadecimal digits", false},
        // Typed characters beyond Latin-1 read back as '?', one per UTF-16 unit.
        SetRow{"EuroSignAsTwelfthCharacter", "0011223344A\u20AC", "192.0.2.20",
               "MAC address should be 12 hexadecimal digits", false},
        SetRow{"FullwidthDigitAsTwelfthCharacter", "0011223344A\uFF10", "192.0.2.20",
               "MAC address should be 12 hexadecimal digits", false},
        SetRow{"EuroSignAfterTwelveDigits", "001A2B3C4D5E\u20AC", "192.0.2.20",
               "MAC address should be 12-byte length", false},
        SetRow{"CharacterOutsideTheBasicPlaneCountsTwice", "0011223344A\U0001F4F7", "192.0.2.20",
               "MAC address should be 12-byte length", false}),
    testsupport::CaseName());

TEST_F(VantrelDlgTest, ScanAndSetDrawFromOneRequestCounter) {
    Run([&](CVantrelDlg& dialog) {
        Type(dialog, IDC_MAC_ADDRESS, "too short");
        Click(dialog, IDC_SET);  // id 2, used up without a send
        Type(dialog, IDC_MAC_ADDRESS, "001A2B3C4D5E");
        Click(dialog, IDC_SET);   // id 3
        Click(dialog, IDC_SCAN);  // id 4
    });
    // The refused Set leaves a gap at 2: the id is taken before the MAC is checked and is not
    // given back.
    EXPECT_EQ(RequestIdsOf(camera_.Received()), (std::vector<std::uint16_t>{1, 3, 4}));
}

// The program opens the dialog without an environment: the channel's own defaults and the
// host's own addresses.
TEST(VantrelDlgEnvironment, OfTheProgramIsTheChannelDefaultsAndTheHostsAddresses) {
    const VantrelDlgEnvironment environment;
    // Compared with a fresh settings object rather than with fixed numbers, so the test still
    // holds when a default is changed.
    const gvcp::ChannelSettings defaults;
    EXPECT_EQ(environment.channel.destinationPort, defaults.destinationPort);
    EXPECT_EQ(environment.channel.broadcastAddress, defaults.broadcastAddress);
    EXPECT_EQ(environment.channel.replyWindow, defaults.replyWindow);
    EXPECT_TRUE(environment.channel.broadcastInterfaces);
    // An empty std::function converts to false: no substitute for the host's addresses is set.
    EXPECT_FALSE(environment.queryHostAddresses);
}

TEST_F(VantrelDlgTest, AdapterListKeepsHostOrderAndOnlyAPickChangesTheFields) {
    hostAddresses_ = std::vector<platform::Ipv4Value>{0xC0A8000Au, 0x0A010203u};
    Run([&](CVantrelDlg& dialog) {
        auto* list = qobject_cast<QComboBox*>(QtDlgItem(dialog, IDC_NIC));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), "192.168.0.10");
        EXPECT_EQ(list->itemText(1), "10.1.2.3");
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0x0A010204u);
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), 0xFF000000u);

        // A value no adapter would suggest, so any rewriting of the field shows.
        TypeAddress(dialog, IDC_IP_ADDRESS, "1.2.3.4");
        list->setFocus();
        // Selected first, so that the typed address replaces the text instead of being added to
        // it. It matches the first entry exactly and still must not select it.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), "192.168.0.10");
        QTest::keyClick(list->lineEdit(), Qt::Key_Tab);  // leaving the field is no pick either
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0x01020304u);

        list->setFocus();
        // One step up from index 1 reaches index 0, whose suggestion is 192.168.0.11.
        QTest::keyClick(list, Qt::Key_Up);  // the operator picks the first adapter
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0xC0A8000Bu);
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), 0xFFFFFF00u);
    });
}

// The double answers on loopback, so its acknowledge arrives at 127.0.0.1: standing in the list
// for an adapter, it is the LAN of the camera that answered.
TEST_F(VantrelDlgTest, ADiscoveryPicksTheAdapterItsAnswerArrivedOnForTheSuggestion) {
    hostAddresses_ = std::vector<platform::Ipv4Value>{0xC0A8000Au, 0x7F000001u, 0x0A010203u};
    Run([&](CVantrelDlg& dialog) {
        auto* list = qobject_cast<QComboBox*>(QtDlgItem(dialog, IDC_NIC));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0x7F000002u);
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), 0xFF000000u);

        // On the adapter already chosen, the fields keep what the operator typed.
        TypeAddress(dialog, IDC_IP_ADDRESS, "127.0.0.77");
        Click(dialog, IDC_SCAN);
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0x7F00004Du);
    });
    EXPECT_TRUE(messages_.empty());
}

TEST_F(VantrelDlgTest, WithoutHostAddressesTheAddressFieldsStayBlank) {
    hostAddresses_ = std::nullopt;
    Run([&](CVantrelDlg& dialog) {
        auto* list = qobject_cast<QComboBox*>(QtDlgItem(dialog, IDC_NIC));
        EXPECT_EQ(list->count(), 0);
        // The octet texts are read one by one, because a 32-bit address has no value that would
        // tell a blank control from 0.0.0.0.
        for (int id : {IDC_IP_ADDRESS, IDC_NET_MASK}) {
            auto* control = static_cast<IpAddressEdit*>(QtDlgItem(dialog, id));
            for (int field = 0; field < IpAddressEdit::kFieldCount; ++field) {
                EXPECT_TRUE(control->Field(field)->text().isEmpty());
            }
        }
    });
}

struct KeyRow {
    const char* name;
    int focusId;
    Qt::Key key;
    int expectedEnd;
    friend void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }
};

// Enter and Esc have to end the dialog from the single-line MAC field and from the multi-line
// report alike, where an editor might keep Enter to itself.
class DialogKeyTest : public VantrelDlgTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(DialogKeyTest, EndsTheDialog) {
    const KeyRow& row = GetParam();
    // If the key does not close the dialog, Run ends it with kLeftOpen and the comparison fails.
    const int endCode = Run([&](CVantrelDlg& dialog) {
        QWidget* field = QtDlgItem(dialog, row.focusId);
        field->setFocus();
        QTest::keyClick(field, row.key);
    });
    EXPECT_EQ(endCode, row.expectedEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    testing::Values(KeyRow{"EnterInMacAddress", IDC_MAC_ADDRESS, Qt::Key_Return, IDOK},
                    KeyRow{"EnterInReport", IDC_REPORT, Qt::Key_Return, IDOK},
                    KeyRow{"EscInMacAddress", IDC_MAC_ADDRESS, Qt::Key_Escape, IDCANCEL},
                    KeyRow{"EscInReport", IDC_REPORT, Qt::Key_Escape, IDCANCEL}),
    testsupport::CaseName());

}  // namespace
