#include "platform/dialog/message_box.h"

#include "platform/dialog/latin1_text.h"

#include <QApplication>
#include <QMessageBox>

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

int PresentMessageBox(const std::string& text, unsigned /*type: MB_OK is the only one*/,
                      unsigned /*helpContext: there is no help content*/)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), FromLatin1(text),
                    QMessageBox::Ok, QApplication::activeModalWidget());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}

ScopedMessageBoxPresenter::ScopedMessageBoxPresenter(MessageBoxPresenter presenter)
    : previous_(std::exchange(InstalledPresenter(), std::move(presenter)))
{
}

ScopedMessageBoxPresenter::~ScopedMessageBoxPresenter()
{
    InstalledPresenter() = std::move(previous_);
}
