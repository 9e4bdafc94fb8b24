/*
 * Takes a CSV import from choosing the file to work ready to run. Each stage must succeed before
 * the next: read, plan, check that some interface can broadcast, look for the cameras and their
 * new addresses, then confirm. Any stage can end it with no work returned; a cancel is silent,
 * while a failure is shown in a message box.
 */
#include "ui/csv_import_action.h"

#include "operations/scan.h"
#include "platform/dialog/message_box.h"
#include "ui/address_check_words.h"
#include "ui/import_plan.h"
#include "ui/plan_dlg.h"
#include "ui/wait_dlg.h"


namespace ui {
namespace {

// The path's last part, whichever separator the system uses.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // With no separator the path is already a bare name; "/tmp/a.csv" gives "a.csv".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<ActionWork> PrepareCsvImport(CDialog& owner, const ChooseFile& chooseFile,
                                           const ReadFile& readFile, const AddressWorkSettings& settings) {
    const std::optional<std::string> path = chooseFile();
    if (!path) {
        return std::nullopt;
    }
    const FileText file = readFile ? readFile(*path) : ReadFileFromDisk(*path);
    if (!file.text) {
        AfxMessageBox("Cannot read " + *path + ": " + file.failure);
        return std::nullopt;
    }
    auto planned = PlanImport(*file.text, settings.host);
    // One faulty line refuses the whole file, and all its faults are shown at once, so the
    // operator can mend them in one go.
    if (const auto* refusals = std::get_if<std::vector<std::string>>(&planned)) {
        std::string text = *path + " was not imported, and nothing was sent:";
        for (const std::string& refusal : *refusals) {
            text += "\n" + refusal;
        }
        AfxMessageBox(text);
        return std::nullopt;
    }
    if (!operations::CanBroadcast(operations::Host{settings.host, settings.nic})) {
        AfxMessageBox("No interface of this computer can broadcast to the cameras: connect one, "
                      "switch it on, and import again.");
        return std::nullopt;
    }
    auto cameras = std::get<std::vector<operations::PlannedCamera>>(std::move(planned));
    // Declared outside the block because the worker fills it by reference and it is read after the
    // dialog has gone.
    operations::CheckBeforeSending checked;
    int waited = IDCANCEL;
    {
        // Gone, and its worker with it, before what it found is read.
        CWaitDlg wait(
            "Looking for the cameras of the file and whether their new addresses are free; "
            "nothing is sent yet.",
            [&](const std::function<bool()>& stopRequested) {
                checked = CheckAddressesFirst(settings, cameras, stopRequested);
            },
            &owner);
        waited = wait.DoModal();
    }
    // Both are needed: the dialog's result tells how it was closed, and the stopped flag tells
    // that the checks were cut short, so their findings must not reach the plan.
    if (waited != IDOK || checked.stopped) {
        return std::nullopt;
    }
    if (const auto failure = CheckBeforeFailureWords(checked)) {
        AfxMessageBox(*failure);
        return std::nullopt;
    }
    CPlanDlg confirm(ImportPlanContent(FileNameOf(*path), cameras, checked), &owner);
    if (confirm.DoModal() != IDOK) {
        return std::nullopt;
    }
    // The cameras are moved only now, since the checks and the plan dialog above still read them.
    return AddressWork(settings, std::move(cameras), true);
}

}  // namespace ui
