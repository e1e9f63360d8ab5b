// The two readings of a VFK file that fill no work database: the structure file of the export, and the
// parcels of the new state for the table of parcel areas.
#include "cadastre/vfk/CtiVKF.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Records.h"

#include <array>

namespace tarvo {

namespace {

// The program's decimal separator is "." while it lives, and what it was afterwards, also on failure.
class TPointSeparator {
public:
    TPointSeparator() : FSaved(RecordsCtx()) {
        TRecordsContext& c = RecordsCtx();
        c.UserFormatSettings.DecimalSeparator = u'.';
        c.DecimalSepW = u'.';
        c.DecimalSepA = '.';
    }
    ~TPointSeparator() {
        TRecordsContext& c = RecordsCtx();
        c.UserFormatSettings.DecimalSeparator = FSaved.UserFormatSettings.DecimalSeparator;
        c.DecimalSepW = FSaved.DecimalSepW;
        c.DecimalSepA = FSaved.DecimalSepA;
    }
    TPointSeparator(const TPointSeparator&) = delete;
    TPointSeparator& operator=(const TPointSeparator&) = delete;

private:
    TRecordsContext FSaved;
};

// The decoded number of the reader's current value; 0 for texts, dates and values that did not convert.
int64_t Number(const TVFKObj& v) {
    switch (v.TypD) {
    case vfkInt16:
        return v.BPol.tW;
    case vfkInt32:
        return v.BPol.tL;
    case vfkInt64:
        return v.BPol.tX;
    case vfkReal8:
        return static_cast<int64_t>(v.BPol.tF);
    default:
        return 0;
    }
}

enum TParColumn { cKU, cZDP, cSK, cPC, cPOD, cDIL, cKUP, cDRUPOZ, cVYMERA, cKONTEXT, cCount };
constexpr std::array<const char*, cCount> ParColumns = {
    "KATUZE_KOD",          "ZDPAZE_KOD",  "DRUH_CISLOVANI_PAR", "KMENOVE_CISLO_PAR", "PODDELENI_CISLA_PAR",
    "DIL_PARCELY",         "KATUZE_KOD_PUV", "DRUPOZ_KOD",      "VYMERA_PARCELY",    "PRIZNAK_KONTEXTU"};

} // namespace

std::string CtiStrukturuVfk(const std::string& vfkName, const std::string& folder) {
    const TPointSeparator point;
    TVFKObj reader;
    reader.InitOpenOld(vfkName);
    return reader.NaplnStructVfk(folder);
}

int32_t CtiNovyStavPar(const std::string& vfkName, TPlochyVfkGpObj* table) {
    if (!table)
        return 0;
    const int32_t before = table->Count();
    TVFKObj reader;
    reader.InitOpenOld(vfkName);
    reader.NovyStavPar([table](TVFKObj& v) {
        std::array<int32_t, cCount> at{};
        for (int32_t c = 0; c < cCount; ++c)
            at[c] = v.BlkIndexOf(ParColumns[c]);
        std::array<int64_t, cCount> value{};
        while (v.NextBinPol())
            for (int32_t c = 0; c < cCount; ++c)
                if (at[c] >= 0 && v.IPol == at[c])
                    value[c] = Number(v);
        if (static_cast<int16_t>(value[cKONTEXT]) != 3)
            return;
        TPlochaVfkRec r;
        r.ccV.KU = static_cast<int32_t>(value[cKU]);
        r.ccV.ZDP = static_cast<uint8_t>(value[cZDP]);
        r.ccV.SK12 = static_cast<uint8_t>(value[cSK]);
        r.ccV.PC = static_cast<int32_t>(value[cPC]);
        r.ccV.POD = static_cast<uint16_t>(value[cPOD]);
        r.ccV.DIL = static_cast<uint8_t>(value[cDIL]);
        r.ccV.KU_P = static_cast<int32_t>(value[cKUP]);
        r.Kult = static_cast<int32_t>(value[cDRUPOZ]);
        r.Vym = static_cast<int32_t>(value[cVYMERA]);
        table->plMem().AppendRecord(&r);
    });
    return table->Count() - before;
}

} // namespace tarvo
