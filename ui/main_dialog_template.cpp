/*
 * Describes the main dialog as data: its frame, font and style, and a list of controls with id,
 * class, caption, rectangle and style. The description is built on the first request and then
 * shared by const reference. Code elsewhere can find a control by its id, except for the four
 * labels, which share IDC_STATIC.
 */
#include "ui/main_dialog_template.h"

#include "ui/resource.h"

namespace {

// The styles that every control here starts from; each entry adds those of its own class.
constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeMainDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_MAIN_DIALOG;
    t.rect = {0, 0, 320, 297};
    t.caption = "Vantrel";
    t.font = {"MS Shell Dlg", 8};
    // DS_SETFONT belongs with the font set above: by Win32 convention it says that the template
    // names one.
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
              DS_FIXEDSYS;
    t.exStyle = WS_EX_APPWINDOW;
    // Rectangles are x, y, width and height: OK starts at 263 and is 50 wide, so it ends at 313, 7
    // short of the dialog's 320. By Win32 convention the order of the entries is also the tab
    // order.
    t.controls = {
        {IDOK, ControlClass::Button, "OK", {263, 7, 50, 16},
         kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, ControlClass::Button, "Cancel", {263, 25, 50, 16},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_MAC_ADDRESS, ControlClass::Edit, "", {68, 78, 113, 14},
         kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_IP_ADDRESS, ControlClass::IpAddress, "", {68, 112, 100, 15}, kChild | WS_TABSTOP},
        {IDC_NET_MASK, ControlClass::IpAddress, "", {68, 136, 100, 15}, kChild | WS_TABSTOP},
        {IDC_STATIC, ControlClass::Static, "Mac Address", {18, 80, 42, 8},
         kChild | SS_LEFT | WS_GROUP},
        {IDC_STATIC, ControlClass::Static, "IP Address", {27, 113, 36, 8},
         kChild | SS_LEFT | WS_GROUP},
        {IDC_STATIC, ControlClass::Static, "Net Mask", {29, 137, 30, 8},
         kChild | SS_LEFT | WS_GROUP},
        {IDC_SET, ControlClass::Button, "Set", {175, 110, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_SCAN, ControlClass::Button, "Scan", {91, 50, 50, 14},
         kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_REPORT, ControlClass::Edit, "", {60, 161, 195, 115},
         kChild | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_NIC, ControlClass::ComboBox, "", {69, 24, 113, 42},
         kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, ControlClass::Static, "NIC", {42, 28, 13, 8}, kChild | SS_LEFT | WS_GROUP},
        {IDC_USE_UNICAST, ControlClass::Button, "using Unicast", {147, 52, 56, 10},
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_UNICAST_ADDRESS, ControlClass::IpAddress, "", {208, 51, 94, 15},
         kChild | WS_TABSTOP},
    };
    return t;
}

}  // namespace

const DialogTemplate& MainDialogTemplate() {
    // Initialised once, on the first call, even if several threads arrive together; the reference
    // returned stays valid until the program ends.
    static const DialogTemplate mainDialog = MakeMainDialogTemplate();
    return mainDialog;
}
