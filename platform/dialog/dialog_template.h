// A dialog template held as data: the window and its controls in tab order, measured in dialog
// units of the dialog's font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Style flags. Each named style is a bit of its own, so a template says exactly which styles a
// control has and a style that is not listed is absent.
using StyleFlags = std::uint32_t;

inline constexpr StyleFlags WS_POPUP = 1u << 0;
inline constexpr StyleFlags WS_CHILD = 1u << 1;
inline constexpr StyleFlags WS_VISIBLE = 1u << 2;
inline constexpr StyleFlags WS_CAPTION = 1u << 3;
inline constexpr StyleFlags WS_SYSMENU = 1u << 4;
inline constexpr StyleFlags WS_BORDER = 1u << 5;
inline constexpr StyleFlags WS_VSCROLL = 1u << 6;
inline constexpr StyleFlags WS_TABSTOP = 1u << 7;
inline constexpr StyleFlags WS_GROUP = 1u << 8;

inline constexpr StyleFlags DS_MODALFRAME = 1u << 9;
inline constexpr StyleFlags DS_SETFONT = 1u << 10;
inline constexpr StyleFlags DS_FIXEDSYS = 1u << 11;

inline constexpr StyleFlags BS_PUSHBUTTON = 1u << 12;
inline constexpr StyleFlags BS_DEFPUSHBUTTON = 1u << 13;
inline constexpr StyleFlags BS_AUTOCHECKBOX = 1u << 14;

inline constexpr StyleFlags ES_LEFT = 1u << 15;
inline constexpr StyleFlags ES_MULTILINE = 1u << 16;
inline constexpr StyleFlags ES_AUTOHSCROLL = 1u << 17;

inline constexpr StyleFlags SS_LEFT = 1u << 18;
inline constexpr StyleFlags SS_NOPREFIX = 1u << 19;
inline constexpr StyleFlags SS_ICON = 1u << 20;

inline constexpr StyleFlags CBS_DROPDOWN = 1u << 21;
inline constexpr StyleFlags CBS_SORT = 1u << 22;  // kept as data: insertion at a position never sorts

inline constexpr StyleFlags LVS_REPORT = 1u << 23;         // rows under column headings
inline constexpr StyleFlags LVS_SHOWSELALWAYS = 1u << 24;  // the selection shows without focus

using ExStyleFlags = std::uint32_t;
inline constexpr ExStyleFlags WS_EX_APPWINDOW = 1u << 0;  // own taskbar entry

enum class ControlClass {
    Button,     // push button or check box, by its BS_ style
    Edit,       // single- or multi-line, by ES_MULTILINE
    Static,     // text label (an icon with SS_ICON)
    ComboBox,   // CBS_DROPDOWN: an editable text field above a drop-down list
    IpAddress,  // four fields of 0..255 with dots between them
    ListView,   // LVS_REPORT: rows of cells under column headings, sorted by a click on one
    Progress,   // a bar filled as far as its position lies within its range
};

// Position and size in dialog units.
struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

struct DialogFont {
    std::string face;  // "MS Shell Dlg" is drawn with its stand-in, see DisplayFontFace
    int points = 8;
    friend bool operator==(const DialogFont&, const DialogFont&) = default;
};

struct ControlTemplate {
    int id = 0;  // IDC_STATIC for labels
    ControlClass controlClass = ControlClass::Static;
    std::string text;  // 8-bit text
    DialogRect rect;
    StyleFlags style = 0;
    unsigned icon = 0;  // SS_ICON: the icon's resource id
};

struct DialogTemplate {
    unsigned id = 0;
    DialogRect rect;  // template position and client size
    std::string caption;
    DialogFont font;
    StyleFlags style = 0;
    ExStyleFlags exStyle = 0;
    std::vector<ControlTemplate> controls;  // template order, which is also the tab order
};
