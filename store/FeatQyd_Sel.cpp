// Feature selections of the catalogue: bit sets over feature numbers by range, kind, topology number,
// mask, names and boundary kind; the topology kinds of the area computations; the counting groups of
// line features; the lines editable in VFK edit mode; and the portable form of a selection by names.
#include "store/FeatQyd.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Inflate.h"
#include "store/DWorkObj_Hooks.h"       // ReposPorts
#include "store/DWorkObj_Repos.h"       // TDefTopoRec, TMProjSelObj

#include <zlib.h>

#include <cstring>
#include <string>

namespace tarvo {

namespace {

// Stands for a selection of every feature. SaveFBitsToZip writes it in place of the compressed
// names, and LoadFBitsFromZip looks for it before it tries to inflate.
constexpr uint8_t AllFeaturesMark[4] = {0x0A, 0xA0, 0x00, 0x00};
constexpr size_t MaxSelectionText = 999999;
constexpr uint32_t sfPk = 0x80;

// Empty pieces are skipped, so "A;;B" gives A and B, and a closing separator adds nothing. At the
// last piece end is clamped to the list's size, which puts start one past it and ends the loop.
template <class F> void ForEachName(std::string_view list, char sep, F f) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(sep, start), list.size());
        if (end > start)
            f(list.substr(start, end - start));
        start = end + 1;
    }
}

// Boundary lines by the state ITyp, for a line whose kind bits w1 share a bit with Pmask.
bool LineOfState(uint16_t ityp, uint16_t w1, uint16_t w2, bool p40, bool modEditVfk) {
    // States 0 to 3, 21 and 31 refuse lines by bits of w2, while 4 to 6 require one of several
    // bits. States 1, 2 and 21 choose their test by p40, which belongs to the query; 7 and 8
    // choose it by the kind bits of the line itself.
    switch (ityp) {
    case 0:
        return !(w2 & 0x320);
    case 1:
        return p40 ? !(w2 & 0x280) : !(w2 & 0x240);
    case 2:
    case 21:
        if (p40)
            return !(w2 & 0x100);
        // In VFK edit mode bit 0x40 rules a line out as well as 0x20.
        return modEditVfk ? !(w2 & 0x60) : !(w2 & 0x20);
    case 3:
        return !(w2 & 0x200);
    case 4:
        return w2 & 0x1E0;
    case 5:
        return w2 & 0x1A0;
    case 6:
        return w2 & 0x20;
    case 7:
        // Either half is enough. A line with w1 0x41 and w2 0x40 fails the first half (0x40 is in
        // 0x240) but passes the second (0x40 is not in 0x280), so it is taken.
        return ((w1 & 0x3F) && !(w2 & 0x240)) || ((w1 & 0x40) && !(w2 & 0x280));
    case 8:
        return ((w1 & 0x3F) && !(w2 & 0x240)) || ((w1 & 0x40) && !(w2 & 0x100));
    case 31:
        return !(w2 & 0x200) && !(w1 & 0x40);
    default:
        return false;
    }
}

// The state ITyp of a line chosen by its state bits alone.
bool LineOfStateBits(uint16_t ityp, uint16_t w2) {
    // Only bits 0x10 and 0x40 count here: state 0 wants neither, 1 and 2 want one particular bit,
    // 3 accepts either.
    switch (ityp) {
    case 0:
        return !(w2 & 0x50);
    case 1:
        return w2 & 0x10;
    case 2:
        return w2 & 0x40;
    case 3:
        return w2 & 0x50;
    default:
        return false;
    }
}

void MarkByFeatures(TDefTopoRec& t) {
    t.StatF |= sfDefined | sfFeat;
}

} // namespace

std::unique_ptr<TEBits> TFeatureQYD::CreateFBits() const {
    auto b = std::make_unique<TEBits>();
    // One bit more than there are features, because the feature at index i is kept at bit i + 1.
    b->SetSize(Count() + 1);
    return b;
}

void TFeatureQYD::ClarFBits(TEBits* B) {
    if (B)
        B->DeselectAll();
}

void TFeatureQYD::ResetFBits(TEBits& B) const {
    B.SetSize(Count() + 1);
    B.DeselectAll();
}

// The common loop of the selections by one condition. With Nulovat false the matches are added to
// the bits already set, and the set is not resized. The result tells only that there was a set to
// fill, not that a feature matched.
template <class P> bool TFeatureQYD::SetFBitsWhere(TEBits* B, bool Nulovat, P take) const {
    if (!B)
        return false;
    if (Nulovat)
        ResetFBits(*B);
    const auto feats = Features();
    for (size_t i = 0; i < feats.size(); ++i)
        if (take(feats[i]))
            B->SetBit(int32_t(i) + 1, true);
    return true;
}

bool TFeatureQYD::SetFBitsInt(uint16_t Mi, uint16_t Ma, TEBits* B) {
    return SetFBitsWhere(B, true, [&](const TFeatureRec& f) { return f.IDF >= Mi && f.IDF <= Ma; });
}

bool TFeatureQYD::SetFBits(uint16_t iMask, uint32_t Msk, TEBits* B) {
    // The bits are added without a reset, so the set must already have the size ResetFBits would
    // give it.
    if (!B || B->Size() != Count() + 1)
        return false;
    return SetFBitsWhere(B, false, [&](const TFeatureRec& f) { return f.TopN == iMask && (f.MskT.M & Msk); });
}

bool TFeatureQYD::SetFBitsTyp(TFeaTyp aTyp, TEBits* B, bool Nulovat) {
    return SetFBitsWhere(B, Nulovat, [&](const TFeatureRec& f) { return f.Typ == aTyp; });
}

bool TFeatureQYD::SetFBitsTopo(std::span<const uint16_t> iTop, TEBits* B, bool Nulovat) {
    return SetFBitsWhere(B, Nulovat, [&](const TFeatureRec& f) {
        // Zeros in iTop are skipped, so features with TopN 0 cannot be selected this way.
        for (uint16_t t : iTop)
            if (t != 0 && f.TopN == t)
                return true;
        return false;
    });
}

bool TFeatureQYD::SetFBitsArr(std::span<const uint16_t> arr, TEBits* B, bool Nulovat) {
    return SetFBitsWhere(B, Nulovat, [&](const TFeatureRec& f) {
        // As with iTop, a zero in arr selects nothing.
        for (uint16_t n : arr)
            if (n != 0 && f.IDF == n)
                return true;
        return false;
    });
}

int32_t TFeatureQYD::SetNamedBits(std::string_view NamA, TEBits& B) {
    int32_t found = 0;
    ForEachName(NamA, ';', [&](std::string_view name) {
        // A successful GotoName leaves the feature in FaFeat, so the catalogue's current feature
        // moves with each name found. Unknown names are passed over, and a name listed twice is
        // counted twice.
        if (GotoName(name)) {
            B.SetBit(FaFeat.IDF, true);
            ++found;
        }
    });
    return found;
}

bool TFeatureQYD::SetFBitsNamA1(std::string_view NamA, TEBits* B, bool Nulovat) {
    if (!B)
        return false;
    if (Nulovat)
        ResetFBits(*B);
    // The count is dropped: the caller gets true even when no name was found.
    SetNamedBits(NamA, *B);
    return true;
}

bool TFeatureQYD::SetFBitsNamA(TDefTopoRec* Topo, std::string_view NamA) {
    if (!Topo || !Topo->EBits)
        return false;
    // The record is put back to its defaults, so the pointer to the bit set is saved first and
    // restored afterwards.
    TEBits* bits = Topo->EBits;
    *Topo = TDefTopoRec{};
    Topo->EBits = bits;
    Topo->StatF = 0x14;
    Topo->Ityp = 33;
    ResetFBits(*bits);
    // When no name is known the record stays reset, with an empty set and without sfDefined.
    if (SetNamedBits(NamA, *bits) == 0)
        return false;
    Topo->StatF |= sfDefined;
    return true;
}

bool TFeatureQYD::SetFBitsLine(uint16_t ITyp, uint16_t Pmask, uint16_t Dmask, TDefTopoRec* Topo, uint16_t SpIDF) {
    if (!Topo || !Topo->EBits)
        return false;
    TEBits& b = *Topo->EBits;
    ResetFBits(b);
    Topo->Ityp = ITyp;
    // The 0x40 bit of the query changes the tests for states 1, 2 and 21 for every line, and also
    // decides below whether sfPk may be set.
    const bool p40 = Pmask & 0x40;
    bool result = false, pkTaken = false;
    const auto feats = Features();
    for (size_t i = 0; i < feats.size(); ++i) {
        const TFeatureRec& f = feats[i];
        if (f.Typ != Fea_Line || f.TopN != 1)
            continue;
        const uint16_t w1 = f.MskT.w1(), w2 = f.MskT.w2();
        bool take = false;
        // With a Pmask the line must share a kind bit with it, fit the state and, if Dmask is
        // given, share a bit of w2 with that. Without a Pmask, w2 less bits 0x10 and 0x40 must
        // equal Dmask, and those two bits are judged by ITyp: Dmask 0x100 with ITyp 1 takes w2
        // 0x110 but not 0x100. With both masks zero no line is taken.
        if (Pmask != 0)
            take = (w1 & Pmask) && LineOfState(ITyp, w1, w2, p40, ModEditVFK) && (Dmask == 0 || (w2 & Dmask));
        else if (Dmask != 0)
            take = uint16_t(w2 & ~0x50) == Dmask && LineOfStateBits(ITyp, w2);
        if (!take)
            continue;
        b.SetBit(int32_t(i) + 1, true);
        result = true;
        pkTaken |= (w1 & 0x40) != 0;
    }
    // sfPk needs both: a query that asked for 0x40 and at least one taken line that carries it.
    if (p40 && pkTaken)
        Topo->StatF |= sfPk;
    else
        Topo->StatF &= ~sfPk;
    // SpIDF is added whatever its kind, and it makes the call succeed even when no boundary line
    // matched.
    if (SpIDF != 0) {
        b.SetBit(SpIDF, true);
        result = true;
    }
    if (result)
        MarkByFeatures(*Topo);
    return result;
}

bool TFeatureQYD::SetFBitsLineArr(uint16_t ITyp, uint16_t Pmask, uint16_t Dmask, TDefTopoRec* Topo,
                                  std::span<const uint16_t> arr) {
    if (!Topo || !Topo->EBits)
        return false;
    // The boundary lines must come first because SetFBitsLine clears the set; the listed features
    // are then added with Nulovat false. Its result is ignored, so true is returned even if
    // nothing was selected.
    SetFBitsLine(ITyp, Pmask, Dmask, Topo, 0);
    SetFBitsArr(arr, Topo->EBits, false);
    return true;
}

int32_t TFeatureQYD::NastavTopo(int32_t Typ, TDefTopoRec* Topo1, int32_t& FTypPloch, bool& JePkStav, bool& JeBon,
                                bool& JeZabStavba) {
    // Returns 0 when the kind was handled, -1 for a missing record, an unknown Typ or a chooser
    // that is absent or declines, and -2 when anything throws.
    try {
        JeBon = false;
        JeZabStavba = false;
        if (!Topo1)
            return -1;
        Topo1->StatF = 0;
        TEBits* bits = Topo1->EBits;
        // The area type s serves also as the line state ITyp. SetFBitsLine copes with a record
        // without a bit set, so FTypPloch and JePkStav are set in that case too.
        auto lines = [&](uint16_t s, uint16_t m, bool pk) {
            FTypPloch = s;
            SetFBitsLine(s, m, 0, Topo1, 0);
            JePkStav = pk;
        };
        // Fills the bits directly and not through SetFBitsNamA, which would reset the whole record
        // and fail when no name is known.
        auto named = [&](std::string_view names) {
            if (bits) {
                ResetFBits(*bits);
                SetNamedBits(names, *bits);
            }
        };
        switch (Typ) {
        case 0:
            lines(2, 0x3F, false);
            break;
        case 1:
            lines(2, 0x40, true);
            break;
        case 2:
        case 14:
            lines(1, 0x3F, false);
            break;
        case 3:
            lines(1, 0x40, true);
            break;
        case 4:
            lines(3, 0x7F, true);
            break;
        case 5:
            lines(3, 0x3F, false);
            break;
        case 6:
            lines(3, 0x40, false);
            break;
        case 7:
            lines(2, 0x80, false);
            break;
        case 8:
            FTypPloch = 2;
            JeBon = true;
            JePkStav = false;
            if (bits) {
                // The reset also gives the set the size that SetFBits insists on.
                ResetFBits(*bits);
                SetFBits(3, 1, bits);
            }
            break;
        case 9:
            FTypPloch = 2;
            JeBon = true;
            JePkStav = false;
            named("Bonity;Bonity_Nh;Bonitní díly");
            break;
        case 10:
        case 11:
        case 12: {
            TFeatChooserAnswer a;
            // When the chooser is absent or declines, StatF has already been zeroed, while
            // FTypPloch and JePkStav still hold the caller's values.
            const auto& choose = ReposPorts().VybFeat;
            if (!choose || !choose(*this, *Topo1, a))
                return -1;
            JeBon = a.JeBon;
            JeZabStavba = a.JeZabStavba;
            FTypPloch = a.TypObjektu;
            // Kind 10 takes the chooser's Zjed, 11 gives false and 12 gives true.
            JePkStav = Typ == 10 ? a.Zjed : Typ == 12;
            break;
        }
        case 13:
            JePkStav = false;
            named("x_1;x_2");
            break;
        case 15:
            FTypPloch = 1;
            JePkStav = false;
            named("rozh.kultur");
            break;
        case 16:
            FTypPloch = 1;
            JePkStav = false;
            named("Bonity");
            break;
        case 17:
            FTypPloch = 1;
            JePkStav = false;
            named("Bř.věcné");
            break;
        // Keeps the bits, FTypPloch and JePkStav as they came in; only the flags are renewed
        // below.
        case 333:
            break;
        default:
            return -1;
        }
        // The PK mark follows the kind; the feature chooser leaves it as it set it.
        if (Typ == 1 || Typ == 3 || Typ == 4 || Typ == 6)
            Topo1->StatF |= sfPk;
        else if (Typ < 10 || Typ > 12)
            Topo1->StatF &= ~sfPk;
        // Done even if the selection came out empty, so a result of 0 does not promise that a
        // feature was found.
        MarkByFeatures(*Topo1);
        return 0;
    } catch (...) {
        return -2;
    }
}

int32_t TFeatureQYD::NastavTopoProj(TMProjSelObj* proj, TDefTopoRec* Topo1, int32_t& FTypPloch, bool& JePkStav,
                                    bool& JeBon, bool& JeZabStavba) {
    JeBon = JePkStav = JeZabStavba = false;
    FTypPloch = -1;
    if (!Topo1)
        return -1;
    // StatF is replaced and not extended, so flags from an earlier selection by features do not
    // survive. EBits is not touched.
    Topo1->StatF = sfDefined | sfProj;
    Topo1->EProj = proj;
    return 0;
}

void TFeatureQYD::InitIsEdLineVFK() {
    // The whole number range is opened first; the named features below are added to it, wherever
    // their numbers lie.
    for (int32_t n = 1; n <= 2944; ++n)
        IsEdLineVFK.SetBit(n, true);
    struct TNamed {
        const char* name;
        uint16_t* keep;
    };
    // Where a member is given, the feature's number is remembered in it; with nullptr the feature
    // is only marked editable. A name the catalogue lacks leaves its member unchanged.
    const TNamed named[] = {{"Břem_1", &br_1},        {"Břem_2", nullptr},       {"Břem_3", nullptr},
                            {"Břem_4", nullptr},      {"Břem_5", nullptr},       {"Břem_6", &br_6},
                            {"Bř.věcné", &br_v},      {"Chrán. území", &chra}, {"Ochran. pásmo", &ochr},
                            {"Bonity", &bona}};
    for (const TNamed& n : named) {
        if (!GotoName(n.name))
            continue;
        IsEdLineVFK.SetBit(FaFeat.IDF, true);
        if (n.keep)
            *n.keep = FaFeat.IDF;
    }
}

std::string TFeatureQYD::GetBitsHint(const TEBits* B) const {
    std::string s;
    if (!B)
        return s;
    const auto feats = Features();
    // The size test allows for a set made when the catalogue had fewer features. Names are held in
    // the ANSI code page and converted to UTF-8 for the hint.
    for (size_t i = 0; i < feats.size(); ++i)
        if (int32_t(i) + 1 < B->Size() && B->GetBit(int32_t(i) + 1))
            s += AnsiToUtf8(feats[i].Name.Str()) + ";";
    return s;
}

std::vector<uint8_t> TFeatureQYD::SaveFBitsToZip(const TEBits* B) const {
    if (!B)
        return {};
    std::string text;
    bool all = true, any = false;
    const auto feats = Features();
    for (size_t i = 0; i < feats.size(); ++i) {
        const bool on = int32_t(i) + 1 < B->Size() && B->GetBit(int32_t(i) + 1);
        all &= on;
        any |= on;
        // Names and not numbers are stored, so the selection can be read into a catalogue that
        // numbers its features differently.
        if (on)
            text += feats[i].Name.Str() + "\n";
    }
    // Must precede the test of all, which stays true for a catalogue without features.
    if (!any)
        return {};
    if (all)
        return {std::begin(AllFeaturesMark), std::end(AllFeaturesMark)};
    // compressBound gives the largest size the result can have. compress2 takes len as the room
    // available and returns the bytes used in it, to which the buffer is then cut.
    uLongf len = compressBound(uLong(text.size()));
    std::vector<uint8_t> z(len);
    if (compress2(z.data(), &len, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9) != Z_OK)
        return {};
    z.resize(len);
    return z;
}

std::unique_ptr<TEBits> TFeatureQYD::LoadFBitsFromZip(std::span<const uint8_t> buf) {
    // The mark selects every feature the catalogue has now, even if it had fewer when the
    // selection was saved.
    if (buf.size() == sizeof AllFeaturesMark && std::memcmp(buf.data(), AllFeaturesMark, sizeof AllFeaturesMark) == 0) {
        auto b = CreateFBits();
        b->SelectAll();
        return b;
    }
    std::string text;
    if (buf.empty() || platform::InflateLimited(buf, MaxSelectionText, text) != platform::TInflate::Done)
        return nullptr;
    std::unique_ptr<TEBits> b;
    ForEachName(text, '\n', [&](std::string_view name) {
        // The stored names are ANSI while GotoName is given UTF-8, hence the conversion. Names
        // this catalogue does not know are skipped.
        if (!GotoName(AnsiToUtf8(name)))
            return;
        // The set is made at the first known name, so a text without one gives nullptr and not an
        // empty set.
        if (!b)
            b = CreateFBits();
        // iFeat is the zero-based index of the feature just found, so this is the same bit that
        // SaveFBitsToZip reads.
        b->SetBit(iFeat + 1, true);
    });
    return b;
}

void TFeatureQYD::CountKn_Pa_Qy(int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4, int32_t& n5, int32_t& n6,
                                int32_t& n7) const {
    n1 = n2 = n3 = n4 = n5 = n6 = n7 = 0;
    const bool lpis = ReposPorts().LpisMode;
    for (const TFeatureRec& f : Features()) {
        if (f.Typ != Fea_Line)
            continue;
        // Lines with a TopN outside these groups, such as 15, are not counted. TopN 7, and TopN 0
        // under the name "Line ERR", join n3 only in LPIS mode.
        const uint16_t t = f.TopN;
        if (t == 1)
            ++n1;
        else if (t == 2 || t == 3)
            ++n2;
        else if (t == 4 || (lpis && (t == 7 || (t == 0 && f.Name.Str() == "Line ERR"))))
            ++n3;
        else if (t == 5)
            ++n4;
        else if (t == 6)
            ++n5;
        else if (t >= 8 && t <= 14)
            ++n6;
        else if (t == 16)
            ++n7;
    }
}

} // namespace tarvo
