// The top-level window of a running dialog. It turns Qt's window events into the dialog's
// messages: Esc is the IDCANCEL command, the close box and the window's Close are SC_CLOSE,
// a paint is WM_PAINT, and an entry of the system menu is WM_SYSCOMMAND with its command.
#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "platform/dialog/win_constants.h"

class CDialog;
class CMenu;
class QMenu;

class DialogWindow : public QDialog {
public:
    // `firstShown` runs once, from the event loop, after the window first shows. A window with a
    // parent is transient for it.
    DialogWindow(CDialog& owner, std::function<void()> firstShown, QWidget* parent);

    // The dialog lets go of a window it no longer has, which may outlive it a moment: whatever
    // is still queued for the window (its first showing, a posted message, a timer) then
    // reaches nothing.
    void Orphan();

    void reject() override;

    // Pops up the dialog's system menu at `globalPos`; nothing when the dialog has none.
    void ShowSystemMenu(const QPoint& globalPos);

    // The dialog's timers: each fires WM_TIMER with its identifier.
    void StartTimer(UINT_PTR id, unsigned milliseconds);
    bool StopTimer(UINT_PTR id);

    // A message posted from any thread, delivered as the dialog's message on the window's thread.
    static void Post(QObject& window, unsigned message, WPARAM wParam, LPARAM lParam);

    // True while the window paints itself, the only time a paint context can draw on it.
    bool IsPainting() const { return painting_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void Send(unsigned message, WPARAM wParam = 0, LPARAM lParam = 0);

    CDialog* owner_;  // nullptr once orphaned
    std::function<void()> firstShown_;
    QMenu* systemMenuPopup_;  // a child of the window, refilled from the dialog's menu each time
    bool painting_ = false;
    std::map<UINT_PTR, int> timers_;  // the dialog's identifier to Qt's
};
