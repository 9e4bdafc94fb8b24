/*
 * Describes the camera window's layout in code, as a dialog template that is built once and then
 * shared. The dialog's constructor takes it from CameraListTemplate, and EnableActions later walks
 * its controls to find the action buttons, so a button added here with an id in the action range
 * is switched on and off with the others.
 */
#include "ui/camera_list_template.h"

#include "ui/resource.h"

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;
// WS_TABSTOP lets the keyboard reach the buttons; the static texts and the progress bar go without
// it.
constexpr StyleFlags kButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;

DialogTemplate MakeCameraListTemplate() {
    DialogTemplate t;
    t.id = IDD_ALL_CAMERAS;
    // Dialog units, which scale with the font. The right edge is kept 7 units clear: the list ends
    // at 7 + 646 = 653 of 660, as do Export JSON at 587 + 66 and Close at 603 + 50.
    t.rect = {0, 0, 660, 300};
    t.caption = "Vantrel - All cameras";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
    t.exStyle = WS_EX_APPWINDOW;
    // The order of the entries is the tab order, starting at the filter. The list has no
    // LVS_SINGLESEL, so several cameras can be selected, and LVS_SHOWSELALWAYS keeps them visible
    // while a button has the focus. Close uses IDCANCEL, so it arrives at OnCancel like Escape.
    t.controls = {
        {IDC_STATIC, ControlClass::Static, "Filter", {7, 10, 22, 8}, kChild | SS_LEFT},
        {IDC_CAMERA_FILTER, ControlClass::Edit, "", {32, 7, 160, 14},
         kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_CAMERA_REFRESH, ControlClass::Button, "Refresh", {200, 7, 50, 14},
         kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDC_AUTO_REFRESH, ControlClass::Button, "Auto refresh", {258, 9, 70, 10},
         kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_CAMERA_LIST, ControlClass::ListView, "", {7, 26, 646, 196},
         kChild | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_CAMERA_STATUS, ControlClass::Static, "", {7, 226, 646, 8},
         kChild | SS_LEFT | SS_NOPREFIX},
        {IDC_SET_ADDRESS, ControlClass::Button, "Set address...", {7, 240, 60, 14}, kButton},
        {IDC_STORE_ADDRESS, ControlClass::Button, "Store address...", {71, 240, 64, 14}, kButton},
        {IDC_SET_NAME, ControlClass::Button, "Name...", {139, 240, 46, 14}, kButton},
        {IDC_STORE_DHCP, ControlClass::Button, "Store DHCP", {189, 240, 54, 14}, kButton},
        {IDC_STORE_LINK_LOCAL, ControlClass::Button, "Store link-local only", {247, 240, 80, 14},
         kButton},
        {IDC_RESET, ControlClass::Button, "Reset", {331, 240, 46, 14}, kButton},
        {IDC_ADOPT, ControlClass::Button, "Adopt...", {393, 240, 54, 14}, kButton},
        {IDC_IMPORT_CSV, ControlClass::Button, "Import CSV...", {451, 240, 64, 14}, kButton},
        {IDC_EXPORT_CSV, ControlClass::Button, "Export CSV...", {519, 240, 64, 14}, kButton},
        {IDC_EXPORT_JSON, ControlClass::Button, "Export JSON...", {587, 240, 66, 14}, kButton},
        {IDC_WORK_PROGRESS, ControlClass::Progress, "", {7, 262, 300, 10}, kChild | WS_BORDER},
        {IDC_WORK_CANCEL, ControlClass::Button, "Cancel", {312, 260, 50, 14}, kButton},
        {IDC_WORK_TEXT, ControlClass::Static, "", {7, 277, 400, 8}, kChild | SS_LEFT | SS_NOPREFIX},
        {IDCANCEL, ControlClass::Button, "Close", {603, 279, 50, 14}, kButton},
    };
    return t;
}

}  // namespace

const DialogTemplate& CameraListTemplate() {
    // A local static is built on the first call and lives until the program ends, so the reference
    // stays valid for any dialog that holds it.
    static const DialogTemplate cameraList = MakeCameraListTemplate();
    return cameraList;
}
