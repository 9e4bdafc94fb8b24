/*
 * Serves icons from the program's own resources by id. A ScopedIconTable loads the handles for its
 * ids and points the shared pointer at them; LoadIcon then only looks them up. Nested tables must
 * end in the reverse order of their construction.
 */
#include "platform/dialog/icon.h"

#include "platform/dialog/native_windows.h"

struct ScopedIconTable::Icons {
    std::map<unsigned, HICON> byId;
};

namespace {

const ScopedIconTable::Icons*& InstalledIcons()
{
    static const ScopedIconTable::Icons* icons = nullptr;
    return icons;
}

}  // namespace

int GetSystemMetrics(int index) { return native::SystemMetric(index); }

HICON LoadIcon(unsigned id)
{
    const ScopedIconTable::Icons* icons = InstalledIcons();
    if (icons == nullptr) {
        return nullptr;
    }
    const auto entry = icons->byId.find(id);
    return entry == icons->byId.end() ? nullptr : entry->second;
}

// The icons are the program's own resources, found by id; the table's paths serve the Qt build.
ScopedIconTable::ScopedIconTable(const IconTable& table)
    : icons_(std::make_unique<Icons>()), previous_(InstalledIcons())
{
    for (const auto& entry : table) {
        // An id whose resource does not load is left out, so LoadIcon gives nullptr for it.
        if (const native::Handle icon = native::LoadIconResource(entry.first)) {
            icons_->byId.emplace(entry.first, static_cast<HICON>(icon));
        }
    }
    InstalledIcons() = icons_.get();
}

ScopedIconTable::~ScopedIconTable() { InstalledIcons() = previous_; }
