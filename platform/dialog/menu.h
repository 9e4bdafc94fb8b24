// A window's system menu: its entries in order. The window shows it and sends the chosen entry's
// command as WM_SYSCOMMAND. The Qt build holds the menu as data; on Windows the object works the
// window's own system menu.
#pragma once

#include "platform/dialog/handles.h"

#include <string>
#include <utility>
#include <vector>

inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_SEPARATOR = 0x0800;

struct MenuEntry {
    bool separator = false;
    unsigned command = 0;
    std::string text;  // 8-bit; '&' marks the mnemonic
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

class CMenu {
public:
    CMenu() = default;
    explicit CMenu(std::vector<MenuEntry> entries) : entries_(std::move(entries)) {}
    explicit CMenu(MenuHandle menu) : menu_(menu) {}

    // Appends after the entries already there: a separator with MF_SEPARATOR (the command and
    // text are not used), else a text entry. Always succeeds.
    bool AppendMenu(unsigned flags, unsigned command = 0, const std::string& text = {});

    std::vector<MenuEntry> Entries() const;

private:
    std::vector<MenuEntry> entries_;
    MenuHandle menu_ = nullptr;
};
