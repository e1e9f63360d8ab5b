#include "export/shp/EsriObj.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Select.h" // TObjIdent2
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "foundation/DSysUtil_Files.h" // NelzeUlozit
#include "platform/Path.h"
#include "platform/Stream.h" // EFCreateError

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <tuple>

namespace tarvo {

TEsriObjContext& EsriObjCtx() {
    static TEsriObjContext c;
    return c;
}

const std::string& TEsriObj::FileName() const {
    return ShpF ? ShpF->FileName() : FFileName;
}

void TEsriObj::OpenForEdit(const std::string& jm, uint32_t mode) {
    wShpF = std::make_unique<TBufStream>(jm, mode, 8192);
    std::string work;
    platform::TFileHandle h = CreateTempDirFile("S_", ".shp", work);
    ShpF = std::make_unique<TBufStream>(work, platform::fmOpenReadWrite | platform::fmShareExclusive, 8192,
                                        std::move(h));
    ShpF->SetMarkToDel(true);
    if (wShpF->GetSize() > 0)
        ShpF->CopyFrom(*wShpF, 0);
    ShpF->SetPosition(0);
    FEditMod = true;
    FPrecObj = std::make_unique<TEsriShape>(*this);
    FEdObj = std::make_unique<TEsriShape>(*this);
}

void TEsriObj::ResetEdit() {
    FElEdit = false;
    FEdInd = -1;
    FEdRecNum = 0;
}

bool TEsriObj::StartEditElem(const TObjIdent2& oi) {
    if (!FEditMod)
        return false;
    if (FElEdit)
        EndEditElem();
    if (oi.IDO4 < 1 || oi.IDO4 > FCount || (FShType != 2 && FShType != 3))
        return false;
    const auto index = int32_t(oi.IDO4);
    try {
        ReadShape(*FEdObj, index);
    } catch (const platform::Exception&) {
        return false;
    }
    FEdInd = index;
    FEdRecNum = FEdObj->FPel.eh.RecNum;
    FAdr[size_t(index - 1)].eStat |= esEdited;
    FEdObj->FElemA.eStat |= esEdited;
    FElEdit = true;
    return true;
}

bool TEsriObj::EndEditElem() {
    if (!FEditMod)
        return false;
    if (!FElEdit)
        return true;
    FAdr[size_t(FEdInd - 1)].eStat &= ~esEdited;
    ResetEdit();
    return true;
}

void TEsriObj::SaveEdElem() {
    if (!FEditMod || !FElEdit)
        return;
    const int32_t index = FEdInd, recNum = FEdRecNum;
    TEsriShape& w = *FEdObj;
    ReadShape(*FPrecObj, index);
    // The room the previous version takes: what its counts need, within its stored length.
    const int32_t room = std::min(FPrecObj->FPel.eh.RecLenW + 8, FPrecObj->ComputeDataLen());
    TDPoint rz, rm;
    const TDRect box = w.ComputeBox(rz, rm, true);
    TEsriAdrRec e = FAdr[size_t(index - 1)];
    const int32_t length = w.ComputeDataLen();
    if (length > room) {
        const int64_t end = ShpF->GetSize();
        if (end > INT32_MAX - length)
            throw platform::EWriteError("Soubor " + FFileName + " je příliš velký");
        e.Adr = int32_t(end);
    }
    e.eStat = (e.eStat | esChanged) & ~esEdited;
    e.Lim = w.GetAdrLim();
    w.FElemA = e;
    w.FElInd = index;
    w.FPel.eh.RecNum = recNum;
    w.FPel.eh.RecLenW = length - 8;
    std::string rec;
    w.WriteElem(rec);
    ShpF->SetPosition(e.Adr);
    ShpF->WriteBuffer(rec.data(), int32_t(rec.size()));
    // The index and the extent take the record only once it is written.
    FAdr[size_t(index - 1)] = e;
    DRectUnion(box, FLimD);
    ComputeLimK();
    ResetEdit();
    FModify = true;
}

bool TEsriObj::DeleteElem(int32_t Index) {
    if (!FEditMod || Index < 1 || Index > FCount)
        return false;
    FAdr[size_t(Index - 1)].eStat |= esDeleted;
    FModify = true;
    return true;
}

void TEsriObj::SaveEdited() {
    if (!FEditMod)
        return;
    // Everything is built before any file is touched.
    std::string shp, shx; // after their headers
    constexpr double big = 1.7976931348623157e308;
    alignas(8) TDRect box{big, big, -big, -big};
    alignas(8) TDPoint rangeZ{big, -big}, rangeM{big, -big};
    // The rows as the work copy holds them now, with the link's edits.
    std::unique_ptr<platform::TDbfTable> table;
    std::unique_ptr<platform::TDbfWriter> dbf;
    if (FDbfTable) {
        table = OpenWorkTable();
        dbf = std::make_unique<platform::TDbfWriter>(table->Fields(), FDbfLang);
    }
    TEsriShape s(*this);
    int32_t n = 0;
    for (int32_t i = 1; i <= FCount; ++i) {
        if (FAdr[size_t(i - 1)].eStat & esDeleted)
            continue;
        ReadShape(s, i);
        const int32_t row = s.FPel.eh.RecNum;
        s.FPel.eh.RecNum = ++n;
        IncludeShape(s, box, rangeZ, rangeM);
        s.FPel.eh.RecLenW = s.ComputeDataLen() - 8;
        shx += ShxEntry(int32_t((100 + shp.size()) / 2), s.FPel.eh.RecLenW / 2);
        s.WriteElem(shp);
        if (dbf) {
            if (row >= 1 && uint32_t(row) <= table->RecordCount())
                dbf->AppendFrom(*table, uint32_t(row - 1));
            else
                dbf->Append(); // a record without a row of its own keeps an empty one
        }
    }
    if (n == 0)
        box = FLimD;
    shp = ShpHeader(int32_t((100 + shp.size()) / 2), box, rangeZ, rangeM) + shp;
    shx = ShpHeader(int32_t((100 + shx.size()) / 2), box, rangeZ, rangeM) + shx;

    const std::string base = platform::ChangeFileExt(FFileName, "");
    const std::string shxName = platform::ChangeFileExt(FFileName, ".shx");
    const std::string dbfName = DbfFileName();
    // A folder in a file's place would refuse its file only after the others had taken their names.
    for (const std::string& file : {FFileName, shxName, dbfName}) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
            FUkladany = file;
            throw platform::EFCreateError("Cannot create file \"" + file + "\"");
        }
    }
    FUkladany = base + "~.shp";
    platform::KeepBackupOf(FFileName, FUkladany);
    // The index and the table (with its memos) keep an earlier backup, but a table whose memo file was
    // missing always keeps the one before the save: it alone still holds the memos' block numbers.
    KeepMemoBackup();
    for (const auto& [file, backup, keep] :
         {std::tuple{shxName, base + "~.shx", &platform::KeepBackupOf},
          std::tuple{dbfName, base + "~.dbf", &platform::KeepDbfTableBackup}}) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec) && !std::filesystem::exists(backup, ec)) {
            try {
                keep(file, backup);
            } catch (const platform::Exception&) {
                // as a move that fails: the rewrite goes on
            }
        }
    }
    // The three files are written whole under unique names, then take their names together: the table
    // first, then the index, then the shapes; a failure before leaves all three as they were.
    const auto bytes = [this](const std::string& file, const std::string& content) {
        return [this, &file, &content](const std::string& unique) {
            FUkladany = file;
            const platform::TFileHandle f = platform::OpenFileByMode(unique, platform::fmOpenWrite);
            if (!platform::WriteAll(f.Fd(), content.data(), content.size()))
                throw platform::EFCreateError("Cannot create file \"" + file + "\"");
        };
    };
    using TRename = std::function<int()>;
    const auto commitShx = [&](const TRename& renameShx) {
        if (dbf) {
            FUkladany = dbfName;
            dbf->SaveToFile(dbfName);
        }
        FUkladany = shxName;
        return renameShx();
    };
    const auto commitShp = [&](const TRename& renameShp) {
        platform::WriteFileAtomicByName(shxName, bytes(shxName, shx), platform::TFileRights::Usual,
                                        commitShx);
        FUkladany = FFileName;
        return renameShp();
    };
    platform::WriteFileAtomicByName(FFileName, bytes(FFileName, shp), platform::TFileRights::Usual,
                                    commitShp);
    FModify = false;
    FMemoChybi = false;
    FUlozeno = true;
}

void TEsriObj::KeepMemoBackup() {
    const std::string dbfName = DbfFileName();
    if (!FMemoChybi || !platform::FileExists(dbfName))
        return;
    FUkladany = platform::ChangeFileExt(FFileName, "") + "~.dbf";
    platform::KeepDbfTableBackup(dbfName, FUkladany);
}

// The working copy as the link left it, every row in order, under the ".dbf"'s own language driver.
void TEsriObj::WriteBackDbf() {
    const std::string dbfName = DbfFileName();
    FUkladany = dbfName;
    const std::unique_ptr<platform::TDbfTable> work = OpenWorkTable();
    platform::TDbfWriter w(work->Fields(), FDbfLang);
    for (uint32_t r = 0; r < work->RecordCount(); ++r)
        w.AppendFrom(*work, r);
    KeepMemoBackup();
    FUkladany = dbfName;
    w.SaveToFile(dbfName);
    FMemoChybi = false;
}

bool TEsriObj::QueryClose() {
    if (!FEditMod)
        return true;
    const bool radky = FDbLink && FDbLink->ModifyDBF();
    const auto ask = [](const std::string& file) {
        return EsriObjCtx().AskSave ? EsriObjCtx().AskSave("Soubor " + file + " je změněn\rUložit změny ?")
                                    : std::optional<bool>(false);
    };
    // Rows whose write-back failed are asked about by the table, and No drops them.
    const std::optional<bool> keep = FModify                    ? ask(FFileName)
                                     : FRadkyNeulozeny && radky ? ask(DbfFileName())
                                                                : std::optional<bool>(true);
    FUkladany = FFileName;
    try {
        // Unanswered, the shapes stay as they were, but the rows the link changed are not lost: an edit
        // of an existing file keeps every row of its table until it is rewritten.
        // Once the files were rewritten, the working rows keep the numbering before it: the rows go with the
        // kept shapes again, whose files are written as they were saved. Shapes changed since and not kept
        // hold them back, since without them no row has its place.
        if (FModify && keep == true) {
            SaveEdited();
        } else if (radky && keep != false) {
            if (!FUlozeno)
                WriteBackDbf();
            else if (!FModify)
                SaveEdited();
            FRadkyNeulozeny = false;
        }
    } catch (const platform::Exception&) {
        // Nothing edited is lost: the layer stays open with its changes, and closing it again asks
        // again, where No lets it go. The reasons name the working copies, so the user's file is told.
        FRadkyNeulozeny = !FModify && radky;
        if (EsriObjCtx().ShowMessage)
            EsriObjCtx().ShowMessage(NelzeUlozit(FUkladany));
        return false;
    }
    // A layer that stays (another layer refused the program's end) keeps what it was: No leaves it
    // modified (and its unwritten rows asked about), and the link's rows are written again at the next
    // close.
    return true;
}

} // namespace tarvo
