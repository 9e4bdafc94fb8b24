// What one keystroke or paste does to the four fields, the cursor and the selection.
#include "platform/dialog/ip_address_typing.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace {

// The fields as the operator sees them: "19|2.0.2.77" has the cursor after "19"; "1.[0].2.77"
// has "0" selected from the anchor "[" to the cursor "]" (so "1.]0[.2.77" has the cursor before
// it); a leading "*" marks the whole address selected.
IpAddressTyping Parse(std::string_view text)
{
    // Walks the notation once, left to right: digits go into the current field, a dot moves to the
    // next, and a mark takes its place from the digits already stored there. The text may hold
    // three dots at most, since one more followed by another character would index past the fourth
    // field.
    IpAddressTyping state;
    // The mark for the whole address comes off first. Only the front is checked: a star later on
    // would be stored like a digit.
    if (!text.empty() && text.front() == '*') {
        state.wholeAddress = true;
        text.remove_prefix(1);
    }
    int field = 0;
    for (const char character : text) {
        std::string& digits = state.fields[static_cast<std::size_t>(field)];
        const int here = static_cast<int>(digits.size());
        switch (character) {
        case '.':
            ++field;
            break;
        case '|':
            state.field = field;
            // Equal anchor and cursor mean that nothing is selected.
            state.cursor = state.anchor = here;
            break;
        case '[':
            state.field = field;
            state.anchor = here;
            break;
        case ']':
            // Sets no field: that comes from the "[" of the same pair, in whichever order the two
            // appear. "1.]0[.2.77" gives cursor 0 and anchor 1 in field 1.
            state.cursor = here;
            break;
        default:
            digits.push_back(character);
        }
    }
    return state;
}

// Inverse of Parse, written with all four fields and three dots, so that states can be compared as
// text and a failed row prints in the same notation.
std::string Describe(const IpAddressTyping& state)
{
    std::string text = state.wholeAddress ? "*" : "";
    for (int field = 0; field < IpAddressTyping::kFieldCount; ++field) {
        const std::string& digits = state.fields[static_cast<std::size_t>(field)];
        // Runs one place past the last digit, because the cursor can stand after it: "254|" has
        // three digits and four places. An empty field still gets its one pass, which is where
        // "1.|.." finds its cursor.
        for (int place = 0; place <= static_cast<int>(digits.size()); ++place) {
            if (field == state.field && !state.HasSelection() && place == state.cursor) {
                text += '|';
            } else if (field == state.field && state.HasSelection()) {
                // "[" is the anchor's place and "]" the cursor's, not start and end, so a
                // selection made backwards reads as "]0[".
                if (place == state.anchor) {
                    text += '[';
                } else if (place == state.cursor) {
                    text += ']';
                }
            }
            if (place < static_cast<int>(digits.size())) {
                text += digits[static_cast<std::size_t>(place)];
            }
        }
        if (field + 1 < IpAddressTyping::kFieldCount) {
            text += '.';
        }
    }
    return text;
}

// A type of its own lets the visitor below choose AfterPaste by type.
struct Paste {
    const char* text;
};

struct StrokeCase {
    const char* name;
    const char* before;
    std::variant<char, IpAddressKey, Paste> stroke;
    const char* after;
};

class IpAddressStroke : public testing::TestWithParam<StrokeCase> {};

TEST_P(IpAddressStroke, LeavesTheFieldsAsTheOperatorExpects)
{
    const StrokeCase& c = GetParam();
    // Guards the row itself: a start written as "1|" would come back as "1|..." and stop here,
    // rather than show up as a wrong result of the stroke.
    ASSERT_EQ(Describe(Parse(c.before)), c.before) << "the row's notation reads back";
    const IpAddressTyping before = Parse(c.before);
    // The stroke's type picks the function under test at compile time; each takes the state before
    // and returns the state after.
    const IpAddressTyping after = std::visit(
        [&before](const auto& stroke) {
            using Stroke = std::decay_t<decltype(stroke)>;
            if constexpr (std::is_same_v<Stroke, char>) {
                return AfterDigit(before, stroke);
            } else if constexpr (std::is_same_v<Stroke, IpAddressKey>) {
                return AfterKey(before, stroke);
            } else {
                return AfterPaste(before, stroke.text);
            }
        },
        c.stroke);
    EXPECT_EQ(Describe(after), c.after);
}

using Key = IpAddressKey;

// Several rows turn on small differences. "3|0" with 9 typed becomes 390, over 255, so the field
// is set to 255 with the cursor at its end, not moved on. A dot typed when the third digit of
// "192" has already moved on is swallowed, so typing "192.0" does not skip a field. Pasted digits
// are taken only if all of them fit: "34" after "12" would make four, so not even the 3 is kept.
// White space around a pasted address is dropped, but a blank inside refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IpAddressStroke,
    testing::Values(
        StrokeCase{"DigitReplacesTheSelection", "[192].0.2.77", '1', "1|.0.2.77"},
        StrokeCase{"ThirdDigitMovesOnAndSelectsTheNextField", "19|.0.2.77", '2', "192.[0].2.77"},
        StrokeCase{"ThirdDigitInTheLastFieldStays", "1.2.3.25|", '4', "1.2.3.254|"},
        StrokeCase{"DigitAtTheEndOfAFullFieldStartsTheNext", "192|.0.2.77", '5', "192.5|.2.77"},
        StrokeCase{"DigitInsideAFullFieldIsRefused", "1|92.0.2.77", '5', "1|92.0.2.77"},
        StrokeCase{"DigitAfterAFullLastFieldIsRefused", "1.2.3.255|", '5', "1.2.3.255|"},
        StrokeCase{"OverLargeOctetBecomes255AndStays", "30|...", '0', "255|..."},
        StrokeCase{"OverLargeByAnInsertBecomes255", "3|0...", '9', "255|..."},
        StrokeCase{"NotADigitChangesNothing", "1|...", 'x', "1|..."},
        StrokeCase{"DigitOverTheWholeAddressStartsAgain", "*[192].0.2.77", '1', "1|..."},
        StrokeCase{"DotMovesOnAndSelectsTheNextField", "1|.2.3.4", Key::Dot, "1.[2].3.4"},
        StrokeCase{"DotInsideAFieldMovesOn", "1|2.2.3.4", Key::Dot, "12.[2].3.4"},
        StrokeCase{"DotRightAfterAThirdDigitIsSwallowed", "192.[0].2.77", Key::Dot, "192.[0].2.77"},
        StrokeCase{"DotInAnEmptyFieldIsSwallowed", "1.|..", Key::Dot, "1.|.."},
        StrokeCase{"DotAtAFieldsStartIsSwallowed", "|12...", Key::Dot, "|12..."},
        StrokeCase{"DotInTheLastFieldIsSwallowed", "1.2.3.4|", Key::Dot, "1.2.3.4|"},
        StrokeCase{"DotOverTheWholeAddressIsSwallowed", "*[1].2.3.4", Key::Dot, "*[1].2.3.4"},
        StrokeCase{"BackspaceDeletesBeforeTheCursor", "1.23|..", Key::Backspace, "1.2|.."},
        StrokeCase{"BackspaceDeletesTheSelection", "1.2[34]..", Key::Backspace, "1.2|.."},
        StrokeCase{"BackspaceAtAFieldsStartGoesBack", "12.|..", Key::Backspace, "12|..."},
        StrokeCase{"BackspaceAtTheFirstFieldsStartStays", "|12...", Key::Backspace, "|12..."},
        StrokeCase{"BackspaceOverTheWholeAddressClearsIt", "*[1].2.3.4", Key::Backspace, "|..."},
        StrokeCase{"DeleteAfterTheCursor", "1|23...", Key::Delete, "1|3..."},
        StrokeCase{"DeleteAtAFieldsEndStays", "12|.3..", Key::Delete, "12|.3.."},
        StrokeCase{"DeleteOverTheWholeAddressClearsIt", "*[1].2.3.4", Key::Delete, "|..."},
        StrokeCase{"LeftAtAFieldsStartGoesToThePreviousEnd", "12.|3..", Key::Left, "12|.3.."},
        StrokeCase{"LeftEndsASelectionAtItsStart", "1.2[34]..", Key::Left, "1.2|34.."},
        StrokeCase{"LeftOverTheWholeAddressGoesToItsStart", "*[1].2.3.4", Key::Left, "|1.2.3.4"},
        StrokeCase{"RightAtAFieldsEndGoesToTheNextStart", "12|.3..", Key::Right, "12.|3.."},
        StrokeCase{"RightAtTheLastFieldsEndStays", "1.2.3.4|", Key::Right, "1.2.3.4|"},
        StrokeCase{"RightOverTheWholeAddressGoesToItsEnd", "*[1].2.3.4", Key::Right, "1.2.3.4|"},
        StrokeCase{"SelectAllTakesTheWholeAddress", "1.2|.3.4", Key::SelectAll, "*[1].2.3.4"},
        StrokeCase{"PasteOfAnAddressFillsAllFour", "1.|..", Paste{" 192.0.2.12 \n"}, "192.0.2.12|"},
        StrokeCase{"PasteOfAnOverLargeOctetIs255", "|...", Paste{"300.1.2.3"}, "255.1.2.3|"},
        StrokeCase{"PasteOfDigitsIsTyped", "1.|..", Paste{"168"}, "1.168.|."},
        StrokeCase{"PasteOfDigitsReplacesTheSelection", "[192]...", Paste{"10"}, "10|..."},
        StrokeCase{"PasteOfDigitsOverTheWholeAddress", "*[1].2.3.4", Paste{"7"}, "7|..."},
        StrokeCase{"PasteOfMoreDigitsThanTheFieldHoldsIsRefused", "12|...", Paste{"34"}, "12|..."},
        StrokeCase{"PasteOfThreeOctetsIsRefused", "1|...", Paste{"192.0.2"}, "1|..."},
        StrokeCase{"PasteOfFiveOctetsIsRefused", "1|...", Paste{"1.2.3.4.5"}, "1|..."},
        StrokeCase{"PasteWithAnEmptyOctetIsRefused", "1|...", Paste{"1..3.4"}, "1|..."},
        StrokeCase{"PasteWithFourDigitsInAnOctetIsRefused", "1|...", Paste{"1.2.3.1000"}, "1|..."},
        StrokeCase{"PasteWithABlankInsideIsRefused", "1|...", Paste{"1 .2.3.4"}, "1|..."},
        StrokeCase{"PasteOfWordsIsRefused", "1|...", Paste{"camera"}, "1|..."},
        StrokeCase{"PasteOfNothingIsRefused", "1|...", Paste{" "}, "1|..."}),
    testsupport::CaseName{});

}  // namespace
