// 8-bit texts of the dialogs shown in Qt widgets: every byte is a Latin-1 character, so no byte
// is lost on the way in; a character beyond Latin-1 typed by the operator reads back as '?'.
#pragma once

#include <QString>

#include <string>

QString FromLatin1(const std::string& text);
std::string ToLatin1(const QString& text);

// A multi-line edit shows CR LF as a line break and gives a line break back as CR LF.
QString CrLfToLineBreaks(const QString& text);
QString LineBreaksToCrLf(const QString& text);
