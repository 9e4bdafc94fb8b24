// A small dialog of the tests' own with one control of each kind, and helpers to run it.
#pragma once

#include "platform/dialog/combo_box.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/ip_address_ctrl.h"
#include "platform/dialog/qt_handles.h"

#include <functional>
#include <string>
#include <vector>


inline constexpr int IDC_NAME = 100;     // single-line edit
inline constexpr int IDC_CHOICES = 101;  // drop-down combo box with CBS_SORT
inline constexpr int IDC_ADDRESS = 102;  // IP-address control
inline constexpr int IDC_OPTION = 103;   // check box
inline constexpr int IDC_APPLY = 104;    // push button
inline constexpr int IDC_NOTES = 105;    // multi-line edit

// 200 x 120 units; tab order OK, Cancel, name, choices, address, option, Apply, notes.
const DialogTemplate& TestTemplate();

class TestDialog : public CDialog {
public:
    explicit TestDialog(const DialogTemplate& dialogTemplate = TestTemplate());
    const MessageMap& GetMessageMap() const override;

    std::function<void(TestDialog&)> onInit;  // runs at the end of OnInitDialog
    std::vector<std::string> events;          // "apply", "choice <n>", "syscommand <hex>"
    int paints = 0;                           // WM_PAINT, which comes whenever the window repaints
    std::string notesAtEnd;                   // the notes field when OK or Cancel ended the run
    int choiceCountAtEnd = -1;

    CComboBox choices;
    CIPAddressCtrl address;
    int dragIcon = 0;  // stands in for an icon handle

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnApply();
    void OnChoiceChange();
    void OnSysCommand(unsigned nID, LPARAM lParam);
    void OnPaint();
    const int* OnQueryDragIcon();
    void RecordEnd();
};

// End code that RunModal reports when the drive left the dialog running.
inline constexpr int kLeftRunning = -99;

// Runs the dialog modally; `drive` is called once the window shows and should end the run.
int RunModal(CDialog& dialog, const std::function<void(CDialog&)>& drive);

// The control id whose widget holds the window's focus, or 0.
int FocusedControlId(const CDialog& dialog);

// Sends one key to the widget that has the window's focus.
void PressKey(const CDialog& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(const CDialog& dialog, const std::string& text);
