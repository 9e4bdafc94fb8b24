#include "platform/dialog/combo_box.h"

#include "platform/dialog/latin1_text.h"

#include <QComboBox>

CComboBox::CComboBox() = default;
CComboBox::~CComboBox() = default;

void CComboBox::Attach(QComboBox* control) { control_ = control; }

int CComboBox::InsertString(int index, const std::string& text)
{
    if (!control_) {
        return CB_ERR;
    }
    const int count = control_->count();
    if (index < -1 || index > count) {
        return CB_ERR;
    }
    const int position = index == -1 ? count : index;
    const bool noCurrentItem = control_->currentIndex() == -1;
    const QString editText = control_->currentText();
    control_->insertItem(position, FromLatin1(text));
    if (noCurrentItem) {
        // Qt makes the first item of an empty list current; the list keeps no current item
        // and its edit field keeps its text until an item is chosen.
        control_->setCurrentIndex(-1);
        control_->setEditText(editText);
    }
    return position;
}

int CComboBox::GetCount() const { return control_ ? control_->count() : 0; }

int CComboBox::SetCurSel(int index)
{
    if (!control_) {
        return CB_ERR;
    }
    if (index < 0 || index >= control_->count()) {
        control_->setCurrentIndex(-1);
        return CB_ERR;
    }
    control_->setCurrentIndex(index);
    return index;
}

int CComboBox::GetCurSel() const { return control_ ? control_->currentIndex() : CB_ERR; }

std::string CComboBox::GetLBText(int index) const
{
    if (!control_ || index < 0 || index >= control_->count()) {
        return {};
    }
    return ToLatin1(control_->itemText(index));
}
