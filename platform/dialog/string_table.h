// The program's string table: texts by resource id.
#pragma once

#include <map>
#include <string>

using StringTable = std::map<unsigned, std::string>;

// The text of the id in the installed table; empty when the id is missing or no table is installed.
std::string LoadString(unsigned id);

// Installs a string table for the object's life (the program's resources, or a test's), then
// puts back the one before it.
class ScopedStringTable {
public:
    explicit ScopedStringTable(StringTable table);
    ~ScopedStringTable();
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

private:
    StringTable table_;
    const StringTable* previous_;
};
