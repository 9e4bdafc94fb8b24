// Starts vantrel.exe and reads its dialog from outside, as a screen reader would: the text of the
// report and Mac Address fields once the dialog shows, and the text of every message box on the
// way (each answered with OK). Then it closes the dialog with Cancel. For the test network's
// run of the Windows program under Wine.
//
//   read_dialog.exe PROGRAM    prints "message: TEXT" per box, then "mac: TEXT" and "report:"
//                              followed by the report; status 1 when no dialog came in a minute
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kReportId = 1008;
constexpr int kMacAddressId = 1000;
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr DWORD kPatience = 60'000;
constexpr DWORD kLook = 50;

std::wstring TextOf(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string Narrow(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t character : text) {
        bytes.push_back(character < 0x80 ? static_cast<char>(character) : '?');
    }
    return bytes;
}

struct Search {
    DWORD process = 0;
    HWND dialog = nullptr;
    HWND messageBox = nullptr;
};

BOOL CALLBACK LookAt(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || !IsWindowVisible(window)) {
        return TRUE;
    }
    if (GetDlgItem(window, kMessageBoxTextId) != nullptr) {
        search->messageBox = window;
    } else if (GetDlgItem(window, kReportId) != nullptr) {
        search->dialog = window;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_dialog PROGRAM\n");
        return 2;
    }
    // The report's own CR LF line breaks go out as they are, with nothing added.
    _setmode(_fileno(stdout), _O_BINARY);
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
        std::fprintf(stderr, "read_dialog: cannot start %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    Search search{program.dwProcessId};
    for (DWORD waited = 0; waited < kPatience && search.dialog == nullptr; waited += kLook) {
        search.messageBox = nullptr;
        EnumWindows(LookAt, reinterpret_cast<LPARAM>(&search));
        if (search.messageBox != nullptr) {
            std::printf("message: %s\n", Narrow(TextOf(GetDlgItem(search.messageBox, kMessageBoxTextId))).c_str());
            PostMessageW(search.messageBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The box goes before the next look, so that it is not read twice.
            for (DWORD gone = 0; gone < kPatience && IsWindow(search.messageBox); gone += kLook) {
                Sleep(kLook);
            }
        }
        if (search.dialog == nullptr) {
            Sleep(kLook);
        }
    }
    int status = 1;
    if (search.dialog != nullptr) {
        std::printf("mac: %s\n", Narrow(TextOf(GetDlgItem(search.dialog, kMacAddressId))).c_str());
        std::printf("report:\n%s", Narrow(TextOf(GetDlgItem(search.dialog, kReportId))).c_str());
        PostMessageW(search.dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        status = 0;
    } else {
        std::fprintf(stderr, "read_dialog: no dialog within %lu ms\n", kPatience);
        TerminateProcess(program.hProcess, 1);
    }
    WaitForSingleObject(program.hProcess, kPatience);
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    return status;
}
