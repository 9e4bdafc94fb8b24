/*
 * Builds a fixed dialog template and a dialog that records what reaches it, for tests to compare
 * after a run. Messages go through the message map to handlers that append to the event list or
 * count paints. When OK or Cancel ends the run, the control contents are copied out first.
 * RunModal calls the test's drive through a modal hook and ends a run that the drive left open.
 * The key helpers act on the focused widget, so they need an open window with a focus.
 */
#include "test_dialog.h"
#include "platform/dialog/qt_handles.h"

#include <QDialog>
#include <QTest>

#include <iomanip>
#include <sstream>

namespace {

constexpr StyleFlags kChild = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeTestTemplate()
{
    DialogTemplate t;
    t.id = 900;
    t.rect = {0, 0, 200, 120};
    t.caption = "Layer Test";
    t.font = {"MS Shell Dlg", 8};
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
    t.exStyle = WS_EX_APPWINDOW;
    // The sequence of the entries with WS_TABSTOP is the tab order. Both labels share IDC_STATIC,
    // so that id cannot identify a single control.
    t.controls = {
        {IDOK, ControlClass::Button, "OK", {143, 7, 50, 14}, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, ControlClass::Button, "Cancel", {143, 24, 50, 14}, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_STATIC, ControlClass::Static, "Name", {7, 9, 30, 8}, kChild | SS_LEFT | WS_GROUP},
        {IDC_NAME, ControlClass::Edit, "", {40, 7, 90, 14},
         kChild | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_CHOICES, ControlClass::ComboBox, "", {40, 25, 90, 42},
         kChild | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP},
        {IDC_ADDRESS, ControlClass::IpAddress, "", {40, 43, 90, 15}, kChild | WS_TABSTOP},
        {IDC_OPTION, ControlClass::Button, "Option", {40, 62, 60, 10}, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_APPLY, ControlClass::Button, "Apply", {143, 41, 50, 14}, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_NOTES, ControlClass::Edit, "", {7, 76, 186, 37},
         kChild | ES_MULTILINE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_STATIC, ControlClass::Static, "Address", {7, 45, 30, 8}, kChild | SS_LEFT | WS_GROUP},
    };
    return t;
}

}  // namespace

const DialogTemplate& TestTemplate()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and can serve as a default argument.
    static const DialogTemplate testTemplate = MakeTestTemplate();
    return testTemplate;
}

TestDialog::TestDialog(const DialogTemplate& dialogTemplate) : CDialog(dialogTemplate) {}

const MessageMap& TestDialog::GetMessageMap() const
{
    // One map serves all instances; it holds member pointers and no object, so it needs building
    // only once.
    static const MessageMap map{
        MessageMapEntry::ForWindow(WM_SYSCOMMAND, &TestDialog::OnSysCommand),
        MessageMapEntry::ForWindow(WM_PAINT, &TestDialog::OnPaint),
        MessageMapEntry::ForWindow(WM_QUERYDRAGICON, &TestDialog::OnQueryDragIcon),
        MessageMapEntry::ForControl(IDC_APPLY, BN_CLICKED, &TestDialog::OnApply),
        MessageMapEntry::ForControl(IDC_CHOICES, CBN_SELCHANGE, &TestDialog::OnChoiceChange),
    };
    return map;
}

bool TestDialog::OnInitDialog()
{
    // The base class goes first so that onInit finds its set-up done.
    CDialog::OnInitDialog();
    if (onInit) {
        onInit(*this);
    }
    return true;
}

void TestDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CHOICES, choices);
    DDX_Control(pDX, IDC_ADDRESS, address);
}

void TestDialog::OnOK()
{
    // Must come before the base call, which ends the run; the controls are read while they still
    // exist.
    RecordEnd();
    CDialog::OnOK();
}

void TestDialog::OnCancel()
{
    RecordEnd();
    CDialog::OnCancel();
}

void TestDialog::OnApply() { events.push_back("apply"); }

void TestDialog::OnChoiceChange() { events.push_back("choice " + std::to_string(choices.GetCurSel())); }

void TestDialog::OnSysCommand(unsigned nID, LPARAM lParam)
{
    std::ostringstream text;
    // Writes the id in upper-case hexadecimal without a prefix: SC_CLOSE, 0xF060, becomes
    // "syscommand F060".
    text << "syscommand " << std::hex << std::uppercase << nID;
    events.push_back(text.str());
    // Default handling still has to run after the recording, or the close entry would not end the
    // dialog.
    DefWindowProc(WM_SYSCOMMAND, nID, lParam);
}

void TestDialog::OnPaint() { ++paints; }

const int* TestDialog::OnQueryDragIcon() { return &dragIcon; }

void TestDialog::RecordEnd()
{
    notesAtEnd = GetDlgItemText(IDC_NOTES);
    choiceCountAtEnd = choices.GetCount();
}

int RunModal(CDialog& dialog, const std::function<void(CDialog&)>& drive)
{
    const ScopedModalHook hook([&drive](CDialog& shown) {
        drive(shown);
        // A dialog that the drive has ended is no longer visible, so its own result stands;
        // otherwise the run ends here with -99 instead of blocking the test.
        if (shown.IsWindowVisible()) {
            shown.EndDialog(kLeftRunning);
        }
    });
    return dialog.DoModal();
}

int FocusedControlId(const CDialog& dialog)
{
    const QWidget* focused = QtWindow(dialog)->focusWidget();
    for (const ControlTemplate& control : dialog.Template().controls) {
        const QWidget* widget = QtDlgItem(dialog, control.id);
        // Compound controls such as the combo box may give the focus to an inner widget, so an
        // ancestor counts as a match. The shared label id is passed over.
        if (control.id != IDC_STATIC && widget != nullptr &&
            (widget == focused || widget->isAncestorOf(focused))) {
            return control.id;
        }
    }
    return 0;
}

void PressKey(const CDialog& dialog, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QtWindow(dialog)->focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

void TypeText(const CDialog& dialog, const std::string& text)
{
    for (const char character : text) {
        // The focus is looked up again for each character, since a typed key may move it to
        // another widget.
        QTest::keyClick(QtWindow(dialog)->focusWidget(), character);
    }
}
