#include "platform/dialog/control_factory.h"

#include "platform/dialog/dialog_units.h"
#include "platform/dialog/icon.h"
#include "platform/dialog/ip_address_edit.h"
#include "platform/dialog/latin1_text.h"
#include "platform/dialog/list_view.h"
#include "platform/dialog/qt_handles.h"
#include "platform/dialog/win_constants.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

bool Has(StyleFlags style, StyleFlags flag) { return (style & flag) != 0; }

// The gap between a check box and its text, as narrow as the template's measures assume, so
// that a text measured for the dialog font fits the template's width.
constexpr int kCheckBoxLabelSpacing = 3;

class CheckBoxStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_CheckBoxLabelSpacing ? kCheckBoxLabelSpacing
                                                 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Hands Enter on to the dialog, which presses its default button, instead of letting the
// control take it: a multi-line edit without ES_WANTRETURN, and a drop-down's edit field.
class EnterToDialog : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        // Not accepted, so it travels on to the dialog window.
        event->ignore();
        return true;
    }
};

QWidget* CreateButton(const ControlTemplate& control, QWidget& window, const ControlNotify& notify)
{
    const int id = control.id;
    if (Has(control.style, BS_AUTOCHECKBOX)) {
        auto* box = new QCheckBox(FromLatin1(control.text), &window);
        auto* style = new CheckBoxStyle;
        style->setParent(box);
        box->setStyle(style);
        QObject::connect(box, &QCheckBox::clicked, box, [notify, id] { notify(id, BN_CLICKED); });
        return box;
    }
    auto* button = new QPushButton(FromLatin1(control.text), &window);
    // A focused push button takes Enter itself; elsewhere Enter goes to the default button.
    button->setAutoDefault(true);
    button->setDefault(Has(control.style, BS_DEFPUSHBUTTON));
    QObject::connect(button, &QPushButton::clicked, button, [notify, id] { notify(id, BN_CLICKED); });
    return button;
}

QWidget* CreateEdit(const ControlTemplate& control, QWidget& window, const ControlNotify& notify)
{
    const int id = control.id;
    if (Has(control.style, ES_MULTILINE)) {
        auto* edit = new QPlainTextEdit(&window);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Has(control.style, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(true);
        edit->setFrameStyle(Has(control.style, WS_BORDER) ? QFrame::StyledPanel | QFrame::Sunken
                                                          : QFrame::NoFrame);
        edit->setPlainText(CrLfToLineBreaks(FromLatin1(control.text)));
        edit->installEventFilter(new EnterToDialog(edit));
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [notify, id] { notify(id, EN_CHANGE); });
        return edit;
    }
    auto* edit = new QLineEdit(FromLatin1(control.text), &window);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(Has(control.style, WS_BORDER));
    // As the system's edit control does, a change made by the program notifies too.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [notify, id] { notify(id, EN_CHANGE); });
    return edit;
}

QWidget* CreateStatic(const ControlTemplate& control, QWidget& window)
{
    if (Has(control.style, SS_ICON)) {
        auto* image = new QLabel(&window);
        if (const HICON icon = LoadIcon(control.icon)) {
            image->setPixmap(QtIcon(icon)->pixmap(kStandardIconSize, kStandardIconSize));
        }
        return image;
    }
    auto* label = new QLabel(FromLatin1(control.text), &window);
    label->setTextFormat(Qt::PlainText);
    // One line, never wrapped: the stand-in font is a pixel wider than the original in places,
    // and a wrapped second line would fall outside the label's height.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* CreateComboBox(const ControlTemplate& control, QWidget& window, const ControlNotify& notify)
{
    auto* combo = new QComboBox(&window);
    combo->setEditable(Has(control.style, CBS_DROPDOWN));
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable()) {
        combo->setCompleter(nullptr);  // typing never chooses an item
        // Nor does leaving the text field: Qt would make an item whose text was typed current
        // and report it as activated, as though the operator had picked it.
        QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
        combo->lineEdit()->installEventFilter(new EnterToDialog(combo));
    }
    combo->installEventFilter(new EnterToDialog(combo));
    // Only the operator's pick is a selection change, not a change made by the program.
    const int id = control.id;
    QObject::connect(combo, &QComboBox::activated, combo, [notify, id] { notify(id, CBN_SELCHANGE); });
    return combo;
}

// The template's height of a drop-down includes its open list: the closed box takes its own
// height, and the list shows as many items as fit into the rest.
void PlaceComboBox(QComboBox& combo, const PixelRect& place)
{
    const int closedHeight = std::min(place.Height(), combo.sizeHint().height());
    combo.setGeometry(place.left, place.top, place.Width(), closedHeight);
    const int itemHeight = std::max(1, combo.fontMetrics().height());
    combo.setMaxVisibleItems(std::max(1, (place.Height() - closedHeight) / itemHeight));
}

QWidget* CreateByClass(const ControlTemplate& control, QWidget& window, const ControlNotify& notify)
{
    switch (control.controlClass) {
    case ControlClass::Button:
        return CreateButton(control, window, notify);
    case ControlClass::Edit:
        return CreateEdit(control, window, notify);
    case ControlClass::Static:
        return CreateStatic(control, window);
    case ControlClass::ComboBox:
        return CreateComboBox(control, window, notify);
    case ControlClass::IpAddress:
        return new IpAddressEdit(&window);
    case ControlClass::ListView:
        return new ListView(&window);
    case ControlClass::Progress: {
        auto* bar = new QProgressBar(&window);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    }
    return nullptr;
}

void SetTabStop(QWidget& widget, bool tabStop)
{
    const Qt::FocusPolicy policy = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    if (auto* address = dynamic_cast<IpAddressEdit*>(&widget)) {
        address->Field(0)->setFocusPolicy(policy);
    } else if (widget.focusPolicy() != Qt::NoFocus) {
        widget.setFocusPolicy(policy);
    }
}

}  // namespace

QWidget* CreateControl(const ControlTemplate& control, QWidget& window, const ControlNotify& notify)
{
    QWidget* widget = CreateByClass(control, window, notify);
    const PixelRect place = MapDialogRect(control.rect);
    if (auto* combo = dynamic_cast<QComboBox*>(widget)) {
        PlaceComboBox(*combo, place);
    } else if (control.controlClass == ControlClass::Static && Has(control.style, SS_ICON)) {
        // An icon static takes the icon's size, whatever the template gives.
        widget->setGeometry(place.left, place.top, kStandardIconSize, kStandardIconSize);
    } else {
        widget->setGeometry(place.left, place.top, place.Width(), place.Height());
    }
    SetTabStop(*widget, Has(control.style, WS_TABSTOP));
    widget->setVisible(Has(control.style, WS_VISIBLE));
    return widget;
}
