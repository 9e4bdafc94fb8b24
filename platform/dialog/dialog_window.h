// The top-level window of a running dialog. It turns Qt's window events into the dialog's
// messages: Esc is the IDCANCEL command, the close box and the window's Close are SC_CLOSE.
#pragma once

#include <QDialog>

#include <functional>

class CDialog;

class DialogWindow : public QDialog {
public:
    // `firstShown` runs once, from the event loop, after the window first shows.
    DialogWindow(CDialog& owner, std::function<void()> firstShown);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CDialog& owner_;
    std::function<void()> firstShown_;
};
