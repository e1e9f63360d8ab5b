// The drawing file store: packing, re-creation from a stream, and the check into a repaired copy. New
// content is always written atomically (a unique file beside the drawing renamed over it), so a failure
// leaves the drawing as it was.
#include "store/DWorkLyx_Repos.h"

#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkLyx.h"
#include "store/DWorkLyx_Reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tarvo {

namespace {

constexpr int32_t MaxBackupNumber = 999999;

bool KnownType(uint8_t code) {
    return code == 3 || code == 6 || code == 17 || code == 33 || (code >= 108 && code <= 123) || code >= 125;
}

// The old drawing kept under a free name: a second link to its content, else (a file system without
// links) a copy of the open data file.
bool KeepBackup(const std::string& fileName, const std::string& backup, TBufStream& data) {
    if (::link(fileName.c_str(), backup.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    try {
        WriteFileByStream(backup, [&](platform::TStream& s) {
            std::vector<uint8_t> block;
            data.Seek(0, platform::TSeekOrigin::soBeginning);
            CopyBlocks(data, data.GetSize(), block, [&](const uint8_t* p, int32_t n) {
                if (s.Write(p, n) != n)
                    throw platform::EWriteError("Stream write error");
            });
        });
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

// A check that found nothing to repair leaves no repaired copy.
struct TNothingRepaired {};

} // namespace

uint16_t TLyxRepos::ReopenMode() const {
    return FOpenMode == omNew ? omExcl : FOpenMode;
}

void TLyxRepos::ReplaceContent(const std::function<void(platform::TStream&)>& write, bool keepBackup) {
    FDatF->Flush();
    std::string backup;
    if (keepBackup) {
        const std::string base = platform::ChangeFileExt(FFileName, "");
        const std::string ext = QydFileExt(ReposGeneration(Hdr0.TypRepository));
        for (int32_t i = 0; i < MaxBackupNumber && backup.empty(); ++i) {
            const std::string name = base + "_" + std::to_string(i) + ext;
            if (!platform::FileExists(name))
                backup = name;
        }
        if (backup.empty() || !KeepBackup(FFileName, backup, *FDatF))
            throw EReposError("Záložní kopii výkresu nelze vytvořit");
    }
    platform::TFileHandle written;
    try {
        written = platform::WriteFileAtomic(FFileName, [&](const platform::TFileHandle& file) {
            TBufStream tmp(FFileName, fmOpenReadWrite | fmShareExclusive, CopyBlock, file.Duplicate());
            write(tmp);
            tmp.Flush();
        });
    } catch (...) {
        if (!backup.empty())
            ::unlink(backup.c_str());
        throw;
    }
    AdoptDatF(std::move(written));
}

void TLyxRepos::PackDatF() {
    CheckWritable();
    FlushData();
    std::vector<int32_t> selected;
    ReplaceContent(
        [&](platform::TStream& s) { CopyRecords(s, false, FSelObjCount > 0 ? &selected : nullptr); }, false);
    FeatInd1 = CreateIndex();
    // The selection again, under the new numbers, without the closing message.
    ++FUpdateSelObjCount;
    FSelObjCount = 0;
    TObjIndex e;
    for (int32_t n : selected) {
        if (AdrF->ReadRecNum(&e, n)) {
            e.eStat |= 0x2;
            AdrF->WriteRecNum(&e, n);
            ++FSelObjCount;
        }
    }
    --FUpdateSelObjCount;
    St.ActObj->Post();
}

bool TLyxRepos::ReCreate(platform::TStream& source, bool keepBackup) {
    if (!IsWritable())
        return false;
    try {
        source.Seek(0, platform::TSeekOrigin::soBeginning);
        SaveHdr();
        ReplaceContent(
            [&](platform::TStream& s) {
                std::vector<uint8_t> block;
                CopyBlocks(source, source.GetSize(), block,
                           [&](const uint8_t* p, int32_t n) { WriteTemp(s, p, n); });
            },
            keepBackup);
        FeatInd1 = CreateIndex();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TLyxRepos::TestData(std::vector<std::string>& prot) {
    const std::string repaired = platform::ExtractFilePath(FFileName) + "OprQyd.qyd2";
    bool found = false;
    auto repair = [&](const platform::TFileHandle& file) {
        TBufStream out(repaired, fmOpenReadWrite | fmShareExclusive, CopyBlock, file.Duplicate());
        const int64_t size = FDatF->GetSize();
        TRecReader reader(*FDatF, size, FileWindow);
        TElemObj el(this, uint16_t(2 << 8 | TypHeaderRec));
        int64_t ofs = 0;
        for (int32_t n = 1; ofs < size; ++n) {
            std::span<const uint8_t> s = reader.Get(ofs, ElemHeadLen);
            int32_t first = 0;
            if (s.size() >= 4)
                std::memcpy(&first, s.data(), 4);
            if (s.size() < size_t(ElemHeadLen) || first == -1)
                break;
            TElemRecHdr h;
            std::memcpy(&h, s.data(), sizeof h);
            const uint8_t code = TypeCode(h.eh.Typ);
            int64_t dlen = h.eh.DLen;
            if (!KnownType(code)) {
                prot.push_back(platform::Format("%d:%x neznámý typ elementu", {n, ofs}));
                found = true;
                if (dlen < 0 || ofs + ElemHeadLen + dlen + h.eh.ALen_ > size)
                    break;
                ofs += ElemHeadLen + dlen + h.eh.ALen_;
                continue;
            }
            // The length the body asks for, from its first bytes.
            s = reader.Get(ofs, ElemHeadLen + ProbeBody);
            el.SetDataMemL(ElemHeadLen + ProbeBody);
            std::memset(el.PEL(), 0, size_t(ElemHeadLen + ProbeBody));
            std::memcpy(el.PEL(), s.data(), s.size());
            int64_t worked = dlen;
            try {
                worked = el.ComputeDataLen1();
            } catch (const EElemError&) {
                // No rule for this record: its stored length stands.
            }
            if (worked < 0 || ofs + ElemHeadLen + worked + h.eh.ALen_ > size)
                break;
            if (worked != dlen) {
                prot.push_back(platform::Format("%d:%x chybná/správná délka=%d/%d ", {n, ofs, dlen, worked}));
                prot.emplace_back();
                found = true;
                h.eh.DLen = int32_t(worked);
            }
            const int64_t len = ElemHeadLen + worked + h.eh.ALen_;
            s = reader.Get(ofs, len);
            if (!(h.eh.Typ & TypDeleted) && code == TypDataRec && h.eh.Lvl == 1 && LFeaM) {
                try {
                    LFeaM->LoadFromMem(s.subspan(ElemHeadLen, size_t(worked)));
                } catch (const EFeatError&) {
                    // the catalogue stays as it was; the copy keeps the record
                }
            }
            WriteTemp(out, &h, ElemHeadLen);
            WriteTemp(out, s.data() + ElemHeadLen, int32_t(len - ElemHeadLen));
            ofs += len;
        }
        WriteTemp(out, &FEndMark, 4);
        out.Flush();
        if (!found)
            throw TNothingRepaired{};
    };
    try {
        platform::WriteFileAtomic(repaired, repair);
    } catch (const TNothingRepaired&) {
        return false;
    } catch (const platform::EFCreateError& e) {
        throw EReposError("Opravený výkres nelze zapsat: " + e.Message());
    }
    for (const char* ext : {".xyz2", ".xyp2", ".dgx"}) {
        const std::string side = platform::FindFileNoCase(platform::ChangeFileExt(FFileName, ext));
        if (!side.empty())
            CopyFileToDir(side, platform::SideFileName(repaired, ext));
    }
    return true;
}

} // namespace tarvo
