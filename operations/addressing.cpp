/*
 * Sends static-address commands and turns what comes back into one SetOutcome per camera.
 * AddressAll shares the cameras out among worker threads, each with a command channel of its own,
 * and a worker calls AddressOne, which sends one command and waits for its answer before that
 * worker takes the next camera. Outcomes go into the slot of their camera, so they keep the
 * input's order whichever worker ends first. Copies that did not leave are gathered per worker and
 * merged once the threads have joined.
 */
#include "operations/addressing.h"

#include "gvcp/ack_header.h"
#include "gvcp/static_address.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace operations {
namespace {

std::string NameOf(platform::InterfaceIndex index,
                   const std::vector<platform::Ipv4Interface>& host) {
    const auto found = std::find_if(host.begin(), host.end(),
                                    [&](const auto& entry) { return entry.index == index; });
    return found != host.end() ? found->name : std::string();
}

}  // namespace

SetOutcome AddressOne(gvcp::CommandChannel& channel, const PlannedCamera& camera,
                      std::vector<CommandCopyNotSent>& notSent,
                      const std::vector<platform::Ipv4Interface>& host, gvcp::Collect collect) {
    const Assignment& assignment = camera.assignment;
    SetOutcome outcome;
    outcome.line = camera.line;
    outcome.assignment = assignment;
    const auto command =
        gvcp::BuildStaticAddressCommand(channel.TakeRequestId(), assignment.mac, assignment.ip,
                                        assignment.mask, assignment.gateway);
    const gvcp::SendResult sent = channel.SendCommand(command, true, 0);
    if (!sent.status) {
        outcome.kind = SetOutcome::Kind::NotSent;
        outcome.failure = sent.status;
        return outcome;
    }
    for (const CopyNotSent& copy : CopiesNotSent(sent)) {
        notSent.push_back(CommandCopyNotSent{assignment.mac, copy});
    }

    const gvcp::Replies replies = channel.WaitForReplies(gvcp::kStaticAddressReplyRule, collect);
    // The command is already out at this point, so waitFailed tells this NotSent from a failed
    // send: the camera may have taken its new address all the same.
    if (!replies.receiveStatus) {
        outcome.kind = SetOutcome::Kind::NotSent;
        outcome.failure = replies.receiveStatus;
        outcome.waitFailed = true;
    } else if (!replies.replies.empty()) {
        // The first reply alone decides between Done and Refused; with no reply the kind keeps its
        // default, NoAnswer.
        const gvcp::Status status = gvcp::ParseAckHeader(replies.replies.front().datagram)->status;
        outcome.kind = status == gvcp::Status::Success ? SetOutcome::Kind::Done
                                                        : SetOutcome::Kind::Refused;
        outcome.status = status;
    }
    if (collect == gvcp::Collect::All) {
        for (const gvcp::Reply& reply : replies.replies) {
            const AckSource source{reply.arrival.interfaceIndex,
                                   NameOf(reply.arrival.interfaceIndex, host), reply.sender};
            // Repeats from one sender on one interface count once, as MayShareMac goes by the
            // number of entries: two equal acknowledges leave one entry, while two senders leave
            // two.
            if (std::find(outcome.acknowledgedBy.begin(), outcome.acknowledgedBy.end(), source) ==
                outcome.acknowledgedBy.end()) {
                outcome.acknowledgedBy.push_back(source);
            }
        }
    }
    return outcome;
}

std::vector<SetOutcome> AddressAll(const std::vector<PlannedCamera>& cameras,
                                   const gvcp::ChannelSettings& settings, std::size_t workers,
                                   std::vector<CommandCopyNotSent>& notSent,
                                   const std::vector<platform::Ipv4Interface>& host,
                                   gvcp::Collect collect, Progress* progress) {
    std::vector<SetOutcome> outcomes(cameras.size());
    // One list per worker, so that appending needs no lock. Its size also sets the number of
    // threads, at least one even when `workers` is 0.
    std::vector<std::vector<CommandCopyNotSent>> workerNotSent(std::max<std::size_t>(workers, 1));
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    std::size_t done = 0;
    const auto report = [&] {
        if (progress != nullptr) {
            const std::lock_guard lock(reporting);
            progress->Advanced(ProgressEvent{Stage::Address, ++done, cameras.size()});
        }
    };
    // An acknowledge of a command that went out is awaited in full, so that its outcome is known;
    // a stop keeps the next command from going out.
    gvcp::ChannelSettings awaitWhole = settings;
    awaitWhole.stopRequested = nullptr;
    const auto work = [&](std::size_t worker) {
        gvcp::CommandChannel channel(awaitWhole);
        // The atomic increment hands each index to exactly one worker, which makes the unlocked
        // writes to `outcomes` free of races.
        for (std::size_t index = next++; index < cameras.size(); index = next++) {
            // After a stop the loop runs on instead of breaking off, so that each remaining camera
            // is marked as stopped; otherwise it would keep the default NoAnswer, as if a command
            // had been sent.
            if (settings.stopRequested && settings.stopRequested()) {
                SetOutcome& stopped = outcomes[index];
                stopped.line = cameras[index].line;
                stopped.assignment = cameras[index].assignment;
                stopped.kind = SetOutcome::Kind::NotSent;
                stopped.stopped = true;
                continue;
            }
            outcomes[index] = AddressOne(channel, cameras[index], workerNotSent[worker], host,
                                         collect);
            report();
        }
    };
    {
        // A jthread joins when destroyed, so the end of this block waits for the workers before
        // their lists are read.
        std::vector<std::jthread> running;
        for (std::size_t worker = 0; worker < workerNotSent.size(); ++worker) {
            running.emplace_back(work, worker);
        }
    }
    for (const auto& list : workerNotSent) {
        notSent.insert(notSent.end(), list.begin(), list.end());
    }
    return outcomes;
}

}  // namespace operations
