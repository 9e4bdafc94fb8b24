// The dialog's flows as an operator meets them, in one table run by a driver for each system:
// Qt's widgets offscreen on Linux, Win32's controls under Wine. The drivers work the controls
// by their ids, as the operator does through the system's own controls.
#pragma once

#include "platform/dialog/dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace flows {

class DialogDriver {
public:
    virtual ~DialogDriver() = default;

    // The main dialog, which the message boxes are judged against; before its run starts.
    virtual void Watch(CDialog& mainDialog) = 0;
    virtual void Click(CDialog& dialog, int id) = 0;  // a push button or check box
    virtual void SetText(CDialog& dialog, int id, const std::string& text) = 0;
    virtual std::string Text(CDialog& dialog, int id) = 0;
    virtual void SetAddress(CDialog& dialog, int id, std::uint32_t address) = 0;
    virtual std::uint32_t Address(CDialog& dialog, int id) = 0;
    virtual void SystemCommand(CDialog& dialog, unsigned command) = 0;  // a system menu entry
    virtual std::string Caption(CDialog& dialog) = 0;

    struct Message {
        std::string text;
        bool dialogVisible = false;  // whether the main dialog showed when the box came up
    };
    // Every message box since Watch, in order; each was answered with OK.
    virtual std::vector<Message> Messages() const = 0;
};

// The driver of this test program's system.
std::unique_ptr<DialogDriver> MakeDriver();

}  // namespace flows
