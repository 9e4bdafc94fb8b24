// How long the camera list window's event loop is held up while a refresh of many cameras is
// listed, sorted and filtered. A device double on loopback answers one discovery with every
// camera; a 1 ms timer on the window's thread notes the longest gap between its ticks.
#include "platform/dialog/qt_handles.h"
#include "tests/doubles/device_double.h"
#include "tests/support/loopback.h"
#include "tests/support/run_until.h"
#include "ui/camera_list_dlg.h"
#include "ui/resource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every tenth camera shares its address with the one before, every fiftieth sits off the subnet.
std::vector<doubles::PlannedAnswer> Fleet(int cameras) {
    std::vector<doubles::PlannedAnswer> plan;
    for (int index = 0; index < cameras; ++index) {
        doubles::DeviceIdentity identity;
        identity.mac = {0x00, 0x1A, 0x2B, 0x00, static_cast<std::uint8_t>(index >> 8),
                        static_cast<std::uint8_t>(index)};
        const int host = index % 10 == 9 ? index : index + 1;
        identity.ip = index % 50 == 49 ? 0xC0A80000u + static_cast<unsigned>(host)
                                        : 0x7F010000u + static_cast<unsigned>(host);
        identity.mask = 0xFF000000;
        identity.model = "KX-" + std::to_string(index % 7);
        identity.serialNumber = "SN-" + std::to_string(index);
        plan.push_back(doubles::PlannedAnswer{}.Showing(identity));
    }
    return plan;
}

// The longest gap between the timer's ticks while `work` runs and until `done` says so.
class Stall {
public:
    Stall() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
        });
        clock_.start();
        timer_.start(1);
    }
    qint64 During(const std::function<void()>& work, const std::function<bool()>& done) {
        longest_ = 0;
        clock_.restart();
        work();
        RunUntil(done);
        // One more tick, so that the gap of a handler that just ran counts too.
        const qint64 ticksBefore = ticks_;
        RunUntil([&] { return ticks_ > ticksBefore; });
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    qint64 ticks_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int cameras = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    doubles::DeviceDoubleOptions options;
    options.plan = Fleet(cameras);
    doubles::GvcpDeviceDouble fleet(options);

    ui::CameraWindowEnvironment environment;
    environment.channel.destinationPort = fleet.Port();
    environment.channel.broadcastAddress = fleet.Address();
    const std::vector<platform::Ipv4Interface> host{
        {"lo", testsupport::LoopbackInterfaceIndex(), 0x7F000001, 0xFF000000, true, true, false, true},
        {"eth7", 4242, 0xC6336401, 0xFFFFFF00, true, false, true, true}};
    environment.queryInterfaces = [&host] { return platform::Ipv4InterfaceQuery{host, {}}; };
    environment.refreshWait = 300ms;

    CCameraListDlg window(environment);
    window.Create();
    RunUntil([&] { return !window.Refreshing(); });
    Stall stall;
    auto* list = static_cast<QTreeWidget*>(QtDlgItem(window, IDC_CAMERA_LIST));
    std::printf("%zu cameras listed of %d\n", window.Listed().size(), cameras);

    std::vector<qint64> refresh, sort, filter;
    for (int run = 0; run < runs; ++run) {
        refresh.push_back(stall.During(
            [&] { QTest::mouseClick(QtDlgItem(window, IDC_CAMERA_REFRESH), Qt::LeftButton); },
            [&] { return !window.Refreshing(); }));
        QHeaderView* header = list->header();
        sort.push_back(stall.During(
            [&] {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(ui::kIpColumn) + 5,
                                         header->height() / 2));
            },
            [] { return true; }));
        // One change of the filter at a time, as each keystroke is.
        for (const char* text : {"kx-3", ""}) {
            filter.push_back(stall.During(
                [&] { window.SetDlgItemText(IDC_CAMERA_FILTER, text); }, [] { return true; }));
        }
    }
    const auto report = [](const char* what, std::vector<qint64> gaps) {
        std::sort(gaps.begin(), gaps.end());
        std::printf("%-28s median %4lld ms, longest %4lld ms\n", what,
                    static_cast<long long>(gaps[gaps.size() / 2]),
                    static_cast<long long>(gaps.back()));
    };
    report("refresh listed", refresh);
    report("sort by address", sort);
    report("filter set or cleared", filter);
    return 0;
}
