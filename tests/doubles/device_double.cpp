/*
 * Runs a simulated camera on real UDP sockets. A thread started by the constructor receives one
 * datagram at a time, works out the answers, records the command and then sends them, so a delayed
 * answer also holds up the next command. Register commands go to the register map, and others to
 * AnswersTo with the current plan. Tests steer and observe the double from their own threads, with
 * `mutex_` guarding the shared state and `receivedChanged_` announcing each recorded command and
 * sent answer.
 */
#include "tests/doubles/device_double.h"

#include "tests/doubles/camera_readdress.h"


#include <algorithm>
#include <array>
#include <utility>

namespace doubles {
namespace {

// How often the serving loop looks at its stop request while idle or delaying an answer.
constexpr std::chrono::steady_clock::duration kStopCheck = std::chrono::milliseconds{10};

}  // namespace

// `registers_` is built from `options_`, not from the moved-from parameter, so `options_` must be
// declared before it in the class.
GvcpDeviceDouble::GvcpDeviceDouble(DeviceDoubleOptions options)
    : options_(std::move(options)),
      registers_(options_.identity, options_.registerFeatures, options_.stored) {
    // If either address cannot be bound, no thread starts and the double stays silent; the
    // constructor does not throw.
    if (!socket_.Bind(options_.address, options_.port) ||
        !otherSocket_.Bind(options_.otherAddress, 0)) {
        return;
    }
    // Asks the socket for its port, because binding to port 0 lets the system choose one.
    if (const auto local = socket_.LocalAddress()) {
        port_ = local->port;
    }
    thread_ = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
}

// Destroying the jthread requests a stop and joins. The sockets, mutex and other members Serve
// uses must outlive it, so `thread_` has to be declared after them.
GvcpDeviceDouble::~GvcpDeviceDouble() = default;

void GvcpDeviceDouble::SetPlan(std::vector<PlannedAnswer> plan) {
    const std::lock_guard lock(mutex_);
    options_.plan = std::move(plan);
}

void GvcpDeviceDouble::TakeAddresses(bool takes) {
    const std::lock_guard lock(mutex_);
    options_.takesAddress = takes;
}

DeviceIdentity GvcpDeviceDouble::Identity() const {
    const std::lock_guard lock(mutex_);
    return options_.identity;
}

// Sets the number still to lose and does not add to an earlier one; Serve counts it down.
void GvcpDeviceDouble::LoseRegisterAcks(int count) {
    const std::lock_guard lock(mutex_);
    registerAcksToLose_ = count;
}

void GvcpDeviceDouble::DelayRegisterAcks(int count, std::chrono::milliseconds delay) {
    const std::lock_guard lock(mutex_);
    registerAcksToDelay_ = count;
    registerAckDelay_ = delay;
}

void GvcpDeviceDouble::DelayWriteAcks(std::chrono::milliseconds delay) {
    const std::lock_guard lock(mutex_);
    writeAckDelay_ = delay;
}

void GvcpDeviceDouble::Restart() {
    const std::lock_guard lock(mutex_);
    registers_.Restart();
}

StoredConfiguration GvcpDeviceDouble::Stored() const {
    const std::lock_guard lock(mutex_);
    return registers_.Stored();
}

std::optional<Endpoint> GvcpDeviceDouble::Controller() const {
    const std::lock_guard lock(mutex_);
    return registers_.Controller(std::chrono::steady_clock::now());
}

std::vector<ReceivedCommand> GvcpDeviceDouble::Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

// Counts all commands since construction, not since this call, so it returns at once if enough
// have come. False means the time ran out.
bool GvcpDeviceDouble::WaitForReceived(std::size_t count,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return receivedChanged_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

// Counts answers sent, not commands answered: one command may bring several or none.
bool GvcpDeviceDouble::WaitForAnswered(std::size_t count,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return receivedChanged_.wait_for(lock, timeout, [&] { return answered_ >= count; });
}

void GvcpDeviceDouble::Serve(const std::stop_token& stop) {
    // Room for more than any command, so an over-long one is recorded whole.
    std::array<std::uint8_t, 2048> buffer{};
    while (!stop.stop_requested()) {
        if (!socket_.WaitReadable(std::chrono::steady_clock::now() + kStopCheck)) {
            continue;
        }
        // Taken before the datagram is read, so that the time spent working out an answer does not
        // lengthen its delay.
        const auto arrival = std::chrono::steady_clock::now();
        const auto result = socket_.ReceiveFrom(buffer);
        if (result.status != platform::UdpSocket::ReceiveStatus::Datagram) {
            continue;
        }
        const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(result.length);
        const ReceivedCommand command{Bytes(buffer.begin(), end), result.sender,
                                      result.senderPort};
        std::vector<Answer> answers;
        {
            // The lock covers the answer, the change of state and the record together, so a test
            // never sees one without the others. It ends before Deliver, which may sleep and would
            // otherwise block the setters.
            const std::lock_guard lock(mutex_);
            if (RegisterMap::IsRegisterCommand(command.bytes)) {
                auto ack = registers_.Answer(command.bytes, Endpoint{command.sender, command.senderPort},
                                             arrival);
                // The map has already handled the command, and only its answer is dropped. A lost
                // answer does not use up a delay: with one to lose and one to delay, the first is
                // dropped and the second is late.
                if (ack && registerAcksToLose_ > 0) {
                    --registerAcksToLose_;
                } else if (ack) {
                    const bool delayed = registerAcksToDelay_ > 0;
                    registerAcksToDelay_ -= delayed ? 1 : 0;
                    auto delay = delayed ? registerAckDelay_ : std::chrono::milliseconds{0};
                    // Both delays add up: 50 ms for register answers and 200 ms for writes make
                    // 250 ms. The pending answer carries that sum and is queued first with no
                    // delay, so it leaves before the real one.
                    if (RegisterMap::IsSettingWrite(command.bytes) && writeAckDelay_.count() > 0) {
                        delay += writeAckDelay_;
                        if (registers_.PendingAckEnabled()) {
                            answers.push_back(Answer{RegisterMap::PendingAck(command.bytes, delay),
                                                     std::chrono::milliseconds{0}, false});
                        }
                    }
                    answers.push_back(Answer{std::move(*ack), delay, false});
                }
            } else {
                answers = AnswersTo(command.bytes, options_.identity, options_.plan);
                const auto requested = RequestedConfiguration(command.bytes, options_.identity.mac);
                // The first planned answer decides: an error status or an empty plan leaves the
                // address alone, while other faults still let it change. The test for an empty
                // plan must stand before front().
                if (requested && options_.takesAddress && !options_.plan.empty() &&
                    options_.plan.front().kind != AnswerKind::ErrorStatus) {
                    options_.identity.ip = requested->ip;
                    options_.identity.mask = requested->mask;
                    options_.identity.gateway = requested->gateway;
                }
            }
            received_.push_back(command);
        }
        receivedChanged_.notify_all();
        Deliver(answers, command, arrival, stop);
    }
}

void GvcpDeviceDouble::Deliver(const std::vector<Answer>& answers, const ReceivedCommand& command,
                               std::chrono::steady_clock::time_point arrival,
                               const std::stop_token& stop) {
    for (const Answer& answer : answers) {
        // Each delay runs from the arrival, not from the previous answer, and the order of the
        // plan holds: delays of 20 ms and 5 ms send both at about 20 ms.
        const auto due = arrival + answer.delay;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < due) {
            // Sleeps in steps of at most 10 ms to notice a stop. The remainder may have turned
            // negative since the loop's test, and sleep_for then returns at once.
            const std::chrono::steady_clock::duration left = due - std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::min(left, kStopCheck));
        }
        if (stop.stop_requested()) {
            return;
        }
        platform::UdpSocket& from = answer.fromOtherAddress ? otherSocket_ : socket_;
        from.SendTo(answer.datagram, command.sender, command.senderPort);
        {
            const std::lock_guard lock(mutex_);
            ++answered_;
        }
        receivedChanged_.notify_all();
    }
}

}  // namespace doubles
