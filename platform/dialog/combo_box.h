// The wrapper of a drop-down combo box. Items keep the order they are inserted in; nothing sorts.
#pragma once

#include "platform/dialog/handles.h"

#include <memory>
#include <string>

inline constexpr int CB_ERR = -1;

class CComboBox {
public:
    CComboBox();
    ~CComboBox();

    // Inserts at `index` (-1: at the end). Returns the item's position, or CB_ERR when `index`
    // lies past the end. The current item is left as it was.
    int InsertString(int index, const std::string& text);
    int GetCount() const;
    // Makes `index` current and shows its text in the edit field; -1 clears the selection.
    // Returns the new current item, or CB_ERR for -1 or an index out of range. Sends no
    // CBN_SELCHANGE: only the operator's pick does.
    int SetCurSel(int index);
    int GetCurSel() const;  // -1 while no item is current
    std::string GetLBText(int index) const;  // empty for an index out of range

    // Done by DDX_Control; until then (and after the window is gone) the wrapper does nothing.
    void Attach(WindowHandle control);

private:
    struct Binding;  // the control as the system's framework code holds it
    std::unique_ptr<Binding> binding_;
};
