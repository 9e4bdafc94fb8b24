/*
 * Runs a dialog on native Windows windows, either modally through DoModal or modelessly through
 * Create and DestroyWindow. Both paths build the window from the template's bytes and receive its
 * events through a Native object, which forwards them to OnInitDialog and WindowProc. That object
 * holds the window handle for the window's own thread, while the Mailbox holds a second copy under
 * a mutex for PostMessage. The handle is set while the window is being created and cleared when it
 * is destroyed, so methods test it before they touch the window.
 */
#include "platform/dialog/dialog.h"

#include "platform/dialog/dialog_template_bytes.h"
#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/modal_owner_windows.h"
#include "platform/dialog/native_windows.h"

#include <mutex>
#include <utility>

// Lives as long as the dialog, so PostMessage can take the lock before a window exists and after
// it is gone. The handle is read and written under the mutex.
struct CDialog::Mailbox {
    std::mutex mutex;
    native::Handle window = nullptr;  // while the window exists
};

// The dialog's end of the native event interface. It must outlive the window, which calls back
// into it until it is destroyed.
struct CDialog::Native final : native::DialogEvents {
    explicit Native(CDialog& dialog) : owner(dialog) {}

    // Open to other threads before OnInitDialog, which may start a worker that posts at once.
    bool OnInitDialog(native::Handle created) override
    {
        // Set first, so that OnInitDialog can already reach the controls.
        window = created;
        {
            // The lock ends with this block: PostMessage takes the same mutex, and a post from
            // within OnInitDialog would otherwise wait on its own thread.
            const std::lock_guard lock(owner.mailbox_->mutex);
            owner.mailbox_->window = created;
        }
        return owner.OnInitDialog();
    }

    native::LResult OnMessage(unsigned message, native::WParam wParam, native::LParam lParam) override
    {
        return owner.WindowProc(message, wParam, lParam);
    }

    // The dialog holds no handle of a gone window: a modeless one whose owner went first is
    // closed, and a modal run ends.
    void OnDestroyed() override
    {
        const native::Handle gone = std::exchange(window, nullptr);
        owner.CloseMailbox();
        native::RemoveModelessWindow(gone);
        owner.systemMenu_.reset();
        // The modal loop tests this flag, so a window destroyed from outside ends the run with the
        // end code as it stands.
        owner.ended_ = true;
    }

    CDialog& owner;
    native::Handle window = nullptr;
};

namespace {

// One slot for the whole program. Nested modal runs form a chain, as each DoModal keeps the
// previous value in a local and puts it back.
WindowHandle& Innermost()
{
    static WindowHandle window = nullptr;
    return window;
}

native::Handle NativeOf(WindowHandle handle) { return handle; }
WindowHandle HandleOf(native::Handle handle) { return static_cast<WindowHandle>(handle); }

}  // namespace

WindowHandle InnermostModalWindow() { return Innermost(); }

CDialog::CDialog(const DialogTemplate& dialogTemplate, CDialog* pParentWnd)
    : template_(dialogTemplate), parent_(pParentWnd), mailbox_(std::make_unique<Mailbox>())
{
}

CDialog::~CDialog() { DestroyWindow(); }

int CDialog::DoModal()
{
    // The result when the window can't be created or goes away without a call to EndDialog.
    endCode_ = IDCANCEL;
    ended_ = false;
    modeless_ = false;
    native::InitCommonControls();
    // The owner takes no input while its modal child runs, as the dialog manager's own modal
    // dialogs do it.
    const native::Handle owner = parent_ != nullptr ? NativeOf(parent_->GetSafeHwnd()) : nullptr;
    if (owner != nullptr) {
        native::Enable(owner, false);
    }
    CreateWindowFromTemplate();
    const native::Handle window = native_->window;
    // OnInitDialog has already run and may have called EndDialog; then the window is never shown
    // and the loop is skipped.
    if (window != nullptr && !ended_) {
        const WindowHandle outer = std::exchange(Innermost(), HandleOf(window));
        native::Show(window);
        RunModalHook();
        native::RunModalLoop(window, [this] { return ended_; });
        Innermost() = outer;
    }
    if (owner != nullptr) {
        // Before this window goes, so that the owner, not another program, becomes active.
        native::Enable(owner, true);
        native::Activate(owner);
    }
    // From here on PostMessage returns false, before the handle becomes invalid.
    CloseMailbox();
    if (native_->window != nullptr) {
        native::Destroy(native_->window);
    }
    systemMenu_.reset();
    // Released after the destruction, during which the window still sends its events to this
    // object.
    native_.reset();
    return endCode_;
}

// Modeless, the window is destroyed at once. Modal, the result and the flag are stored and DoModal
// does the teardown; the wake-up makes a loop that is waiting for input test the flag.
void CDialog::EndDialog(int result)
{
    endCode_ = result;
    ended_ = true;
    if (modeless_) {
        DestroyWindow();
    } else if (native_ && native_->window != nullptr) {
        native::WakeModalLoop(native_->window);
    }
}

void CDialog::CreateWindowFromTemplate()
{
    // Assigned before the creation below, because OnInitDialog runs inside it and finds the window
    // through native_.
    native_ = std::make_unique<Native>(*this);
    const native::Handle owner = parent_ != nullptr ? NativeOf(parent_->GetSafeHwnd()) : nullptr;
    // WM_INITDIALOG, and so OnInitDialog, runs before this returns.
    native::CreateDialogFromTemplate(DialogTemplateBytes(template_), owner, *native_);
}

bool CDialog::Create()
{
    if (native_ && native_->window != nullptr) {
        return false;
    }
    // May still hold the object of an earlier window that was destroyed along with its owner:
    // OnDestroyed clears the handle but leaves the object.
    native_.reset();
    // Set before the creation, so that EndDialog called from OnInitDialog takes the modeless path.
    modeless_ = true;
    ended_ = false;
    native::InitCommonControls();
    CreateWindowFromTemplate();
    // native_ itself can be empty here: EndDialog within OnInitDialog leads to DestroyWindow,
    // which moves it away.
    if (!native_ || native_->window == nullptr) {
        native_.reset();
        return false;
    }
    native::AddModelessWindow(native_->window);
    native::Show(native_->window);
    return true;
}

void CDialog::DestroyWindow()
{
    // Does nothing during a modal run, whose window belongs to DoModal, so the destructor can call
    // this in either case.
    if (!native_ || !modeless_) {
        return;
    }
    CloseMailbox();
    systemMenu_.reset();
    // Copied because native_ is emptied next. While the window is being destroyed, the dialog's
    // own methods then see no window, and SendMessage goes straight to WindowProc.
    const native::Handle window = native_->window;
    // Kept until the window is gone: destroying it sends the window its last messages.
    std::unique_ptr<Native> native = std::move(native_);
    if (window != nullptr) {
        native::RemoveModelessWindow(window);
        native::Destroy(window);
    }
}

// Waits for a PostMessage in progress on another thread; later ones find no window.
void CDialog::CloseMailbox()
{
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->window = nullptr;
}

UINT_PTR CDialog::SetTimer(UINT_PTR nIDEvent, unsigned nElapse)
{
    if (!native_ || native_->window == nullptr) {
        return 0;
    }
    // Returns the identifier on success and 0 on failure, so an identifier of 0 can't be told from
    // a failure.
    return native::StartTimer(native_->window, nIDEvent, nElapse) ? nIDEvent : 0;
}

bool CDialog::KillTimer(UINT_PTR nIDEvent)
{
    return native_ && native_->window != nullptr && native::StopTimer(native_->window, nIDEvent);
}

bool CDialog::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Uses the mailbox and not native_, which belongs to the window's thread. The lock is held
    // over the post, so CloseMailbox can't come between the test and the use of the handle.
    const std::lock_guard lock(mailbox_->mutex);
    return mailbox_->window != nullptr && native::Post(mailbox_->window, message, wParam, lParam);
}

LRESULT CDialog::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (!native_ || native_->window == nullptr) {
        // Without a window the message still reaches the dialog's handlers, by a direct call.
        return WindowProc(message, wParam, lParam);
    }
    return native::Send(native_->window, message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // IDOK and IDCANCEL clicks become OnOK and OnCancel, and 0 reports them as handled. Other
    // commands and messages go on to the system's default processing, or yield 0 without a window.
    if (message == WM_COMMAND && CommandNotification(wParam) == BN_CLICKED) {
        if (CommandControlId(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (CommandControlId(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
    }
    if (!native_ || native_->window == nullptr) {
        return 0;
    }
    return native::DefaultProcessing(native_->window, message, wParam, lParam);
}

void CDialog::SetDlgItemText(int nID, const std::string& text)
{
    if (const WindowHandle control = GetDlgItem(nID)) {
        native::SetText(NativeOf(control), WideFromLatin1(text));
    }
}

std::string CDialog::GetDlgItemText(int nID) const
{
    const WindowHandle control = GetDlgItem(nID);
    // A missing control reads as an empty string, the same as a control without text.
    return control != nullptr ? Latin1FromWide(native::Text(NativeOf(control))) : std::string{};
}

unsigned CDialog::IsDlgButtonChecked(int nID) const
{
    const WindowHandle control = GetDlgItem(nID);
    return control != nullptr && native::IsChecked(NativeOf(control)) ? 1u : 0u;
}

void CDialog::EnableDlgItem(int nID, bool enable)
{
    if (const WindowHandle control = GetDlgItem(nID)) {
        native::Enable(NativeOf(control), enable);
    }
}

bool CDialog::IsDlgItemEnabled(int nID) const
{
    const WindowHandle control = GetDlgItem(nID);
    // A missing control counts as disabled.
    return control != nullptr && native::IsEnabled(NativeOf(control));
}

// The item methods above find their control here and test for null, so without a window they do
// nothing or return an empty value.
WindowHandle CDialog::GetDlgItem(int nID) const
{
    if (!native_ || native_->window == nullptr) {
        return nullptr;
    }
    return HandleOf(native::DialogItem(native_->window, nID));
}

WindowHandle CDialog::GetSafeHwnd() const { return native_ ? HandleOf(native_->window) : nullptr; }

bool CDialog::IsWindowVisible() const { return native_ && native_->window != nullptr && native::IsVisible(native_->window); }

bool CDialog::IsIconic() const { return native_ && native_->window != nullptr && native::IsMinimized(native_->window); }

bool CDialog::SetForegroundWindow()
{
    if (!native_ || native_->window == nullptr) {
        return false;
    }
    native::BringToFront(native_->window);
    return true;
}

void CDialog::GetClientRect(CRect* rect) const
{
    if (!native_ || native_->window == nullptr) {
        *rect = CRect{};
        return;
    }
    const native::Rect client = native::ClientRect(native_->window);
    *rect = CRect{client.left, client.top, client.right, client.bottom};
}

// The pointer refers to systemMenu_, which the next call replaces or resets and the end of the
// window clears, so callers should fetch it again and not keep it.
CMenu* CDialog::GetSystemMenu(bool revert)
{
    if (!native_ || native_->window == nullptr || (template_.style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    const native::Handle menu = native::SystemMenu(native_->window, revert);
    // A revert gives the window its standard menu back and returns null, as the Windows function
    // does; the menu held so far is dropped.
    if (revert || menu == nullptr) {
        systemMenu_.reset();
        return nullptr;
    }
    systemMenu_.emplace(static_cast<MenuHandle>(menu));
    return &*systemMenu_;
}
