/*
 * Routes each message box through one presenter shared by the whole process, with
 * PresentMessageBox as the fallback while none is installed. Scoped presenters swap themselves in
 * and restore the previous one, so they must end in reverse order of creation.
 */
#include "platform/dialog/message_box.h"

#include <utility>

namespace {

MessageBoxPresenter& InstalledPresenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

}  // namespace

int AfxMessageBox(const std::string& text, unsigned nType, unsigned nIDHelp)
{
    // A copy, so that a presenter may replace itself while it runs.
    const MessageBoxPresenter presenter = InstalledPresenter();
    return presenter ? presenter(text, nType, nIDHelp) : PresentMessageBox(text, nType, nIDHelp);
}

ScopedMessageBoxPresenter::ScopedMessageBoxPresenter(MessageBoxPresenter presenter)
    : previous_(std::exchange(InstalledPresenter(), std::move(presenter)))
{
}

ScopedMessageBoxPresenter::~ScopedMessageBoxPresenter()
{
    InstalledPresenter() = std::move(previous_);
}
