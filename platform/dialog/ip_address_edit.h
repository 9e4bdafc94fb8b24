// The IP-address control: four fields of 0..255 with dots between them. Typing "." (in a field
// that holds digits) or a third digit moves on to the next field; Backspace in an empty field and the arrow keys at a field's
// edge move back and forth. Tab enters at the first field and leaves the control.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QKeyEvent;
class QLineEdit;

class IpAddressEdit : public QWidget {
public:
    explicit IpAddressEdit(QWidget* parent);

    std::uint32_t Address() const;
    void SetAddress(std::uint32_t address);
    QLineEdit* Field(int index) const;  // 0..3, first octet first

    static constexpr int kFieldCount = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Entry { SelectAll, AtStart, AtEnd };

    int FieldIndex(const QObject* object) const;
    void FocusField(int index, Entry entry);
    void OnFieldEdited(int index);
    bool MoveOnKey(int index, const QKeyEvent& key);

    std::array<QLineEdit*, kFieldCount> fields_{};
};
