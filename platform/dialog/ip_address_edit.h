// The IP-address control: four fields of 0..255 with dots between them. The keys that type into
// it work as ip_address_typing.h says, select all and paste included; Tab enters at the first
// field and leaves the control.
#pragma once

#include "platform/dialog/ip_address_typing.h"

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

    static constexpr int kFieldCount = IpAddressTyping::kFieldCount;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int FieldIndex(const QObject* object) const;
    bool OnKey(int index, const QKeyEvent& key);
    void ShowContextMenu(int index, const QPoint& where);
    void Paste(int index);
    QString DottedText() const;
    void LeaveBackwards();
    IpAddressTyping Typing(int index) const;
    void Show(const IpAddressTyping& typing);
    void SelectWholeAddress(bool selected);
    void OnFieldEdited(int index);

    std::array<QLineEdit*, kFieldCount> fields_{};
    bool wholeAddressSelected_ = false;  // select all took all four fields
};
