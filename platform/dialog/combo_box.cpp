/*
 * Works a QComboBox through the calls of a Win32 combo box, with text crossing as Latin-1 bytes.
 * Attach stores the widget in a QPointer, which turns null when Qt destroys it. The other calls
 * test that pointer first and answer CB_ERR, 0 or an empty text without a widget.
 */
#include "platform/dialog/combo_box.h"

#include "platform/dialog/latin1_text.h"
#include "platform/dialog/qt_handles.h"

#include <QComboBox>
#include <QPointer>

struct CComboBox::Binding {
    QPointer<QComboBox> control;
};

CComboBox::CComboBox() : binding_(std::make_unique<Binding>()) {}
CComboBox::~CComboBox() = default;

void CComboBox::Attach(WindowHandle control)
{
    // A widget of another class casts to null, which leaves the wrapper unattached.
    binding_->control = qobject_cast<QComboBox*>(QtWidget(control));
}

int CComboBox::InsertString(int index, const std::string& text)
{
    if (!binding_->control) {
        return CB_ERR;
    }
    const int count = binding_->control->count();
    if (index < -1 || index > count) {
        return CB_ERR;
    }
    // With three items, -1 gives position 3, the same as index 3; index 4 was refused above.
    const int position = index == -1 ? count : index;
    // Both are read before the insertion, which may change them.
    const bool noCurrentItem = binding_->control->currentIndex() == -1;
    const QString editText = binding_->control->currentText();
    binding_->control->insertItem(position, FromLatin1(text));
    if (noCurrentItem) {
        // Qt makes the first item of an empty list current; the list keeps no current item
        // and its edit field keeps its text until an item is chosen.
        binding_->control->setCurrentIndex(-1);
        binding_->control->setEditText(editText);
    }
    return position;
}

int CComboBox::GetCount() const { return binding_->control ? binding_->control->count() : 0; }

int CComboBox::SetCurSel(int index)
{
    if (!binding_->control) {
        return CB_ERR;
    }
    if (index < 0 || index >= binding_->control->count()) {
        // An index past the end clears the selection too, and the answer is CB_ERR even when -1
        // was meant.
        binding_->control->setCurrentIndex(-1);
        return CB_ERR;
    }
    binding_->control->setCurrentIndex(index);
    return index;
}

int CComboBox::GetCurSel() const { return binding_->control ? binding_->control->currentIndex() : CB_ERR; }

std::string CComboBox::GetLBText(int index) const
{
    if (!binding_->control || index < 0 || index >= binding_->control->count()) {
        return {};
    }
    return ToLatin1(binding_->control->itemText(index));
}
