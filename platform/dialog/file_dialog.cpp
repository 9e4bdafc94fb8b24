/*
 * Turns a request for a file into a path or a cancel. The constructor parses the filter text once
 * into the request; DoModal hands that request to the installed presenter, or to PresentFileDialog
 * when that one is empty, and maps the answer to IDOK or IDCANCEL. The installed presenter is a
 * single object that scoped presenters swap out and back, so nested ones must end in the reverse
 * order of their construction.
 */
#include "platform/dialog/file_dialog.h"

#include "platform/dialog/win_constants.h"

#include <utility>

namespace {

FileDialogPresenter& InstalledPresenter()
{
    static FileDialogPresenter presenter;
    return presenter;
}

// The fields up to each '|'; a last field without its '|' counts too.
std::vector<std::string_view> Fields(std::string_view filter)
{
    // The views point into the caller's text, which must outlive them. "A|*.a||" gives "A", "*.a"
    // and an empty field.
    std::vector<std::string_view> fields;
    while (!filter.empty()) {
        const std::size_t bar = filter.find('|');
        fields.push_back(filter.substr(0, bar));
        filter = bar == std::string_view::npos ? std::string_view() : filter.substr(bar + 1);
    }
    return fields;
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter)
{
    const std::vector<std::string_view> fields = Fields(filter);
    std::vector<FileFilter> filters;
    // Needing a partner at at + 1 drops the odd empty field that a closing "||" leaves.
    for (std::size_t at = 0; at + 1 < fields.size(); at += 2) {
        FileFilter entry{std::string(fields[at]), {}};
        std::string_view patterns = fields[at + 1];
        while (!patterns.empty()) {
            const std::size_t semicolon = patterns.find(';');
            // Empty patterns are skipped, so "*.a;;*.b" gives two.
            if (const std::string_view pattern = patterns.substr(0, semicolon); !pattern.empty()) {
                entry.patterns.emplace_back(pattern);
            }
            patterns = semicolon == std::string_view::npos ? std::string_view()
                                                           : patterns.substr(semicolon + 1);
        }
        if (!entry.description.empty() && !entry.patterns.empty()) {
            filters.push_back(std::move(entry));
        }
    }
    return filters;
}

ScopedFileDialogPresenter::ScopedFileDialogPresenter(FileDialogPresenter presenter)
    : previous_(std::exchange(InstalledPresenter(), std::move(presenter)))
{
}

ScopedFileDialogPresenter::~ScopedFileDialogPresenter() { InstalledPresenter() = std::move(previous_); }

CFileDialog::CFileDialog(bool bOpenFileDialog, const std::string& defaultExtension,
                         const std::string& fileName, const std::string& filter, CDialog* pParentWnd)
    : request_{bOpenFileDialog, defaultExtension, fileName, ParseFileFilter(filter), pParentWnd}
{
}

int CFileDialog::DoModal()
{
    // A copy, so that a presenter may replace itself while it runs.
    const FileDialogPresenter presenter = InstalledPresenter();
    const std::optional<std::filesystem::path> chosen =
        presenter ? presenter(request_) : PresentFileDialog(request_);
    if (!chosen) {
        return IDCANCEL;
    }
    // Reached only with a file chosen: a cancelled call leaves the path of an earlier one in
    // place.
    path_ = *chosen;
    return IDOK;
}
