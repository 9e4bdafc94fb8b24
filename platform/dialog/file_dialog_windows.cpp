/*
 * Shows a request in the Windows file dialog through native::AskFileName, after widening its
 * Latin-1 texts and packing the filters into one NUL-separated string. The answer stays wide on
 * its way into the path.
 */
#include "platform/dialog/file_dialog.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/file_filter_windows.h"
#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/modal_owner_windows.h"
#include "platform/dialog/native_windows.h"

std::wstring WindowsFilterString(const std::vector<FileFilter>& filters)
{
    std::wstring text;
    for (const FileFilter& filter : filters) {
        text += WideFromLatin1(filter.description);
        // Pushed as a character, because appending the literal L"\0" would add nothing.
        text.push_back(L'\0');
        for (std::size_t at = 0; at < filter.patterns.size(); ++at) {
            text += (at == 0 ? L"" : L";") + WideFromLatin1(filter.patterns[at]);
        }
        text.push_back(L'\0');
    }
    // "CSV" with "*.csv" ends as CSV, NUL, *.csv, NUL, NUL; no filters at all give an empty
    // string, not a lone NUL.
    if (!text.empty()) {
        text.push_back(L'\0');
    }
    return text;
}

std::optional<std::filesystem::path> PresentFileDialog(const FileDialogRequest& request)
{
    // An owner whose window does not exist counts as no owner.
    const WindowHandle owner =
        request.owner != nullptr && request.owner->GetSafeHwnd() != nullptr
            ? request.owner->GetSafeHwnd()
            : InnermostModalWindow();
    const std::optional<std::wstring> chosen = native::AskFileName(
        owner, native::FileNameRequest{request.open, WindowsFilterString(request.filters),
                                       WideFromLatin1(request.defaultExtension),
                                       WideFromLatin1(request.fileName)});
    if (!chosen) {
        return std::nullopt;
    }
    return std::filesystem::path(*chosen);
}
