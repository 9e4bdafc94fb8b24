/*
 * Paints a dialog's window with a QPainter held by the context object, so the drawing ends with
 * the handler's scope.
 */
#include "platform/dialog/paint_dc.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_window.h"
#include "platform/dialog/icon.h"
#include "platform/dialog/qt_handles.h"

#include <QIcon>
#include <QPainter>

struct CPaintDC::Painting {
    QPainter painter;
};

CPaintDC::CPaintDC(CDialog* dialog)
{
    auto* window = dynamic_cast<DialogWindow*>(QtWindow(*dialog));
    // Qt lets a painter open on a widget only during its paint event; otherwise painting_ stays
    // null and the other methods decline.
    if (window != nullptr && window->IsPainting()) {
        painting_ = std::make_unique<Painting>();
        painting_->painter.begin(window);
    }
}

CPaintDC::~CPaintDC() = default;

HDC CPaintDC::GetSafeHdc() const { return painting_ ? DcHandle(&painting_->painter) : nullptr; }

bool CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    if (!painting_ || icon == nullptr) {
        return false;
    }
    painting_->painter.drawPixmap(x, y, QtIcon(icon)->pixmap(kStandardIconSize, kStandardIconSize));
    return true;
}
