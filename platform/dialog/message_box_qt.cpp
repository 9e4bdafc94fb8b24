/*
 * Shows the message box with Qt over the active modal widget and turns the button pressed into
 * IDOK or IDCANCEL.
 */
#include "platform/dialog/message_box.h"

#include "platform/dialog/latin1_text.h"

#include <QApplication>
#include <QMessageBox>

int PresentMessageBox(const std::string& text, unsigned type,
                      unsigned /*helpContext: there is no help content*/)
{
    const bool okCancel = (type & MB_OKCANCEL) != 0;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), FromLatin1(text),
                    okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeModalWidget());
    // Without this Qt would guess the format and could render text that contains tags as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}
