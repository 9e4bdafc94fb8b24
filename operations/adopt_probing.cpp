/*
 * Alternates between planning and probing until each address in the plan has been probed free.
 * Answers accumulate in the input of the next plan, while addresses found free are remembered and
 * not probed again. If .128 and .129 are planned and .128 answers, the next plan uses .129 and
 * .130, and only .130 is probed.
 */
#include "operations/adopt_probing.h"

#include <map>

namespace operations {

ProbedPlan PlanWithProbes(PlanInput input, const LinkProber& probe,
                          const std::function<bool()>& stopRequested) {
    ProbedPlan result{PlanAdoption(input), input.answeredOnLink, {}};
    if (!probe) {
        return result;
    }
    std::set<Ipv4Value> probedFree;
    for (int round = 0;; ++round) {
        const auto* plan = std::get_if<AdoptPlan>(&result.plan);
        if (plan == nullptr) {
            return result;
        }
        std::map<platform::InterfaceIndex, std::vector<Ipv4Value>> unprobed;
        const Adoption* firstUnprobed = nullptr;
        for (const Adoption& adoption : plan->adoptions) {
            if (!probedFree.contains(adoption.newAddress)) {
                unprobed[adoption.interfaceIndex].push_back(adoption.newAddress);
                firstUnprobed = firstUnprobed != nullptr ? firstUnprobed : &adoption;
            }
        }
        if (firstUnprobed == nullptr) {
            return result;
        }
        // Tested after the check for unprobed addresses, so the plan that follows the last
        // permitted round of probes can still succeed.
        if (round == kMostProbeRounds) {
            // The interface name is copied into the error before the assignment destroys the plan
            // that `firstUnprobed` points into.
            result.plan = PlanError{PlanRefusal::StillAnswered, firstUnprobed->interfaceName, {}};
            return result;
        }
        for (const auto& [interfaceIndex, candidates] : unprobed) {
            if (stopRequested && stopRequested()) {
                result.stopped = true;
                return result;
            }
            hostnet::ProbeResult found = probe(interfaceIndex, candidates);
            if (found.stopped) {
                result.stopped = true;
                return result;
            }
            if (!found.status) {
                result.probeStatus = found.status;
                return result;
            }
            for (const Ipv4Value candidate : candidates) {
                (found.inUse.contains(candidate) ? result.answered : probedFree).insert(candidate);
            }
        }
        // Planning again may also end in a refusal, such as too few addresses, which the next pass
        // returns.
        input.answeredOnLink = result.answered;
        result.plan = PlanAdoption(input);
    }
}

}  // namespace operations
