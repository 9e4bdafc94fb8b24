/*
 * Looks texts up through one shared pointer that ScopedStringTable objects replace and restore, so
 * nested ones must end in reverse order.
 */
#include "platform/dialog/string_table.h"

#include <utility>

namespace {

const StringTable*& InstalledTable()
{
    static const StringTable* table = nullptr;
    return table;
}

}  // namespace

std::string LoadString(unsigned id)
{
    const StringTable* table = InstalledTable();
    if (table == nullptr) {
        return {};
    }
    const auto entry = table->find(id);
    return entry == table->end() ? std::string{} : entry->second;
}

ScopedStringTable::ScopedStringTable(StringTable table)
    : table_(std::move(table)), previous_(InstalledTable())
{
    // The member is installed, not the parameter, which dies with the constructor.
    InstalledTable() = &table_;
}

ScopedStringTable::~ScopedStringTable() { InstalledTable() = previous_; }
