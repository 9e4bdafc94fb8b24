/*
 * Builds the About box's template as plain data on the first call and hands out the same constant
 * object on each later one.
 */
#include "ui/about_dialog_template.h"

#include "ui/resource.h"

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeAboutDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.rect = {0, 0, 235, 55};
    t.caption = "About Vantrel";
    t.font = {"MS Shell Dlg", 8};
    // Not visible: the modal run shows the box.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    // Both texts start at x 40, clear of the icon, which spans x 11 to 31; the OK button ends at
    // 228, inside the width of 235.
    t.controls = {
        {IDC_STATIC, ControlClass::Static, "", {11, 17, 20, 20}, kChild | SS_ICON, IDR_MAINFRAME},
        {IDC_STATIC, ControlClass::Static, "Vantrel Version 1.0", {40, 10, 119, 8},
         kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP},
        {IDC_STATIC, ControlClass::Static, "GigE Vision camera IP setup", {40, 25, 119, 8},
         kChild | SS_LEFT | WS_GROUP},
        {IDOK, ControlClass::Button, "OK", {178, 7, 50, 16},
         kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    };
    return t;
}

}  // namespace

const DialogTemplate& AboutDialogTemplate() {
    // Built once even if two threads call first together, and kept until the program ends, so the
    // returned reference stays valid.
    static const DialogTemplate aboutTemplate = MakeAboutDialogTemplate();
    return aboutTemplate;
}
