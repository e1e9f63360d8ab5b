// Entry of point numbers: what a key does to a point-number or group field of a list, free of any
// widget. The list's field (pointlists/qt) feeds its keys through TCisBodKeyCheck and shows the
// colour it answers.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM

#include <cstdint>
#include <string>

namespace tarvo {

class TXyzObj0;

// A validating number field as the list's rules see it.
class TCisBodField {
public:
    virtual ~TCisBodField() = default;
    virtual std::string Text() const = 0;
    // White for valid input, yellow otherwise.
    virtual void SetValid(bool Valid) = 0;
};

// What a key leaves in a field.
struct TCisBodKeyResult {
    bool Accepted = false; // false: the key is refused (and the platform beeps)
    std::string Text;      // the text after the key
    int32_t Caret = 0;     // the caret after the key, in characters
    bool Valid = true;     // white; false yellow
};

class TCisBodKeyCheck {
public:
    static constexpr char32_t KeyBack = 8;
    static constexpr char32_t KeyEnter = 13;

    // A point-number field (Skupina false) or a group field of FieldLength characters.
    TCisBodKeyCheck(TXyzObj0& List, bool Skupina, int32_t FieldLength)
        : FList(List), FSkupina(Skupina), FFieldLength(FieldLength) {}

    // Backspace deletes before the caret; a digit replaces the selection and is inserted at the caret;
    // Enter changes nothing; every other key is refused with a beep. Caret and selection count
    // characters of the (ASCII) text.
    TCisBodKeyResult Key(char32_t Key, const std::string& Text, int32_t Caret, int32_t SelStart,
                         int32_t SelLength) const;
    // The colour of a whole text.
    bool Valid(const std::string& Text) const;

private:
    TXyzObj0& FList;
    bool FSkupina;
    int32_t FFieldLength;
};

// The rules of the point group editor. A group text is a group plus point 1 when "0001" is appended:
// ku and na receive its territory part and sketch (15 digits: territory code and survey record), and
// the answer says whether the list takes it as a group; FieldLength is the field's maximum length.
bool SkcPlatna(const TXyzObj0& List, const std::string& Text, int32_t FieldLength, int32_t& ku, int32_t& na);
// Makes the group (ku, na) the list's current one, and its first number the list does not hold yet the
// next new number; false when the group's prefix is the current group's, which then stays as it was.
bool SkcNastav(TXyzObj0& List, int32_t ku, int32_t na);
// The first number of the list's current group that the list does not hold yet.
TCisloBoduKM SkcPrvniVolne(TXyzObj0& List);
// cb advanced past the numbers the list holds.
void SkcDalsiVolne(TXyzObj0& List, TCisloBoduKM& cb);

} // namespace tarvo
