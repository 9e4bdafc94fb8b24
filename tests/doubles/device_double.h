// A GVCP camera on loopback: answers discovery and static-address commands on its own thread
// as its plan says, and records every datagram it receives.
#pragma once

#include "platform/net/udp_socket.h"
#include "tests/doubles/device_answers.h"
#include "tests/doubles/register_map.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace doubles {

inline constexpr platform::Ipv4Value kLoopback = 0x7F000001;       // 127.0.0.1
inline constexpr platform::Ipv4Value kOtherLoopback = 0x7F000002;  // 127.0.0.2

struct DeviceDoubleOptions {
    platform::Ipv4Value address = kLoopback;
    std::uint16_t port = 0;  // 0: an ephemeral port, see Port()
    platform::Ipv4Value otherAddress = kOtherLoopback;  // source of fromOtherAddress answers
    DeviceIdentity identity;
    std::vector<PlannedAnswer> plan{PlannedAnswer{}};  // empty: the device stays silent
    // A static-address command for its MAC gives it the configuration asked for, as its
    // discovery acknowledges then show, unless its plan refuses or is silent; whatever its
    // acknowledge looks like. Otherwise it keeps its own, as a camera that acknowledges without
    // moving does.
    bool takesAddress = false;
    RegisterFeatures registerFeatures;
    StoredConfiguration stored;
};

struct ReceivedCommand {
    Bytes bytes;
    platform::Ipv4Value sender = 0;
    std::uint16_t senderPort = 0;
};

class GvcpDeviceDouble {
public:
    explicit GvcpDeviceDouble(DeviceDoubleOptions options = {});
    ~GvcpDeviceDouble();
    GvcpDeviceDouble(const GvcpDeviceDouble&) = delete;
    GvcpDeviceDouble& operator=(const GvcpDeviceDouble&) = delete;

    bool IsListening() const { return port_ != 0; }
    platform::Ipv4Value Address() const { return options_.address; }
    std::uint16_t Port() const { return port_; }

    void SetPlan(std::vector<PlannedAnswer> plan);
    void TakeAddresses(bool takes);
    // The configuration its discovery acknowledges show now.
    DeviceIdentity Identity() const;
    // The next `count` register acknowledges are lost: their commands still take effect.
    void LoseRegisterAcks(int count);
    // The next `count` register acknowledges go `delay` after their command arrived.
    void DelayRegisterAcks(int count, std::chrono::milliseconds delay);
    // Every write of a stored setting is acknowledged `delay` after its command arrived,
    // announced at once with a PENDING_ACK where the controller enabled it.
    void DelayWriteAcks(std::chrono::milliseconds delay);
    // A power cycle of the register map.
    void Restart();
    StoredConfiguration Stored() const;
    std::optional<Endpoint> Controller() const;
    std::vector<ReceivedCommand> Received() const;
    // True once at least `count` datagrams have arrived, false when `timeout` passes first.
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
    // True once at least `count` answers have been sent, false when `timeout` passes first.
    bool WaitForAnswered(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void Serve(const std::stop_token& stop);
    void Deliver(const std::vector<Answer>& answers, const ReceivedCommand& command,
                 std::chrono::steady_clock::time_point arrival, const std::stop_token& stop);

    DeviceDoubleOptions options_;
    platform::UdpSocket socket_;
    platform::UdpSocket otherSocket_;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable receivedChanged_;
    std::vector<ReceivedCommand> received_;
    mutable RegisterMap registers_;
    int registerAcksToLose_ = 0;
    int registerAcksToDelay_ = 0;
    std::chrono::milliseconds registerAckDelay_{0};
    std::chrono::milliseconds writeAckDelay_{0};
    std::size_t answered_ = 0;
    std::jthread thread_;  // last: stops and joins before the sockets close
};

}  // namespace doubles
