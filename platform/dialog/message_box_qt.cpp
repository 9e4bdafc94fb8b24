#include "platform/dialog/message_box.h"

#include "platform/dialog/latin1_text.h"

#include <QApplication>
#include <QMessageBox>

int PresentMessageBox(const std::string& text, unsigned /*type: MB_OK is the only one*/,
                      unsigned /*helpContext: there is no help content*/)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), FromLatin1(text),
                    QMessageBox::Ok, QApplication::activeModalWidget());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return IDOK;
}
