#include "platform/dialog/icon.h"

#include <QIcon>
#include <QPixmap>

#include <utility>

namespace {

const std::map<unsigned, QIcon>*& InstalledIcons()
{
    static const std::map<unsigned, QIcon>* icons = nullptr;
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
    const std::map<unsigned, QIcon>* icons = InstalledIcons();
    if (icons == nullptr) {
        return nullptr;
    }
    const auto entry = icons->find(id);
    return entry == icons->end() ? nullptr : &entry->second;
}

ScopedIconTable::ScopedIconTable(const IconTable& table) : previous_(InstalledIcons())
{
    for (const auto& [id, path] : table) {
        QIcon icon = LoadAtStandardSize(path);
        if (!icon.isNull()) {
            icons_.emplace(id, std::move(icon));
        }
    }
    InstalledIcons() = &icons_;
}

ScopedIconTable::~ScopedIconTable() { InstalledIcons() = previous_; }
