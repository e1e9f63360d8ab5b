// Imports into a new work drawing by open kind: the new store with its dialog, the loader of the data-
// import subsystem with its feature mapping, and what single kinds take from the foreign file (the DGN's
// origin, the VFK database's cadastral area and edit mode).
#include "workdrawing/DWorkGds.h"

#include "foundation/DMath.h" // rt_mm, rt_cm
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Records.h" // TDataLoadPar
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"
#include "store/DWorkLyx_Repos.h"
#include "store/FeatObj.h" // OpenFeatureFytSource
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

using platform::Format;

namespace {

// A row of the import kinds: the dialog's hint, the status text (empty: the hint), the loader, the
// kind of InitFeat, the mapping, whether Ticho silences the dialog and its default scale.
struct TImportRow {
    int32_t Kind;
    const char* Hint;
    const char* Status;
    TImportLoader Loader;
    // Handed to the loader's InitFeat unchanged; OpenImport does not interpret it.
    int32_t FeatKind;
    int8_t Map; // -1 none, else a TImportMappingKind
    // The dialog is silent only when this is set and the caller also passes Ticho.
    bool SilentByTicho;
    int32_t DefScale;
};

constexpr int8_t NoMap = -1;
constexpr int8_t MapDgn = int8_t(TImportMappingKind::Dgn);
constexpr int8_t MapFyt = int8_t(TImportMappingKind::Fyt);
constexpr int8_t MapDxf = int8_t(TImportMappingKind::Dxf);

// Kinds 12 and 14 hold only the common part of their texts, which OpenImport completes with the
// format; kind 11 leaves its status empty and takes the hint.
constexpr TImportRow ImportRows[] = {
    {3, "Import z LYX", "LYX -> QYD", TImportLoader::Lyx, 0, NoMap, false, -1},
    {4, "Import z Dikatu", "Dikat -> QYD", TImportLoader::Dgn, 1, MapDgn, false, -1},
    {7, "Import z Topol->ArcInfo", "ArcInfo -> QYD", TImportLoader::TopArc, 0, NoMap, false, -1},
    {8, "Import z DGN", "DGN -> QYD", TImportLoader::DgnSp, 1, MapDgn, true, -1},
    {9, "Import spojnic DMT ", "Import spojnic DMT", TImportLoader::Dmt1, 0, NoMap, false, -1},
    {10, "Import DMT ATLAS", "Import DMT ATLAS", TImportLoader::Dmt2, 0, NoMap, false, -1},
    {11, "Import NVF - OLE DB", "", TImportLoader::VKFADO, 2, NoMap, false, -1},
    {12, "Import kresby ", " -> QYD", TImportLoader::Fyt3, -1, MapFyt, false, -1},
    {13, "Import z ArcInfo SHP", "ArcInfo -> QYD", TImportLoader::ArcIShp, 0, NoMap, true, -1},
    {14, "Import kresby ", " -> QYD", TImportLoader::Dxf, -2, MapDxf, true, -1},
    {15, "Import vrstevnic DMT Atlas", "Import vrstevnic DMT Atlas", TImportLoader::VRS, 0, NoMap, false, -1},
    {16, "", "DGN -> POG", TImportLoader::DgnPog, 0, NoMap, false, -1},
    {17, "Import spojnic Jmp XML ", "Import spojnic Jmp XML", TImportLoader::JmpXML, 0, NoMap, false, -1},
    {18, "Import JVF DTM ", "Import JVF DTM", TImportLoader::Jvf, 0, NoMap, false, 500},
    {19, "Import záborů VFZE ", "Import záborů VFZE", TImportLoader::Vfze, 0, NoMap, false, -1},
    {20, "Import GML ", "Import GML", TImportLoader::Gml, 0, NoMap, false, -1},
};

const TImportRow* ImportRowOf(int32_t kind) {
    for (const TImportRow& r : ImportRows)
        if (r.Kind == kind)
            return &r;
    return nullptr;
}

// Family 1 and every other value give the plain extension.
std::string FamilyExt(int32_t family) {
    return family == 2 ? ".QYD2" : family == 3 ? ".QY15" : ".QYD";
}

// A column the table lacks reads as an empty text, so a caller's comparison simply fails instead
// of raising an error.
std::string Column(const std::map<std::string, std::string>& row, const std::string& name) {
    const auto it = row.find(name);
    return it == row.end() ? std::string() : TrimA(it->second);
}

} // namespace

// The order matters: loader, mapping and header values come first, so a failure there leaves no
// new store behind; then the store is made from Hdr, the mapping is tied to its catalogue, the
// data are loaded, and the follow-up steps of single kinds work on the loaded elements.
void TGdsPoly::OpenImport(int32_t kind, const std::string& fileName, const std::string& FeaLyx, bool Ticho,
                          TDataLoadPar& Dlp, int32_t workInt, bool recountFollows) {
    // The kind must have a row in ImportRows, as the result is dereferenced directly.
    const TImportRow& row = *ImportRowOf(kind);
    TWorkImportPorts& port = WorkGdsPorts().Import;
    // Until the import subsystem is there its loader is a stand-in that makes none.
    std::unique_ptr<TWorkDataLoadPort> loader = port.NewLoader ? port.NewLoader(Dlp) : nullptr;
    if (!loader)
        throw platform::Exception(Format("Import způsobem %d není k dispozici", {kind}));
    std::unique_ptr<TImportMapping> mapping;
    std::unique_ptr<TCadastralDb> dm;
    TImportLoader which = row.Loader;
    std::string hint = row.Hint;
    std::string status = row.Status;
    std::string lokalita;
    const std::string ext = platform::UpperCaseUtf8(platform::ExtractFileExt(fileName));
    if (kind == 12 || kind == 14) {
        // For kind 12 a file "a.obr" gives OBR, the hint "Import kresby OBR", the status "OBR ->
        // QYD" and the OBR loader; any other extension counts as FYT3. The extension was put in
        // upper case for this comparison.
        const std::string format = kind == 14 ? "DXF" : ext == ".OBR" ? "OBR" : "FYT3";
        if (kind == 12 && format == "OBR")
            which = TImportLoader::Obr;
        hint += format;
        status = format + status;
        lokalita = format;
        // Without a reader of the drawing nothing can be imported: asked before a drawing is made.
        if (kind == 12)
            OpenFeatureFytSource(fileName, format == "OBR");
    }
    // The name without its extension, cut to six bytes: "Mapa2024.lyx" gives "Mapa20".
    if (kind == 3)
        lokalita = platform::ChangeFileExt(platform::ExtractFileName(fileName), "").substr(0, 6);
    if (row.Map != NoMap) {
        if (!port.LoadMapping)
            throw platform::Exception(Format("Import způsobem %d není k dispozici", {kind}));
        mapping = port.LoadMapping(TImportMappingKind(row.Map), Dlp.JmFea);
    }
    if (kind == 8) {
        // Must run before the store is made, since the origin and the rounding reach it through
        // Hdr.
        DgnOriginToHdr(fileName, mapping ? mapping->Rounding() : 0);
        // This one mapping file sets centimetres whatever DgnOriginToHdr has just chosen.
        if (platform::UpperCaseUtf8(platform::ExtractFileName(Dlp.JmFea)) == "VLASTMAP.FED")
            Hdr.hdrM.RoundType = rt_cm;
    }
    bool iskn = false;
    int32_t ku = 0;
    if (kind == 11) {
        status = hint;
        dm = port.NewCadastralDb ? port.NewCadastralDb() : nullptr;
        if (!dm)
            throw platform::Exception(Format("Import způsobem %d není k dispozici", {kind}));
        // Normally replaces the source name with one beside the database, so it has to precede the
        // dialog and the store, which both use SourceName().
        PrepareVfkDb(*dm, fileName, workInt, iskn, ku);
    }

    if (kind == 16) {
        OpenNewPog(fileName, FeaLyx);
    } else {
        FHint = hint;
        // Kind 3 gets its store without the dialog. A refused dialog ends the import before
        // CreateNewStore is reached.
        if (kind != 3 && !ZalozitNovyQyd(SourceName(), Hdr, FHint, row.DefScale, row.SilentByTicho && Ticho))
            throw platform::Exception("Přerušeno uživatelem");
        if (kind == 8 && mapping) {
            const std::string proj = mapping->ProjName();
            // A project name from the mapping is taken over only when that file exists here.
            if (!proj.empty() && platform::FileExists(proj))
                FProjName = proj;
        }
        CreateNewStore(FeaLyx, lokalita.empty() ? HdrLokalita() : lokalita);
    }
    if (mapping) {
        // Possible only now: the catalogue belongs to the store that was just made. InitFeat below
        // then gets the mapping linked and sorted.
        mapping->LinkLyx(FObj->LFeaM.get());
        mapping->Sort();
    }
    if (kind != 16)
        loader->InitFeat(FObj->LFeaM.get(), mapping.get(), row.FeatKind);
    if (dm) {
        // The loader gets a plain pointer; dm keeps the ownership and must outlive the load, and
        // DecideVfkEditMode still reads from it at the end.
        loader->SetFDm1(dm.get());
        loader->SetWorkInt(workInt);
    }
    MainPomPort().PisStatus(status);
    {
        // The inner block ends the wait cursor before any message of the later steps appears.
        THourGlass wait;
        FObj->ReposLoadData(Dlp, fileName, SourceName(),
                            [&](TAbstractRepos& sender, const std::string& jmi, const std::string& jmo) {
                                // Passes which, not row.Loader, because kind 12 may have switched
                                // to the OBR loader.
                                loader->Load(which, sender, jmi, jmo);
                            },
                            recountFollows);
    }
    mapping.reset();
    if (kind == 8)
        SaveDgnProtocol(*loader);
    if (kind == 13 && loader->JeShpSpi())
        DuplicityKn(false, 1);
    // Comes last because it looks through the loaded elements and rewrites the header of the
    // finished store.
    if (kind == 11)
        DecideVfkEditMode(*dm, iskn, ku);
}

// For "plan.qyd" the list goes to "plan_dgn.txt", even when there were no errors. It is written
// before the message, so the file the message names already exists.
void TGdsPoly::SaveDgnProtocol(TWorkDataLoadPort& loader) {
    const std::string file = platform::ChangeFileExt(SourceName(), "") + "_dgn.txt";
    std::string text;
    for (const std::string& line : loader.PrnList())
        text += line + "\r\n";
    platform::WriteFileAtomic(file, Utf8ToAnsi(text));
    if (const int32_t errors = loader.nErrList(); errors > 0) {
        platform::Beep();
        if (WorkGdsPorts().Dialogs)
            WorkGdsPorts().Dialogs->ShowMessage(Format("Nepřevedeno %d elementů. Více viz ", {errors}) +
                                                "\n" + file);
    }
}

void TGdsPoly::PrepareVfkDb(TCadastralDb& dm, const std::string& dbFile, int32_t work, bool& iskn,
                            int32_t& ku) {
    dm.OpenDb(dbFile, "Otevření databáze");
    int32_t family = dm.TestXY_2(iskn);
    // Whatever the database reports besides 2 and 3 is treated as family 1.
    if (family != 2 && family != 3)
        family = 1;
    SetTypRepN(TTypRepository(family));
    Hdr.TypRepository = uint8_t(family);
    if (family == 3)
        Hdr.hdrM.TypCisl = 8;
    // The absolute value of work is the area code; its sign matters only further down, for the
    // drawing's name.
    ku = std::abs(work);
    Hdr.KATUZE_KOD = ku;
    Hdr.JeToVFK = 1;
    bool doubleNumbering = false;
    int32_t serial = 0;
    const TWorkImportPorts& port = WorkGdsPorts().Import;
    // With the port's answer the numbering and the serial number both come from it, so serial 123
    // gives ZpmzD.ku 1230. Otherwise the database tells only the numbering, and En_KU stays as the
    // header had it.
    if (port.SetKATUZE && port.SetKATUZE(ku, doubleNumbering, serial)) {
        Hdr.hdrM.TypParCis = uint8_t(doubleNumbering ? 2 : 1);
        Hdr.hdrM.En_KU = uint16_t(serial);
        Hdr.hdrM.ZpmzD.ku = uint16_t(10 * serial);
    } else {
        Hdr.hdrM.TypParCis = uint8_t(dm.JeDvojiCis(ku, ku, false) ? 2 : 1);
    }
    if (!dm.TableExists("KATUZE"))
        throw platform::Exception("Databáze neobsahuje žádne KU");
    std::map<std::string, std::string> row;
    // An empty table ends the preparation here: the source name stays as it was and CreateAdoDgx
    // is not called.
    if (!dm.FirstRow("select * from KATUZE", row))
        return;
    const std::string db = platform::ExpandFileName(dbFile);
    std::string name;
    // For a database "x.mdb" of family 2, work 600016 gives "600016.QYD2" in the same folder,
    // while zero or a negative work gives "x.QYD2" and turns on the 2014 appearance.
    if (work < 1) {
        name = platform::ChangeFileExt(db, FamilyExt(family));
        Hdr.GpVzhled2014 = 1;
    } else {
        name = platform::ExtractFilePath(db) + std::to_string(ku) + FamilyExt(family);
    }
    // Set before CreateAdoDgx, which is given the new name.
    SetSourceName(name);
    CreateAdoDgx(db, SourceName(), ku, Hdr.hdrM.En_KU);
}

void TGdsPoly::DecideVfkEditMode(TCadastralDb& dm, bool iskn, int32_t ku) {
    bool editable = false;
    try {
        std::map<std::string, std::string> head, owner;
        if (dm.TableExists("HLAVICKA") && dm.FirstRow("select * from HLAVICKA", head)) {
            const std::string group = Column(head, "SKUPINA");
            // An owner row without the ID column passes the length test, since Column then gives
            // an empty text.
            if ((group == "VLST" || group == "GMPL") && dm.FirstRow("select * from OPSUB", owner) &&
                Column(owner, "ID").size() <= 30) {
                TAbstractRepos& r = *FObj;
                r.StartObjekty(NoLimits(), true, r.wSt);
                // One element without the efPominute flag is enough, so the walk stops at the
                // first.
                while (!editable && r.NextObjektRO(r.wSt))
                    editable = !(r.wSt.ActObj->eh().EFlag & efPominute);
            }
        }
    } catch (const std::exception&) {
        // The check reads what the database gives; its errors leave the drawing read as it is.
    }
    // Stands after the catch, so it also runs when the database check failed; editable is then
    // still false and the edit mode stays off. The flag and the area code are stored in either
    // case.
    FObj->SetModEditVFK(iskn && editable);
    FObj->Hdr0.hdrM.VFlagV |= 0x400;
    FObj->Hdr0.KATUZE_KOD = ku;
    FObj->ReWriteHdr0();
}

void TGdsPoly::DgnOriginToHdr(const std::string& dgnFile, int32_t rounding) {
    double mmToE_U = 0;
    TDPoint origin;
    WorkGdsPorts().DgnOrigin(dgnFile, mmToE_U, origin);
    // A result below 1, including the initial 0 when the port sets nothing, leaves the header's
    // origin and rounding alone. An origin of X 100, Y 200 becomes the reduction -200, -100.
    if (std::isnan(mmToE_U) || mmToE_U >= 1) {
        Hdr.hdrM.RoundType = rt_mm;
        Hdr.hdrM.RedXY = {-origin.Y, -origin.X}; // the DGN's axes are exchanged
    }
    // A rounding given by the mapping wins over the millimetres set above; 0 means the mapping
    // gives none.
    if (rounding != 0)
        Hdr.hdrM.RoundType = uint8_t(rounding);
}

} // namespace tarvo
