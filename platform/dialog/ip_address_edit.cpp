#include "platform/dialog/ip_address_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr int kOctetMax = 255;
constexpr int kDigitsPerField = 3;
constexpr int kFrameMargin = 2;

int OctetOf(const QLineEdit& field) { return std::min(field.text().toInt(), kOctetMax); }

}  // namespace

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    layout->setSpacing(0);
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
        connect(field, &QLineEdit::textEdited, this, [this, index] { OnFieldEdited(index); });
        layout->addWidget(field, 1);
        fields_[static_cast<std::size_t>(index)] = field;
    }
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
    for (int index = 0; index < kFieldCount; ++index) {
        const auto shift = static_cast<unsigned>(8 * (kFieldCount - 1 - index));
        Field(index)->setText(QString::number((address >> shift) & 0xFFu));
    }
}

QLineEdit* IpAddressEdit::Field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }

int IpAddressEdit::FieldIndex(const QObject* object) const
{
    const auto found = std::find(fields_.begin(), fields_.end(), object);
    return found == fields_.end() ? -1 : static_cast<int>(found - fields_.begin());
}

void IpAddressEdit::FocusField(int index, Entry entry)
{
    QLineEdit* field = Field(index);
    field->setFocus(Qt::OtherFocusReason);
    switch (entry) {
    case Entry::SelectAll:
        field->selectAll();
        break;
    case Entry::AtStart:
        field->home(false);
        break;
    case Entry::AtEnd:
        field->end(false);
        break;
    }
}

void IpAddressEdit::OnFieldEdited(int index)
{
    QLineEdit* field = Field(index);
    if (field->text().toInt() > kOctetMax) {
        field->setText(QString::number(kOctetMax));
    }
    if (field->text().size() == kDigitsPerField && index + 1 < kFieldCount) {
        FocusField(index + 1, Entry::SelectAll);
    }
}

bool IpAddressEdit::MoveOnKey(int index, const QKeyEvent& key)
{
    const QLineEdit* field = Field(index);
    const bool first = index == 0;
    const bool last = index + 1 == kFieldCount;
    const bool backtab =
        key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && key.modifiers().testFlag(Qt::ShiftModifier));
    if (backtab && !first) {
        // Leave the control backwards from its first field, not into a field before.
        FocusField(0, Entry::SelectAll);
        focusNextPrevChild(false);
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Period:
        // After a third digit has moved on, the dot the operator types next lands in an empty
        // field and must not move on a second time.
        if (!last && !field->text().isEmpty()) {
            FocusField(index + 1, Entry::SelectAll);
        }
        return true;  // a dot is never part of a field
    case Qt::Key_Backspace:
        if (!first && field->cursorPosition() == 0 && !field->hasSelectedText()) {
            FocusField(index - 1, Entry::AtEnd);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (!first && field->cursorPosition() == 0 && !field->hasSelectedText()) {
            FocusField(index - 1, Entry::AtEnd);
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (!last && field->cursorPosition() == field->text().size() && !field->hasSelectedText()) {
            FocusField(index + 1, Entry::AtStart);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    const int index = FieldIndex(watched);
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        return MoveOnKey(index, *static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void IpAddressEdit::paintEvent(QPaintEvent* /*event*/)
{
    // One sunken edit frame around the four borderless fields.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}
