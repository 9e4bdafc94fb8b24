/*
 * Broadcasts a static-address command with its three address arguments left empty, asks for no
 * reply, and passes on which copies failed.
 */
#include "operations/reset.h"

#include "gvcp/static_address.h"

namespace operations {

ResetSent SendReset(gvcp::CommandChannel& channel, const gvcp::MacAddress& mac) {
    const auto command = gvcp::BuildStaticAddressCommand(channel.TakeRequestId(), mac, {}, {}, {});
    const gvcp::SendResult sent = channel.SendCommand(command, true, 0, gvcp::ReplyExpected::No);
    return ResetSent{sent.status, CopiesNotSent(sent)};
}

}  // namespace operations
