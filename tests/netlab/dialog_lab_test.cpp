// The dialog as the operator meets it on a host with two NICs: cameras on the host's subnet,
// on another subnet of the same LAN, on the second LAN, and an implementation nobody here
// wrote. The channel keeps the product's settings but for the reply window: patient where a
// camera answers, short only where no answer is to be taken.
#include "platform/dialog/dialog.h"
#include "platform/dialog/qt_handles.h"
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/win_constants.h"
#include "platform/net/broadcast_interfaces.h"
#include "tests/doubles/test_network.h"
#include "tests/netlab/lab_support.h"
#include "tests/support/patient_wait.h"
#include "tests/support/run_until.h"
#include "ui/resource.h"
#include "platform/dialog/list_ctrl.h"
#include "ui/camera_list_dlg.h"
#include "ui/string_table.h"
#include "ui/vantrel_dlg.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <signal.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>

#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace netlab {
namespace {

using namespace std::chrono_literals;

constexpr int kLeftOpen = 99;
constexpr std::chrono::milliseconds kNoReplyWindow = 1000ms;

std::string ReportOf(const std::string& manufacturer, const std::string& model,
                     const std::string& mac, const std::string& ip, const std::string& mask,
                     const std::string& gateway) {
    return manufacturer + "\r\n" + model + "\r\n" + "MAC Address    : " + mac + "\r\n" +
           "IP Address     : " + ip + "\r\n" + "NetMask        : " + mask + "\r\n" +
           "DefaultGateway : " + gateway + "\r\n";
}

class DialogInLab : public LabTest {
protected:
    // Runs the dialog with the product's channel but the test's window; `whileShown` acts on
    // it once it shows, and a run it leaves open is ended.
    void Run(const std::function<void(CVantrelDlg&)>& whileShown) {
        VantrelDlgEnvironment environment;
        environment.channel.replyWindow = replyWindow_;
        CVantrelDlg dialog(std::move(environment));
        const ScopedModalHook hook([&](CDialog&) {
            whileShown(dialog);
            if (dialog.IsWindowVisible()) {
                dialog.EndDialog(kLeftOpen);
            }
        });
        dialog.DoModal();
    }

    static void Press(CVantrelDlg& dialog, int id) {
        dialog.SendMessage(WM_COMMAND, CommandWParam(id, BN_CLICKED));
    }
    static void SetAddress(CVantrelDlg& dialog, int id, platform::Ipv4Value address) {
        static_cast<IpAddressEdit*>(QtDlgItem(dialog, id))->SetAddress(address);
    }
    static platform::Ipv4Value AddressIn(CVantrelDlg& dialog, int id) {
        return static_cast<IpAddressEdit*>(QtDlgItem(dialog, id))->Address();
    }
    static std::string CurrentAdapter(CVantrelDlg& dialog) {
        return qobject_cast<QComboBox*>(QtDlgItem(dialog, IDC_NIC))->currentText().toStdString();
    }
    static void TickUnicast(CVantrelDlg& dialog) {
        qobject_cast<QCheckBox*>(QtDlgItem(dialog, IDC_USE_UNICAST))->setChecked(true);
    }

    std::vector<std::string> messages_;
    std::chrono::milliseconds replyWindow_ = testsupport::kPatientWait;

private:
    const ScopedStringTable strings_{VantrelStringTable()};
    const ScopedMessageBoxPresenter presenter_{[this](const std::string& text, unsigned, unsigned) {
        messages_.push_back(text);
        return IDOK;
    }};
};

TEST_F(DialogInLab, StartFindsTheCameraOnAnotherSubnetThatAnswersByBroadcast) {
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    ASSERT_TRUE(off.Ready()) << off.Process().Output();

    Run([&](CVantrelDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT),
                  ReportOf("Kestrel Optics", "KX-OFF", "02005E100002", "192.0.2.20",
                           "255.255.255.0", "0.0.0.0"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100002");
    });
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DialogInLab, ScanFindsTheCameraOnTheSecondNic) {
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(far.Ready()) << far.Process().Output();
    Run([&](CVantrelDlg& dialog) {
        // What the start found is cleared, so that only Scan can fill the fields again.
        dialog.SetDlgItemText(IDC_REPORT, "");
        dialog.SetDlgItemText(IDC_MAC_ADDRESS, "");
        Press(dialog, IDC_SCAN);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT),
                  ReportOf("Kestrel Optics", "KX-FAR", "02005E100003", "203.0.113.30",
                           "255.255.255.0", "0.0.0.0"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100003");
    });
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DialogInLab, UnicastScanReadsTheIndependentCamerasReport) {
    IndependentCamera arv;
    ASSERT_TRUE(arv.Ready());

    std::string report;
    std::string macText;
    Run([&](CVantrelDlg& dialog) {
        dialog.SetDlgItemText(IDC_MAC_ADDRESS, "");
        TickUnicast(dialog);
        SetAddress(dialog, IDC_UNICAST_ADDRESS, kArv);
        Press(dialog, IDC_SCAN);
        report = dialog.GetDlgItemText(IDC_REPORT);
        macText = dialog.GetDlgItemText(IDC_MAC_ADDRESS);
    });
    EXPECT_TRUE(messages_.empty());
    std::cout << "The independent camera's report:\n" << report;
    RecordProperty("independent_camera_report", report);

    // The fields as tshark's dissector reads the same acknowledge: that camera reports no
    // MAC address, mask or gateway, only its address.
    EXPECT_EQ(report, ReportOf("Aravis", "Fake", "000000000000", "198.51.100.40", "0.0.0.0",
                               "0.0.0.0"));
    EXPECT_EQ(macText, "000000000000");
}

TEST_F(DialogInLab, SetReaddressesTheCameraAndScanShowsItsNewConfiguration) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();

    // To another subnet, from which the camera can answer only by broadcast.
    constexpr platform::Ipv4Value kNewAddress = 0xC0000263;  // 192.0.2.99
    constexpr platform::Ipv4Value kNewMask = 0xFFFFFF80;     // 255.255.255.128
    Run([&](CVantrelDlg& dialog) {
        ASSERT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100001");  // found at start
        SetAddress(dialog, IDC_IP_ADDRESS, kNewAddress);
        SetAddress(dialog, IDC_NET_MASK, kNewMask);
        Press(dialog, IDC_SET);
        Press(dialog, IDC_SCAN);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_REPORT),
                  ReportOf("Kestrel Optics", "KX-NEAR", "02005E100001", "192.0.2.99",
                           "255.255.255.128", "192.0.2.99"));
    });
    EXPECT_EQ(messages_, std::vector<std::string>{"Success"});
    EXPECT_NE(RunToEnd({"ip", "-n", LabPrefix() + "-near", "-4", "-br", "addr", "show", "eth0"})
                  .find("192.0.2.99/25"),
              std::string::npos);
}

// The host lists eth0 (LAN A) first and eth1 (LAN B) last, whose address the suggestion used to
// come from whichever LAN the camera was on.
TEST_F(DialogInLab, TheSuggestionFollowsTheAdapterTheCameraAnsweredOn) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && far.Ready());

    Run([&](CVantrelDlg& dialog) {
        // The start's discovery: the first answer decides, from either LAN.
        const bool nearFirst = dialog.GetDlgItemText(IDC_MAC_ADDRESS) == "02005E100001";
        EXPECT_EQ(CurrentAdapter(dialog), nearFirst ? "198.51.100.1" : "203.0.113.1");

        TickUnicast(dialog);
        SetAddress(dialog, IDC_UNICAST_ADDRESS, kNear);
        Press(dialog, IDC_SCAN);
        ASSERT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100001");
        EXPECT_EQ(CurrentAdapter(dialog), "198.51.100.1");
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0xC6336402u);  // 198.51.100.2
        EXPECT_EQ(AddressIn(dialog, IDC_NET_MASK), kMask24);
        Press(dialog, IDC_SET);

        SetAddress(dialog, IDC_UNICAST_ADDRESS, kFar);
        Press(dialog, IDC_SCAN);
        ASSERT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100003");
        EXPECT_EQ(CurrentAdapter(dialog), "203.0.113.1");
        EXPECT_EQ(AddressIn(dialog, IDC_IP_ADDRESS), 0xCB007102u);  // 203.0.113.2
        Press(dialog, IDC_SET);
    });
    EXPECT_EQ(messages_, (std::vector<std::string>{"Success", "Success"}));
    // Each camera now holds the address suggested on its own LAN.
    EXPECT_NE(RunToEnd({"ip", "-n", LabPrefix() + "-near", "-4", "-br", "addr", "show", "eth0"})
                  .find("198.51.100.2/24"),
              std::string::npos);
    EXPECT_NE(RunToEnd({"ip", "-n", LabPrefix() + "-far", "-4", "-br", "addr", "show", "eth0"})
                  .find("203.0.113.2/24"),
              std::string::npos);
}

TEST_F(DialogInLab, SetRefusesTheHostsOwnAddressAndTheCameraKeepsItsOwn) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();

    Run([&](CVantrelDlg& dialog) {
        messages_.clear();  // only what Set shows
        ASSERT_EQ(dialog.GetDlgItemText(IDC_MAC_ADDRESS), "02005E100001");
        SetAddress(dialog, IDC_IP_ADDRESS, kHostNicB);
        Press(dialog, IDC_SET);
    });
    EXPECT_EQ(messages_, std::vector<std::string>{"IP address should not be the host's own address"});
    EXPECT_NE(RunToEnd({"ip", "-n", LabPrefix() + "-near", "-4", "-br", "addr", "show", "eth0"})
                  .find("198.51.100.10/24"),
              std::string::npos);
}

TEST_F(DialogInLab, SetForAMacNobodyHasGetsNoAck) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();

    replyWindow_ = kNoReplyWindow;
    Run([&](CVantrelDlg& dialog) {
        messages_.clear();  // only what Set shows
        dialog.SetDlgItemText(IDC_MAC_ADDRESS, "02005E1000FF");
        Press(dialog, IDC_SET);
    });
    EXPECT_EQ(messages_, std::vector<std::string>{"No ACK"});
}

// The Windows build's dialog under Wine on the same host, as a Windows user starts it: Winsock
// broadcasts the discovery at start out of each NIC, and the camera on the second NIC fills the
// report, read from the window itself.
TEST_F(DialogInLab, TheWindowsDialogUnderWineShowsTheCameraOnTheSecondNic) {
    if (::access(VANTREL_WINDOWS_DIALOG, F_OK) != 0 || ::access(VANTREL_READ_DIALOG, F_OK) != 0) {
        GTEST_SKIP() << "no Windows build at " VANTREL_WINDOWS_DIALOG " (make windows)";
    }
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(far.Ready()) << far.Process().Output();

    ChildProcess wine({VANTREL_RUN_UNDER_WINE, "--here", "--display", VANTREL_WINE_DIR,
                       VANTREL_READ_DIALOG, VANTREL_WINDOWS_DIALOG});
    const int status = wine.Finish(180s);
    if (status == 77) {
        GTEST_SKIP() << wine.Output();
    }
    ASSERT_EQ(status, 0) << wine.Output();
    const std::string& seen = wine.Output();
    EXPECT_NE(seen.find("mac: 02005E100003\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("report:\n" + ReportOf("Kestrel Optics", "KX-FAR", "02005E100003",
                                                "203.0.113.30", "255.255.255.0", "0.0.0.0")),
              std::string::npos)
        << seen;
    EXPECT_EQ(seen.find("message: "), std::string::npos) << seen;
}

// Everything the dialog sends, caught on every interface of the host: it leaves through the
// two NICs of the test network only, and to or from no address outside it.
TEST_F(DialogInLab, SendsNothingOutsideTheTestNetwork) {
    std::set<std::string> names;
    for (const platform::InterfaceIndex index : platform::QueryBroadcastInterfaces()) {
        char name[IF_NAMESIZE] = {};
        names.insert(::if_indextoname(index, name) != nullptr ? name : "?");
    }
    EXPECT_EQ(names, (std::set<std::string>{"eth0", "eth1"}));

    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    ASSERT_TRUE(near.Ready()) << near.Process().Output();
    const std::string pcap = "/tmp/" + LabPrefix() + "-dialog.pcapng";
    {
        // Each packet's number is printed once the capture holds it.
        ChildProcess capture({"tshark", "-l", "-P", "-T", "fields", "-e", "frame.number", "-i", "any",
                              "-f", "ip", "-w", pcap},
                             true, SIGINT);
        ASSERT_TRUE(capture.WaitForOutput("Capture started", 15s)) << capture.Output();
        Run([&](CVantrelDlg& dialog) {
            TickUnicast(dialog);
            SetAddress(dialog, IDC_UNICAST_ADDRESS, kNear);
            Press(dialog, IDC_SCAN);
            Press(dialog, IDC_SET);  // the defaults from 198.51.100.1, where near answered: 198.51.100.2/24
        });
        // Five commands (the start's broadcast leaves through both NICs, so does Set's) and
        // three answers; what is missing is judged below.
        capture.WaitForLines("8", 1, testsupport::kPatientWait);
        capture.Stop();
    }
    int status = -1;
    const std::string table = RunToEnd(
        {"tshark", "-r", pcap, "-T", "fields", "-E", "separator=/t", "-e", "ip.src", "-e", "ip.dst"},
        &status);
    ::unlink(pcap.c_str());
    ASSERT_EQ(status, 0) << table;

    std::istringstream lines(table);
    int packets = 0;
    for (std::string source, destination; lines >> source >> destination; ++packets) {
        for (const std::string& address : {source, destination}) {
            in_addr parsed{};
            ASSERT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
            const platform::Ipv4Value value = ntohl(parsed.s_addr);
            EXPECT_TRUE(doubles::IsTestNetworkAddress(value) || value == 0xFFFFFFFFu) << address;
        }
    }
    EXPECT_GE(packets, 6);  // start, Set and Scan with their answers
    EXPECT_EQ(messages_, std::vector<std::string>{"Success"});
}

TEST_F(DialogInLab, AllCamerasListsTheCamerasOfBothNicsWithTheirMarks) {
    LabCamera near("near", "198.51.100.10/24", "02005E100001", "Kestrel Optics", "KX-NEAR");
    LabCamera off("off", "192.0.2.20/24", "02005E100002", "Kestrel Optics", "KX-OFF");
    LabCamera far("far", "203.0.113.30/24", "02005E100003", "Kestrel Optics", "KX-FAR");
    ASSERT_TRUE(near.Ready() && off.Ready() && far.Ready());

    ui::CameraWindowEnvironment environment;  // the product's own, but a patient refresh
    environment.refreshWait = 3000ms;
    CCameraListDlg window(environment);
    ASSERT_TRUE(window.Create());
    RunUntil([&] { return !window.Refreshing(); });
    CListCtrl list;
    list.Attach(window.GetDlgItem(IDC_CAMERA_LIST));
    std::set<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        rows.insert(list.GetItemText(row, ui::kMacColumn) + " " +
                    list.GetItemText(row, ui::kInterfacesColumn) + " " +
                    list.GetItemText(row, ui::kIpColumn) + " " +
                    list.GetItemText(row, ui::kMarksColumn) + (list.IsItemMarked(row) ? " !" : ""));
    }
    EXPECT_EQ(rows, (std::set<std::string>{"02:00:5E:10:00:01 eth0 198.51.100.10 ",
                                           "02:00:5E:10:00:02 eth0 192.0.2.20 off-subnet !",
                                           "02:00:5E:10:00:03 eth1 203.0.113.30 "}));
    EXPECT_EQ(window.GetDlgItemText(IDC_CAMERA_STATUS), "3 cameras, 1 marked.");
}

}  // namespace
}  // namespace netlab
