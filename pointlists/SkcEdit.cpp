#include "pointlists/SkcEdit.h"

#include "foundation/DCisBod.h"
#include "foundation/DSysUtil_Text.h" // TrimS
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

bool SkcPlatna(const TXyzObj0& List, const std::string& Text, int32_t FieldLength, int32_t& ku, int32_t& na) {
    const std::string t = TrimS(Text) + "0001";
    if (List.SezTyp() == ss_qy15) {
        const TCisloBoduM m = StrToCisloBodu15(ss_qy15, t);
        ku = m.Kat;
        na = m.Zpmz();
        return (ku == 9 && na != 0) || (ku >= 600001 && ku <= 699998 && na <= 89999);
    }
    TCisloBoduK k;
    if (StrToCisloBodu12(t, k) != 0)
        return false;
    ku = k.c3.ku;
    na = k.c3.na;
    if (ku == 9)
        return na > 0;
    if (ku <= 9)
        return false;
    if (FieldLength < 7) // 10-digit numbers
        return ku < 100;
    const TXyzData0* d = List.XYZData();
    return ku <= 9999 && (ku % 10 == 0 || (d && d->CB_JinyOkres));
}

bool SkcNastav(TXyzObj0& List, int32_t ku, int32_t na) {
    TCisloBoduKM cb;
    if (List.SezTyp() == ss_qy15)
        cb.SetC15(MakeCisloBoduM(ku, List.KatToKupM(ku), na, 1));
    else
        cb.SetC12(MakeCisloBoduM2(-1, static_cast<uint16_t>(ku), static_cast<uint16_t>(na), 1, 0));
    if (List.Predcisli(cb) == List.Predcisli(List.Cb4SkupKM()))
        return false;
    List.SetCb4Skup(List.ToCisloK(cb));
    SkcDalsiVolne(List, cb);
    List.NovCbD = List.ToCisloK(cb);
    return true;
}

TCisloBoduKM SkcPrvniVolne(TXyzObj0& List) {
    TCisloBoduKM cb = List.Cb4SkupKM();
    List.SetVcbKM_1(cb);
    SkcDalsiVolne(List, cb);
    return cb;
}

void SkcDalsiVolne(TXyzObj0& List, TCisloBoduKM& cb) {
    while (List.FindBod(cb) >= 0 && List.NextCBod(cb)) {
    }
}

} // namespace tarvo
