/*
 * Opens a native paint context if the dialog has a window and ends it with the object; without
 * one, the methods return null or false.
 */
#include "platform/dialog/paint_dc.h"

#include "platform/dialog/dialog.h"
#include "platform/dialog/native_windows.h"

struct CPaintDC::Painting {
    explicit Painting(native::Handle window) : painting(window) {}
    native::Painting painting;
};

CPaintDC::CPaintDC(CDialog* dialog)
{
    if (const WindowHandle window = dialog->GetSafeHwnd()) {
        painting_ = std::make_unique<Painting>(window);
    }
}

CPaintDC::~CPaintDC() = default;

HDC CPaintDC::GetSafeHdc() const { return painting_ ? static_cast<HDC>(painting_->painting.Dc()) : nullptr; }

bool CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    if (!painting_ || icon == nullptr) {
        return false;
    }
    // HICON points to a const object, while the native layer takes a plain void pointer.
    return native::DrawIcon(painting_->painting.Dc(), x, y, const_cast<IconObject*>(icon));
}
