// Icons by resource id, as handles shared by every user and never released by one.
#pragma once

#include "platform/dialog/handles.h"

#include <map>
#include <memory>
#include <string>

// The icon size the platform draws and loads icons at.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int kStandardIconSize = 32;

// SM_CXICON and SM_CYICON give the standard icon size; other metrics are 0.
int GetSystemMetrics(int index);

// Icon resource ids and the paths of their image files in the Qt build's resources; the Windows
// build finds each icon among the program's own resources by its id.
using IconTable = std::map<unsigned, std::string>;

// The installed table's icon at the standard size; nullptr when the id is missing, its image
// did not load, or no table is installed.
HICON LoadIcon(unsigned id);

// Loads the table's icons and installs them for the object's life (the program's resources, or
// a test's), then puts back the ones before. Handles from LoadIcon live as long as this object.
class ScopedIconTable {
public:
    explicit ScopedIconTable(const IconTable& table);
    ~ScopedIconTable();
    ScopedIconTable(const ScopedIconTable&) = delete;
    ScopedIconTable& operator=(const ScopedIconTable&) = delete;

    struct Icons;  // the loaded icons, as the system's framework code holds them

private:
    std::unique_ptr<Icons> icons_;
    const Icons* previous_;
};
