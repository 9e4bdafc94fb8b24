/*
 * Stands between Qt and a dialog: Qt events arrive at the overridden handlers, are turned into
 * Windows-style messages and go through Send to the owner. The window does not close itself on Esc
 * or on a close request; it reports the wish and leaves the decision to the owner. Work that
 * arrives late, such as posted messages or the queued first showing, checks the owner when it
 * runs, because Orphan may have cleared it in the meantime.
 */
#include "platform/dialog/dialog_window.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/latin1_text.h"
#include "platform/dialog/menu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QShowEvent>
#include <QTimerEvent>


#include <utility>

namespace {

// Carries one message with its parameters through Qt's event queue.
class PostedMessage : public QEvent {
public:
    PostedMessage(unsigned message, WPARAM wParam, LPARAM lParam)
        : QEvent(Kind()), message_(message), wParam_(wParam), lParam_(lParam)
    {
    }

    static QEvent::Type Kind()
    {
        // Registered on first use. Initialisation of a local static is thread-safe, so threads
        // that post at the same time get the same type.
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }

    unsigned message_;
    WPARAM wParam_;
    LPARAM lParam_;
};

}  // namespace

DialogWindow::DialogWindow(CDialog& owner, std::function<void()> firstShown, QWidget* parent)
    : QDialog(parent), owner_(&owner), firstShown_(std::move(firstShown)), systemMenuPopup_(new QMenu(this))
{
    // A window manager's own window menu takes no entries from a program, so the dialog shows
    // its own, on the key that opens a window menu.
    auto* openSystemMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(openSystemMenu, &QShortcut::activated, this, [this] { ShowSystemMenu(mapToGlobal(QPoint(0, 0))); });
    connect(systemMenuPopup_, &QMenu::triggered, this, [this](QAction* entry) {
        // The entry's data is the menu command that ShowSystemMenu stored with it.
        Send(WM_SYSCOMMAND, entry->data().toUInt());
    });
}

void DialogWindow::Orphan()
{
    owner_ = nullptr;
    for (const auto& [id, qtId] : timers_) {
        killTimer(qtId);
    }
    timers_.clear();
}

void DialogWindow::Send(unsigned message, WPARAM wParam, LPARAM lParam)
{
    if (owner_ != nullptr) {
        owner_->SendMessage(message, wParam, lParam);
    }
}

// QDialog calls this for Esc. QDialog::reject is not called, since it would hide the window before
// the dialog has handled the command.
void DialogWindow::reject() { Send(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED)); }

void DialogWindow::ShowSystemMenu(const QPoint& globalPos)
{
    const CMenu* menu = owner_ != nullptr ? owner_->GetSystemMenu(false) : nullptr;
    if (menu == nullptr) {
        return;
    }
    systemMenuPopup_->clear();
    for (const MenuEntry& entry : menu->Entries()) {
        if (entry.separator) {
            systemMenuPopup_->addSeparator();
        } else {
            systemMenuPopup_->addAction(FromLatin1(entry.text))->setData(entry.command);
        }
    }
    systemMenuPopup_->popup(globalPos);
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // The window stays until the dialog ends its run.
    event->ignore();
    Send(WM_SYSCOMMAND, SC_CLOSE);
}

void DialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exchange below empties firstShown_, so showing the window again queues nothing. Queuing
    // lets the show event finish first, and owner_ is tested inside the call because the dialog
    // may be gone by then.
    if (firstShown_) {
        QMetaObject::invokeMethod(
            this, [this, firstShown = std::exchange(firstShown_, nullptr)] {
                if (owner_ != nullptr) {
                    firstShown();
                }
            },
            Qt::QueuedConnection);
    }
}

void DialogWindow::paintEvent(QPaintEvent* /*event*/)
{
    painting_ = true;
    Send(WM_PAINT);
    painting_ = false;
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click on the background, not on a control, opens the system menu.
    if (event->reason() == QContextMenuEvent::Mouse && childAt(event->pos()) == nullptr) {
        ShowSystemMenu(event->globalPos());
    }
}

void DialogWindow::StartTimer(UINT_PTR id, unsigned milliseconds)
{
    // An identifier already in use is restarted. Without this the old Qt timer would keep firing
    // while its number was lost from timers_.
    StopTimer(id);
    timers_[id] = startTimer(static_cast<int>(milliseconds), Qt::PreciseTimer);
}

bool DialogWindow::StopTimer(UINT_PTR id)
{
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return false;
    }
    killTimer(found->second);
    timers_.erase(found);
    return true;
}

void DialogWindow::timerEvent(QTimerEvent* event)
{
    // The map is keyed by the dialog's identifier, so the Qt number is found by a search. A timer
    // not listed here goes to QDialog.
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            Send(WM_TIMER, id);
            // Leaves the loop at once, because the handler may start or stop timers and so change
            // the map being walked.
            return;
        }
    }
    QDialog::timerEvent(event);
}

// Needs no owner, and postEvent may be called from any thread and takes ownership of the event.
// The window must exist during the call, and must be a DialogWindow for customEvent to pick the
// message up.
void DialogWindow::Post(QObject& window, unsigned message, WPARAM wParam, LPARAM lParam)
{
    // Events posted to one receiver arrive in the order they were posted.
    QCoreApplication::postEvent(&window, new PostedMessage(message, wParam, lParam));
}

void DialogWindow::customEvent(QEvent* event)
{
    // The registered type is what makes the cast below valid.
    if (event->type() == PostedMessage::Kind()) {
        const auto* posted = static_cast<PostedMessage*>(event);
        Send(posted->message_, posted->wParam_, posted->lParam_);
        return;
    }
    QDialog::customEvent(event);
}
