#include "pointlists/SkcEdit.h"

#include "pointlists/SezObj0.h"
#include "platform/Sound.h"

#include <algorithm>

namespace tarvo {

bool TCisBodKeyCheck::Valid(const std::string& Text) const {
    if (FSkupina)
        return FList.SkcCustomValidate(FFieldLength, Text);
    TCisloBoduKM cb;
    const int32_t r = FList.StrToCb(cb, Text, true);
    return r == 0 || r == -1;
}

TCisBodKeyResult TCisBodKeyCheck::Key(char32_t Key, const std::string& Text, int32_t Caret, int32_t SelStart,
                                      int32_t SelLength) const {
    TCisBodKeyResult r;
    r.Text = Text;
    const int32_t len = static_cast<int32_t>(Text.size());
    r.Caret = std::clamp(Caret, 0, len);
    if (Key == KeyEnter) {
        r.Accepted = true;
        r.Valid = Valid(Text);
        return r;
    }
    if (Key == KeyBack) {
        if (SelLength > 0 && SelStart >= 0 && SelStart < len) {
            r.Text.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength));
            r.Caret = SelStart;
        } else if (r.Caret > 0) {
            r.Text.erase(static_cast<size_t>(--r.Caret), 1);
        }
    } else if (Key >= U'0' && Key <= U'9') {
        if (SelLength > 0 && SelStart >= 0 && SelStart < len) {
            r.Text.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelLength));
            r.Caret = SelStart;
        }
        r.Text.insert(static_cast<size_t>(r.Caret), 1, static_cast<char>(Key));
        ++r.Caret;
    } else {
        platform::Beep();
        return r;
    }
    r.Accepted = true;
    r.Valid = Valid(r.Text);
    return r;
}

} // namespace tarvo
