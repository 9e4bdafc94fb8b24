/*
 * Runs the dialog on a Qt window. CreateWindowFromTemplate builds the window and its controls,
 * whose notifications return through SendMessage and WindowProc to the message map or
 * DefWindowProc. DoModal then runs OnInitDialog and the window's own event loop, while Create
 * shows the window and returns at once. native_ is null outside the window's life, and the mailbox
 * is closed before the window goes, so that PostMessage finds a living window or none.
 */
#include "platform/dialog/dialog.h"

#include "platform/dialog/control_factory.h"
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/latin1_text.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/qt_handles.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <mutex>
#include <utility>

struct CDialog::Native {
    std::unique_ptr<DialogWindow> window;
    // Entry i belongs to entry i of the template's controls. GetDlgItem and FocusFirstTabStop read
    // both lists by the same index, so none may be skipped or reordered.
    std::vector<QWidget*> controls;  // in template order, owned by the window
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;

    LRESULT SetIcon(WPARAM role, HICON icon);
    void FocusFirstTabStop(const DialogTemplate& dialogTemplate);
};

// Belongs to the dialog object rather than to Native, so that another thread can lock it even when
// there is no window. The mutex guards the pointer.
struct CDialog::Mailbox {
    std::mutex mutex;
    DialogWindow* window = nullptr;  // while the window exists
};

namespace {

Qt::WindowFlags WindowFlagsFor(const DialogTemplate& dialogTemplate)
{
    // A window with its own taskbar entry is a main window to the window manager.
    Qt::WindowFlags flags = (dialogTemplate.exStyle & WS_EX_APPWINDOW) != 0 ? Qt::Window : Qt::Dialog;
    // Only what the styles ask for: no minimise or maximise button.
    flags |= Qt::CustomizeWindowHint;
    if ((dialogTemplate.style & WS_CAPTION) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((dialogTemplate.style & WS_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

// The entries a dialog's window menu offers of itself: a fixed-size dialog can only be closed.
CMenu PlatformSystemMenu() { return CMenu({{false, SC_CLOSE, "&Close"}}); }

QFont DialogFontFor(const DialogTemplate& dialogTemplate)
{
    QFont font(QString::fromStdString(DisplayFontFace(dialogTemplate.font.face)));
    font.setPointSize(dialogTemplate.font.points);
    return font;
}

}  // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate, CDialog* pParentWnd)
    : template_(dialogTemplate), parent_(pParentWnd), mailbox_(std::make_unique<Mailbox>())
{
}

// Closes a modeless window that is still open. DestroyWindow leaves a modal one alone, as DoModal
// takes that down itself.
CDialog::~CDialog() { DestroyWindow(); }

int CDialog::DoModal()
{
    // Set anew for each run; IDCANCEL is the answer when the loop ends without EndDialog.
    endCode_ = IDCANCEL;
    ended_ = false;
    modeless_ = false;
    CreateWindowFromTemplate();
    // native_ still stands if OnInitDialog called EndDialog, which in a modal run records the code
    // but does not destroy the window.
    if (OnInitDialog()) {
        native_->FocusFirstTabStop(template_);
    }
    // An EndDialog from OnInitDialog came before the loop, so its done had no loop to end; exec
    // would then open a dialog that was already over.
    if (!ended_) {
        // Modal to its parent only, as a Windows dialog disables only its owner: a modeless
        // window open beside it still takes input.
        native_->window->setWindowModality(Qt::WindowModal);
        native_->window->exec();
    }
    // Closed first, so that no other thread posts to the window while it is being destroyed.
    CloseMailbox();
    systemMenu_.reset();
    native_.reset();
    return endCode_;
}

void CDialog::EndDialog(int result)
{
    // Stored before done is called, since DoModal returns endCode_ and not the result of exec.
    endCode_ = result;
    ended_ = true;
    if (modeless_) {
        DestroyWindow();
    } else if (native_) {
        native_->window->done(result);
    }
}

bool CDialog::Create()
{
    if (native_) {
        return false;
    }
    // Set before the window is built, because CreateWindowFromTemplate reads it to choose the Qt
    // parent.
    modeless_ = true;
    ended_ = false;
    CreateWindowFromTemplate();
    // Here EndDialog destroys the window at once, so native_ may be null after OnInitDialog. A
    // plain false from OnInitDialog only leaves the focus alone; the window still shows.
    if (OnInitDialog() && native_) {
        native_->FocusFirstTabStop(template_);
    }
    if (!native_) {
        return false;
    }
    native_->window->show();
    return true;
}

void CDialog::DestroyWindow()
{
    // A modal window stays, since DoModal goes on using native_ after its loop.
    if (!native_ || !modeless_) {
        return;
    }
    CloseMailbox();
    systemMenu_.reset();
    // Taken out of native_ before it is hidden, so that anything called meanwhile already finds
    // the dialog without a window.
    DialogWindow* window = native_->window.release();
    native_.reset();
    window->Orphan();
    window->hide();
    // Inside one of its own events the window must outlive the event's handling.
    if (dispatching_ > 0) {
        // A click on OK, for example, reaches DestroyWindow through WindowProc, OnOK and EndDialog
        // with the depth at 1, while the button is still sending its signal.
        window->deleteLater();
    } else {
        delete window;
    }
}

void CDialog::CloseMailbox()
{
    // Waits for a PostMessage in progress; once this returns, no other thread is using the window
    // pointer.
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->window = nullptr;
}

UINT_PTR CDialog::SetTimer(UINT_PTR nIDEvent, unsigned nElapse)
{
    if (!native_) {
        return 0;
    }
    native_->window->StartTimer(nIDEvent, nElapse);
    return nIDEvent;
}

bool CDialog::KillTimer(UINT_PTR nIDEvent) { return native_ && native_->window->StopTimer(nIDEvent); }

bool CDialog::PostMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Held across the post as well as the test, so that the window cannot go between the two.
    // native_ is not consulted, as it belongs to the window's own thread and has no lock.
    const std::lock_guard lock(mailbox_->mutex);
    if (mailbox_->window == nullptr) {
        return false;
    }
    DialogWindow::Post(*mailbox_->window, message, wParam, lParam);
    return true;
}

// Qt has no window procedure of its own to go through: a message goes straight to the dialog.
LRESULT CDialog::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Closing passes through several messages: SC_CLOSE sends WM_CLOSE, which sends a click on
    // IDCANCEL, which runs OnCancel. Each goes through SendMessage, so a message map entry can
    // step in at any stage.
    switch (message) {
    case WM_COMMAND:
        if (CommandNotification(wParam) == BN_CLICKED && CommandControlId(wParam) == IDOK) {
            OnOK();
        } else if (CommandNotification(wParam) == BN_CLICKED && CommandControlId(wParam) == IDCANCEL) {
            OnCancel();
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are the system's own and are masked off: 0xF063
        // becomes 0xF060, which is SC_CLOSE.
        if ((wParam & 0xFFF0u) == SC_CLOSE) {
            SendMessage(WM_CLOSE);
        }
        return 0;
    case WM_CLOSE:
        SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
        return 0;
    case WM_SETICON:
        return native_ ? native_->SetIcon(wParam, reinterpret_cast<HICON>(lParam)) : 0;
    case WM_ICONERASEBKGND:
        if (QPainter* painter = QtPainter(reinterpret_cast<HDC>(wParam)); painter != nullptr && native_) {
            painter->fillRect(native_->window->rect(), native_->window->palette().window());
        }
        return 1;
    default:
        return 0;
    }
}

void CDialog::SetDlgItemText(int nID, const std::string& text)
{
    // A missing control fails each cast, so nothing happens, and the same goes for a class not
    // handled here, such as a push button. Changing an edit's text sends EN_CHANGE before this
    // returns, so its handler runs inside the call.
    QWidget* control = QtDlgItem(*this, nID);
    if (auto* line = dynamic_cast<QLineEdit*>(control)) {
        line->setText(FromLatin1(text));
    } else if (auto* lines = dynamic_cast<QPlainTextEdit*>(control)) {
        lines->setPlainText(CrLfToLineBreaks(FromLatin1(text)));
    } else if (auto* label = dynamic_cast<QLabel*>(control)) {
        label->setText(FromLatin1(text));
    }
}

std::string CDialog::GetDlgItemText(int nID) const
{
    const QWidget* control = QtDlgItem(*this, nID);
    if (const auto* line = dynamic_cast<const QLineEdit*>(control)) {
        return ToLatin1(line->text());
    }
    if (const auto* lines = dynamic_cast<const QPlainTextEdit*>(control)) {
        // The raw text keeps every character; the plain-text form would turn U+00A0 into a space.
        return ToLatin1(LineBreaksToCrLf(lines->document()->toRawText()));
    }
    if (const auto* label = dynamic_cast<const QLabel*>(control)) {
        return ToLatin1(label->text());
    }
    return {};
}

unsigned CDialog::IsDlgButtonChecked(int nID) const
{
    const auto* box = dynamic_cast<const QCheckBox*>(QtDlgItem(*this, nID));
    return box != nullptr && box->isChecked() ? 1u : 0u;
}

void CDialog::EnableDlgItem(int nID, bool enable)
{
    if (QWidget* control = QtDlgItem(*this, nID)) {
        control->setEnabled(enable);
    }
}

bool CDialog::IsDlgItemEnabled(int nID) const
{
    const QWidget* control = QtDlgItem(*this, nID);
    // Qt also reports a control as disabled while a widget above it is disabled.
    return control != nullptr && control->isEnabled();
}

WindowHandle CDialog::GetDlgItem(int nID) const
{
    if (!native_) {
        return nullptr;
    }
    // Bounded by the controls created so far, so a lookup while the window is being built stays in
    // range. Of several controls with one identifier, the first is found.
    for (std::size_t index = 0; index < native_->controls.size(); ++index) {
        if (template_.controls[index].id == nID) {
            return HandleOf(native_->controls[index]);
        }
    }
    return nullptr;
}

WindowHandle CDialog::GetSafeHwnd() const { return native_ ? HandleOf(native_->window.get()) : nullptr; }

bool CDialog::IsWindowVisible() const { return native_ && native_->window->isVisible(); }

bool CDialog::IsIconic() const { return native_ && native_->window->isMinimized(); }

bool CDialog::SetForegroundWindow()
{
    if (!native_) {
        return false;
    }
    QWidget& window = *native_->window;
    // Raising alone does not bring back a minimised window, so it is restored first.
    if (window.isMinimized()) {
        window.showNormal();
    }
    window.raise();
    window.activateWindow();
    // Tells that there was a window, not that it got the keyboard: the window manager may refuse
    // the activation.
    return true;
}

void CDialog::GetClientRect(CRect* rect) const
{
    *rect = native_ ? CRect{0, 0, native_->window->width(), native_->window->height()} : CRect{};
}

CMenu* CDialog::GetSystemMenu(bool revert)
{
    if (!systemMenu_) {
        return nullptr;
    }
    if (revert) {
        systemMenu_ = PlatformSystemMenu();
        return nullptr;
    }
    // Points into systemMenu_ itself, so the caller's changes count, and the pointer must not be
    // kept beyond the window's life.
    return &*systemMenu_;
}

LRESULT CDialog::Native::SetIcon(WPARAM role, HICON icon)
{
    // A role other than ICON_BIG counts as the small icon.
    HICON& slot = role == ICON_BIG ? bigIcon : smallIcon;
    const HICON previous = std::exchange(slot, icon);
    // Qt keeps one window icon and reduces it for the small places itself.
    const HICON shown = bigIcon != nullptr ? bigIcon : smallIcon;
    // With only a small icon set, that one shows; a big one then replaces it, and clearing the big
    // one brings the small one back.
    window->setWindowIcon(shown != nullptr ? *QtIcon(shown) : QIcon());
    return reinterpret_cast<LRESULT>(previous);
}

void CDialog::Native::FocusFirstTabStop(const DialogTemplate& dialogTemplate)
{
    for (std::size_t index = 0; index < controls.size(); ++index) {
        QWidget* control = controls[index];
        // Asks whether the control would show once the window does. The window is still hidden
        // here, so isVisible would be false for each control.
        if ((dialogTemplate.controls[index].style & WS_TABSTOP) != 0 &&
            control->isVisibleTo(window.get()) && control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CDialog::CreateWindowFromTemplate()
{
    native_ = std::make_unique<Native>();
    // A modeless window lives beside its parent, not inside it: it has no Qt parent.
    QWidget* qtParent = parent_ != nullptr && !modeless_ ? QtWindow(*parent_) : nullptr;
    native_->window = std::make_unique<DialogWindow>(
        *this, [this] { if (!modeless_) { RunModalHook(); } }, qtParent);
    {
        const std::lock_guard lock(mailbox_->mutex);
        // Posting is possible from here on, before the controls exist; such messages wait in the
        // queue until events are dispatched.
        mailbox_->window = native_->window.get();
    }
    if ((template_.style & WS_SYSMENU) != 0) {
        systemMenu_ = PlatformSystemMenu();
    }
    DialogWindow& window = *native_->window;
    window.setWindowFlags(WindowFlagsFor(template_));
    window.setWindowTitle(FromLatin1(template_.caption));
    // Set before the controls are created, since they inherit it and a combo box is measured with
    // it when placed.
    window.setFont(DialogFontFor(template_));
    // Takes only the size from the template, turned from dialog units into pixels; its position is
    // not used.
    const PixelRect client = MapDialogRect({0, 0, template_.rect.cx, template_.rect.cy});
    window.setFixedSize(client.Width(), client.Height());
    // Created in template order, the controls take their places in the tab order in that order.
    const ControlNotify notify = [this](int controlId, unsigned notification) {
        SendMessage(WM_COMMAND, CommandWParam(controlId, notification));
    };
    for (const ControlTemplate& control : template_.controls) {
        QWidget* created = CreateControl(control, window, notify);
        native_->controls.push_back(created);
        if (auto* list = dynamic_cast<ListView*>(created)) {
            QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [this, list, id = control.id] {
                // Lives on the stack for the length of the call, so a handler must not keep the
                // pointer it gets in lParam.
                NotifyHeader header{HandleOf(list), static_cast<UINT_PTR>(id), LVN_ITEMCHANGED};
                SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&header));
            });
        }
    }
}
