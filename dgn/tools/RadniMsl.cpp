/*
 * Collects the parcel-number texts of a drawing into a record file, marks repeated MSLINKs and
 * copies the drawing with a link on each first text. RadniMsl gathers the records in drawing
 * order, sorts them by MSLINK to find repetitions, then sorts them back by element index for
 * RadniCopyPass. The copy reads one record per accepted text, so both passes must accept the same
 * texts in the same order; that is why they share ElementParcel and TCollectFlag.
 */
#include "dgn/tools/RadniMsl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/DgnPcFr.h"
#include "dgn/tools/ParcTx.h"
#include "display/DgData_D.h"           // TDgnRaw
#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "foundation/DStream_TxFile.h"  // WriteTextFile
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <cstring>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t RadniGroups[] = {1, 2, 4, 5};

TRadLinkRec1 RadRec(const void* p) {
    TRadLinkRec1 r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

CompareType RecCmp(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// A parcel of the element the walk stands on: a text of one of the groups with a usable number.
bool ElementParcel(TDgnObj& D, const TDgnPcModel& Groups, TRadLinkRec1& r) {
    TDgnElement& El = D.Elem;
    if (El.ElTyp != 17)
        return false;
    const TFeatTstRec f = D.GetFeatTstRec();
    if (!RadniParcel(Groups, f.Lvl, f.Symb, D.GetTxtText(El), r))
        return false;
    const TDgnRaw raw(El);
    r.ParcXY = raw.Has(50, 8) ? D.DgnToWorld(raw.LP(50)) : TDPoint{};
    r.ElIndex = El.El_Ind;
    return true;
}

// The rule both passes share: a parcel inside a complex element counts only right after a counted one.
struct TCollectFlag {
    // Tells whether the last element given to Take was counted. A complex header that is no parcel
    // clears it, so the parcel texts that follow inside that complex are refused one after
    // another.
    bool Last = false;
    bool Take(const TDgnElement& El, bool parcel) {
        if (!parcel) {
            Last = false;
            return false;
        }
        if (El.ElKom && !Last)
            return false;
        Last = true;
        return true;
    }
};

} // namespace

// Symb holds the colour in the high byte, the weight in bits 3 to 7 and the style in bits 0 to 2:
// 0x0312 is colour 3, weight 2, style 2.
bool RadniParcel(const TDgnPcModel& Groups, uint8_t Lvl, uint16_t Symb, const std::string& Text,
                 TRadLinkRec1& R) {
    int32_t cis = 0, pod = 0;
    if (!ParcTxRadni(Text, cis, pod))
        return false;
    for (int32_t g : RadniGroups) {
        const TPcGroup& c = Groups.G[size_t(g)];
        if (!c.Box.Checked || TDgnPcModel::FieldValue(c.Lvl) != Lvl)
            continue;
        // The first group on the text's level decides; its checked attributes must agree.
        if ((c.Col.Checked && TDgnPcModel::FieldValue(c.Colour) != (Symb >> 8)) ||
            (c.Sil.Checked && TDgnPcModel::FieldValue(c.Weight) != ((Symb >> 3) & 31)) ||
            (c.Sty.Checked && TDgnPcModel::FieldValue(c.Style) != (Symb & 7)))
            return false;
        // Entries 1 and 4 each stand for two register groups, and the Dvo switch picks one, so a
        // text matched through entry 1 may be filed under group 2.
        const int32_t sk = g == 1   ? (Groups.Dvo[1].Checked ? 1 : 2)
                           : g == 4 ? (Groups.Dvo[4].Checked ? 4 : 5)
                                    : g;
        const int64_t link = ParcMsLink(sk, int64_t{cis} * 1000 + pod);
        // Number 1700000 in group 5 would give 2200000000, beyond 32 bits; the text is then
        // refused without trying a later group.
        if (link < 0)
            return false;
        // Clears position and element index as well; ElementParcel fills those in afterwards.
        R = {};
        R.ParcSk = uint8_t(sk);
        R.ParcCis = cis;
        R.ParcPod = uint16_t(pod);
        R.ParcLink = int32_t(link);
        return true;
    }
    return false;
}

int32_t RadniMsl(TDgnObj& Dgn, const std::string& Out, const TDgnPcModel& Groups, uint16_t DbTyp,
                 uint16_t Enum) {
    TFile_Rec fw("$.$", platform::fmCreate, 0, int32_t(sizeof(TRadLinkRec1)), 1);
    // Collect pass, over the graphic elements the copy shows.
    TCollectFlag flag;
    Dgn.StartElemList();
    while (Dgn.NextElemHdr()) {
        TDgnElement& El = Dgn.Elem;
        if (El.ElZru || El.ElNoGraf || !Dgn.GetElemTelo())
            continue;
        TRadLinkRec1 r;
        if (flag.Take(El, ElementParcel(Dgn, Groups, r)))
            fw.AddRec(&r);
    }
    const int32_t npc = fw.NumRec();
    // Equal MSLINKs in file order; all but the first of each are repetitions.
    fw.Sort(TSortComp([](const void* a, const void* b) {
        const TRadLinkRec1 x = RadRec(a), y = RadRec(b);
        const CompareType c = RecCmp(x.ParcLink, y.ParcLink);
        // Without the index as tie-break a later text could lead its run and get the link instead
        // of the first.
        return c != 0 ? c : RecCmp(x.ElIndex, y.ElIndex);
    }));
    std::vector<std::string> pok;
    int32_t prev = 0;
    for (int32_t i = 1; i <= npc; ++i) {
        TRadLinkRec1 r;
        fw.ReadRecNum(r, i);
        // For the links 200025003, 200025003, 200026000 only the second record is a repetition.
        const bool repeat = i > 1 && r.ParcLink == prev;
        prev = r.ParcLink;
        if (repeat) {
            // Written back to the file so that the mark survives the next sort and reaches the
            // copy pass.
            r.Stat = 1;
            fw.WriteRecNum(&r, i);
        }
        // Built before the second sort, so the list runs by MSLINK with repetitions right under
        // their first text.
        pok.push_back(platform::Format(
            repeat ? "#%d;%5d;%3d;%10d;%12.2f;%12.2f;%d" : "%d;%5d;%3d;%10d;%12.2f;%12.2f;%d",
            {r.ParcSk, r.ParcCis, r.ParcPod, r.ParcLink, r.ParcXY.Y, r.ParcXY.X, r.ElIndex}));
    }
    // Beside the drawing rather than wherever the process stands.
    WriteTextFile(platform::ExtractFilePath(platform::ExpandFileName(Dgn.FileName())) + "pok.txt",
                  [&](TxFile& out) {
                      for (const std::string& l : pok)
                          out.Writeln(l);
                  });
    fw.Sort(
        TSortComp([](const void* a, const void* b) { return RecCmp(RadRec(a).ElIndex, RadRec(b).ElIndex); }));

    RadniCopyPass(Dgn, Out, Groups, fw, DbTyp, Enum);
    return npc;
}

void RadniCopyPass(TDgnObj& Dgn, const std::string& Out, const TDgnPcModel& Groups, TFile_Rec& fw,
                   uint16_t DbTyp, uint16_t Enum) {
    // The texts taken by the collect pass's rule read the records in turn.
    int32_t IndexFw = 0;
    TCollectFlag flag;
    Dgn.CopyToFile(
        Out,
        [&](TDgnObj& a, platform::TStream&) {
            TDgnElement& El = a.Elem;
            TRadLinkRec1 r;
            if (!flag.Take(El, ElementParcel(a, Groups, r)))
                return true;
            TRadLinkRec1 rec;
            if (!fw.ReadRecNum(rec, ++IndexFw) || rec.ParcLink != r.ParcLink)
                throw platform::Exception("Interni chyba ");
            // A repetition has used up its record by now as well, which keeps IndexFw in step with
            // the texts.
            if (rec.Stat == 0)
                a.AddDbAtr(El, DbTyp, Enum, rec.ParcLink);
            return true;
        },
        true);
}

} // namespace tarvo
