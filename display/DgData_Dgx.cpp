/*
 * Keeps the settings that stand beside a drawing in an ini file with the extension .dgx, and reads
 * and writes that file. LoadFromFile runs ReadKeys and then ReadDatabase, whose branches depend on
 * the database kind and entity number read just before. Reading and later changes go through the
 * same setters, and FLoaded decides whether a setter marks a key as present (FDgxSet) or as
 * changed (FDgxModif). ClearDgxk records keys to be deleted in FDgxDrop, and SaveToFile, called by
 * the destructor too, works from these masks. Paths are stored relative to the drawing's folder;
 * the getters complete them and hold back those read from the file until UsablePath allows them.
 */
#include "display/DgData_Dgx.h"
#include "display/DgContext.h"

#include "foundation/DIniFile.h"
#include "foundation/DSysUtil_Files.h" // AppDir, DataDir, ExpandAppMacro, MakeAppMacroPath
#include "foundation/DSysUtil_Text.h"  // TrimA, ReplaceCharA
#include "foundation/FlagScope.h"
#include "platform/AnsiCodec.h"
#include "platform/Files.h" // FindFileNoCase, SideFileName
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <map>

namespace tarvo {

namespace fs = std::filesystem;


// Empties all the callbacks at once. The code here tests a hook before calling it, so without
// hooks a path from the file that leads outside the known folders is refused and a failed save in
// the destructor passes silently.
void ResetDgxHooks() {
    Disp().DgxHooks = TDgxHooks();
}

// The search runs from the end down to index 1, so 0 can only mean an unknown kind. Only the given
// name is upper-cased; an entry of Db_TYP with small letters would not be found.
int32_t DbTypIndex(std::string_view Name) {
    const std::string name = platform::UpperCaseUtf8(TrimA(Name));
    for (int32_t i = static_cast<int32_t>(Db_TYP.size()) - 1; i >= 1; --i)
        if (name == Db_TYP[static_cast<size_t>(i)])
            return i;
    return 0;
}

// The whole trimmed text must be one integer of at most 3: "2" and " 3 " pass, "4", "2x", "+1" and
// an empty text do not. There is no lower limit, so "-1" passes too.
bool DbTypCislem(std::string_view Name) {
    const std::string t = TrimA(Name);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && v <= 3;
}

// The comparison ignores case, but the result is the spelling of the list, so the caller gets the
// name as the table has it. The first match wins; empty means not found.
std::string DgxRealName(std::string_view Name, const std::vector<std::string>& RealNames) {
    const std::string name = TrimA(Name);
    if (name.empty())
        return {};
    for (const std::string& real : RealNames)
        if (platform::SameTextUtf8(TrimA(real), name))
            return TrimA(real);
    return {};
}

std::vector<std::string> DgxRealNames(std::string_view List, const std::vector<std::string>& RealNames) {
    std::vector<std::string> names;
    size_t pos = 0;
    // With pos equal to the size the loop still runs once for the empty piece after a last comma,
    // then pos passes the size and ends it. Empty and unknown names are skipped; repeated ones
    // stay repeated.
    while (pos <= List.size()) {
        size_t comma = List.find(',', pos);
        if (comma == std::string_view::npos)
            comma = List.size();
        std::string real = DgxRealName(List.substr(pos, comma - pos), RealNames);
        if (!real.empty())
            names.push_back(std::move(real));
        pos = comma + 1;
    }
    return names;
}

namespace {

// Where each key stands in the file, as written.
struct TKeyPlace {
    const char* Section;
    const char* Name;
};
// Indexed directly by the dgx key numbers, so the order of the rows must follow them. The first
// four rows are empty because those keys are worked out while reading and have no line in the
// file.
constexpr TKeyPlace KeyPlaces[31] = {
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"START", "DATABASE"},
    {"START", "Db_TYP"},
    {"START", "DGN_Entity"},
    {"START", "KU_Cis"},
    {"START", "KU_PorCis"},
    {"START", "NeprovGP"},
    {"START", "OrMapa"},
    {"START", "AlterBlackWhite"},
    {"START", "TextyNakonec"},
    {"START", "OVK"},
    {"START", "DOS852"},
    {"START", "USERFEAT"},
    {"START", "TableName"},
    {"START", "HIDE"},
    {"START", "TRANSFORMACE"},
    {"START", "FILE.LINK"},
    {"START", "MsLinkName"},
    {"START", "FILE.TEXT"},
    {"START", "FIO"},
    {"START", "NemalBremena"},
    {"START", "BodyNaPrimce"},
    {"PROJEKT", "Kresleni"},
    {"TABLES", "Count"},
    {"TABLES", "Table_"},
    {"DgnParcInfo", "KATUZE_KOD"},
    {"DgnParcInfo", "MASKY"},
    {"DgnParcInfo", "MASKY2"},
};

// Keys that WrittenValue treats as paths: they are written only while present, and an empty one is
// left out, except DATABASE. The OVK path is not among them, as it is set through SetTextKey like
// a plain text.
constexpr uint32_t PathKeys =
    DgxBit(dgxDatabaze) | DgxBit(dgxJmUseFeat) | DgxBit(dgxJmTrKlic) | DgxBit(dgxJmFio) | DgxBit(dgxJmProj);

constexpr int32_t MaxSaveAttempts = 4;
constexpr int32_t PorCisAllTables = 999999;

// Stored paths come from Windows: both delimiters separate folders.
bool IsDelim(char c) {
    return c == '/' || c == '\\';
}

// Index just after the last delimiter, 0 without one: for "C:\data\x.dbf" it is 8. FolderOf
// therefore keeps the closing delimiter, and FolderOf plus NameOf give the whole text again.
size_t NameStart(std::string_view p) {
    size_t i = p.size();
    while (i > 0 && !IsDelim(p[i - 1]))
        --i;
    return i;
}

std::string FolderOf(std::string_view p) {
    return std::string(p.substr(0, NameStart(p)));
}

std::string NameOf(std::string_view p) {
    return std::string(p.substr(NameStart(p)));
}

// Only the colon in second place is tested, so "C:x.dbf" without a delimiter counts as having a
// drive too.
bool HasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':';
}

// Absolute on this system, or a Windows form that no folder completes (drive letter, rooted, UNC).
bool IsAbsoluteForm(std::string_view p) {
    return HasDrive(p) || (!p.empty() && IsDelim(p.front()));
}

std::string BoolText(bool b) {
    return b ? "1" : "0";
}

// Resolves links and dot steps as far as the path exists, so the comparison in IsInside works on
// real folders. When the file system reports an error, the dot steps are removed from the text
// alone.
fs::path Canonical(const std::string& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::path(platform::ExcludeTrailingPathDelimiter(p)), ec);
    return ec ? fs::path(p).lexically_normal() : c;
}

// Compares folder by folder and not by characters: "/maps/ab" is not inside "/maps/a", though the
// text begins the same. The root itself counts as inside.
bool IsInside(const fs::path& p, const fs::path& root) {
    auto r = root.begin();
    for (auto it = p.begin(); r != root.end(); ++it, ++r) {
        if (r->empty())
            continue; // a trailing delimiter of the root
        if (it == p.end() || *it != *r)
            return false;
    }
    return true;
}

// A file that does not exist under its name but does in another case, its folders too.
std::string RealCase(const std::string& path) {
    std::error_code ec;
    // An empty path or a folder ending with "/" is returned untouched, and so is a path for which
    // no match is found. The caller then meets the missing file under the name that was stored.
    if (path.empty() || path.back() == '/' || fs::exists(path, ec))
        return path;
    // Every folder on the way in its own case, as a stored path may come upper-cased whole.
    const std::string found = platform::FindPathNoCase({}, path);
    return found.empty() ? path : found;
}

} // namespace

// Life

TDgxObject::TDgxObject(TGDSource* aOwner) : FGds(aOwner), FGdsType(aOwner->GdsType()) {
    const std::string& name = aOwner->SourceName();
    if (!name.empty())
        FGdsPath = platform::ExtractFilePath(platform::ExpandFileName(name));
}

// An exception leaving a destructor would end the program. A failed save is therefore only
// reported to the hook, and whatever the hook itself throws is dropped.
TDgxObject::~TDgxObject() {
    try {
        SaveToFile();
    } catch (const std::exception& e) {
        try {
            if (Disp().DgxHooks.SaveFailed)
                Disp().DgxHooks.SaveFailed(e.what());
        } catch (...) {
        }
    } catch (...) {
    }
}

// Paths

std::string TDgxObject::DoplnCesticku(const std::string& Value) const {
    std::string v = Value;
    if (v.empty() || ExpandAppMacro(v))
        return v;
    if (IsAbsoluteForm(v))
        return v;
    if (AbsolutniFileName(v))
        return v;
    return FGdsPath + ReplaceCharA(v, '\\', '/');
}

// Each leading ".." takes one folder off the drawing's folder: with "/maps/a/b/" the name
// "..\..\x.dbf" becomes "/maps/x.dbf". False leaves jm untouched. A ".." further inside the path
// is not resolved here but stays in the result.
bool TDgxObject::AbsolutniFileName(std::string& jm) const {
    if (jm.find("..") == std::string::npos || IsAbsoluteForm(jm) || FGdsPath.empty())
        return false;
    std::string base = platform::ExcludeTrailingPathDelimiter(FGdsPath);
    std::string_view rest = jm;
    while (rest.size() >= 3 && rest.starts_with("..") && IsDelim(rest[2])) {
        rest.remove_prefix(3);
        base = platform::ExtractFileDir(base);
    }
    jm = platform::IncludeTrailingPathDelimiter(base) + ReplaceCharA(rest, '\\', '/');
    return true;
}

std::string TDgxObject::RelativniCesta(const std::string& jm) const {
    const std::string folder = FolderOf(jm);
    // Only a folder beginning with "/" can be expressed relative to the drawing; a Windows form or
    // an already relative folder is returned as it came.
    if (folder.empty() || folder.front() != '/' || FGdsPath.empty())
        return folder;
    return RelativeFolderStored(FGdsPath, ReplaceCharA(folder, '\\', '/'));
}

std::string TDgxObject::RelativniFileName(const std::string& jm) const {
    if (jm.empty())
        return jm;
    const std::string app = AppDir();
    // A file directly in the program folder keeps its full path, so that the writers can turn it
    // into the macro form instead of a chain of ".." steps. Files in its subfolders are made
    // relative like the others.
    if (!app.empty() && platform::SameTextUtf8(FolderOf(jm), app))
        return jm;
    return RelativniCesta(jm) + NameOf(jm);
}

// The known folders are those of the drawing, the program and the data. Both sides are resolved
// first, so a link or ".." that leads out of them is seen. A path that is not absolute on this
// system is outside.
bool TDgxObject::InsideKnownFolders(const std::string& Path) const {
    if (Path.empty() || Path.front() != '/')
        return false;
    const fs::path p = Canonical(Path);
    for (const std::string& root : {FGdsPath, AppDir(), FilesCtx().DataDir})
        if (!root.empty() && root.front() == '/' && IsInside(p, Canonical(root)))
            return true;
    return false;
}

std::string TDgxObject::UsablePath(int32_t Key, const std::string& Path) const {
    const std::string path = RealCase(Path);
    const uint32_t bit = DgxBit(Key);
    // Only a path that came from the file is judged; one set by the program is returned at once.
    if (path.empty() || !(FFromFile & bit))
        return path;
    // The answer is kept for the key, so a getter that is called often asks the user once. A path
    // outside the known folders with no ConfirmPath hook is refused. MarkPathOrigin forgets the
    // answer when the value is set anew.
    if (!(FPathAsked & bit)) {
        bool allowed = InsideKnownFolders(path);
        if (!allowed && Disp().DgxHooks.ConfirmPath)
            allowed = Disp().DgxHooks.ConfirmPath(KeyPlaces[Key].Name, path);
        FPathAsked |= bit;
        if (allowed)
            FPathAllowed |= bit;
    }
    // A refused path comes back empty, the same as if none had been set, so callers need no
    // separate test.
    return (FPathAllowed & bit) ? path : std::string();
}

std::string TDgxObject::PresentPath(int32_t Key, const std::string& Field) const {
    if (!(FDgxSet & DgxBit(Key)))
        return Field;
    return UsablePath(Key, DoplnCesticku(Field));
}

std::string TDgxObject::JmProj() const {
    return PresentPath(dgxJmProj, FJmProj);
}

std::string TDgxObject::JmTrKlic() const {
    return PresentPath(dgxJmTrKlic, FJmTrKlic);
}

std::string TDgxObject::JmFioX() const {
    return PresentPath(dgxJmFio, FJmFio);
}

std::string TDgxObject::JmUseFeat() const {
    return PresentPath(dgxJmUseFeat, FJmUseFeat);
}

// Unlike the other path getters, an absent key gives an empty text here, while a key that is
// present but empty means the drawing's folder. SetPathKey keeps these two states apart.
std::string TDgxObject::Databaze() const {
    if (!(FDgxSet & DgxBit(dgxDatabaze)))
        return {};
    if (FDatabaze.empty())
        return FGdsPath;
    return UsablePath(dgxDatabaze, DoplnCesticku(FDatabaze));
}

std::string TDgxObject::OVKFile() const {
    return UsablePath(dgxOVK, DoplnCesticku(FOVK));
}

std::string TDgxObject::NyspaName() const {
    // The number is filled with zeros to three digits: 7 gives "Nyspa007.dbf", 1234 gives
    // "Nyspa1234.dbf". Kinds other than 1, or a number of 0 or less, have no such file.
    if (iFDbt == 1 && FPorCis > 0)
        return platform::Format("Nyspa%-3.3d.dbf", {FPorCis});
    return {};
}

// Splits FTables, which has the form ";1=A.DBF;7=B.DBF" as ReadTables builds it. The piece before
// the first semicolon has no "=" and is dropped, as is any other piece without one.
std::vector<TDgxTable> TDgxObject::TableList() const {
    std::vector<TDgxTable> list;
    size_t pos = 0;
    while (pos < FTables.size()) {
        size_t end = FTables.find(';', pos);
        if (end == std::string::npos)
            end = FTables.size();
        const std::string_view entry = std::string_view(FTables).substr(pos, end - pos);
        const size_t eq = entry.find('=');
        if (eq != std::string_view::npos)
            list.push_back({std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1))});
        pos = end + 1;
    }
    return list;
}

// Setters

void TDgxObject::MarkSet(int32_t Key) {
    if (FLoaded)
        FDgxModif |= DgxBit(Key);
    else
        FDgxSet |= DgxBit(Key);
}

void TDgxObject::SetIntKey(int32_t Key, int32_t& Field, int32_t Value) {
    // DgxAbsent is what ReadKeys passes for a missing line, so such a key stays unmarked. Before
    // the load is finished an equal value still marks the key: a 0 in the file equals the field
    // but must count as present.
    if (Value == DgxAbsent || (FLoaded && Value == Field))
        return;
    MarkSet(Key);
    Field = Value;
}

void TDgxObject::SetBoolKey(int32_t Key, bool& Field, bool Value) {
    // An equal value is ignored only when the key is present. Setting false on a switch the file
    // does not have is thus a change, and writes "0" instead of leaving the line out.
    if (FLoaded && Value == Field && (FDgxSet & DgxBit(Key)))
        return;
    MarkSet(Key);
    Field = Value;
}

void TDgxObject::SetTextKey(int32_t Key, std::string& Field, const std::string& Value) {
    // Missing lines are read as an empty text, which equals the empty field, so they do not mark
    // the key as present.
    if (Value == Field)
        return;
    MarkSet(Key);
    Field = Value;
    if (Key == dgxOVK)
        MarkPathOrigin(Key);
}

// A value set while reading came from the file; any other was set by the program.
void TDgxObject::MarkPathOrigin(int32_t Key) {
    const uint32_t bit = DgxBit(Key);
    FFromFile = FReading ? FFromFile | bit : FFromFile & ~bit;
    // The earlier answer belonged to the old path, so the new one must be judged again.
    FPathAsked &= ~bit;
    FPathAllowed &= ~bit;
}

// Stored is the form for the file, already made relative by the caller. False means an equal value
// after the load, with nothing changed. During reading even an equal value goes on, because an
// empty DATABASE must still reach the branch that marks it present.
bool TDgxObject::SetPathKey(int32_t Key, std::string& Field, const std::string& Stored) {
    if (FLoaded && Stored == Field)
        return false;
    const uint32_t bit = DgxBit(Key);
    Field = Stored;
    MarkPathOrigin(Key);
    if (!Stored.empty()) {
        FDgxSet |= bit;
        if (FLoaded)
            FDgxModif |= bit;
    } else if (Key == dgxDatabaze) {
        // The kind decides what an empty database means, so SetDbt must come before this. For
        // kinds 1 and 4 and the multi-table kind an absent key becomes present, and Databaze then
        // gives the drawing's folder.
        if (FDgxSet & bit) {
            FDgxModif |= bit;
            if (iFDbt != 1 && iFDbt != DbtMultiTable) // there an empty database is the drawing's folder
                FDgxSet &= ~bit;
        } else if (iFDbt == 1 || iFDbt == 4 || iFDbt == DbtMultiTable) {
            FDgxSet |= bit;
        }
    } else if (FDgxSet & bit) {
        FDgxModif |= bit;
        FDgxSet &= ~bit;
    }
    return true;
}

void TDgxObject::SetJmProj(const std::string& Value) {
    std::string v = Value;
    // The macro must be expanded first: a path in the program folder is then recognised by
    // RelativniFileName and kept whole, and WrittenJmProj puts the macro back.
    ExpandAppMacro(v);
    SetPathKey(dgxJmProj, FJmProj, RelativniFileName(v));
}

void TDgxObject::SetJmTrKlic(const std::string& Value) {
    SetPathKey(dgxJmTrKlic, FJmTrKlic, RelativniFileName(Value));
}

void TDgxObject::SetJmFioX(const std::string& Value) {
    SetPathKey(dgxJmFio, FJmFio, RelativniFileName(Value));
}

void TDgxObject::SetJmUseFeat(const std::string& Value) {
    SetPathKey(dgxJmUseFeat, FJmUseFeat, RelativniFileName(Value));
}

void TDgxObject::SetDatabaze(const std::string& Value) {
    SetPathKey(dgxDatabaze, FDatabaze, RelativniFileName(Value));
}

// In contrast to SetDatabaze, the key becomes present even with an empty value, whatever the known
// kind. With an unknown kind that is not a number the link has no database, so the value is
// dropped and the key removed.
void TDgxObject::ReSetDatabaze(const std::string& Value) {
    const uint32_t bit = DgxBit(dgxDatabaze);
    if (iFDbt == 0 && !DbTypCislem(Fdbt)) {
        FDatabaze.clear();
        FDgxModif |= bit;
        FDgxSet &= ~bit;
        return;
    }
    const std::string stored = RelativniFileName(Value);
    const bool differs = stored != FDatabaze;
    FDatabaze = stored;
    MarkPathOrigin(dgxDatabaze);
    if (!(FDgxSet & bit)) {
        FDgxSet |= bit;
        FDgxModif |= bit;
    } else if (differs) {
        FDgxModif |= bit;
    }
}

void TDgxObject::SetNemalNeprovGP(bool Value) {
    SetBoolKey(dgxNemalNeprovGP, FNemalNeprovGP, Value);
}

void TDgxObject::SetNemalOrMapa(bool Value) {
    SetBoolKey(dgxNemalOrMapa, FNemalOrMapa, Value);
}

void TDgxObject::SetNemalBremena(bool Value) {
    SetBoolKey(dgxNemalBremena, FNemalBremena, Value);
}

void TDgxObject::SetBodyNaPrimce(bool Value) {
    SetBoolKey(dgxBodyNaPrimce, FBodyNaPrimce, Value);
}

void TDgxObject::SetAlterBlackWhite(bool Value) {
    SetBoolKey(dgxAlterBlackWhite, FAlterBlackWhite, Value);
}

void TDgxObject::SetTextyNakonec(bool Value) {
    SetBoolKey(dgxTextyNakonec, FTextyNakonec, Value);
}

void TDgxObject::SetEntNum(int32_t Value) {
    SetIntKey(dgxEntNum, FEntNum, Value);
}

void TDgxObject::SetPorCis(int32_t Value) {
    SetIntKey(dgxPorCis, FPorCis, Value);
}

void TDgxObject::SetKu_Cis(int32_t Value) {
    SetIntKey(dgxKu_Cis, FKu_Cis, Value);
}

void TDgxObject::SetCP852(int32_t Value) {
    SetIntKey(dgxCP852, FCP852, Value);
}

void TDgxObject::SetnTable(int32_t Value) {
    SetIntKey(dgxnTable, FnTable, Value);
}

void TDgxObject::SetDbt(const std::string& Value) {
    SetTextKey(dgxDbt, Fdbt, Value);
    // The index must follow the text at every change, as the path rules, the reading of the
    // database part and the writing all branch on it.
    iFDbt = DbTypIndex(Fdbt);
}

void TDgxObject::SetTableName(const std::string& Value) {
    SetTextKey(dgxTableName, FTableName, Value);
}

void TDgxObject::SetHidPol(const std::string& Value) {
    SetTextKey(dgxHidPol, FHidPol, Value);
}

void TDgxObject::SetLinkName(const std::string& Value) {
    SetTextKey(dgxLinkName, FLinkName, Value);
}

void TDgxObject::SetMslinkName(const std::string& Value) {
    SetTextKey(dgxMslinkName, FMslinkName, Value);
}

void TDgxObject::SetJmText(const std::string& Value) {
    SetTextKey(dgxJmText, FJmText, Value);
}

void TDgxObject::SetOVK(const std::string& Value) {
    SetTextKey(dgxOVK, FOVK, Value);
}

void TDgxObject::SetTables(const std::string& Value) {
    SetTextKey(dgxTables, FTables, Value);
}

void TDgxObject::SetMasky(const std::string& Value) {
    SetTextKey(dgxMasky, FMasky, Value);
}

void TDgxObject::SetMasky2(const std::string& Value) {
    SetTextKey(dgxMasky2, FMasky2, Value);
}

void TDgxObject::ClearDgxk(int32_t i) {
    if (i < 0 || i > dgxMasky2)
        return;
    const uint32_t bit = DgxBit(i);
    // Only a key that was present or changed needs its line deleted at the next save; others have
    // nothing to drop.
    if ((FDgxSet | FDgxModif) & bit)
        FDgxDrop |= bit;
    FDgxSet &= ~bit;
    FDgxModif &= ~bit;
    FFromFile &= ~bit;
    switch (i) {
    case dgxNysKatal:
        FNysKatal = false;
        break;
    case dgxiDbt:
        iFDbt = 0;
        break;
    case dgxSubTyp:
        FSubTyp = 0;
        break;
    case dgxDatabaze:
        FDatabaze.clear();
        break;
    case dgxDbt:
        Fdbt.clear();
        break;
    case dgxEntNum:
        FEntNum = 0;
        break;
    case dgxKu_Cis:
        FKu_Cis = 0;
        break;
    case dgxPorCis:
        // Goes through the setter after the marks were cleared. A number other than 0 is therefore
        // marked again and the next save writes 0, where the other keys lose their line.
        SetPorCis(0);
        break;
    case dgxNemalNeprovGP:
        FNemalNeprovGP = false;
        break;
    case dgxNemalOrMapa:
        FNemalOrMapa = false;
        break;
    case dgxAlterBlackWhite:
        FAlterBlackWhite = false;
        break;
    case dgxTextyNakonec:
        FTextyNakonec = false;
        break;
    case dgxOVK:
        FOVK.clear();
        break;
    case dgxCP852:
        FCP852 = 0;
        break;
    case dgxJmUseFeat:
        FJmUseFeat.clear();
        break;
    case dgxTableName:
        FTableName.clear();
        break;
    case dgxHidPol:
        FHidPol.clear();
        break;
    case dgxJmTrKlic:
        FJmTrKlic.clear();
        break;
    case dgxLinkName:
        FLinkName.clear();
        break;
    case dgxMslinkName:
        FMslinkName.clear();
        break;
    case dgxJmText:
        FJmText.clear();
        break;
    case dgxJmFio:
        FJmFio.clear();
        break;
    case dgxNemalBremena:
        FNemalBremena = false;
        break;
    case dgxBodyNaPrimce:
        FBodyNaPrimce = false;
        break;
    case dgxJmProj:
        FJmProj.clear();
        break;
    case dgxnTable:
        FnTable = 0;
        break;
    case dgxTables:
        FTables.clear();
        break;
    case dgxMasky:
        FMasky.clear();
        break;
    case dgxMasky2:
        FMasky2.clear();
        break;
    default:
        break; // 0 is not used; 28 is the owner's area
    }
}

// For a caller that has stored the settings itself: with all three masks empty nothing is pending,
// so the destructor does not write the file. The values stay in the fields.
void TDgxObject::AfterExtSaveToFile() {
    FDgxSet = 0;
    FDgxModif = 0;
    FDgxDrop = 0;
}

// Reading

std::string TDgxObject::ExistingDgxFile() const {
    const std::string& name = FGds->SourceName();
    if (name.empty() || FGdsPath.empty())
        return {};
    // The extension is replaced, so "/maps/a/plan.dgn" looks for "plan.dgx" in the same folder, in
    // any case. Empty when there is no such file or the source has no name.
    return platform::FindFileNoCase(FGdsPath + platform::ChangeFileExt(platform::ExtractFileName(name), ".dgx"));
}

bool TDgxObject::LoadFromFile() {
    if (FLoaded)
        return true;
    FSubTyp = 0;
    const std::string fileName = ExistingDgxFile();
    // FLoaded stays false without a file. Values set later are then marked as present, and
    // SaveToFile writes them all into a new file.
    if (fileName.empty())
        return false;
    const TIniPlus ini(fileName, false);
    const bool readKeys = FGdsType == gds_Qyd || FGdsType == gds_Dgn || FGdsType == gds_obr;
    if (readKeys) {
        // While the flag is up, MarkPathOrigin records paths as coming from the file. It falls
        // again at the end of the block, also after an exception, so the hooks below set values as
        // the program.
        const TFlagScope reading(FReading);
        ReadKeys(ini);
        ReadDatabase(ini);
    }
    // Must come after the reading, or the values read would be marked as changes, and before the
    // hooks, so that what they set counts as a change to be saved. Sources of other types skip the
    // keys but count as loaded.
    FLoaded = true;
    if (readKeys && FGdsType == gds_Qyd && FPorCis > 0 && Disp().DgxHooks.ReposSetDbLnk0)
        Disp().DgxHooks.ReposSetDbLnk0(*FGds);
    if (FGdsType == gds_Dgn && Disp().DgxHooks.DgnSetDbLnk0)
        Disp().DgxHooks.DgnSetDbLnk0(*FGds);
    return FLoaded;
}

void TDgxObject::ReadKeys(const platform::TMemIniFile& Ini) {
    auto text = [&](int32_t key) { return Ini.ReadString(KeyPlaces[key].Section, KeyPlaces[key].Name, ""); };
    auto integer = [&](int32_t key) {
        return Ini.ReadInteger(KeyPlaces[key].Section, KeyPlaces[key].Name, DgxAbsent);
    };
    auto readSwitch = [&](int32_t key, void (TDgxObject::*setter)(bool)) {
        const int32_t v = integer(key);
        if (v != DgxAbsent)
            (this->*setter)(v != 0);
    };
    // A missing or empty path does not reach its setter, so the key stays absent.
    auto readPath = [&](int32_t key, void (TDgxObject::*setter)(const std::string&)) {
        const std::string v = text(key);
        if (!v.empty())
            (this->*setter)(v);
    };

    // Upper-cased because DbTypCislem and the stored text use it as it stands; the kind found here
    // governs ReadDatabase.
    SetDbt(platform::UpperCaseUtf8(text(dgxDbt)));
    SetEntNum(integer(dgxEntNum));
    SetKu_Cis(integer(dgxKu_Cis));
    SetPorCis(integer(dgxPorCis));
    SetHidPol(text(dgxHidPol));
    SetCP852(integer(dgxCP852));
    SetLinkName(text(dgxLinkName));
    SetMslinkName(text(dgxMslinkName));
    SetJmText(text(dgxJmText));
    SetOVK(text(dgxOVK));
    readSwitch(dgxNemalNeprovGP, &TDgxObject::SetNemalNeprovGP);
    readSwitch(dgxNemalOrMapa, &TDgxObject::SetNemalOrMapa);
    readSwitch(dgxNemalBremena, &TDgxObject::SetNemalBremena);
    readSwitch(dgxBodyNaPrimce, &TDgxObject::SetBodyNaPrimce);
    readSwitch(dgxAlterBlackWhite, &TDgxObject::SetAlterBlackWhite);
    readSwitch(dgxTextyNakonec, &TDgxObject::SetTextyNakonec);
    readPath(dgxJmFio, &TDgxObject::SetJmFioX);
    // Passed on only when the file has the line; otherwise the owner keeps its own setting.
    if (FDgxSet & DgxBit(dgxBodyNaPrimce))
        FGds->SetBodyNaPrimce(FBodyNaPrimce);
    readPath(dgxJmTrKlic, &TDgxObject::SetJmTrKlic);
    readPath(dgxJmUseFeat, &TDgxObject::SetJmUseFeat);
    readPath(dgxJmProj, &TDgxObject::SetJmProj);

    const int32_t katuze = integer(dgxKatuze_Kod);
    // The number lives in the owner, and only its presence is marked here. 0 counts as missing.
    if (katuze != DgxAbsent && katuze != 0) {
        FDgxSet |= DgxBit(dgxKatuze_Kod);
        FGds->SetAKatuze_Kod(katuze);
    }
    // The ini gives UTF-8 while the masks are kept in the ANSI code page; WrittenValue converts
    // them back.
    const platform::TAnsiCodec& ansi = platform::AnsiCodec();
    SetMasky(ansi.FromUtf8(text(dgxMasky)));
    SetMasky2(ansi.FromUtf8(text(dgxMasky2)));
}

// Needs Db_TYP, DGN_Entity and KU_PorCis already set by ReadKeys. FPorCis, FEntNum and FSubTyp are
// assigned directly and not through setters, so a number derived from the kind does not itself
// mark its key as present.
void TDgxObject::ReadDatabase(const platform::TMemIniFile& Ini) {
    if (iFDbt == 3) {
        FPorCis = 1;
        return;
    }
    // An unknown kind has no database part; a numbered one has that of "ASIADO".
    const bool cislem = iFDbt == 0 && DbTypCislem(Fdbt);
    // Without an entity number above 0 there is nothing to link to, so DATABASE is not even read.
    // The multi-table kind is exempt, as its entities stand in the table lines.
    if ((iFDbt == 0 && !cislem) || (iFDbt != DbtMultiTable && FEntNum <= 0))
        return;
    SetDatabaze(Ini.ReadString(KeyPlaces[dgxDatabaze].Section, KeyPlaces[dgxDatabaze].Name, ""));
    const std::string tableName =
        Ini.ReadString(KeyPlaces[dgxTableName].Section, KeyPlaces[dgxTableName].Name, "");
    switch (iFDbt) {
    case 1:
        if (FPorCis >= 1) {
            // Databaze may ask the user about a folder outside the known ones. When it is refused
            // the folder is empty and FNysKatal is false.
            const std::string folder = FolderOf(Databaze());
            FNysKatal = !folder.empty() && platform::FileExists(RealCase(folder + "NysKatal.dbf"));
        }
        break;
    case 2:
        if (platform::FileExists(Databaze())) {
            if (FPorCis == 0)
                FPorCis = 1;
            if (FGdsType == gds_Qyd && Disp().DgxHooks.ReposSetJeToVFK)
                Disp().DgxHooks.ReposSetJeToVFK(*FGds);
        }
        break;
    case 0: // numbered
    case 5:
        SetTableName(tableName);
        break;
    case 6:
        FPorCis = PorCisAllTables;
        FSubTyp = 2;
        SetTableName(tableName);
        if (!FTableName.empty()) {
            // The folder of the tables, completed but not yet judged: the getter judges the result.
            const std::string folder = FDatabaze.empty() ? FGdsPath : DoplnCesticku(FDatabaze);
            // The database becomes the folder followed by a one-entry table list: entity 12 and
            // table "parc.tab" in "/maps/a/" give "/maps/a/;12=parc.DBF", which is then stored
            // relative. WrittenDatabaze writes the folder alone, and the next load builds the list
            // again from the table name and the entity.
            SetDatabaze(platform::IncludeTrailingPathDelimiter(folder) + ";" + std::to_string(FEntNum) + "=" +
                        platform::ChangeFileExt(FTableName, ".DBF"));
        }
        break;
    case 9:
        FPorCis = PorCisAllTables;
        FEntNum = -1;
        FSubTyp = 2;
        ReadTables(Ini);
        break;
    case 15:
        FEntNum = 1;
        FSubTyp = 3;
        FPorCis = Ini.ReadInteger("START", "MapID", 0);
        // MapID 0 or missing leaves the table list unread.
        if (FPorCis != 0)
            ReadTables(Ini);
        break;
    default:
        break;
    }
}

// Only the lines Table_0 .. Table_<Count - 1> that are there are visited, in number order.
void TDgxObject::ReadTables(const platform::TMemIniFile& Ini) {
    const int32_t count = Ini.ReadInteger("TABLES", "Count", 0);
    if (count <= 0)
        return;
    SetnTable(count);
    // The map sorts by number, so Table_2 comes before Table_10 whatever their order in the file.
    // Going through the existing keys also means that a huge Count costs nothing.
    std::map<int32_t, std::string> lines;
    for (const std::string& key : Ini.ReadSection("TABLES")) {
        if (key.size() <= 6 || !platform::SameTextUtf8(key.substr(0, 6), "Table_"))
            continue;
        const std::string digits = key.substr(6);
        // At most nine digits keeps stoi from overflowing, and a leading zero is refused so that
        // Table_3 and Table_03 cannot both claim number 3.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            digits.size() > 9 || (digits.size() > 1 && digits.front() == '0'))
            continue;
        const int32_t n = std::stoi(digits);
        if (n < count)
            lines[n] = Ini.ReadString("TABLES", key, "");
    }
    // The file is outside input: only an entity number (1 to 65535) and a plain file name of the drawing's
    // folder are taken.
    const auto entita = [](const std::string& id) {
        // The length is tested before stoi, which would throw on a number too long for an int.
        const bool cislice =
            !id.empty() && id.size() <= 5 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
        return cislice && std::stoi(id) >= 1 && std::stoi(id) <= 65535;
    };
    const auto prostyNazev = [](const std::string& name) {
        return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
    };
    std::string tables;
    for (const auto& [n, value] : lines) {
        const size_t comma = value.find(',');
        if (comma == std::string::npos)
            continue;
        const std::string id = TrimA(std::string_view(value).substr(0, comma));
        const std::string name = TrimA(std::string_view(value).substr(comma + 1));
        // A line "12, parc.tab" adds ";12=parc.DBF"; lines that fail are left out and the others
        // keep their order. This is the form TableList takes apart.
        if (entita(id) && prostyNazev(name))
            tables += ";" + id + "=" + platform::ChangeFileExt(name, ".DBF");
    }
    SetTables(tables);
}

// Writing

bool TDgxObject::SaveToFile() {
    uint32_t modif = 0;
    return SaveToFile(modif);
}

bool TDgxObject::SaveToFile(uint32_t& Modif) {
    // Set before the early return, so the caller learns the changed keys even when nothing is
    // written.
    Modif = FDgxModif;
    // After a load only changes and deletions are worth writing. Without one no file was read, so
    // every present key is still unsaved.
    const bool pending = FLoaded ? (FDgxModif | FDgxDrop) != 0 : FDgxSet != 0;
    const std::string& name = FGds->SourceName();
    if (!pending || name.empty() || FGdsPath.empty())
        return false;
    if (!FLoaded) {
        // From here the object counts as loaded. If all attempts fail the marks remain, so a later
        // call, at the latest the destructor's, tries again.
        FDgxModif = FDgxSet;
        Modif = FDgxModif;
        FLoaded = true;
    }
    // An existing file is replaced under its own name (any case of the extension).
    const std::string fileName = platform::SideFileName(FGdsPath + platform::ExtractFileName(name), ".dgx");
    for (int32_t attempt = 0; attempt < MaxSaveAttempts; ++attempt) {
        try {
            WriteFile(fileName);
            // The marks are cleared only after WriteFile has returned, so a failed attempt is
            // repeated with the same set of keys.
            FDgxModif = 0;
            FDgxDrop = 0;
            return true;
        } catch (const std::exception&) {
        }
    }
    throw platform::Exception(NelzeUlozit(fileName));
}

void TDgxObject::WriteFile(const std::string& FileName) const {
    // Opens the existing file and changes single keys in it, so lines this class does not know
    // stay. The file itself is written once, by UpdateFile at the end.
    TIniPlus ini(FileName, false);
    ini.SetCrLf(true);
    std::vector<std::string> emptied; // sections that keys were deleted from
    for (int32_t key = dgxDatabaze; key <= dgxMasky2; ++key) {
        const TKeyPlace& place = KeyPlaces[key];
        // Count and the table lines are one unit: a mark on either key rewrites both, and
        // dgxTables is skipped in its own turn.
        if (key == dgxnTable) {
            if ((FDgxSet | FDgxModif | FDgxDrop) & (DgxBit(dgxnTable) | DgxBit(dgxTables))) {
                WriteTables(ini);
                emptied.push_back(place.Section);
            }
            continue;
        }
        if (key == dgxTables)
            continue;
        std::string value;
        if (WrittenValue(key, value)) {
            // A value wins over a deletion: a key cleared and then set again is written, though
            // its drop mark is still there.
            ini.WriteString(place.Section, place.Name, value);
        } else if ((FDgxModif | FDgxDrop) & DgxBit(key)) {
            ini.DeleteKey(place.Section, place.Name);
            emptied.push_back(place.Section);
        }
    }
    // Only after the loop, because a later key may still fill the section: KATUZE_KOD can go while
    // MASKY stays. START is kept even when empty.
    for (const std::string& section : emptied)
        if (section != "START" && ini.SectionExists(section) && ini.ReadSection(section).empty())
            ini.EraseSection(section);
    ini.UpdateFile();
}

// The table lines are this object's alone: the old ones go, the present ones are written numbered by
// position.
void TDgxObject::WriteTables(platform::TMemIniFile& Ini) const {
    for (const std::string& key : Ini.ReadSection("TABLES"))
        if (platform::SameTextUtf8(key, "Count") ||
            (key.size() > 6 && platform::SameTextUtf8(key.substr(0, 6), "Table_")))
            Ini.DeleteKey("TABLES", key);
    // After a mere deletion the old lines are gone and no new ones follow, so the emptied section
    // can be erased by WriteFile.
    if (!((FDgxSet | FDgxModif) & (DgxBit(dgxnTable) | DgxBit(dgxTables))))
        return;
    Ini.WriteInteger("TABLES", "Count", FnTable);
    int32_t i = 0;
    for (const TDgxTable& t : TableList())
        Ini.WriteString("TABLES", platform::Format("Table_%d", {i++}), t.Id + "," + t.Name);
}

// False means that no line is to be written; WriteFile then deletes an existing one only if the
// key is marked as changed or dropped.
bool TDgxObject::WrittenValue(int32_t Key, std::string& Value) const {
    const uint32_t bit = DgxBit(Key);
    // A path key that is changed but no longer present has been cleared.
    const uint32_t wanted = (PathKeys & bit) ? FDgxSet : FDgxSet | FDgxModif;
    if (!(wanted & bit))
        return false;
    bool ok = true;
    switch (Key) {
    case dgxDatabaze:
        Value = WrittenDatabaze();
        break;
    case dgxDbt:
        Value = Fdbt;
        break;
    case dgxEntNum:
        Value = std::to_string(FEntNum);
        break;
    case dgxKu_Cis:
        Value = std::to_string(FKu_Cis);
        break;
    case dgxPorCis:
        Value = std::to_string(FPorCis);
        break;
    case dgxNemalNeprovGP:
        Value = BoolText(FNemalNeprovGP);
        break;
    case dgxNemalOrMapa:
        Value = BoolText(FNemalOrMapa);
        break;
    case dgxAlterBlackWhite:
        Value = BoolText(FAlterBlackWhite);
        break;
    case dgxTextyNakonec:
        Value = BoolText(FTextyNakonec);
        break;
    case dgxOVK:
        Value = MakeAppMacroPath(FOVK);
        break;
    case dgxCP852:
        Value = std::to_string(FCP852);
        break;
    case dgxJmUseFeat:
        Value = FJmUseFeat;
        break;
    case dgxTableName:
        Value = FTableName;
        break;
    case dgxHidPol:
        Value = FHidPol;
        break;
    case dgxJmTrKlic:
        Value = FJmTrKlic;
        break;
    case dgxLinkName:
        Value = FLinkName;
        break;
    case dgxMslinkName:
        Value = FMslinkName;
        break;
    case dgxJmText:
        Value = FJmText;
        break;
    case dgxJmFio: {
        // Completed and made relative again, so that whatever form the field has, the file gets
        // the path as seen from the drawing.
        const std::string abs = DoplnCesticku(FJmFio);
        Value = abs.empty() ? abs : RelativniCesta(abs) + NameOf(abs);
        break;
    }
    case dgxNemalBremena:
        Value = BoolText(FNemalBremena);
        break;
    case dgxBodyNaPrimce:
        Value = BoolText(FBodyNaPrimce);
        break;
    case dgxJmProj:
        Value = WrittenJmProj();
        break;
    case dgxKatuze_Kod:
        // The area number is written only together with at least one mask.
        ok = !FMasky.empty() || !FMasky2.empty();
        Value = std::to_string(FGds->AKatuze_Kod());
        break;
    case dgxMasky:
        Value = platform::AnsiCodec().ToUtf8(FMasky);
        break;
    case dgxMasky2:
        Value = platform::AnsiCodec().ToUtf8(FMasky2);
        break;
    default:
        ok = false;
        break;
    }
    // An empty path is not written (DATABASE empty means the drawing's folder).
    if ((PathKeys & bit) && Key != dgxDatabaze && Value.empty())
        return false;
    return ok;
}

// The folder relative to the drawing and the file name; for "TABLE" links the folder only.
std::string TDgxObject::WrittenDatabaze() const {
    if (FDatabaze.empty())
        return {};
    const std::string abs = DoplnCesticku(FDatabaze);
    const std::string folder = RelativniCesta(abs);
    // For this kind the name part is the table list added by ReadDatabase, such as ";12=parc.DBF",
    // which must not get into the file.
    return iFDbt == 6 ? folder : folder + NameOf(abs);
}

// In the program folder as "$(APP)\name", also when ".." steps lead there; else as stored.
std::string TDgxObject::WrittenJmProj() const {
    if (FJmProj.find("..") == std::string::npos)
        return MakeAppMacroPath(FJmProj);
    std::string abs = FJmProj;
    // The steps are resolved on a copy, only to learn whether they end in the program folder. With
    // "/maps/a/" the stored "..\..\app\p.ini" means "/app/p.ini"; unless the macro fits that, the
    // relative form is written unchanged.
    if (AbsolutniFileName(abs)) {
        const std::string macro = MakeAppMacroPath(abs);
        if (macro != abs)
            return macro;
    }
    return FJmProj;
}

} // namespace tarvo
