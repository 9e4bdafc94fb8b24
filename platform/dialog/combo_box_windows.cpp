/*
 * Works a native combo box by its window handle. Attach keeps the bare handle without owning the
 * window, and the calls that work the control ask Live first, answering CB_ERR, 0 or an empty text
 * when there is no window.
 */
#include "platform/dialog/combo_box.h"

#include "platform/dialog/latin1_wide_text.h"
#include "platform/dialog/native_windows.h"

struct CComboBox::Binding {
    native::Handle control = nullptr;

    // The system reuses no handle of a live window, so a gone window is told by its handle.
    bool Live() const { return native::IsWindow(control); }
};

CComboBox::CComboBox() : binding_(std::make_unique<Binding>()) {}
CComboBox::~CComboBox() = default;

void CComboBox::Attach(WindowHandle control) { binding_->control = control; }

int CComboBox::InsertString(int index, const std::string& text)
{
    // The index goes on as given, -1 included, and the result is whatever ComboInsert answers.
    return binding_->Live() ? native::ComboInsert(binding_->control, index, WideFromLatin1(text)) : CB_ERR;
}

int CComboBox::GetCount() const { return binding_->Live() ? native::ComboCount(binding_->control) : 0; }

int CComboBox::SetCurSel(int index)
{
    return binding_->Live() ? native::ComboSetCurrent(binding_->control, index) : CB_ERR;
}

int CComboBox::GetCurSel() const { return binding_->Live() ? native::ComboCurrent(binding_->control) : CB_ERR; }

std::string CComboBox::GetLBText(int index) const
{
    return binding_->Live() ? Latin1FromWide(native::ComboItemText(binding_->control, index)) : std::string{};
}
