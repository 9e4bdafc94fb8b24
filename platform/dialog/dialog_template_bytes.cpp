/*
 * Serialises a dialog template into the little-endian byte layout of an extended Windows dialog
 * template. DialogTemplateBytes drives the work: it writes the dialog's header, then the font
 * block if the style asks for one, then hands the controls one after another to WriteControl. All
 * output goes through one Writer, whose buffer grows strictly front to back, so the order of the
 * calls is the format itself. SystemStyle translates the template's own flag bits into the
 * system's on the way, and WriteClass picks the form in which a control's class is named.
 */
#include "platform/dialog/dialog_template_bytes.h"

#include "platform/dialog/latin1_wide_text.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The template's styles and the bits Windows gives them.
constexpr std::array<std::pair<StyleFlags, std::uint32_t>, 25> kStyleBits{{
    {WS_POPUP, 0x80000000u},
    {WS_CHILD, 0x40000000u},
    {WS_VISIBLE, 0x10000000u},
    {WS_CAPTION, 0x00C00000u},
    {WS_BORDER, 0x00800000u},
    {WS_VSCROLL, 0x00200000u},
    {WS_SYSMENU, 0x00080000u},
    {WS_GROUP, 0x00020000u},
    {WS_TABSTOP, 0x00010000u},
    {DS_MODALFRAME, 0x0080u},
    {DS_SETFONT, 0x0040u},
    {DS_FIXEDSYS, 0x0008u},
    {BS_PUSHBUTTON, 0x0000u},
    {BS_DEFPUSHBUTTON, 0x0001u},
    {BS_AUTOCHECKBOX, 0x0003u},
    {ES_LEFT, 0x0000u},
    {ES_MULTILINE, 0x0004u},
    {ES_AUTOHSCROLL, 0x0080u},
    {SS_LEFT, 0x0000u},
    {SS_NOPREFIX, 0x0080u},
    {SS_ICON, 0x0003u},
    {CBS_DROPDOWN, 0x0002u},
    {CBS_SORT, 0x0100u},
    {LVS_REPORT, 0x0001u},
    {LVS_SHOWSELALWAYS, 0x0008u},
}};
constexpr std::uint32_t kExAppWindow = 0x00040000u;

// The predefined classes by their atoms; the IP-address control by its name.
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint16_t kComboBoxAtom = 0x0085;
constexpr char kIpAddressClass[] = "SysIPAddress32";
constexpr char kListViewClass[] = "SysListView32";
constexpr char kProgressClass[] = "msctls_progress32";

constexpr std::uint16_t kOrdinalMark = 0xFFFF;  // an atom or resource id follows instead of text
constexpr std::uint16_t kFontWeightNormal = 400;
constexpr std::uint8_t kDefaultCharset = 1;

// ORs together the system bits of the flags that are set; a bit without a table entry is dropped.
// For example WS_CHILD, WS_VISIBLE, WS_TABSTOP and BS_AUTOCHECKBOX give 0x50010003. System bits
// overlap between control classes: BS_AUTOCHECKBOX and SS_ICON both become 0x0003, so a style must
// carry only flags that belong to its own class.
std::uint32_t SystemStyle(StyleFlags style)
{
    std::uint32_t bits = 0;
    for (const auto& [flag, systemBits] : kStyleBits) {
        if ((style & flag) != 0) {
            bits |= systemBits;
        }
    }
    return bits;
}

// Appends values low byte first, whatever the byte order of the machine. Only AlignToDoubleWord
// adds padding; the other methods write at the current end.
class Writer {
public:
    void Word(std::uint16_t value)
    {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFu));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void DoubleWord(std::uint32_t value)
    {
        // The low word goes first, so 0x50010003 is stored as 03 00 01 50.
        Word(static_cast<std::uint16_t>(value & 0xFFFFu));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    // Stored as a 16-bit two's complement number: -1 becomes 0xFFFF. Values must lie within
    // -32768..32767 to keep their meaning.
    void Coordinate(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Text(const std::string& text)  // zero-terminated UTF-16
    {
        for (const wchar_t character : WideFromLatin1(text)) {
            Word(static_cast<std::uint16_t>(character));
        }
        // Written for an empty text too, which is then this single zero word.
        Word(0);
    }
    void AlignToDoubleWord()
    {
        // Counts from the start of the buffer: at 30 bytes it adds two zeros, at 32 none.
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A predefined class takes two words, the mark and its atom; the others take a zero-terminated
// name. The switch has no default, so a new ControlClass needs a case here: without one nothing is
// written and the fields after it shift.
void WriteClass(Writer& out, const ControlTemplate& control)
{
    switch (control.controlClass) {
    case ControlClass::Button:
        out.Word(kOrdinalMark);
        out.Word(kButtonAtom);
        return;
    case ControlClass::Edit:
        out.Word(kOrdinalMark);
        out.Word(kEditAtom);
        return;
    case ControlClass::Static:
        out.Word(kOrdinalMark);
        out.Word(kStaticAtom);
        return;
    case ControlClass::ComboBox:
        out.Word(kOrdinalMark);
        out.Word(kComboBoxAtom);
        return;
    case ControlClass::IpAddress:
        out.Text(kIpAddressClass);
        return;
    case ControlClass::ListView:
        out.Text(kListViewClass);
        return;
    case ControlClass::Progress:
        out.Text(kProgressClass);
        return;
    }
}

void WriteControl(Writer& out, const ControlTemplate& control)
{
    // The dialog manager looks for an item on a four-byte boundary, but the texts before it can
    // end on any even offset.
    out.AlignToDoubleWord();
    out.DoubleWord(0);  // help id
    // In the extended item format the extended style comes before the style.
    out.DoubleWord(0);  // extended style
    out.DoubleWord(SystemStyle(control.style));
    out.Coordinate(control.rect.x);
    out.Coordinate(control.rect.y);
    out.Coordinate(control.rect.cx);
    out.Coordinate(control.rect.cy);
    out.DoubleWord(static_cast<std::uint32_t>(control.id));
    WriteClass(out, control);
    if (control.controlClass == ControlClass::Static && (control.style & SS_ICON) != 0) {
        out.Word(kOrdinalMark);  // the icon's resource id stands for the text
        out.Word(static_cast<std::uint16_t>(control.icon));
    } else {
        out.Text(control.text);
    }
    out.Word(0);  // no creation data
}

}  // namespace

std::vector<std::uint8_t> DialogTemplateBytes(const DialogTemplate& dialogTemplate)
{
    Writer out;
    out.Word(1);  // version
    out.Word(0xFFFF);  // the extended template's signature
    out.DoubleWord(0);  // help id
    out.DoubleWord((dialogTemplate.exStyle & WS_EX_APPWINDOW) != 0 ? kExAppWindow : 0);
    out.DoubleWord(SystemStyle(dialogTemplate.style));
    // The dialog manager reads as many items as this count says, so it must match the number
    // written by the loop below.
    out.Word(static_cast<std::uint16_t>(dialogTemplate.controls.size()));
    out.Coordinate(dialogTemplate.rect.x);
    out.Coordinate(dialogTemplate.rect.y);
    out.Coordinate(dialogTemplate.rect.cx);
    out.Coordinate(dialogTemplate.rect.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the standard dialog class
    out.Text(dialogTemplate.caption);
    // The reader expects the font fields exactly when the style has DS_SETFONT. The same flag went
    // into the style above, so the two agree.
    if ((dialogTemplate.style & DS_SETFONT) != 0) {
        out.Word(static_cast<std::uint16_t>(dialogTemplate.font.points));
        out.Word(kFontWeightNormal);
        out.Byte(0);  // not italic
        out.Byte(kDefaultCharset);
        out.Text(dialogTemplate.font.face);
    }
    for (const ControlTemplate& control : dialogTemplate.controls) {
        WriteControl(out, control);
    }
    return out.Take();
}
