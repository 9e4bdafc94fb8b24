/*
 * Builds the dialog templates in code, as lists of controls placed in dialog units. Each maker
 * starts from a common frame, then appends its rows from top to bottom and the buttons last. The
 * vertical positions are fixed numbers, so a row added or moved means shifting what lies below it
 * and the frame's height too. The two public functions keep the finished templates and hand out
 * references to them.
 */
#include "ui/value_dialog_templates.h"

#include "ui/camera_values_resource.h"

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;
// SS_NOPREFIX draws an ampersand in a text as it is, instead of underlining the next letter.
constexpr StyleFlags kLabel = kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP;
constexpr int kWidth = 260;

DialogTemplate Frame(unsigned id, const char* caption, int height) {
    DialogTemplate t;
    t.id = id;
    t.rect = {0, 0, kWidth, height};
    t.caption = caption;
    t.font = {"MS Shell Dlg", 8};
    // Not visible: the modal run shows it.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    return t;
}

// A labelled field with the line below it where its refusal is shown.
void AddField(DialogTemplate& t, int y, const char* label, int field, ControlClass controlClass,
              int refusal) {
    // Three units lower than the field, so that the 8-unit text centres on its 14-unit height.
    t.controls.push_back({IDC_STATIC, ControlClass::Static, label, {7, y + 3, 50, 8}, kLabel});
    const bool edit = controlClass == ControlClass::Edit;
    t.controls.push_back({field, controlClass, "", {60, y, edit ? 120 : 100, 14},
                          edit ? kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP
                               : kChild | WS_TABSTOP});
    // Empty at first. It ends at y + 24, so rows 28 units apart leave a gap of 4.
    t.controls.push_back({refusal, ControlClass::Static, "", {60, y + 16, kWidth - 67, 8}, kLabel});
}

// Both are placed from the right edge: Cancel spans 203 to 253 of 260, OK 146 to 196, which leaves
// 7 units between and beside them.
void AddButtons(DialogTemplate& t, int y) {
    t.controls.push_back({IDOK, ControlClass::Button, "OK", {kWidth - 114, y, 50, 14},
                          kChild | BS_DEFPUSHBUTTON | WS_TABSTOP});
    t.controls.push_back({IDCANCEL, ControlClass::Button, "Cancel", {kWidth - 57, y, 50, 14},
                          kChild | BS_PUSHBUTTON | WS_TABSTOP});
}

// The two purposes differ in id and caption alone. The height follows from the last row: buttons
// at 117, 14 high, and a margin of 7 make 138.
DialogTemplate MakeAddressTemplate(AddressPurpose purpose) {
    DialogTemplate t = purpose == AddressPurpose::SetNow
                           ? Frame(IDD_SET_ADDRESS, "Set Static Address", 138)
                           : Frame(IDD_PERSISTENT_ADDRESS, "Store Persistent Address", 138);
    t.controls.push_back({IDC_VALUE_CAMERA, ControlClass::Static, "", {7, 7, kWidth - 14, 8}, kLabel});
    AddField(t, 22, "IP address", IDC_VALUE_IP, ControlClass::IpAddress, IDC_VALUE_IP_REFUSAL);
    AddField(t, 50, "Mask", IDC_VALUE_MASK, ControlClass::IpAddress, IDC_VALUE_MASK_REFUSAL);
    AddField(t, 78, "Gateway", IDC_VALUE_GATEWAY, ControlClass::IpAddress, IDC_VALUE_GATEWAY_REFUSAL);
    t.controls.push_back({IDC_VALUE_NOTE, ControlClass::Static, "", {7, 104, kWidth - 14, 8}, kLabel});
    AddButtons(t, 117);
    return t;
}

DialogTemplate MakeNameTemplate() {
    DialogTemplate t = Frame(IDD_CAMERA_NAME, "Set Camera Name", 66);
    t.controls.push_back({IDC_VALUE_CAMERA, ControlClass::Static, "", {7, 7, kWidth - 14, 8}, kLabel});
    AddField(t, 22, "Name", IDC_VALUE_NAME, ControlClass::Edit, IDC_VALUE_NAME_REFUSAL);
    AddButtons(t, 45);
    return t;
}

}  // namespace

// Both templates are built on the first call, whichever is asked for, and live until the program
// ends, so the reference stays valid after the dialog closes.
const DialogTemplate& AddressDialogTemplate(AddressPurpose purpose) {
    static const DialogTemplate setNow = MakeAddressTemplate(AddressPurpose::SetNow);
    static const DialogTemplate persistent = MakeAddressTemplate(AddressPurpose::StorePersistent);
    return purpose == AddressPurpose::SetNow ? setNow : persistent;
}

const DialogTemplate& NameDialogTemplate() {
    static const DialogTemplate name = MakeNameTemplate();
    return name;
}
