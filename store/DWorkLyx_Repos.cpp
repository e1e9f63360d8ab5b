// The drawing file store: constructors, the data file, the header, the index build and the copies.
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkLyx_Repos.h"

#include "display/PolyOci0.h"
#include "foundation/DPomUtil.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkLyx.h"
#include "store/DWorkLyx_Reader.h"

#include <algorithm>
#include <exception>
#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t DatFBufSize = 32768;

// Types whose data-length error does not end the index build.
bool LengthErrorIgnored(uint8_t code) {
    return code == 3 || code == 6 || code == 17 || code == 33 || (code >= 110 && code <= 123) || code >= 125;
}

// The platform mode of a store mode: 0x10 takes the exclusive lock, 0x40 a shared one.
uint32_t StreamMode(uint16_t mode) {
    if (mode == omNew)
        return fmCreate;
    uint32_t share = mode & 0xF0;
    if (share == fmShareDenyNone)
        share = fmShareDenyWrite;
    return (mode & 0x3) | share;
}

// A temporary record file, read and written through its window: the table's memory does not grow with
// the drawing, and the system keeps its pages as it keeps the drawing's. Without a temporary folder to
// hold it, the table is kept in memory.
std::unique_ptr<TFile_Rec> NewAddressTable() {
    try {
        return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjIndex)), styBuffered);
    } catch (const platform::EFCreateError&) {
        return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjIndex)), styMemory);
    }
}

} // namespace

// Constructors.

std::unique_ptr<TLyxRepos> TLyxRepos::Create(const std::string& fileName, uint16_t mode) {
    std::unique_ptr<TLyxRepos> r(new TLyxRepos());
    r->OpenStore(fileName, mode, false);
    r->LockReadOnly();
    return r;
}

std::unique_ptr<TLyxRepos> TLyxRepos::CreateNew(const std::string& fileName, const TReposHdrM1& hdr,
                                                const std::string& featFile) {
    std::unique_ptr<TLyxRepos> r(new TLyxRepos());
    r->CreateNewFile(fileName, hdr, featFile);
    return r;
}

std::unique_ptr<TLyxRepos> TLyxRepos::CreateWork(TLyxRepos& source, const std::string& fileName) {
    std::string name = fileName;
    if (name.empty())
        name = UniqueTempFileName("wQyd", platform::ExtractFileExt(source.GetFileName()));
    {
        TEFileStream out(name, fmCreate);
        source.CopyToStream(out, true);
    }
    std::unique_ptr<TLyxRepos> r(new TLyxRepos());
    r->OpenStore(name, omShared, true);
    r->LockReadOnly();
    r->FGds = source.FGds;
    return r;
}

std::unique_ptr<TLyxRepos> TLyxRepos::CreateTst(const std::string& fileName) {
    std::unique_ptr<TLyxRepos> r(new TLyxRepos());
    r->FOpenMode = omExcl;
    r->FFileName = platform::ExpandFileName(fileName);
    r->FFileNameKey = platform::UpperCaseUtf8(r->FFileName);
    r->OpenDatF(r->FFileName, omExcl);
    r->OneColor = 15;
    r->FMultFaktSymb = 1.0;
    TReposHdrD d;
    r->LoadHdrD(reinterpret_cast<uint8_t*>(&d));
    r->HdrDToHdr(reinterpret_cast<const uint8_t*>(&d));
    r->CentrId = std::make_unique<TCentrIndex>(*r);
    tarvo::SetRoundType(r->RoundType());
    r->DesMist = 7 - r->Hdr0.hdrM.RoundType;
    r->TrObj = std::make_unique<TDataTransfObj>(r->Hdr0.hdrM.RedXY, r->RoundType(),
                                                r->Hdr0.hdrM.VFlagV & VFlagOrient);
    r->LFeaM = std::make_unique<TFeatureQYD>(r.get());
    r->FPlHdrLen = 6;
    return r;
}

// A store that the opening made read only writes nothing, whatever its file mode allows.
void TLyxRepos::LockReadOnly() {
    if (!IsWritable() && FDatF && !FDatF->ReadOnly())
        FDatF->SetReadOnly(true);
}

TLyxRepos::~TLyxRepos() {
    CloseStore();
}

// The data file.

std::string TLyxRepos::GetFileName() const {
    return FDatF ? FDatF->FileName() : std::string();
}

void TLyxRepos::OpenDatF(const std::string& fileName, uint16_t mode) {
    FDatF.reset();
    FDatF = std::make_unique<TBufStream>(fileName, StreamMode(mode), DatFBufSize);
    FDataSize = 0;
    HoldFiles();
}

void TLyxRepos::AdoptDatF(platform::TFileHandle file) {
    auto fresh = std::make_unique<TBufStream>(FFileName, StreamMode(ReopenMode()), DatFBufSize, std::move(file));
    FDatF = std::move(fresh);
    FDataSize = 0;
    HoldFiles();
}

void TLyxRepos::HoldInMemory(bool on) {
    FInMemory = on;
    HoldFiles();
}

void TLyxRepos::HoldFiles() {
    TBufStream* streams[] = {FDatF.get(),
                             AdrF && AdrF->Typ() == styBuffered ? &static_cast<TBufStream&>(AdrF->FStream()) : nullptr};
    // Holding is for speed only: a file too large or that cannot be held is worked windowed. Letting go
    // writes: every stream is let go, the first failure raised after.
    std::exception_ptr failure;
    for (TBufStream* s : streams) {
        if (!s)
            continue;
        try {
            s->HoldWhole(FInMemory, ReposStropPameti);
        } catch (const std::exception&) {
            if (!FInMemory && !failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TLyxRepos::CloseDatF() {
    if (!FDatF)
        return;
    SaveHdr();
    FDatF->Flush();
    FDatF.reset();
}

void TLyxRepos::WriteAt(int64_t ofs, const void* data, int32_t n) {
    FDatF->Seek(ofs, platform::TSeekOrigin::soBeginning);
    if (n > 0 && FDatF->Write(data, n) != n)
        throw platform::EWriteError("Stream write error");
}

bool TLyxRepos::ReadHeadAt(int32_t eAdr, TElemRecHdr& head) {
    try {
        if (!FDatF || eAdr < 0 || int64_t(eAdr) + ElemHeadLen > FDatF->GetSize())
            return false;
        if (FDatF->Tell() != eAdr) // a walk stands there already
            FDatF->Seek(eAdr, platform::TSeekOrigin::soBeginning);
        FDatF->Read(&head, ElemHeadLen);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The header.

void TLyxRepos::LoadHdrD(uint8_t* hdrD) {
    if (!FDatF || FDatF->GetSize() < ReposHdrDLen)
        throw EReposError("Chybná hlavička výkresu");
    FDatF->Seek(0, platform::TSeekOrigin::soBeginning);
    FDatF->Read(hdrD, ReposHdrDLen);
}

void TLyxRepos::WriteHdrD(const uint8_t* hdrD) {
    if (!(FStat & rsHdr) || !IsWritable())
        return;
    WriteAt(0, hdrD, ReposHdrDLen);
    FStat &= uint16_t(~rsHdr);
}

void TLyxRepos::HdrDToHdr(const uint8_t* hdrD) {
    TReposHdrD d;
    std::memcpy(&d, hdrD, sizeof d);
    TReposHdrMem m;
    tarvo::HdrDToHdr(d, m);
    Hdr0 = m.Hdr0;
    AutoInc = m.AutoInc;
    FHint = m.Hint;
    FDbDir = m.DbDir;
    DefLyxParMX = m.DefLyxParMX;
    FRepXY_2 = m.RepXY_2;
    FPredcisliHdr = m.PredcisliHdr;
}

void TLyxRepos::HdrToHdrD(uint8_t* hdrD) {
    TReposHdrD d;
    std::memcpy(&d, hdrD, sizeof d);
    TReposHdrMem m;
    m.Hdr0 = Hdr0;
    m.AutoInc = AutoInc;
    m.Hint = FHint;
    m.DbDir = FDbDir;
    m.DefLyxParMX = DefLyxParMX;
    m.RepXY_2 = FRepXY_2;
    m.PredcisliHdr = FPredcisliHdr;
    tarvo::HdrToHdrD(m, d);
    std::memcpy(hdrD, &d, sizeof d);
}

void TLyxRepos::SaveHdr(const THesloVyk* heslaOpen, const THesloVyk* heslaEdit) {
    if (FDatF && IsWritable() && !FDatF->ReadOnly()) {
        TReposHdrD d;
        LoadHdrD(reinterpret_cast<uint8_t*>(&d));
        HdrToHdrD(reinterpret_cast<uint8_t*>(&d));
        if (heslaOpen)
            d.HesloOpen = *heslaOpen;
        if (heslaEdit)
            d.HesloEdit = *heslaEdit;
        WriteAt(0, &d, ReposHdrDLen);
    }
    FStat &= uint16_t(~rsHdr);
}

void TLyxRepos::WriteNewDatF(const uint8_t* hdrD) {
    WriteAt(0, hdrD, ReposHdrDLen);
    FDataSize = ReposHdrDLen;
    const TElemObj& el = *St.ActObj;
    WriteAt(FDataSize, el.PelSpan().data(), int32_t(el.PelSpan().size()));
    WriteAt(FDataSize + int64_t(el.PelSpan().size()), el.AtrSpan().data(), int32_t(el.AtrSpan().size()));
    FDataSize += int32_t(el.PelSpan().size() + el.AtrSpan().size());
    WriteAt(FDataSize, &FEndMark, 4);
    FStat &= uint16_t(~rsHdr);
}

void TLyxRepos::FlushAutoInc() {
    if (FUpdateCount > 0) {
        FStat |= rsHdr;
        return;
    }
    if (FDatF && IsWritable())
        WriteAt(32, &AutoInc, sizeof AutoInc);
}

void TLyxRepos::FlushData() {
    if (St.ActObj)
        St.ActObj->Post();
    SaveHdr();
    if (FDatF && !FDatF->ReadOnly())
        FDatF->Flush();
}

// Reading elements.

bool TLyxRepos::ReadElemHdr(TElemObj& el) {
    ++NactenoHlav;
    if (!ReadHeadAt(el.ElIdx.eAdr, *reinterpret_cast<TElemRecHdr*>(el.PEL())))
        return false;
    el.GetFElTyp();
    el.ElLen_ = el.eh().DLen + el.eh().ALen_ + ElemHeadLen;
    return el.eh().DLen >= 0;
}

int32_t TLyxRepos::GetData(void* buffer, int32_t len) {
    try {
        if (!FDatF || len <= 0)
            return 0;
        const int64_t left = FDatF->GetSize() - FDatF->Tell();
        const int32_t n = int32_t(std::min<int64_t>(len, std::max<int64_t>(left, 0)));
        return n > 0 ? FDatF->Read(buffer, n) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void TLyxRepos::CreateCentrIdx() {
    CentrId->CreateCentrIdx();
}

// The index build.

int32_t TLyxRepos::CreateIndex() {
    int32_t catalog = -1;
    const int64_t fileSize = FDatF->GetSize();
    AdrF = NewAddressTable();
    HoldFiles();
    Oci->Clear();
    InitDRectEmpty(Hdr0.hdrM.LimD);
    FStat |= rsHdr;
    FDataSize = 0;
    FCount = 0;
    FDamageOfs = -1;
    CentrId->StartBuild();
    FUsedFeat.DeselectAll();
    FAsocIndA->Count0();

    bool anyArea = false;
    {
        const TProgressRun progress("Index vykresu", fileSize / 1024, " KB");
        TRecReader reader(*FDatF, fileSize, FileWindow);
        TElemObj& el = *St.ActObj;
        TRecFrame f;
        while (FDataSize < fileSize) {
            const TRecStop stop = reader.Next(FDataSize, f);
            if (stop == TRecStop::EndMark)
                break;
            if (stop != TRecStop::None || FDataSize + f.Length() > INT32_MAX) {
                FDamageOfs = FDataSize;
                break;
            }
            const TElemHdr& h = f.Head.eh;
            const uint8_t code = TypeCode(h.Typ);
            const bool live = !(h.Typ & TypDeleted);
            const int32_t elInd = FCount + 1;
            bool lengthError = false;
            try {
                el.LoadFromPel(f.Pel, f.Atr);
            } catch (const EElemError&) {
                lengthError = true;
                el.GetElemAtr();
            }
            TDRect limD;
            InitDRectEmpty(limD);
            if (h.EFlag & EFlagSystem) {
                if (live && code == TypDataRec && h.Lvl == 1)
                    catalog = elInd;
            } else {
                if (lengthError && !LengthErrorIgnored(code)) {
                    FDamageOfs = FDataSize;
                    break;
                }
                limD = ToLimD(h.LimL);
                if (live) {
                    DRectUnion(limD, Hdr0.hdrM.LimD);
                    if (code == 114 || code == 123)
                        anyArea |= CentrId->AddAreaEl(el, elInd);
                    else if (code == 116 || code == 122)
                        CentrId->AddCentrEl(el, elInd);
                }
            }
            TObjIndex e = MakeObjIndex(h, FDataSize, limD);
            if (h.IDF != 0)
                FUsedFeat.SetBit(h.IDF, true);
            AdrF->AddRec(&e);
            if (el.FAsocID != 0) {
                TAsocIndRec a{el.FAsocID, 0, 0};
                int32_t& slot = code == 17 ? a.TxtInd : a.ObjInd;
                if (FAsocIndA->BinSearch(&a)) {
                    auto* r = static_cast<TAsocIndRec*>(FAsocIndA->GetRecPtr(FAsocIndA->FindInd()));
                    (code == 17 ? r->TxtInd : r->ObjInd) = elInd;
                } else {
                    slot = elInd;
                    FAsocIndA->AppendRecord(&a);
                    FAsocIndA->Post();
                }
            }
            ++FCount;
            FDataSize += int32_t(f.Length());
            ProgressList().SetHotovo(FDataSize / 1024);
        }
    }
    CentrId->SortAfterBuild(anyArea);
    FillMapColor();
    St.ActObj->ElStat = 0;
    if (FDamageOfs >= 0)
        ReportDamage();
    return catalog;
}

void TLyxRepos::FillMapColor() {
    if (FStat & rsColors)
        return;
    for (size_t i = 0; i < 255; ++i) {
        const TRGBQuad& q = PaletteCtx().MapPalette[i];
        FMapColor[i] =
            platform::TColor(q.Red) | platform::TColor(q.Green) << 8 | platform::TColor(q.Blue) << 16;
    }
    FMapColor[255] = 0;
    FStat |= rsColors;
}

// The next append would overwrite the damaged rest, so only a user who agrees keeps editing.
void TLyxRepos::ReportDamage() {
    const std::string name = FFileName.empty() ? GetFileName() : FFileName;
    if (IsWritable() &&
        ReposPorts().Ask(platform::Format("Výkres %s je od pozice %d poškozen. Další zápis přepíše zbytek "
                                          "souboru. Otevřít výkres přesto pro úpravy?",
                                          {name, FDamageOfs})))
        return;
    if (IsWritable()) {
        FModOpen = moReadOnly;
        FDatF->SetReadOnly(true);
    }
    ReposPorts().ShowMessage(platform::Format("Výkres %s je od pozice %d poškozen; je otevřen jen pro čtení.",
                                              {name, FDamageOfs}));
}

// Copies.

void TLyxRepos::CopyRecords(platform::TStream& target, bool systemOnly, std::vector<int32_t>* selected) {
    std::vector<uint8_t> block;
    TObjIndex e;
    TElemRecHdr head;
    int32_t written = 0;
    for (int32_t n = 1; n <= AdrF->NumRec(); ++n) {
        if (!AdrF->ReadRecNum(&e, n) || (e.eid.Typ & TypDeleted) || !ReadHeadAt(e.eAdr, head))
            continue;
        if (systemOnly && !(head.eh.EFlag & EFlagSystem))
            continue;
        FDatF->Seek(e.eAdr, platform::TSeekOrigin::soBeginning);
        CopyBlocks(*FDatF, int64_t(ElemHeadLen) + head.eh.DLen + head.eh.ALen_, block,
                   [&](const uint8_t* p, int32_t n) { WriteTemp(target, p, n); });
        ++written;
        if (selected && (e.eStat & eStatSelected))
            selected->push_back(written);
    }
    WriteTemp(target, &FEndMark, 4);
}

void TLyxRepos::CopyToStream(platform::TStream& target, bool systemOnly) {
    CopyRecords(target, systemOnly, nullptr);
}

void TLyxRepos::WriteTemp(platform::TStream& s, const void* data, int32_t n) {
    if (s.Write(data, n) != n)
        throw platform::EWriteError("Stream write error");
}

bool TLyxRepos::DatFToStream(platform::TStream* target) {
    if (!target || !FDatF)
        return false;
    try {
        FDatF->Seek(0, platform::TSeekOrigin::soBeginning);
        std::vector<uint8_t> block;
        CopyBlocks(*FDatF, FDatF->GetSize(), block, [&](const uint8_t* p, int32_t n) {
            if (target->Write(p, n) != n)
                throw platform::EWriteError("Stream write error");
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TLyxRepos::BackupQYD(int32_t kind) {
    if (!FDatF)
        return;
    if (St.ActObj)
        St.ActObj->Post();
    SaveHdr();
    FDatF->Backup(kind);
}

} // namespace tarvo
