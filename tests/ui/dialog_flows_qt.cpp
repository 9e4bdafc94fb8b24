// The flows' driver for the Qt build: clicks and addresses go to the widgets, message boxes to a
// presenter that records and answers them.
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/qt_handles.h"
#include "tests/ui/dialog_flows.h"

#include <QTest>

namespace flows {
namespace {

// Drives the dialog through its Qt widgets: a control id is turned into a widget, which is
// clicked, filled or read. Message boxes never wait for a user, since the presenter installed with
// the driver records each text and returns OK. Watch stores the dialog whose visibility is noted
// with each message, so it has to come before the run.
class QtDriver final : public DialogDriver {
public:
    void Watch(CDialog& mainDialog) override { main_ = &mainDialog; }

    void Click(CDialog& dialog, int id) override { QTest::mouseClick(QtDlgItem(dialog, id), Qt::LeftButton); }

    void SetText(CDialog& dialog, int id, const std::string& text) override { dialog.SetDlgItemText(id, text); }

    std::string Text(CDialog& dialog, int id) override { return dialog.GetDlgItemText(id); }

    void SetAddress(CDialog& dialog, int id, std::uint32_t address) override
    {
        // The cast is unchecked, so the id must belong to an IpAddressEdit.
        static_cast<IpAddressEdit*>(QtDlgItem(dialog, id))->SetAddress(address);
    }

    std::uint32_t Address(CDialog& dialog, int id) override
    {
        return static_cast<IpAddressEdit*>(QtDlgItem(dialog, id))->Address();
    }

    void SystemCommand(CDialog& dialog, unsigned command) override { dialog.SendMessage(WM_SYSCOMMAND, command); }

    std::string Caption(CDialog& dialog) override { return QtWindow(dialog)->windowTitle().toStdString(); }

    std::vector<Message> Messages() const override { return messages_; }

private:
    CDialog* main_ = nullptr;
    std::vector<Message> messages_;
    // Declared last because its callback uses the two members above: they are built before it and
    // destroyed after it.
    const ScopedMessageBoxPresenter presenter_{[this](const std::string& text, unsigned, unsigned) {
        messages_.push_back({text, main_ != nullptr && main_->IsWindowVisible()});
        return IDOK;
    }};
};

}  // namespace

std::unique_ptr<DialogDriver> MakeDriver() { return std::make_unique<QtDriver>(); }

}  // namespace flows
