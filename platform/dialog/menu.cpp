/*
 * Keeps the menu as a plain list of entries, appended in order and handed out as a copy.
 */
#include "platform/dialog/menu.h"

bool CMenu::AppendMenu(unsigned flags, unsigned command, const std::string& text)
{
    if ((flags & MF_SEPARATOR) != 0) {
        entries_.push_back({true, 0, {}});
    } else {
        entries_.push_back({false, command, text});
    }
    return true;
}

std::vector<MenuEntry> CMenu::Entries() const { return entries_; }
