/*
 * Works out what a four-field address entry becomes after one digit, editing key or paste. Each
 * call takes the present state and returns the next one; input that does not apply returns the
 * state it was given. AfterKey hands each key to its own helper, while AfterPaste either fills a
 * blank state or feeds lone digits through AfterDigit, so that they are capped and moved on like
 * typed ones. Crossing into another field goes through MovedTo, which keeps field, cursor and
 * anchor in step.
 */
#include "platform/dialog/ip_address_typing.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDigitsPerField = 3;
constexpr int kOctetMax = 255;
constexpr std::string_view kBlanks = " \t\r\n";

using State = IpAddressTyping;

// How a field is entered: for "192", SelectAll gives anchor 0 and cursor 3, AtStart puts both at 0
// and AtEnd puts both at 3.
enum class Entry { SelectAll, AtStart, AtEnd };

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

int Size(const std::string& text) { return static_cast<int>(text.size()); }

std::string& FieldText(State& state) { return state.fields[static_cast<std::size_t>(state.field)]; }
const std::string& FieldText(const State& state) { return state.fields[static_cast<std::size_t>(state.field)]; }

bool IsLastField(const State& state) { return state.field + 1 == State::kFieldCount; }

// Up to three digits, so their value always fits.
bool OverOctetMax(const std::string& digits) { return !digits.empty() && std::stoi(digits) > kOctetMax; }

// The field is set before measuring, since the places come from the new field's text. An empty
// field ends at 0, so each way of entering leaves it without a selection.
State MovedTo(State state, int field, Entry entry)
{
    state.field = field;
    state.wholeAddress = false;
    const int end = Size(FieldText(state));
    state.anchor = entry == Entry::AtEnd ? end : 0;
    state.cursor = entry == Entry::AtStart ? 0 : end;
    return state;
}

// Cursor and anchor may stand in either order: "192" with anchor 3 and cursor 1 keeps "1". Without
// a selection nothing is erased, so AfterDigit calls this unconditionally.
State WithoutSelection(State state)
{
    const int begin = std::min(state.cursor, state.anchor);
    const int end = std::max(state.cursor, state.anchor);
    FieldText(state).erase(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    state.cursor = state.anchor = begin;
    return state;
}

State Backspace(const State& state)
{
    if (state.wholeAddress) {
        return State{};
    }
    if (state.HasSelection()) {
        return WithoutSelection(state);
    }
    // Tested after the selection, which may have its cursor at 0 too. Going back a field erases
    // nothing there; that takes another Backspace.
    if (state.cursor == 0) {
        return state.field == 0 ? state : MovedTo(state, state.field - 1, Entry::AtEnd);
    }
    State next = state;
    FieldText(next).erase(static_cast<std::size_t>(next.cursor - 1), 1);
    next.anchor = --next.cursor;
    return next;
}

State Delete(const State& state)
{
    if (state.wholeAddress) {
        return State{};
    }
    if (state.HasSelection()) {
        return WithoutSelection(state);
    }
    State next = state;
    // At the field's end nothing happens: Delete does not reach into the next field.
    if (next.cursor < Size(FieldText(next))) {
        FieldText(next).erase(static_cast<std::size_t>(next.cursor), 1);
    }
    return next;
}

State Left(const State& state)
{
    if (state.wholeAddress) {
        return MovedTo(state, 0, Entry::AtStart);
    }
    State next = state;
    // A selection collapses to its left edge without a further step; only a bare cursor moves or
    // crosses to the field before.
    if (state.HasSelection()) {
        next.cursor = next.anchor = std::min(state.cursor, state.anchor);
    } else if (state.cursor > 0) {
        next.anchor = --next.cursor;
    } else if (state.field > 0) {
        next = MovedTo(state, state.field - 1, Entry::AtEnd);
    }
    return next;
}

State Right(const State& state)
{
    if (state.wholeAddress) {
        return MovedTo(state, State::kFieldCount - 1, Entry::AtEnd);
    }
    State next = state;
    if (state.HasSelection()) {
        next.cursor = next.anchor = std::max(state.cursor, state.anchor);
    } else if (state.cursor < Size(FieldText(state))) {
        next.anchor = ++next.cursor;
    } else if (!IsLastField(state)) {
        next = MovedTo(state, state.field + 1, Entry::AtStart);
    }
    return next;
}

State Dot(const State& state)
{
    // Only from a field that holds digits before the cursor: after a third digit has moved on,
    // the next field is selected or empty, and the dot the operator types next is swallowed
    // instead of skipping a field.
    const bool movesOn = !state.wholeAddress && !state.HasSelection() && state.cursor > 0 && !IsLastField(state);
    // A cursor among the digits moves on as well: "192" with the cursor at 1 keeps all its digits.
    return movesOn ? MovedTo(state, state.field + 1, Entry::SelectAll) : state;
}

State SelectAll(const State& state)
{
    State next = MovedTo(state, 0, Entry::SelectAll);
    // Set after MovedTo, which clears the flag. When the first field is empty, the flag alone
    // tells that everything is selected.
    next.wholeAddress = true;
    return next;
}

// Gives one part more than there are dots, empty ones included: "10..1" gives "10", "" and "1".
// The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitAtDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.')) {
        parts.push_back(text.substr(0, dot));
        text.remove_prefix(dot + 1);
    }
    parts.push_back(text);
    return parts;
}

// Checks the form only, so "999" passes and callers cap it. The length limit also keeps std::stoi
// within range.
bool IsOctetText(std::string_view part)
{
    return !part.empty() && part.size() <= static_cast<std::size_t>(kDigitsPerField) && AllDigits(part);
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    // Blank text has to leave here, because substr throws when its start is npos.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

IpAddressTyping AfterDigit(const IpAddressTyping& state, char digit)
{
    if (!IsDigit(digit)) {
        return state;
    }
    State next = state.wholeAddress ? State{} : state;
    if (!next.HasSelection() && Size(FieldText(next)) == kDigitsPerField) {
        // A full field: with the cursor at its end the digit starts the next field.
        if (next.cursor == kDigitsPerField && !IsLastField(next)) {
            // Recurses once at most: the next field arrives either selected or empty, so this
            // branch is not taken again.
            return AfterDigit(MovedTo(next, next.field + 1, Entry::SelectAll), digit);
        }
        return state;
    }
    // Typing replaces the selection. A full field without one has returned above, so there is room
    // for the digit.
    next = WithoutSelection(next);
    FieldText(next).insert(static_cast<std::size_t>(next.cursor), 1, digit);
    next.anchor = ++next.cursor;
    // Checked before moving on, so a capped field keeps the cursor: "25" and then 6 makes 256,
    // shown as "255" with the cursor at 3.
    if (OverOctetMax(FieldText(next))) {
        // As the system's control does: the field shows its highest value and keeps the cursor.
        FieldText(next) = std::to_string(kOctetMax);
        next.cursor = next.anchor = kDigitsPerField;
        return next;
    }
    // Needs the cursor at the end, not just three digits: 2 typed after "19" moves on, but 1 typed
    // before "12" gives "112" with the cursor at 1 and stays.
    if (next.cursor == kDigitsPerField && !IsLastField(next)) {
        return MovedTo(next, next.field + 1, Entry::SelectAll);
    }
    return next;
}

IpAddressTyping AfterKey(const IpAddressTyping& state, IpAddressKey key)
{
    switch (key) {
    case IpAddressKey::Dot:
        return Dot(state);
    case IpAddressKey::Backspace:
        return Backspace(state);
    case IpAddressKey::Delete:
        return Delete(state);
    case IpAddressKey::Left:
        return Left(state);
    case IpAddressKey::Right:
        return Right(state);
    case IpAddressKey::SelectAll:
        return SelectAll(state);
    }
    return state;
}

IpAddressTyping AfterPaste(const IpAddressTyping& state, std::string_view text)
{
    const std::string_view pasted = Trimmed(text);
    const std::vector<std::string_view> parts = SplitAtDots(pasted);
    if (parts.size() == static_cast<std::size_t>(State::kFieldCount) &&
        std::all_of(parts.begin(), parts.end(), IsOctetText)) {
        // Starting from a blank state drops the old fields, cursor and selection together.
        State next;
        for (std::size_t index = 0; index < parts.size(); ++index) {
            const std::string octet(parts[index]);
            next.fields[index] = OverOctetMax(octet) ? std::to_string(kOctetMax) : octet;
        }
        return MovedTo(next, State::kFieldCount - 1, Entry::AtEnd);
    }
    // Digits alone go into the field as if typed, if the field has room for all of them.
    State next = state.wholeAddress ? State{} : state;
    // Selected digits count as room because the first pasted digit replaces them: "192" with two
    // digits selected leaves 3 - 3 + 2 = 2.
    const int room = kDigitsPerField - Size(FieldText(next)) + std::abs(next.cursor - next.anchor);
    if (!IsOctetText(pasted) || static_cast<int>(pasted.size()) > room) {
        // Returns the original and not `next`, so a refused paste leaves a whole-address selection
        // and its fields as they were.
        return state;
    }
    for (const char digit : pasted) {
        // The room check means that only the last pasted digit can fill the field, so no digit
        // spills into the next one.
        next = AfterDigit(next, digit);
    }
    return next;
}
