/*
 * Shows a request in Qt's file dialog and gives back the first file selected, or none on cancel.
 * The filters are first rewritten as Qt name filters, and every setting is made before exec, which
 * blocks until the dialog closes.
 */
#include "platform/dialog/file_dialog.h"

#include "platform/dialog/file_filter_qt.h"
#include "platform/dialog/latin1_text.h"
#include "platform/dialog/qt_handles.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

QStringList QtNameFilters(const std::vector<FileFilter>& filters)
{
    QStringList names;
    for (const FileFilter& filter : filters) {
        QString description = FromLatin1(filter.description).trimmed();
        // A closing parenthesis group is cut off before the real patterns are added, or they would
        // stand there twice: "CSV files (*.csv)" becomes "CSV files" and then "CSV files (*.csv)"
        // again.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))) {
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        }
        QStringList patterns;
        for (const std::string& pattern : filter.patterns) {
            patterns.push_back(FromLatin1(pattern));
        }
        names.push_back(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                        QLatin1Char(')'));
    }
    return names;
}

std::optional<std::filesystem::path> PresentFileDialog(const FileDialogRequest& request)
{
    QWidget* owner = request.owner != nullptr ? QtWindow(*request.owner) : nullptr;
    QFileDialog dialog(owner != nullptr ? owner : QApplication::activeModalWidget());
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.empty()) {
        dialog.setNameFilters(QtNameFilters(request.filters));
    }
    dialog.setDefaultSuffix(FromLatin1(request.defaultExtension));
    if (!request.fileName.empty()) {
        dialog.selectFile(FromLatin1(request.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // encodeName gives the bytes Qt uses for file names on this system, so names beyond Latin-1
    // are not forced through that encoding.
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().front()).toStdString());
}
