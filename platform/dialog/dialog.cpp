/*
 * Holds the dialog's message dispatch, its default handlers and the modal hook, none of which
 * touch the window system directly. WindowProc tries the message map and falls back to
 * DefWindowProc.
 */
#include "platform/dialog/dialog.h"

#include <utility>

namespace {

ModalHook& InstalledModalHook()
{
    static ModalHook hook;
    return hook;
}

}  // namespace

LRESULT CDialog::WindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Counts nested messages, so that DestroyWindow can tell whether it runs inside one. Leave
    // lowers the count on every way out, exceptions included.
    ++dispatching_;
    const struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{dispatching_};
    for (const MessageMapEntry& entry : GetMessageMap()) {
        // The first matching entry wins; later ones for the same message do not run.
        if (entry.Matches(message, wParam, lParam)) {
            return entry.handler(*this, wParam, lParam);
        }
    }
    return DefWindowProc(message, wParam, lParam);
}

const MessageMap& CDialog::GetMessageMap() const
{
    static const MessageMap noEntries;
    return noEntries;
}

bool CDialog::OnInitDialog()
{
    CDataExchange exchange(*this);
    DoDataExchange(&exchange);
    return true;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnSysCommand(unsigned nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

void CDialog::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::RunModalHook()
{
    // A copy, so that the hook may replace itself while it runs.
    const ModalHook hook = InstalledModalHook();
    if (hook) {
        hook(*this);
    }
}

// Hooks nest, so they must be destroyed in the reverse order of their creation.
ScopedModalHook::ScopedModalHook(ModalHook hook)
    : previous_(std::exchange(InstalledModalHook(), std::move(hook)))
{
}

ScopedModalHook::~ScopedModalHook() { InstalledModalHook() = std::move(previous_); }
