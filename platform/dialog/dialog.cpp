#include "platform/dialog/dialog.h"

#include "platform/dialog/control_factory.h"
#include "platform/dialog/dialog_units.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/latin1_text.h"

#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <utility>

namespace {

ModalHook& InstalledModalHook()
{
    static ModalHook hook;
    return hook;
}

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
    : template_(dialogTemplate), parent_(pParentWnd)
{
}

CDialog::~CDialog() = default;

int CDialog::DoModal()
{
    endCode_ = IDCANCEL;
    ended_ = false;
    CreateWindowFromTemplate();
    if (OnInitDialog()) {
        FocusFirstTabStop();
    }
    if (!ended_) {
        window_->exec();
    }
    controls_.clear();
    systemMenu_.reset();
    window_.reset();
    return endCode_;
}

void CDialog::EndDialog(int result)
{
    endCode_ = result;
    ended_ = true;
    if (window_) {
        window_->done(result);
    }
}

LRESULT CDialog::SendMessage(unsigned message, WPARAM wParam, LPARAM lParam)
{
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.Matches(message, wParam)) {
            return entry.handler(*this, wParam, lParam);
        }
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(unsigned message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (CommandNotification(wParam) == BN_CLICKED && CommandControlId(wParam) == IDOK) {
            OnOK();
        } else if (CommandNotification(wParam) == BN_CLICKED && CommandControlId(wParam) == IDCANCEL) {
            OnCancel();
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0u) == SC_CLOSE) {
            SendMessage(WM_CLOSE);
        }
        return 0;
    case WM_CLOSE:
        SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED));
        return 0;
    case WM_SETICON:
        return SetIcon(wParam, reinterpret_cast<HICON>(lParam));
    case WM_ICONERASEBKGND:
        if (auto* painter = reinterpret_cast<QPainter*>(wParam); painter != nullptr && window_) {
            painter->fillRect(window_->rect(), window_->palette().window());
        }
        return 1;
    default:
        return 0;
    }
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

void CDialog::SetDlgItemText(int nID, const std::string& text)
{
    QWidget* control = GetDlgItem(nID);
    if (auto* line = dynamic_cast<QLineEdit*>(control)) {
        line->setText(FromLatin1(text));
    } else if (auto* lines = dynamic_cast<QPlainTextEdit*>(control)) {
        lines->setPlainText(CrLfToLineBreaks(FromLatin1(text)));
    }
}

std::string CDialog::GetDlgItemText(int nID) const
{
    QWidget* control = GetDlgItem(nID);
    if (const auto* line = dynamic_cast<const QLineEdit*>(control)) {
        return ToLatin1(line->text());
    }
    if (const auto* lines = dynamic_cast<const QPlainTextEdit*>(control)) {
        // The raw text keeps every character; the plain-text form would turn U+00A0 into a space.
        return ToLatin1(LineBreaksToCrLf(lines->document()->toRawText()));
    }
    return {};
}

unsigned CDialog::IsDlgButtonChecked(int nID) const
{
    const auto* box = dynamic_cast<const QCheckBox*>(GetDlgItem(nID));
    return box != nullptr && box->isChecked() ? 1u : 0u;
}

QWidget* CDialog::GetDlgItem(int nID) const
{
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (template_.controls[index].id == nID) {
            return controls_[index];
        }
    }
    return nullptr;
}

QDialog* CDialog::Window() const { return window_.get(); }

bool CDialog::IsWindowVisible() const { return window_ && window_->isVisible(); }

bool CDialog::IsIconic() const { return window_ && window_->isMinimized(); }

void CDialog::GetClientRect(CRect* rect) const
{
    *rect = window_ ? CRect{0, 0, window_->width(), window_->height()} : CRect{};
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
    return &*systemMenu_;
}

LRESULT CDialog::SetIcon(WPARAM role, HICON icon)
{
    HICON& slot = role == ICON_BIG ? bigIcon_ : smallIcon_;
    const HICON previous = std::exchange(slot, icon);
    // Qt keeps one window icon and reduces it for the small places itself.
    const HICON shown = bigIcon_ != nullptr ? bigIcon_ : smallIcon_;
    if (window_) {
        window_->setWindowIcon(shown != nullptr ? *shown : QIcon());
    }
    return reinterpret_cast<LRESULT>(previous);
}

void CDialog::CreateWindowFromTemplate()
{
    window_ = std::make_unique<DialogWindow>(*this, [this] { RunModalHook(); },
                                             parent_ != nullptr ? parent_->Window() : nullptr);
    bigIcon_ = nullptr;
    smallIcon_ = nullptr;
    if ((template_.style & WS_SYSMENU) != 0) {
        systemMenu_ = PlatformSystemMenu();
    }
    window_->setWindowFlags(WindowFlagsFor(template_));
    window_->setWindowTitle(FromLatin1(template_.caption));
    window_->setFont(DialogFontFor(template_));
    const PixelRect client = MapDialogRect({0, 0, template_.rect.cx, template_.rect.cy});
    window_->setFixedSize(client.Width(), client.Height());
    // Created in template order, the controls take their places in the tab order in that order.
    const ControlNotify notify = [this](int controlId, unsigned notification) {
        SendMessage(WM_COMMAND, CommandWParam(controlId, notification));
    };
    controls_.clear();
    for (const ControlTemplate& control : template_.controls) {
        controls_.push_back(CreateControl(control, *window_, notify));
    }
}

void CDialog::FocusFirstTabStop()
{
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        QWidget* control = controls_[index];
        if ((template_.controls[index].style & WS_TABSTOP) != 0 && control->isVisibleTo(window_.get()) &&
            control->isEnabled()) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CDialog::RunModalHook()
{
    // A copy, so that the hook may replace itself while it runs.
    const ModalHook hook = InstalledModalHook();
    if (hook) {
        hook(*this);
    }
}

ScopedModalHook::ScopedModalHook(ModalHook hook)
    : previous_(std::exchange(InstalledModalHook(), std::move(hook)))
{
}

ScopedModalHook::~ScopedModalHook() { InstalledModalHook() = std::move(previous_); }
