#include "platform/dialog/paint_dc.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_window.h"

#include <QIcon>
#include <QPainter>

CPaintDC::CPaintDC(CDialog* dialog)
{
    auto* window = dynamic_cast<DialogWindow*>(dialog->Window());
    if (window != nullptr && window->IsPainting()) {
        painter_ = std::make_unique<QPainter>(window);
    }
}

CPaintDC::~CPaintDC() = default;

HDC CPaintDC::GetSafeHdc() const { return painter_.get(); }

bool CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    if (!painter_ || icon == nullptr) {
        return false;
    }
    painter_->drawPixmap(x, y, icon->pixmap(kStandardIconSize, kStandardIconSize));
    return true;
}
