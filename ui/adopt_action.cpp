/*
 * Plans the adoption as a dry run while a modal wait shows, lets the operator confirm the result,
 * and hands the moves back as work to be run later. The planning callback fills `planned` and
 * `notProbed`, which are read only once the wait has closed. Every early end, be it a cancel, a
 * refusal or nothing to adopt, gives no work.
 */
#include "ui/adopt_action.h"

#include "platform/dialog/message_box.h"
#include "ui/plan_dlg.h"
#include "ui/adopt_words.h"
#include "ui/wait_dlg.h"

namespace ui {

std::optional<ActionWork> PrepareAdopt(CDialog& owner, const operations::Host& host,
                                       const operations::AdoptSettings& settings) {
    operations::AdoptRequest request;
    request.host = host;
    request.dryRun = true;
    operations::AdoptResult planned;
    std::optional<hostnet::LinkProbeFailure> notProbed;
    int waited = IDCANCEL;
    {
        // Gone, and its worker with it, before the plan is read.
        CWaitDlg wait(
            "Looking for misaddressed cameras; nothing is changed.",
            [&](const std::function<bool()>& stopRequested) {
                // A copy with fresh steering, so that during planning only the wait's own stop
                // request is set.
                operations::AdoptSettings planning = settings;
                planning.steering = operations::Steering{};
                planning.steering.stopRequested = stopRequested;
                planned = operations::PlanAdopt(request, planning);
                // Where the program may not probe, the plan is made without and says so; the
                // refusal comes before anything is sent.
                if (planned.refusal == operations::AdoptResult::Refusal::NoLinkProbe) {
                    notProbed = planned.probeFailure;
                    request.probe = false;
                    planned = operations::PlanAdopt(request, planning);
                }
            },
            &owner);
        waited = wait.DoModal();
    }
    if (waited != IDOK) {
        return std::nullopt;
    }
    if (planned.refusal != operations::AdoptResult::Refusal::None) {
        // A refusal that comes from a stop has no text, so it ends without a message box.
        if (const auto refusal = AdoptRefusalText(planned)) {
            AfxMessageBox(*refusal);
        }
        return std::nullopt;
    }
    if (const auto nothing = NothingToAdoptText(planned)) {
        AfxMessageBox(*nothing);
        return std::nullopt;
    }
    CPlanDlg confirm(AdoptPlanContent(planned, notProbed), &owner);
    if (confirm.DoModal() != IDOK) {
        return std::nullopt;
    }
    const bool persistent = confirm.StorePersistently();
    // Captured by value, since the work is run after this function has returned and its locals are
    // gone.
    return ActionWork([planned, host, settings, persistent](const operations::Steering& steering) {
        operations::AdoptSettings moving = settings;
        moving.steering = steering;
        return AdoptReport(operations::CarryOutAdoption(planned, host, persistent, moving));
    });
}

}  // namespace ui
