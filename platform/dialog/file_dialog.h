// The system's dialogs that ask for a file to open or for the name to save one under, modal over
// the dialog that asks. Each goes through a presenter, which tests replace to answer it without a
// window.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDialog;

// One choice of a filter: what the operator reads, and the patterns of the files it shows.
struct FileFilter {
    std::string description;            // "CSV files (*.csv)"
    std::vector<std::string> patterns;  // "*.csv"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Pure: a filter written as pairs of a description and its patterns, every field ending in '|'
// and the patterns of one pair parted by ';', e.g. "CSV files (*.csv)|*.csv|All files (*.*)|*.*||".
// A pair without patterns is left out.
std::vector<FileFilter> ParseFileFilter(std::string_view filter);

struct FileDialogRequest {
    bool open = true;              // an existing file to read; false: a name to save under
    std::string defaultExtension;  // without the dot: added to a name typed without one
    std::string fileName;          // proposed
    std::vector<FileFilter> filters;
    CDialog* owner = nullptr;      // none: the innermost modal dialog, if any
};

// Gives the file chosen, or none when the operator cancels.
using FileDialogPresenter =
    std::function<std::optional<std::filesystem::path>(const FileDialogRequest& request)>;

// The presenter used when no other is installed: the system's own dialog. A save dialog asks
// before it lets an existing file be chosen; an open dialog takes only a file that exists.
std::optional<std::filesystem::path> PresentFileDialog(const FileDialogRequest& request);

// Installs a presenter for the object's life, then puts back the one before it.
class ScopedFileDialogPresenter {
public:
    explicit ScopedFileDialogPresenter(FileDialogPresenter presenter);
    ~ScopedFileDialogPresenter();
    ScopedFileDialogPresenter(const ScopedFileDialogPresenter&) = delete;
    ScopedFileDialogPresenter& operator=(const ScopedFileDialogPresenter&) = delete;

private:
    FileDialogPresenter previous_;
};

// Texts are 8-bit, as the dialogs' are; the path chosen is the system's own.
class CFileDialog {
public:
    explicit CFileDialog(bool bOpenFileDialog, const std::string& defaultExtension = {},
                         const std::string& fileName = {}, const std::string& filter = {},
                         CDialog* pParentWnd = nullptr);

    // IDOK once a file is chosen, IDCANCEL when none is.
    int DoModal();
    std::filesystem::path GetPathName() const { return path_; }

private:
    FileDialogRequest request_;
    std::filesystem::path path_;
};
