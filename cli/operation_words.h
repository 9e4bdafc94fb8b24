// The words for what the shared operations hand back as values: the copies of a command that
// did not leave, why a command went out to no camera, and where its answers came from.
#pragma once

#include "operations/addressing.h"
#include "operations/scan.h"
#include "platform/net/ipv4_interfaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// "the system dropped N datagrams for a full receive queue ...".
std::string DroppedWarning(std::uint32_t dropped, int queueBytes);

// The name of the host's interface `index`, or "#index".
std::string InterfaceName(platform::InterfaceIndex index,
                          const std::vector<platform::Ipv4Interface>& host);

// "WHAT did not leave through eth1: ...", one line each.
std::vector<std::string> CopyWarnings(const std::vector<operations::CopyNotSent>& notSent,
                                      const std::string& what,
                                      const std::vector<platform::Ipv4Interface>& host);
std::vector<std::string> CommandWarnings(const std::vector<operations::CommandCopyNotSent>& notSent,
                                         const std::vector<platform::Ipv4Interface>& host);
// Why a static-address command went out to no camera, or was not answered for a failed wait.
std::string NotSentText(const operations::SetOutcome& outcome);
// The interface an acknowledge came in on: its name, or "#index".
std::string AckSourceName(const operations::AckSource& source);

}  // namespace cli
