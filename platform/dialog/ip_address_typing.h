// What a keystroke does to the IP-address control's four fields, as the system's own control
// does it: a digit goes into the field at the cursor, and a third digit moves on to the next
// field with its text selected; "." moves on from a field that holds digits, so the dot typed
// after such a move is swallowed; Backspace at a field's start goes back to the field before;
// values over 255 become 255 and stay in their field. Select all takes the whole address, and
// what is typed next starts again from the first field. A pasted dotted address fills all four.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct IpAddressTyping {
    static constexpr int kFieldCount = 4;

    std::array<std::string, kFieldCount> fields;  // digits only, first octet first
    int field = 0;   // the field with the cursor
    int cursor = 0;  // the cursor's place in that field
    int anchor = 0;  // the selection's other end in that field; equal to cursor when none
    bool wholeAddress = false;  // all four fields are selected

    bool HasSelection() const { return anchor != cursor; }
    friend bool operator==(const IpAddressTyping&, const IpAddressTyping&) = default;
};

enum class IpAddressKey { Dot, Backspace, Delete, Left, Right, SelectAll };

IpAddressTyping AfterDigit(const IpAddressTyping& state, char digit);
IpAddressTyping AfterKey(const IpAddressTyping& state, IpAddressKey key);

// Pasted text, its surrounding blanks trimmed, is either a dotted address or up to three digits
// typed into the field; anything else changes nothing.
IpAddressTyping AfterPaste(const IpAddressTyping& state, std::string_view text);
