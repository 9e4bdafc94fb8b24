/*
 * Makes four borderless line edits behave as one address field. An event filter on the fields
 * sends key presses to OnKey, which for most editing keys takes a snapshot with Typing, has
 * AfterKey, AfterDigit or AfterPaste work out the next state, and writes that back with Show; keys
 * it does not take go on to the line edit. wholeAddressSelected_ is changed only by
 * SelectWholeAddress, which keeps the highlighting of the fields in step with it.
 */
#include "platform/dialog/ip_address_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kOctetMax = 255;
constexpr int kFrameMargin = 2;

// A blank field reads as 0, and a number above the limit, such as 300, as 255.
int OctetOf(const QLineEdit& field) { return std::min(field.text().toInt(), kOctetMax); }

std::optional<IpAddressKey> EditKeyOf(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::SelectAll)) {
        return IpAddressKey::SelectAll;
    }
    if (key.matches(QKeySequence::MoveToPreviousChar)) {
        return IpAddressKey::Left;
    }
    if (key.matches(QKeySequence::MoveToNextChar)) {
        return IpAddressKey::Right;
    }
    if (key.matches(QKeySequence::Delete)) {
        return IpAddressKey::Delete;
    }
    // The keypad flag is masked out and no other modifier is accepted, so Ctrl+Backspace is left
    // to the line edit.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
        return IpAddressKey::Backspace;
    }
    if (key.text() == QLatin1String(".")) {
        return IpAddressKey::Dot;
    }
    return std::nullopt;
}

// A key that types a character rather than giving a command.
bool IsTyped(const QKeyEvent& key)
{
    const bool command = (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    return !command && key.text().size() == 1 && key.text().front().isPrint();
}

enum class StandardAction { Other, Paste, SelectAll };

// The line edit's menu names its actions only by their words, in the toolkit's own translation,
// followed by a tab and the shortcut where the menu shows one.
StandardAction StandardActionOf(const QAction& action)
{
    // "&Paste\tCtrl+V" is cut to "&Paste" before the comparison. An action whose words match
    // neither text keeps working on its one field.
    const QString words = action.text().section(QLatin1Char('\t'), 0, 0);
    if (words == QLineEdit::tr("&Paste")) {
        return StandardAction::Paste;
    }
    if (words == QLineEdit::tr("Select All")) {
        return StandardAction::SelectAll;
    }
    return StandardAction::Other;
}

bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

}  // namespace

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    // The margin keeps the fields off the frame that paintEvent draws around them.
    layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    layout->setSpacing(0);
    // Limits only the length and the characters: 999 passes here, and OnFieldEdited brings it
    // down.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
    for (int index = 0; index < kFieldCount; ++index) {
        if (index > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setValidator(new QRegularExpressionValidator(digits, field));
        // Tab enters the control at its first field only; the others are reached from there.
        field->setFocusPolicy(index == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        field->installEventFilter(this);
        // textEdited follows edits by the user but not setText, so Show and SetAddress do not come
        // back through OnFieldEdited, nor does its own correction.
        connect(field, &QLineEdit::textEdited, this, [this, index] { OnFieldEdited(index); });
        layout->addWidget(field, 1);
        fields_[static_cast<std::size_t>(index)] = field;
    }
    // Focus given to the control itself lands in the first field.
    setFocusProxy(fields_[0]);
}

std::uint32_t IpAddressEdit::Address() const
{
    std::uint32_t address = 0;
    for (const QLineEdit* field : fields_) {
        address = (address << 8) | static_cast<std::uint32_t>(OctetOf(*field));
    }
    return address;
}

void IpAddressEdit::SetAddress(std::uint32_t address)
{
    SelectWholeAddress(false);
    for (int index = 0; index < kFieldCount; ++index) {
        // Shifts of 24, 16, 8 and 0 for the fields in order, the reverse of Address.
        const auto shift = static_cast<unsigned>(8 * (kFieldCount - 1 - index));
        Field(index)->setText(QString::number((address >> shift) & 0xFFu));
    }
}

// An index outside 0..3 throws, as at() checks it.
QLineEdit* IpAddressEdit::Field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }

int IpAddressEdit::FieldIndex(const QObject* object) const
{
    // Gives -1 for an object that is no field, which eventFilter hands to the base class.
    const auto found = std::find(fields_.begin(), fields_.end(), object);
    return found == fields_.end() ? -1 : static_cast<int>(found - fields_.begin());
}

IpAddressTyping IpAddressEdit::Typing(int index) const
{
    IpAddressTyping typing;
    for (int field = 0; field < kFieldCount; ++field) {
        typing.fields[static_cast<std::size_t>(field)] = Field(field)->text().toStdString();
    }
    const QLineEdit* field = Field(index);
    typing.field = index;
    typing.cursor = typing.anchor = field->cursorPosition();
    if (field->hasSelectedText()) {
        // The anchor is the end of the selection away from the cursor: with "192" selected and the
        // cursor at 0, it is 3.
        typing.anchor = typing.cursor == field->selectionStart() ? field->selectionEnd() : field->selectionStart();
    }
    typing.wholeAddress = wholeAddressSelected_;
    return typing;
}

void IpAddressEdit::Show(const IpAddressTyping& typing)
{
    for (int index = 0; index < kFieldCount; ++index) {
        const QString text = QString::fromStdString(typing.fields[static_cast<std::size_t>(index)]);
        // Unchanged fields are left alone, because setText would also clear their undo history.
        if (Field(index)->text() != text) {
            Field(index)->setText(text);
        }
    }
    QLineEdit* field = Field(typing.field);
    // Focus has to move first: SelectWholeAddress skips the field that has it, and that field's
    // selection or cursor is then set below.
    field->setFocus(Qt::OtherFocusReason);
    SelectWholeAddress(typing.wholeAddress);
    if (typing.HasSelection()) {
        // A negative length selects backwards: anchor 3 and cursor 0 select three characters and
        // leave the cursor at 0, so Typing reads the same state back.
        field->setSelection(typing.anchor, typing.cursor - typing.anchor);
    } else {
        field->setCursorPosition(typing.cursor);
    }
}

void IpAddressEdit::SelectWholeAddress(bool selected)
{
    wholeAddressSelected_ = selected;
    for (QLineEdit* field : fields_) {
        if (field->hasFocus()) {
            continue;  // its selection is the cursor's own
        }
        if (selected) {
            field->selectAll();
        } else {
            field->deselect();
        }
    }
}

void IpAddressEdit::OnFieldEdited(int index)
{
    // What reaches a field past the keys (undo, a drop, its context menu) is still an octet.
    QLineEdit* field = Field(index);
    if (field->text().toInt() > kOctetMax) {
        field->setText(QString::number(kOctetMax));
    }
}

void IpAddressEdit::LeaveBackwards()
{
    // Leave the control backwards from its first field, not into a field before.
    SelectWholeAddress(false);
    // The later fields take focus by click only, so a plain step back from the third field would
    // stop at the first. Starting from the first field makes the next step leave the control.
    Field(0)->setFocus(Qt::BacktabFocusReason);
    focusNextPrevChild(false);
}

void IpAddressEdit::Paste(int index)
{
    Show(AfterPaste(Typing(index), QGuiApplication::clipboard()->text().toStdString()));
}

QString IpAddressEdit::DottedText() const
{
    QStringList octets;
    for (const QLineEdit* field : fields_) {
        // Goes through the number, so a blank field is written as 0 and "007" as 7.
        octets.push_back(QString::number(OctetOf(*field)));
    }
    return octets.join(QLatin1Char('.'));
}

// True means the key is used up; false lets the line edit handle it. Shift+Tab in the first field
// falls through, as the normal step back already leaves the control from there.
bool IpAddressEdit::OnKey(int index, const QKeyEvent& key)
{
    const bool backtab =
        key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && key.modifiers().testFlag(Qt::ShiftModifier));
    if (backtab && index > 0) {
        LeaveBackwards();
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        Paste(index);
        return true;
    }
    // Without the whole address selected, copy falls through and the line edit copies its own
    // selection. It must be tested before the last branch, which would clear the whole selection.
    if (wholeAddressSelected_ && key.matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(DottedText());
        return true;
    }
    if (const std::optional<IpAddressKey> editKey = EditKeyOf(key)) {
        Show(AfterKey(Typing(index), *editKey));
        return true;
    }
    if (IsTyped(key)) {
        // Digits go in; every other character is refused.
        const QChar character = key.text().front();
        if (character.isDigit()) {
            Show(AfterDigit(Typing(index), character.toLatin1()));
        }
        return true;
    }
    // Pressing Ctrl arrives as a key press of its own before the C of Ctrl+C; clearing the
    // selection on it would leave copy with a single field.
    if (wholeAddressSelected_ && !IsModifierKey(key.key())) {
        SelectWholeAddress(false);
    }
    return false;
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    const int index = FieldIndex(watched);
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return OnKey(index, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
        // Returning false still lets the field place its cursor from the click.
        SelectWholeAddress(false);
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool staysInControl = isAncestorOf(QApplication::focusWidget());
        // Showing a move of focus between the four fields as a departure would undo select all, so
        // only a real one clears it. Switching windows or opening a popup, such as the context
        // menu, keeps it too.
        if (!staysInControl && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            SelectWholeAddress(false);
        }
        return false;
    }
    case QEvent::ContextMenu:
        ShowContextMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
        // Using up the event stops the field from opening its own menu as well.
        return true;
    default:
        return false;
    }
}

void IpAddressEdit::ShowContextMenu(int index, const QPoint& where)
{
    // The field's own menu, but its Paste and Select All act on the whole control as the keys do.
    QLineEdit* field = Field(index);
    // The caller owns the menu that Qt creates here; it lives until exec below has returned.
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        const StandardAction standard = StandardActionOf(*action);
        if (standard == StandardAction::Paste) {
            // The action's link to the field is cut first, so that the paste is not also done by
            // the field on its own.
            disconnect(action, &QAction::triggered, field, nullptr);
            connect(action, &QAction::triggered, this, [this, index] { Paste(index); });
        } else if (standard == StandardAction::SelectAll) {
            disconnect(action, &QAction::triggered, field, nullptr);
            connect(action, &QAction::triggered, this,
                    [this, index] { Show(AfterKey(Typing(index), IpAddressKey::SelectAll)); });
        }
    }
    menu->exec(where);
}

void IpAddressEdit::paintEvent(QPaintEvent* /*event*/)
{
    // One sunken edit frame around the four borderless fields.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // The style reads the frame's width from the option, so it is filled in from the style's own
    // metric before drawing.
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}
