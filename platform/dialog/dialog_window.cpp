#include "platform/dialog/dialog_window.h"

#include "platform/dialog/dialog.h"

#include <QCloseEvent>
#include <QShowEvent>

#include <utility>

DialogWindow::DialogWindow(CDialog& owner, std::function<void()> firstShown)
    : QDialog(nullptr), owner_(owner), firstShown_(std::move(firstShown))
{
}

void DialogWindow::reject() { owner_.SendMessage(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED)); }

void DialogWindow::closeEvent(QCloseEvent* event)
{
    // The window stays until the dialog ends its run.
    event->ignore();
    owner_.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void DialogWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (firstShown_) {
        QMetaObject::invokeMethod(this, std::exchange(firstShown_, nullptr), Qt::QueuedConnection);
    }
}
