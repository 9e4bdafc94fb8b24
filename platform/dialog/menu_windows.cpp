/*
 * Works on one of two stores, chosen by whether the object holds a menu handle: with one, entries
 * are appended to and read back from the system's menu; without one, they stay in the object's own
 * list.
 */
#include "platform/dialog/menu.h"

#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/native_windows.h"

bool CMenu::AppendMenu(unsigned flags, unsigned command, const std::string& text)
{
    const bool separator = (flags & MF_SEPARATOR) != 0;
    if (menu_ != nullptr) {
        return native::AppendMenuItem(menu_, separator, command, WideFromLatin1(text));
    }
    entries_.push_back(separator ? MenuEntry{true, 0, {}} : MenuEntry{false, command, text});
    return true;
}

std::vector<MenuEntry> CMenu::Entries() const
{
    if (menu_ == nullptr) {
        return entries_;
    }
    std::vector<MenuEntry> entries;
    for (const native::MenuItem& item : native::MenuItems(menu_)) {
        entries.push_back({item.separator, item.command, Latin1FromWide(item.text)});
    }
    return entries;
}
