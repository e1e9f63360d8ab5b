/*
 * Fills a TGpDataObj from a stream, for file versions 1 to GpVerze. The header gives the version
 * and the counts; the description, free lines, areas and statement then follow one another and
 * must be read in that order, while the ZPMZ block and the soil-quality tables are reached by
 * stored addresses. Where a version's layout differs, its records are read as raw bytes and passed
 * through the conversion functions, so that the loaded tables have the current layout. Errors are
 * thrown midway, so a failed load leaves the object partly filled.
 */
#include "geomplan/DBgrType_Read.h"

#include "display/DgData.h"            // TGDSource::DbLink
#include "foundation/DCisBod.h"        // TCisloBoduK
#include "platform/Db.h"
#include "platform/Sound.h"            // Beep
#include "platform/Stream.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink
#include "workdrawing/DWorkGds_Ports.h"  // WorkGdsPorts().Dialogs

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace tarvo {

const char* const GpChybnaData = "Chybná data GP";
const char* const GpVyssiVerze = "Data GP vznikla ve vyšší verzi programu";

// ---- TGpReader

TGpReader::TGpReader(platform::TStream& s) : S(s), FBase(s.Position()), FSize(s.Size()) {}

int64_t TGpReader::Left() {
    return std::max<int64_t>(0, FSize - S.Position());
}

// Goes on after a short read and stops without an error at 0 or less, so the caller has to preset
// p if the missing bytes matter.
void TGpReader::Direct(void* p, size_t n) {
    auto* out = static_cast<uint8_t*>(p);
    while (n > 0) {
        // Read takes a 32-bit count, so a large n goes in steps of at most 1 GB.
        const int32_t step = int32_t(std::min<size_t>(n, 1 << 30));
        const int32_t got = S.Read(out, step);
        if (got <= 0)
            return;
        out += got;
        n -= size_t(got);
    }
}

std::vector<uint8_t> TGpReader::Records(int32_t Count, size_t Size) {
    // Multiplied in 64 bits, since 50 million records of 114 bytes are 5.7 billion bytes and would
    // overflow 32.
    if (Count < 0 || int64_t(Count) * int64_t(Size) > Left())
        throw platform::Exception(GpChybnaData);
    std::vector<uint8_t> b(size_t(Count) * Size);
    Direct(b.data(), b.size());
    return b;
}

void TGpReader::Seek(int32_t Adr) {
    if (Adr < 0)
        throw platform::Exception(GpChybnaData);
    // Addresses count from where the stream stood when the reader was made, so the plan need not
    // begin at byte 0.
    S.SetPosition(FBase + Adr);
}

void TGpReader::Block(TMemRec& t) {
    if (!t.LoadFromStream(S))
        throw platform::EReadError();
}

std::string TGpReader::Bytes(int32_t Adr, int32_t Len) {
    Seek(Adr);
    const std::vector<uint8_t> b = Records(Len, 1);
    return std::string(b.begin(), b.end());
}

// Reads in pieces of up to 4096 bytes and leaves the stream behind the last piece, not behind the
// zero, so whatever is read next needs its own Seek.
std::string TGpReader::Text(int32_t Adr) {
    Seek(Adr);
    std::string t;
    char buf[4096];
    for (;;) {
        const int32_t got = S.Read(buf, int32_t(sizeof buf));
        if (got <= 0)
            return t;
        const char* z = static_cast<const char*>(std::memchr(buf, 0, size_t(got)));
        t.append(buf, z ? size_t(z - buf) : size_t(got));
        if (z)
            return t;
    }
}

// ---- TGpDataObj reading

namespace {

// The version-9 lookup of the codes in the drawing's work database; none without one.
class TKatuzeQuery {
public:
    explicit TKatuzeQuery(TGDSource* own) {
        auto* link = own ? dynamic_cast<TCadastralLink*>(own->DbLink()) : nullptr;
        if (platform::TDbConnection* c = link ? link->Connection() : nullptr)
            FQ = c->Prepare("SELECT KATUZE_KOD, KATUZE_KOD_PUV FROM PAR WHERE ID = ? AND STAV_DAT = 0");
    }
    TGpKatuzeLookup Lookup() {
        if (!FQ)
            return {};
        // The function holds a pointer to this object, so the query must outlive it; ReadAreas
        // keeps both as locals, the query declared first.
        return [this](int64_t id, int32_t& ku, int32_t& kuPuv) {
            FQ->Reset();
            FQ->BindInt64(1, id);
            const bool found = FQ->Step();
            if (found) {
                ku = int32_t(FQ->ColumnInt64(0));
                kuPuv = FQ->ColumnNull(1) ? 0 : int32_t(FQ->ColumnInt64(1));
            }
            FQ->Reset();
            return found;
        };
    }

private:
    std::optional<platform::TDbStatement> FQ;
};

} // namespace

void TGpDataObj::LoadFromStream(platform::TStream& ss, TGDSource* Own) {
    TGpReader rd(ss);
    // Several parts below are read only for some versions or for a positive length, so the
    // previous plan's content has to go first.
    ZpmzObsah.reset();
    BodyResN.Clear();
    DilPlochN.Clear();
    BonHdr = {};
    TxtVyhlasky.clear();
    Hdr = {};
    rd.Direct(Hdr);
    OrigVerze = Hdr.Verze;
    const uint16_t v = Hdr.Verze;
    // The old mark is accepted up to version 8 only: version 9 with GpMagicOld is refused.
    if (Hdr.mag0 != GpMagic && (v > 8 || Hdr.mag0 != GpMagicOld))
        throw platform::Exception(GpChybnaData);
    TestMDB = Hdr.TestMDB != 0;
    TypGP = Hdr.TypGP;
    if (v <= 3) {
        // Zeroed, so that a file ending early gives empty texts instead of random bytes.
        uint8_t old[456] = {};
        rd.Direct(old, sizeof old);
        OldGpToNew(old, GP);
    } else {
        rd.Direct(GP);
    }
    rd.Array(NadPopis, Hdr.NadCount);
    rd.Array(PodVykaz, Hdr.PodCount);
    if (v <= 3) {
        const std::vector<uint8_t> b = rd.Records(Hdr.NabCount, 64);
        Nabyv.assign(size_t(Hdr.NabCount), {});
        for (size_t i = 0; i < Nabyv.size(); ++i)
            Nabyv[i].Assign(ShortStrAt(&b[i * 64], {0, 63}));
    } else {
        rd.Array(Nabyv, Hdr.NabCount);
    }
    ReadAreas(rd, v, Own);
    ReadStatement(rd, v);
    if (v > 4) {
        rd.Seek(Hdr.ZPMZAdr);
        // The length comes from the file: a negative one reads nothing, and one larger than the
        // structure is cut to its size.
        rd.Direct(&ZPMZ, size_t(std::clamp<int32_t>(Hdr.ZPMZLen, 0, sizeof ZPMZ)));
        for (size_t i = 0; i < 2; ++i)
            if (ZPMZ.Zprac[i].Len == 0)
                ZPMZ.Zprac[i] = GP.Zhot[i];
        if (Hdr.ObsahZpmzLen > 0)
            ZpmzObsah = rd.Bytes(Hdr.ObsahZpmzAdr, Hdr.ObsahZpmzLen);
    } else {
        ZPMZ = {};
        GpToZpmz();
    }
    if (v > 5)
        ReadBonity(rd, v);
    if (v < 9) {
        platform::Beep();
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->Warning("Varovaní", "Změna formátu dat geometrického plánu !\n"
                                   "Pro správný tisk a exporty musíte spustit\n"
                                   "plochování GP a zobrazit náhled tisku.\n"
                                   "Následné použití dat ve starší verzi programu\n"
                                   "způsobí zničení obsahu GP !!!!!");
    }
    if (v < 11)
        TestMDB = false;
    // Raised only now that the tables have the current layout; OrigVerze still tells what the file
    // was.
    if (v < GpVerze)
        Hdr.Verze = GpVerze;
    Foot.OBJ = this;
}

void TGpDataObj::ReadAreas(TGpReader& rd, uint16_t v, TGDSource* Own) {
    // Stands before OldAreaSize, which would give version 0 the 74 bytes of version 2.
    if (v == 0 || v > GpVerze)
        throw platform::Exception(GpVyssiVerze);
    std::optional<TKatuzeQuery> query;
    // Version 9 stores the parcel identifier without the area codes; later versions carry the
    // codes and earlier ones are left with 0.
    if (v == 9)
        query.emplace(Own);
    const TGpKatuzeLookup lookup = query ? query->Lookup() : TGpKatuzeLookup();
    const std::pair<TPloArrayN*, int32_t> arrays[] = {
        {&GPloKn, Hdr.KnCount}, {&GPloPk, Hdr.PkCount}, {&GPloKnN, Hdr.KnNCount}, {&GPloPkN, Hdr.PkNCount}};
    for (const auto& [a, count] : arrays) {
        if (v >= 12) {
            rd.Array(*a, count);
        } else {
            const size_t size = size_t(OldAreaSize(v));
            const std::vector<uint8_t> b = rd.Records(count, size);
            a->resize(size_t(count));
            for (size_t i = 0; i < a->size(); ++i)
                (*a)[i] = OldAreaToNew(&b[i * size], v, lookup);
        }
        // Meaningful only while the drawing is open.
        for (TGpPloMemRecN& p : *a)
            p.ind_ = p.ci2.ind = p.ci2.indA = -1;
    }
}

void TGpDataObj::ReadStatement(TGpReader& rd, uint16_t v) {
    VykazDil.clear();
    if (v > 8) {
        rd.Block(Vykaz);
        return;
    }
    // Must match the two layouts in OldRowToNew, which tells them apart by this length alone.
    const int32_t len = v <= 2 ? 144 : 156;
    TFixedMemRec old(uint16_t(len), 64);
    rd.Block(old);
    Vykaz.Clear();
    const int32_t n = old.Count();
    for (int32_t i = 0; i < n; ++i) {
        // Cleared for each row, because OldRowToNew leaves some bytes unwritten, such as the text
        // of column 10.
        uint8_t row[VykazRecLen] = {};
        OldRowToNew(old.Memory() + size_t(i) * size_t(len), len, i, row);
        Vykaz.AppendRecord(row);
    }
    Vykaz.Post();
}

void TGpDataObj::ReadBonity(TGpReader& rd, uint16_t v) {
    // Only BonHdr is sought by address; the parcel tables and then the two part tables follow it
    // directly, in the order listed.
    rd.Seek(Hdr.BonityAdr);
    rd.Direct(BonHdr);
    GpSpecial = BonHdr.GpSpecial;
    const std::pair<std::vector<TGpBParRecN>*, int32_t> parcels[] = {
        {&BKn, BonHdr.BKnCount}, {&BKnN, BonHdr.BKnNCount}, {&BPk, BonHdr.BPkCount}, {&BPkN, BonHdr.BPkNCount}};
    const std::pair<std::vector<TGpBdpMemRecN>*, int32_t> parts[] = {{&BKnND, BonHdr.BKnNDCount},
                                                                     {&BPkND, BonHdr.BPkNDCount}};
    if (v >= 12) {
        for (const auto& [a, count] : parcels)
            rd.Array(*a, count);
        for (const auto& [a, count] : parts)
            rd.Array(*a, count);
    } else {
        for (const auto& [a, count] : parcels) {
            const std::vector<uint8_t> b = rd.Records(count, 48);
            a->resize(size_t(count));
            for (size_t i = 0; i < a->size(); ++i)
                (*a)[i] = OldBParToNew(&b[i * 48]);
        }
        for (const auto& [a, count] : parts) {
            const std::vector<uint8_t> b = rd.Records(count, 28);
            a->resize(size_t(count));
            for (size_t i = 0; i < a->size(); ++i)
                (*a)[i] = OldBdpToNew(&b[i * 28]);
        }
    }
    // The converted tables of versions up to 11 are read into a table of the old record size.
    auto block = [&](TMemRec& into, int32_t oldLen, auto convert) {
        if (v >= 12) {
            rd.Block(into);
            return;
        }
        TFixedMemRec old(uint16_t(oldLen), 64);
        rd.Block(old);
        const int32_t n = old.Count();
        for (int32_t i = 0; i < n; ++i) {
            const auto r = convert(old.Memory() + size_t(i) * size_t(oldLen));
            // Appends, so the target has to be empty before: LoadFromStream clears both tables.
            // What convert returns must have the target's record layout, as AppendRecord gets only
            // a pointer.
            into.AppendRecord(&r);
        }
        into.Post();
    };
    // DilPlochN is read from version 7 on, the texts and points from 8. A count of 0 skips the
    // table, since Block throws when there is none.
    if (v > 6 && BonHdr.DilPlochCount > 0) {
        rd.Seek(BonHdr.DilPlochAdr);
        block(DilPlochN, 160, OldDilToNew);
    }
    if (v > 7) {
        if (BonHdr.TxtVyhlaskyA > 0)
            TxtVyhlasky = TextLines(rd.Text(BonHdr.TxtVyhlaskyA));
        if (BonHdr.BodyResCount > 0) {
            rd.Seek(BonHdr.BodyResAdr);
            block(BodyResN, 8, OldBodToNew);
        }
    }
}

} // namespace tarvo
