// The flows' driver for the Windows build: every action is a message to a control found by its
// id, and message boxes are read and answered by a hook on the thread's messages.
#include "platform/dialog/latin1_wide_text.h"
#include "tests/ui/dialog_flows.h"
#include "tests/ui/win32_controls_windows.h"

namespace flows {
namespace {

class Win32Driver final : public DialogDriver {
public:
    void Watch(CDialog& mainDialog) override { main_ = &mainDialog; }

    void Click(CDialog& dialog, int id) override { win32controls::Click(dialog.GetDlgItem(id)); }

    void SetText(CDialog& dialog, int id, const std::string& text) override
    {
        win32controls::SetText(dialog.GetDlgItem(id), WideFromLatin1(text));
    }

    std::string Text(CDialog& dialog, int id) override
    {
        return Latin1FromWide(win32controls::Text(dialog.GetDlgItem(id)));
    }

    void SetAddress(CDialog& dialog, int id, std::uint32_t address) override
    {
        win32controls::SetAddress(dialog.GetDlgItem(id), address);
    }

    std::uint32_t Address(CDialog& dialog, int id) override
    {
        return win32controls::Address(dialog.GetDlgItem(id));
    }

    void SystemCommand(CDialog& dialog, unsigned command) override
    {
        win32controls::SystemCommand(dialog.GetSafeHwnd(), command);
    }

    std::string Caption(CDialog& dialog) override
    {
        return Latin1FromWide(win32controls::Text(dialog.GetSafeHwnd()));
    }

    std::vector<Message> Messages() const override { return messages_; }

private:
    CDialog* main_ = nullptr;
    std::vector<Message> messages_;
    const win32controls::MessageBoxAnswerer answerer_{[this](const std::wstring& text) {
        const bool visible = main_ != nullptr && main_->GetSafeHwnd() != nullptr &&
                             win32controls::IsVisible(main_->GetSafeHwnd());
        messages_.push_back({Latin1FromWide(text), visible});
    }};
};

}  // namespace

std::unique_ptr<DialogDriver> MakeDriver() { return std::make_unique<Win32Driver>(); }

}  // namespace flows
