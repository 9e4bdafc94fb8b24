/*
 * Keeps Qt icons by id and hands out handles to them. A ScopedIconTable loads its images and makes
 * itself the table that LoadIcon reads, through one shared pointer, so nested tables must end in
 * the reverse order of their construction.
 */
#include "platform/dialog/icon.h"

#include "platform/dialog/qt_handles.h"

#include <QIcon>
#include <QPixmap>

#include <utility>

struct ScopedIconTable::Icons {
    std::map<unsigned, QIcon> byId;
};

namespace {

const ScopedIconTable::Icons*& InstalledIcons()
{
    static const ScopedIconTable::Icons* icons = nullptr;
    return icons;
}

// Only the standard size, as a file with several images would give it.
QIcon LoadAtStandardSize(const std::string& path)
{
    const QPixmap image = QIcon(QString::fromStdString(path)).pixmap(kStandardIconSize, kStandardIconSize);
    return image.isNull() ? QIcon() : QIcon(image);
}

}  // namespace

int GetSystemMetrics(int index)
{
    return index == SM_CXICON || index == SM_CYICON ? kStandardIconSize : 0;
}

HICON LoadIcon(unsigned id)
{
    // Only the innermost table is searched: an id missing there is not looked up in the one
    // before.
    const ScopedIconTable::Icons* icons = InstalledIcons();
    if (icons == nullptr) {
        return nullptr;
    }
    const auto entry = icons->byId.find(id);
    // The handle is made from the icon's address, which a std::map keeps stable.
    return entry == icons->byId.end() ? nullptr : IconHandle(&entry->second);
}

ScopedIconTable::ScopedIconTable(const IconTable& table)
    : icons_(std::make_unique<Icons>()), previous_(InstalledIcons())
{
    for (const auto& [id, path] : table) {
        QIcon icon = LoadAtStandardSize(path);
        if (!icon.isNull()) {
            icons_->byId.emplace(id, std::move(icon));
        }
    }
    InstalledIcons() = icons_.get();
}

// The body runs before icons_ is freed, so the shared pointer has left this table by then.
ScopedIconTable::~ScopedIconTable() { InstalledIcons() = previous_; }
