/*
 * Keeps parcels read from the cadastre web pages as fixed-size rows sorted by a four-part key,
 * with their texts apart in a pool that the rows point into by index. AddRec turns one page result
 * into a row, and LoadStateBytes brings rows and pool from a state file, completing rows of older
 * layouts on the way. The exports fetch texts through Text, which converts them to UTF-8. A row
 * makes sense only with the pool it was made for, so code that moves rows between lists must
 * re-index their texts, as the appending load does.
 */
#include "webviewing/KnCuCSV.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Catalog.h" // mp_KATUZE
#include "foundation/DbfUtil.h"         // TXbaseStruct
#include "foundation/DSysUtil_Parcels.h" // MakeCentrIndex2, ParcTypeToZdpSk, KuPuvOfType
#include "foundation/DSysUtil_Text.h"    // AnsiQuotedStr, UpperAsciiA, WholeNumberA
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "webviewing/NahlizeniDoKn.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

constexpr const char* NeznamyObsah = "Neznámý obsah HTML !!";

// The record lengths of the older state versions 1, 2 and 3.
constexpr std::array<int32_t, 3> StareDelky = {84, 88, 114};

// Text that is no whole number gives 0, which for KU marks the row as unusable.
int32_t CeleCislo(const std::string& s) { return WholeNumberA(TrimA(s)).value_or(0); }

std::string Uvozene(const std::string& s) { return AnsiQuotedStr(s, '"'); }

std::string Nahrad(std::string s, char a, char b) {
    std::replace(s.begin(), s.end(), a, b);
    return s;
}

// Zero becomes an empty cell, so an export shows no number where the parcel has none.
TVariant NebPrazdne(int32_t v) { return v == 0 ? TVariant{} : TVariant{int64_t{v}}; }

// Every text index of a row, for checking and re-indexing; the fields are unaligned.
constexpr std::array<size_t, 19> Texty = {
    offsetof(TFKnCuCSVRec, iBud), offsetof(TFKnCuCSVRec, iDruh), offsetof(TFKnCuCSVRec, iOchr),
    offsetof(TFKnCuCSVRec, iTypParc), offsetof(TFKnCuCSVRec, iUrcVym), offsetof(TFKnCuCSVRec, iMapList),
    offsetof(TFKnCuCSVRec, iVyuzParc), offsetof(TFKnCuCSVRec, iVlast), offsetof(TFKnCuCSVRec, iAdres),
    offsetof(TFKnCuCSVRec, iPodil), offsetof(TFKnCuCSVRec, iSprav), offsetof(TFKnCuCSVRec, iSAdres),
    offsetof(TFKnCuCSVRec, iSPodil), offsetof(TFKnCuCSVRec, iBpjK), offsetof(TFKnCuCSVRec, iBpjP),
    offsetof(TFKnCuCSVRec, iOmez), offsetof(TFKnCuCSVRec, iJine), offsetof(TFKnCuCSVRec, iInfoRizeni),
    offsetof(TFKnCuCSVRec, iRezerva)};
// Each index is copied out, handed to f by reference and copied back, so f may change it. The
// detour through memcpy is needed because the packed record leaves these fields unaligned, and an
// int32_t& must not be bound to them directly.
template <class F> void ProTexty(TFKnCuCSVRec& r, F f) {
    auto* b = reinterpret_cast<unsigned char*>(&r);
    for (size_t o : Texty) {
        int32_t t;
        std::memcpy(&t, b + o, sizeof t);
        f(t);
        std::memcpy(b + o, &t, sizeof t);
    }
}

// An older row completed to the present layout; Poradi is its place in the file (1-based).
void DoplnStary(TFKnCuCSVRec& r, int32_t Verze, int32_t Poradi, TMemPAnsiCharArray& txt) {
    // Versions 1 and 2 end at byte 84 or 88, before KU_P and the fields behind it, so these are
    // set here, the group, land registry kind and original area being derived from ParSku. Version
    // 3 already holds them up to iJine, which ends at byte 114.
    if (Verze < 3) {
        r.ParDil = r.nBPJ = r.nOchr = r.nOmez = r.nJine = 0;
        r.iOmez = r.iJine = -1;
        uint8_t zdp = 0, sk = 0;
        ParcTypeToZdpSk(r.ParSku, zdp, sk);
        r.SK12 = sk;
        r.ZDP = zdp;
        r.KU_P = KuPuvOfType(r.ParSku, 0);
    }
    // Done for all three old versions, replacing any stored count. Index 0 is the blank text at
    // the head of the pool, so only a higher index counts as a real entry.
    r.nOchr = r.iOchr > 0 ? 1 : 0;
    const std::string bpj = r.iBpjK > 0 ? txt.GetString(r.iBpjK) : std::string();
    // The count follows from the separators: "a|b|c" has two of them and gives 3.
    r.nBPJ = bpj.empty() ? 0 : uint16_t(std::count(bpj.begin(), bpj.end(), '|') + 1);
    r.nInfoRizeni = r.nRezerva = 0;
    r.iInfoRizeni = r.iRezerva = -1;
    r.ParId = -1;
    r.PorVyberu = Poradi;
    // Old rows may carry a failure only as the wording of the owner text. Such a row gets the
    // error mark here, and this must come before the owner count is limited, since rows with the
    // mark are exempt from that.
    if (r.KU != 0 && r.nVlast != NVlastChyba) {
        const std::string v = UpperAsciiA(txt.GetString(r.iVlast));
        if (v.find("NEBYLA NALEZENA") != std::string::npos || v.find("HTML") != std::string::npos)
            r.nVlast = NVlastChyba;
    }
}

// The items of a "|"-separated text: none for an empty one.
int32_t Polozek(const std::string& s) {
    // An empty text has no items here, while KnPolozky returns one empty item for it.
    return s.empty() ? 0 : int32_t(std::count(s.begin(), s.end(), '|')) + 1;
}

// A count of owners or administrators no higher than the items of their text (an empty text has none).
uint16_t Pocet(int64_t n, const std::string& s) {
    // The ceiling of 65534 keeps a count from ever equalling NVlastChyba. With n = 5 and the text
    // "A|B" the result is 2, and a negative n gives 0.
    return uint16_t(std::clamp<int64_t>(n, 0, std::min(Polozek(s), 65534)));
}

} // namespace

// The comparison must be set before the first GotoKey or InsertRecord, as both depend on the order
// of the rows. The blank text goes in first, so that a row whose indexes are zero still points to
// an existing text.
TKnCuCSVData::TKnCuCSVData() : Mwr(sizeof(TFKnCuCSVRec), 0, 64) {
    Mwr.SetComp(MethodComp(*this, &TKnCuCSVData::Porovnej));
    Txt.AddString(" ");
}

// The key is area, number group, parcel number and subdivision, compared in that order. ParDil and
// KU_P are not in it, so parcels that differ only in those count as the same row. The records are
// copied first because their addresses need not be aligned.
CompareType TKnCuCSVData::Porovnej(const void* a, const void* b) const {
    TFKnCuCSVRec x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    const auto k = [](const TFKnCuCSVRec& r) { return std::array<int64_t, 4>{r.KU, r.ParSku, r.ParCis, r.ParPod}; };
    return k(x) < k(y) ? -1 : k(y) < k(x) ? 1 : 0;
}

// Converts from the pool's code page on each call; an index of -1, meaning no text, gives an empty
// string.
std::string TKnCuCSVData::Text(int32_t index) { return index < 0 ? std::string() : AnsiToUtf8(Txt.GetString(index)); }

bool TKnCuCSVData::AddRec(const TNahlizeniDoKnCuzk& n, int64_t ParId, int32_t& Index) {
    Index = -1;
    if (n.Res.empty() && n.LabErr.empty())
        return false;
    TFKnCuCSVRec wr;
    ProTexty(wr, [](int32_t& t) { t = 0; }); // the work record starts all zero
    wr.ParId = ParId;
    wr.KU = CeleCislo(n.txt_ku);
    wr.ParSku = uint16_t(CeleCislo(n.txt_Skup));
    wr.ParCis = CeleCislo(n.txt_parcis);
    wr.ParPod = uint16_t(CeleCislo(n.txt_parpod));
    wr.ParDil = uint16_t(CeleCislo(n.txt_ParDil));
    // A failed reading still makes a row under its parcel key, with the message in place of the
    // owners. The remaining text indexes stay 0, the blank text, and LV stays 0, so the exports
    // treat the row as one without owners.
    if (!n.LabErr.empty()) {
        wr.iVlast = Add(n.LabErr);
        wr.nVlast = NVlastChyba;
    } else {
        wr.LV = CeleCislo(n.CisLV);
        wr.Vymera = n.Vymera;
        wr.iTypParc = Add(n.TypParc);
        wr.iUrcVym = Add(n.UrcVym);
        wr.iMapList = Add(n.MapList);
        wr.iVyuzParc = Add(n.VyuzParc);
        wr.iBud = Add(n.Budova);
        wr.iDruh = Add(n.DruhPoz);
        wr.nOchr = uint16_t(n.nOchr);
        wr.iOchr = Add(n.Ochrana);
        // Limited by the text itself, so that later loops over nVlast cannot run past the names.
        wr.nVlast = Pocet(n.nVlast, n.Vlast);
        wr.iVlast = Add(n.Vlast);
        wr.iAdres = Add(n.Adres);
        wr.iPodil = Add(n.Podil);
        wr.nSprav = Pocet(n.nSprav, n.Spravce);
        wr.iSprav = Add(n.Spravce);
        wr.iSAdres = Add(n.SAdres);
        wr.iSPodil = Add(n.SPodil);
        wr.nBPJ = uint16_t(n.nBPJ);
        wr.iBpjK = Add(n.BpjK);
        wr.iBpjP = Add(n.BpjP);
        wr.KU_P = n.I_KU_Puv;
        wr.ZDP = uint16_t(n.I_ZDP);
        wr.SK12 = uint16_t(n.I_SK12);
        wr.nOmez = uint16_t(n.nOmez);
        wr.iOmez = Add(n.OmezVla);
        wr.nJine = uint16_t(n.nJine);
        wr.iJine = Add(n.JineZap);
        wr.iInfoRizeni = Add(n.InfoRizeni);
        wr.nInfoRizeni = wr.iInfoRizeni >= 0 ? 1 : 0;
    }
    wr.iRezerva = -1;
    // The key fields are already filled, so the work record serves as the search key. Overwriting
    // in place is possible because an equal key leaves the order of the rows unchanged; PorVyberu
    // has to be fetched before the copy, which would otherwise wipe it out.
    if (Mwr.GotoKey(&wr)) {
        Index = Mwr.CurRec();
        wr.PorVyberu = Row(Index)->PorVyberu;
        std::memcpy(Row(Index), &wr, sizeof wr);
        return false;
    }
    wr.PorVyberu = Count() + 1;
    Mwr.InsertRecord(&wr);
    // The insertion puts the row where its key belongs, not at the end, so its place has to be
    // looked up. Rows behind it move, which makes indexes remembered from before unreliable.
    Mwr.GotoKey(&wr);
    Index = Mwr.CurRec();
    return true;
}

// The blank text is put back at once, since rows added later again start with zero indexes.
void TKnCuCSVData::Clear() {
    Mwr.Count0();
    Txt.Clear();
    Txt.AddString(" ");
}

// An index outside the list is ignored. Only the row goes; its texts stay in the pool, where other
// rows may refer to them.
void TKnCuCSVData::Delete(int32_t i) {
    if (i >= 0 && i < Count())
        Mwr.DelRec(i, 1);
}

int32_t TKnCuCSVData::DeleteUnknown() {
    // The text is searched for once and the rows are then compared by index, without reading their
    // texts.
    const int32_t t = Txt.FindStrW(NeznamyObsah);
    int32_t n = 0;
    if (t < 0)
        return 0;
    // Going from the end means that a removal shifts only rows already examined.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (Row(i)->iVlast == t) {
            Mwr.DelRec(i, 1);
            ++n;
        }
    return n;
}

// Everything is put together in memory and reaches the file in one step at the end. The header is
// 128 bytes with three words set and the rest zero, then come the rows and then the pool, the
// order in which LoadStateBytes reads them.
void TKnCuCSVData::SaveState(const std::string& FileName) {
    TEMemoryStream s("$.$", fmCreate);
    std::array<uint16_t, KniHlavicka / 2> h{};
    h[0] = KniZnacka1;
    h[1] = KniVerze;
    h[2] = KniZnacka2;
    s.WriteBuffer(h.data(), KniHlavicka);
    Mwr.SaveToStream(s);
    Txt.SaveToStream(s);
    s.SaveToFile(FileName);
}

bool TKnCuCSVData::LoadState(const std::string& FileName, bool Append) {
    return LoadStateBytes(platform::ReadWholeFile(FileName), Append);
}

bool TKnCuCSVData::LoadStateBytes(const std::string& Bytes, bool Append) {
    std::array<uint16_t, 3> h;
    if (Bytes.size() < sizeof h)
        return false;
    std::memcpy(h.data(), Bytes.data(), sizeof h);
    // Both marks must fit before anything else is looked at; until now nothing of the list has
    // been touched.
    if (h[0] != KniZnacka1 || h[2] != KniZnacka2)
        return false;
    // The blocks are read from one memory stream of at most 2 GiB.
    if (Bytes.size() < size_t(KniHlavicka) || Bytes.size() - KniHlavicka > size_t(INT32_MAX))
        throw platform::EReadError("Soubor stavu informací z KN je poškozen");
    const int32_t verze = h[1];
    const bool stara = verze >= 1 && verze <= 3;
    // A version outside 1 to 3 is read with the present length of 134 bytes. The length stored
    // with the table is compared below, so a file whose rows have another size is refused.
    const int32_t delka = stara ? StareDelky[size_t(verze - 1)] : int32_t(sizeof(TFKnCuCSVRec));
    TEMemoryStream s("$.$", fmCreate);
    s.WriteBuffer(Bytes.data() + KniHlavicka, int32_t(Bytes.size() - KniHlavicka));
    s.SetPosition(0);
    TMemRec radky(uint16_t(delka), 0, 64);
    TMemPAnsiCharArray txt;
    const bool tabulka = radky.LoadFromStream(s) && radky.LenRec() == delka;
    // The start of the pool is remembered because a replacing load reads it a second time, then
    // into the list's own Txt.
    const int64_t poolPos = s.Position();
    if (!tabulka || !txt.LoadFromStream(s))
        throw platform::EReadError("Soubor stavu informací z KN je poškozen");
    // Widens the old rows to the present size, so that each can be copied below as a whole record.
    radky.ChangeRecSize(sizeof(TFKnCuCSVRec));
    const int32_t nTxt = txt.Count();
    std::vector<TFKnCuCSVRec> nove;
    nove.reserve(size_t(radky.Count()));
    for (int32_t i = 0; i < radky.Count(); ++i) {
        TFKnCuCSVRec r;
        std::memcpy(&r, radky.GetRecPtr(i), sizeof r);
        bool ok = true;
        // An index must be -1 or lie in the file's pool and lead to a text. The check comes before
        // DoplnStary and Pocet, which already fetch texts by these indexes.
        ProTexty(r, [&](int32_t& t) { ok = ok && (t == -1 || (t >= 0 && t < nTxt && txt.GetPChar(t))); });
        if (!ok)
            throw platform::EReadError("Soubor stavu informací z KN je poškozen");
        if (stara)
            DoplnStary(r, verze, i + 1, txt);
        // No more owners and administrators than their texts hold.
        if (r.nVlast != NVlastChyba)
            r.nVlast = Pocet(r.nVlast, txt.GetString(r.iVlast));
        r.nSprav = Pocet(r.nSprav, txt.GetString(r.iSprav));
        nove.push_back(r);
    }
    // The list's index of each of the file's texts, looked up once (-2 not yet).
    std::vector<int32_t> doListu(Append ? size_t(nTxt) : 0, -2);
    // From here on the list itself changes. All checks that raise EReadError have run on local
    // copies above, which is how a damaged file leaves the list as it was.
    if (!Append) {
        // The file's own pool, so that the rows keep their indexes.
        s.SetPosition(poolPos);
        Txt.LoadFromStream(s);
        Mwr.Count0();
    }
    for (TFKnCuCSVRec& r : nove) {
        // A key already present wins: in appending that is the list's own row, and in a replacing
        // load the first of several equal rows in the file.
        if (Mwr.GotoKey(&r))
            continue;
        if (Append)
            ProTexty(r, [&](int32_t& t) {
                if (t < 0)
                    return;
                // Several rows may share a text, so its new index is kept after the first use. If
                // file text 7 became 40 in this pool, each later 7 turns into 40 without another
                // AddString.
                int32_t& m = doListu[size_t(t)];
                if (m == -2)
                    m = Txt.AddString(txt.GetString(t));
                t = m;
            });
        Mwr.InsertRecord(&r);
    }
    return true;
}

std::string TKnCuCSVData::ParcelListText() {
    std::string out;
    // Zero is written as an empty field, so the separators stay. KU 700001, group 2 and number 15
    // with nothing more give "700001;2;15;;;;".
    const auto nebo = [](int32_t v) { return v == 0 ? std::string() : std::to_string(v); };
    for (int32_t i = 0; i < Count(); ++i) {
        const TFKnCuCSVRec& r = *Row(i);
        if (r.KU != 0)
            out += platform::Format("%d;%d;%d;%s;%s;%s;%s",
                          {r.KU, int32_t(r.SK12), r.ParCis, nebo(r.ParPod), nebo(r.ParDil), nebo(r.ZDP),
                           nebo(r.KU_P < 0 ? 0 : r.KU_P)}) +
                   "\r\n";
    }
    return out;
}

// The names must keep the order and number of the cells built in ExportLines: 14 for Excel2 and 23
// for the other two.
TVarArray TKnCuCSVData::ExportHeader(TKnExport Kind) {
    static const std::vector<const char*> plne = {
        "Poradi", "KuCis",  "ParSku",   "ParCis", "ParPod",  "TypParc", "Vymera", "UrčVým",
        "DruhPoz", "VyužParc", "Ochr",  "Budova", "MapList", "LV",      "Vlastnik", "Podíl",
        "Adresa1", "Adresa2", "BpjKod", "BpjVym", "OmezVla", "JineZap", "InfoRizeni"};
    static const std::vector<const char*> kratke = {"pč",     "KuCis", "ParSku",  "ParCis",  "ParPod",
                                                    "Vymera", "LV",    "DruhPoz", "Ochr",    "Budova",
                                                    "Vlastnik", "Podíl", "Adresa1", "Adresa2"};
    std::vector<TVariant> l;
    for (const char* c : Kind == TKnExport::Excel2 ? kratke : plne)
        l.emplace_back(std::string(c));
    return {l};
}

// Returns one line per owner, except for Excel3 and for rows without owners, which give a single
// line. Each line consists of the parcel's cells, four cells for the owner and, outside Excel2,
// five closing cells.
TVarArray TKnCuCSVData::ExportLines(TKnExport Kind, const TFKnCuCSVRec& r) {
    const auto q = [this](int32_t i) { return TVariant{Uvozene(Text(i))}; };
    const TVariant nic{std::string("\"\"")};
    std::vector<TVariant> zaklad;
    if (Kind == TKnExport::Excel2) {
        // Puts the parcel together for reading: group 2, number 15 and subdivision 3 give
        // "2/15/3", and without a subdivision "2/15".
        std::string pc = platform::Format("%d/%d", {int32_t(r.ParSku), r.ParCis});
        if (r.ParPod != 0)
            pc = platform::Format("%s/%d", {pc, int32_t(r.ParPod)});
        zaklad = {pc,        NebPrazdne(r.KU), int64_t{r.ParSku}, int64_t{r.ParCis}, NebPrazdne(r.ParPod),
                  int64_t{r.Vymera}, int64_t{r.LV}, q(r.iDruh), q(r.iOchr), q(r.iBud)};
    } else {
        zaklad = {int64_t{r.PorVyberu}, NebPrazdne(r.KU), int64_t{r.ParSku}, int64_t{r.ParCis},
                  NebPrazdne(r.ParPod), q(r.iTypParc), int64_t{r.Vymera}, q(r.iUrcVym), q(r.iDruh),
                  q(r.iVyuzParc), q(r.iOchr), q(r.iBud), q(r.iMapList), int64_t{r.LV}};
    }
    // The columns after the owner's four.
    const auto konec = [&](std::vector<TVariant>& l, bool bpj) {
        // Excel2 ends with the owner's cells. With bpj false the cells are still filled with
        // blanks, so the columns stay aligned with the header.
        if (Kind == TKnExport::Excel2)
            return;
        l.push_back(bpj ? TVariant{Text(r.iBpjK)} : TVariant{std::string()});
        l.push_back(bpj ? TVariant{Text(r.iBpjP)} : TVariant{std::string()});
        l.push_back(bpj ? q(r.iOmez) : nic);
        l.push_back(bpj ? q(r.iJine) : nic);
        l.push_back(q(r.iInfoRizeni));
    };
    TVarArray out;
    // The whole lists go into single cells with their separators. The slash in shares is replaced,
    // so "1/2" is written as "1\2".
    if (Kind == TKnExport::Excel3) {
        std::vector<TVariant> l = zaklad;
        l.insert(l.end(), {q(r.iVlast), TVariant{Uvozene(Nahrad(Text(r.iPodil), '/', '\\'))}, q(r.iAdres), nic});
        konec(l, r.nVlast != NVlastChyba);
        out.push_back(std::move(l));
        return out;
    }
    // Without a sheet or owners there is nothing to split, so one line carries the owner text as
    // it is; for an error row that is the message.
    if (r.LV == 0 || r.nVlast == 0 || r.nVlast == NVlastChyba) {
        std::vector<TVariant> l = zaklad;
        l.insert(l.end(), {q(r.iVlast), nic, nic, nic});
        konec(l, false);
        out.push_back(std::move(l));
        return out;
    }
    // The lists run in parallel: item k of each belongs to owner k. A list that is too short
    // yields empty strings through at.
    const std::vector<std::string> jm = KnPolozky(Text(r.iVlast)), adr = KnPolozky(Text(r.iAdres)),
                                   pod = KnPolozky(Text(r.iPodil)), sj = KnPolozky(Text(r.iSprav)),
                                   sadr = KnPolozky(Text(r.iSAdres));
    const auto at = [](const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); };
    size_t spravce = 0; // the administrators are taken in turn
    for (size_t k = 0; k < std::min(size_t(r.nVlast), jm.size()); ++k) {
        const std::string j = at(jm, k);
        std::vector<TVariant> l = zaklad;
        l.push_back(Uvozene(j));
        l.push_back(Uvozene(Nahrad(at(pod, k), '/', '|')));
        l.push_back(Uvozene(j + "," + at(adr, k)));
        // With as many administrators as owners each owner takes the next one. Otherwise they go
        // only to names containing "Česká " or " kraj": of two owners and one administrator, the
        // owner named "Česká republika" gets it and the other an empty cell.
        const bool sSpravcem = r.nSprav > 0 && (r.nSprav == r.nVlast || j.find("Česká ") != std::string::npos ||
                                                j.find(" kraj") != std::string::npos);
        if (sSpravcem && spravce < sj.size()) {
            l.push_back(Uvozene(sj[spravce] + "," + at(sadr, spravce)));
            ++spravce;
        } else {
            l.push_back(nic);
        }
        konec(l, true);
        out.push_back(std::move(l));
    }
    return out;
}

// The owners: a line each "name; address" for two and more, else the whole texts.
std::string TKnCuCSVData::Vlastnici(const TFKnCuCSVRec& r) {
    const std::string jm = Text(r.iVlast), adr = Text(r.iAdres);
    if (r.nVlast < 2 || r.nVlast == NVlastChyba)
        return jm + "; " + adr;
    const std::vector<std::string> j = KnPolozky(jm), a = KnPolozky(adr);
    std::string out;
    // The number of lines follows the names in the text, not nVlast; a name without an address
    // keeps its "; ".
    for (size_t k = 0; k < j.size(); ++k)
        out += (k ? "\r\n" : "") + j[k] + "; " + (k < a.size() ? a[k] : std::string());
    return out;
}

void TKnCuCSVData::ExportNyspa(const std::string& FileName, const std::function<int32_t(const std::string&)>& DruhKod,
                               const std::function<int32_t(const std::string&)>& VyuzKod) {
    TXbaseStruct s;
    // The order of these fields is that of hodnoty below, since values are set by position. Adding
    // a field here needs a value at the same place there.
    s.AddPolA({mp_KATUZE, mp_PARSKU9, mp_ZDPAZE, mp_SK12, mp_PARCIS, mp_PARPOD, mp_PARDIL, mp_KATUZE_PUV, mp_DRUHPOZ,
               mp_KVALITA, mp_VYMERA, mp_NEMOCHR, mp_NEMVYUZ, mp_LVCIS});
    s.AddPol("Vlastnici", 'M', 0, 0);
    platform::TDbfWriter w(s.DbfFields(), LangDriverWin1250);
    // The text is trimmed first, as an unset index 0 yields a blank rather than an empty text. A
    // missing function also gives 0.
    const auto kod = [](const std::function<int32_t(const std::string&)>& f, const std::string& t) {
        return TrimA(t).empty() || !f ? 0 : f(t);
    };
    for (int32_t i = 0; i < Count(); ++i) {
        const TFKnCuCSVRec r = *Row(i);
        if (r.KU == 0)
            continue;
        const int64_t hodnoty[] = {r.KU,
                                   r.ParSku,
                                   r.ZDP,
                                   r.SK12,
                                   r.ParCis,
                                   r.ParPod,
                                   r.ParDil,
                                   r.KU_P < 0 ? 0 : r.KU_P,
                                   kod(DruhKod, Text(r.iDruh)),
                                   UrcVymKod(Text(r.iUrcVym)),
                                   r.Vymera,
                                   0,
                                   kod(VyuzKod, Text(r.iVyuzParc)),
                                   r.LV};
        w.Append();
        for (int32_t f = 0; f < int32_t(std::size(hodnoty)); ++f)
            w.SetInteger(f, hodnoty[size_t(f)]);
        // The memo was added after the 14 numeric fields, so the size of hodnoty, 14, is its
        // position.
        w.SetString(int32_t(std::size(hodnoty)), Vlastnici(r));
    }
    w.SaveToFile(FileName);
}

// Empty items are kept, so "A||B" gives three. Parallel lists rely on this, as dropping one would
// shift the later addresses to other owners.
std::vector<std::string> KnPolozky(const std::string& s) {
    std::vector<std::string> out;
    size_t b = 0;
    for (size_t e; (e = s.find('|', b)) != std::string::npos; b = e + 1)
        out.push_back(s.substr(b, e - b));
    out.push_back(s.substr(b));
    return out;
}

int32_t UrcVymKod(const std::string& UrcVym) {
    return UrcVym.empty() || UrcVym.starts_with("Graf") ? 0 : UrcVym.starts_with("Ze sou") ? 2 : 1;
}

TCentrIndex2 KnCuCSVCentrIdent(const TFKnCuCSVRec& r, int32_t DruhKod) {
    TCentrIndex2 c = MakeCentrIndex2(r.KU, uint8_t(r.SK12), uint8_t(r.ZDP), r.KU_P, uint8_t(r.ParDil), r.ParPod,
                                     r.ParCis);
    // The land kind has to be in place before BuiltLandAsBuilding receives the index.
    c.DRUPOZ = uint8_t(DruhKod);
    BuiltLandAsBuilding(c);
    return c;
}

bool TKnCuCSVData::GetCentrIdent(int32_t Index, const std::function<int32_t(const std::string&)>& DruhKod,
                                 TCentrIndex2& pp) {
    const TFKnCuCSVRec* r = Row(Index);
    // On false pp is left untouched. Row gives nullptr outside the list, which has to be tested
    // before the fields are.
    if (!r || r->KU == 0 || r->nVlast == NVlastChyba)
        return false;
    pp = KnCuCSVCentrIdent(*r, DruhKod ? DruhKod(Text(r->iDruh)) : 0);
    return true;
}

} // namespace tarvo
