/*
 * Converts dialog texts between 8-bit strings and QString, and their line breaks between CR LF and
 * LF; lengths are passed along, so zero bytes inside a text survive.
 */
#include "platform/dialog/latin1_text.h"

#include <QByteArray>

QString FromLatin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToLatin1(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString CrLfToLineBreaks(const QString& text)
{
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString LineBreaksToCrLf(const QString& text)
{
    QString lines = text;
    // A text document ends its paragraphs with U+2029 and soft breaks with U+2028.
    lines.replace(QChar::ParagraphSeparator, QChar::LineFeed);
    lines.replace(QChar::LineSeparator, QChar::LineFeed);
    // Comes last, so that the separators replaced above become CR LF too.
    return lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
