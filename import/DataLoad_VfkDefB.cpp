// The definition points of parcels in a VFK work database as a drawing: one centroid with its
// parcel-number label per row of the cadastral window's query, in the feature of the parcel's group.
#include "import/DataLoad.h"

#include "display/GdsResFont.h" // GdsFontLib
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Db.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"

#include <charconv>
#include <map>

namespace tarvo {

namespace {

// Turns the rows of a prepared statement into parcel centroids with their number labels. The
// cursor finds columns by name and converts stored values to numbers; the loader pulls one row at
// a time from it, builds the parcel identifier, selects the feature of the parcel's group and
// refills the repository's active element, which is added once per row. The list and the parcel
// features are prepared before the first row is read. The cursor refers to the statement and must
// not outlive it.
class TStatementRows : public TDbRowCursor {
public:
    // Reset lets reading begin at the first row even if the statement was stepped before. Names
    // are upper-cased here and in At, so "katuze_kod" finds KATUZE_KOD; of two equal names the
    // first column is kept.
    explicit TStatementRows(platform::TDbStatement& s) : S(s) {
        S.Reset();
        for (int i = 0; i < S.ColumnCount(); ++i)
            Index.emplace(platform::UpperCaseUtf8(S.ColumnName(i)), i);
    }
    bool Next() override { return S.Step(); }
    int32_t Int(const char* column) const override {
        const int i = At(column);
        if (S.ColumnStorage(i) == platform::TDbStatement::TStorage::Integer)
            return int32_t(S.ColumnInt64(i));
        const double v = Number(i, column);
        // The negated range test also rejects NaN; converting a double outside the 32-bit range
        // would be undefined.
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            throw platform::EDbError(std::string("Hodnota sloupce ") + column + " není celé číslo");
        return int32_t(v);
    }
    double Dbl(const char* column) const override { return Number(At(column), column); }

private:
    // An unknown column throws here, unlike in TVfkColumns, where it reads as NULL.
    int At(const char* column) const {
        const auto it = Index.find(platform::UpperCaseUtf8(column));
        if (it == Index.end())
            throw platform::EDbError(std::string("Sloupec ") + column + " nenalezen");
        return it->second;
    }
    // NULL counts as 0. A text must be a number to its last character: "12.5" gives 12.5, while
    // "12,5", "12 " and an empty text throw.
    double Number(int i, const char* column) const {
        switch (S.ColumnStorage(i)) {
        case platform::TDbStatement::TStorage::Null:
            return 0;
        case platform::TDbStatement::TStorage::Integer:
        case platform::TDbStatement::TStorage::Real:
            return S.ColumnDouble(i);
        default: {
            const std::string t = S.ColumnText(i);
            double v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec != std::errc() || end != t.data() + t.size())
                throw platform::EDbError(std::string("Hodnota sloupce ") + column + " není číslo");
            return v;
        }
        }
    }

    platform::TDbStatement& S;
    std::map<std::string, int, std::less<>> Index;
};

constexpr int32_t LandKindBuiltUp = 13; // a land parcel of this kind is numbered as a building parcel

} // namespace

std::unique_ptr<TDbRowCursor> NewDbRowCursor(platform::TDbStatement& s) {
    return std::make_unique<TStatementRows>(s);
}

void TWorkDataLoad::LoadVfkDefB(TAbstractRepos& AOwn, TDbRowCursor& Qwork, int32_t /*xKU*/) {
    SetFOwn(AOwn);
    ZalozSeznam(AOwn);
    FindParcIdf();
    TElemObj& el = *AOwn.St.ActObj;
    while (Qwork.Next()) {
        int32_t sk = Qwork.Int("DRUH_CISLOVANI_PAR");
        const int32_t zdp = Qwork.Int("ZDPAZE_KOD");
        const int32_t pc = Qwork.Int("KMENOVE_CISLO_PAR");
        const int32_t pod = Qwork.Int("PODDELENI_CISLA_PAR");
        const int32_t ku = Qwork.Int("katuze_kod");
        const int32_t druPoz = Qwork.Int("DRUPOZ_KOD");
        const int32_t kuPuv = Qwork.Int("KATUZE_KOD_PUV");
        const TDPoint at{Qwork.Dbl("SOURADNICE_X"), Qwork.Dbl("SOURADNICE_Y")};
        // Numbering 2 with land kind 13 is turned into numbering 1 before the group is worked out,
        // and cf_Sk1To2 on the identifier keeps the trace of it. With another land kind, numbering
        // 2 stays.
        const bool marked = sk == 2 && druPoz == LandKindBuiltUp;
        if (marked)
            sk = 1;
        const int32_t group = ParcSkupina(sk, zdp, kuPuv != 0);
        TNParCisRec id = MakeNParCis(cf_Default, ku, uint8_t(zdp), kuPuv, 0, pod, pc, uint8_t(sk));
        if (marked)
            id.Cflag4 |= cf_Sk1To2;
        if (group >= 1 && group <= 12 && FeaM)
            FeaM->SetIDF(IDFParSkup[group]);
        const TFeatureRec f = FeaM ? FeaM->aFeat() : TFeatureRec{};
        NewActObj(EltCen);
        el.SetNParCis(id);
        LyxIDF = f.IDF;
        el.SetIdfEl(f.IDF);
        el.SetDHdr(f.dh);
        el.SetLvlEl(f.Lvl);
        el.SetBezCisel(true);
        AOwn.GetTxtPar(f.IDF, Txx);
        Txx.fc = 0;
        Txx.TypRam = 0;
        Txx.ColRam = 0;
        Txx.ExtMez = 0;
        el.SetHeight(Txx.my);
        el.SetWidth(Txx.mx);
        el.SetElFont(uint8_t(Txx.fn));
        el.SetElTxCentr(0);
        TDPoint pos = at;
        TRectRam ram;
        // The label is centred on the midpoint of frame points 0 and 2: (10, 20) and (14, 22) give
        // (12, 21). Without a font library, or when measuring fails, the row's own point is used.
        if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(Txx, at, ParCisToStrPod(id), 0, ram))
            pos = {(ram[0].X + ram[2].X) / 2, (ram[0].Y + ram[2].Y) / 2};
        el.SetXYD(pos);
        el.SetXYCTxD(pos);
        el.SetRotat(0);
        AOwn.AddObj(el);
    }
}

} // namespace tarvo
