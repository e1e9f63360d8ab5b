// The drawing file store TLyxRepos: one drawing file behind a 32 KiB write-back buffer, its address
// table rebuilt at every opening, changed records appended (copy-on-write), heads rewritten in place,
// deletions marked with one byte, packing and re-creation through a temporary file renamed over the
// drawing, and the check of a damaged file into a repaired copy.
#pragma once

#include "store/DWorkObj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {
class TFileHandle;
}

namespace tarvo {

class TBufStream;
class TFeatureQYD;

// Entries of a feature remapping table, by feature id - 1: the new id, 0 for none.
constexpr size_t FeatRemapSize = 131071;

class TLyxRepos : public TAbstractRepos {
public:
    // Opens a drawing (mode 64, 18 or 66). A protected drawing always goes through the password check.
    // Raises "Stará verze výkresu", "QYD2 - jiz nepodporovana pracovni verze", "Chybné heslo"; the
    // file is then left exactly as it was.
    static std::unique_ptr<TLyxRepos> Create(const std::string& fileName, uint16_t mode);
    // A new drawing of the description with the catalogue of featFile ("$NEFEA": none). Raises
    // "Soubor <name> nelze otevřít!" when the catalogue file cannot be read.
    static std::unique_ptr<TLyxRepos> CreateNew(const std::string& fileName, const TReposHdrM1& hdr,
                                                const std::string& featFile);
    // A work copy of the source's system records, in fileName or a new "wQyd" file of TempDir; opened
    // in mode 66 and sharing the source's drawing source.
    static std::unique_ptr<TLyxRepos> CreateWork(TLyxRepos& source, const std::string& fileName = {});
    // Only the header (mode 18, no index, no version check); writes nothing.
    static std::unique_ptr<TLyxRepos> CreateTst(const std::string& fileName);
    ~TLyxRepos() override;

    std::string GetFileName() const override;
    void HdrToHdrD(uint8_t* hdrD) override;
    void HdrDToHdr(const uint8_t* hdrD) override;
    void WriteNewDatF(const uint8_t* hdrD) override;
    void WriteHdrD(const uint8_t* hdrD) override;
    void OpenDatF(const std::string& fileName, uint16_t mode) override;
    int32_t CreateIndex() override;
    void CloseDatF() override;
    void PackDatF() override;
    void ChangeOldFeat(std::vector<uint16_t>&) override {}
    void SetaIDF(uint16_t value) override;
    bool ReCreate(platform::TStream& source, bool keepBackup) override;
    void LoadHdrD(uint8_t* hdrD) override;
    int32_t GetData(void* buffer, int32_t len) override;
    void CopyToStream(platform::TStream& target, bool systemOnly) override;
    bool ReadElemHdr(TElemObj& el) override;
    int32_t AddObj(TElemObj& el) override;
    bool DeleteElement(TRepStatRec& cursor) override;
    bool UnDeleteElement(TRepStatRec& cursor) override;
    bool UndelVFK(TRepStatRec& cursor) override;
    bool StartEditElem(const TObjIdent2& ident) override;
    void SaveElement(TElemObj& el, bool ParBool) override;
    void ReWriteElement_1(TElemObj& el, bool flag) override;
    void FlushAutoInc() override;
    void FlushData() override;
    bool ObjToMemObj(TElemObj& el) override;
    bool ExportSezObj(int32_t kind, const std::string& target, TMemKatuzeKu12* territories,
                      const T2DTransf* transf) override;
    // Drawing-wide conversions; elements of a confirmed plan or the orientation map, system records and, in
    // VFK edit mode, VFK elements are left alone. Walks end at the last number at their start.
    void SplitPolyline(int32_t& piecesIn, int32_t& piecesOut, uint16_t feature, uint32_t& timeMs) override;
    void TestArc1(bool breakArcs, double threshold, int32_t& count) override;
    int32_t ArealToShapeNovyInd(int32_t elInd, bool selectedOnly) override;
    void ArealToShape(int32_t& in, int32_t& out, uint32_t& timeMs) override;
    int32_t ArealToLineNovyInd(int32_t elInd, bool selectedOnly) override;
    void ArealToLine(int32_t& in, int32_t& out, uint32_t& timeMs) override;
    // The table numbers the features in use densely; their count.
    int32_t AnalOldFeat(std::vector<uint16_t>& table) override;
    // The catalogue of the file becomes the drawing's; the table maps the old ids to the new ones (found
    // by name) and every element is renumbered in place. A feature of the drawing that elements use and
    // the file lacks is appended to the new catalogue with its line style; one that finds no room is
    // missing, its elements get feature 0 and the user is told. The count of changed and missing features.
    // Raises "Soubor <name> nelze otevřít!" for a file that is no catalogue; the drawing is then unchanged.
    int32_t ChangeLyxFeat(const std::string& fileName, std::vector<uint16_t>& table) override;
    bool FeatGotoName(std::string_view name) override;
    void CreateCentrIdx() override;
    void Repair() override;

    bool DatFToStream(platform::TStream* target) override;
    void HoldInMemory(bool on) override;
    // Posts, writes the header and backs the file up (numbered backups).
    void BackupQYD(int32_t kind);
    // The header write; password records only when given. Nothing for a store that may not write.
    void SaveHdr(const THesloVyk* heslaOpen = nullptr, const THesloVyk* heslaEdit = nullptr);
    // Checks the file into "OprQyd.qyd2" beside it; protocol lines go to prot. True when something
    // was wrong; otherwise no repaired copy is left.
    bool TestData(std::vector<std::string>& prot);
    bool UndelVFK_ID(TRepStatRec& cursor, const TFeatureRec& feat);

    TBufStream* DatF() const { return FDatF.get(); }
    int32_t DataSize() const { return FDataSize; }
    // Where the last index build met damage; -1 when it read the file to its end.
    int64_t DamageOffset() const { return FDamageOfs; }

protected:
    TLyxRepos() = default;
    // Writes the bytes of a copy being built (packing, re-creation); a test may make it fail.
    virtual void WriteTemp(platform::TStream& s, const void* data, int32_t n);

private:
    void WriteAt(int64_t ofs, const void* data, int32_t n);
    void OznacOriginal(int64_t ofs, const void* data, int32_t n, int32_t prvek);
    bool ReadHeadAt(int32_t eAdr, TElemRecHdr& head);
    void Append(TElemObj& el);
    void SetEntry(TElemObj& el);
    void RewriteInPlace(TElemObj& el);
    void WidenLimits(const TElemObj& el);
    void TellLimitChange(const TElemObj& el);
    void WriteHead(const TElemObj& el);
    bool IsVfkEdit(const TElemObj& el) const;
    // The counterpart of the pair table found after its first position, from the catalogue.
    bool PairCounterpart(uint32_t key, TFeatureRec& f);
    void ReportDamage();
    void FillMapColor();
    // Copies the live records in number order; selected gets the new numbers of selected ones.
    void CopyRecords(platform::TStream& target, bool systemOnly, std::vector<int32_t>* selected);
    // Writes the content atomically over the drawing (keep-backup first keeps the old file under a free
    // numbered name). The drawing stays locked throughout: the store takes over the new file's
    // descriptor and lock; after a failure it goes on with its old file.
    void ReplaceContent(const std::function<void(platform::TStream&)>& write, bool keepBackup);
    uint16_t ReopenMode() const;
    // The data file from a descriptor of the new file that already holds its lock.
    void AdoptDatF(platform::TFileHandle file);
    void LockReadOnly();
    // The data file and the address table held whole or not, as HoldInMemory asked.
    void HoldFiles();

    // The conversions: pieces are made in a work element of the source's head, display header, flags and
    // attributes (lenV: its vertex size) and added.
    bool LeftAloneByConversions(const TElemObj& el) const;
    uint8_t LineCode() const;
    bool LiveElement(int32_t n, TElemObj& el);
    std::unique_ptr<TElemObj> NewPiece(const TElemObj& src, uint8_t code, int32_t lenV);
    int32_t AddPiece(TElemObj& piece);
    int32_t AddStraightPiece(const TElemObj& src, int32_t first, int32_t last);
    int32_t ArcPieces(const TElemObj& el, int32_t s, bool breakArcs, double threshold, bool lone);
    void ArealsBy(int32_t (TLyxRepos::*convert)(int32_t, bool), int32_t& in, int32_t& out, uint32_t& timeMs);
    // Features from firstOwn on (0: none) were appended to the new catalogue: their elements keep level and
    // colour.
    void RenumberFeatures(TFeatureQYD& fresh, const std::vector<uint16_t>& table, uint16_t firstOwn);
    void ReplaceCatalogue(const std::vector<uint8_t>& stored);

    std::unique_ptr<TBufStream> FDatF;
    int32_t FDataSize = 0;
    static constexpr int32_t FEndMark = -1;
    int64_t FDamageOfs = -1;
    bool FInMemory = false;
};

} // namespace tarvo
