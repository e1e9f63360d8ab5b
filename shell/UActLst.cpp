// The command table: its action lists, the numbering check, the enable and lock operations and the
// execution filters. The handlers live in UActLst_Handlers.cpp.
#include "shell/UActLst.h"

#include "display/DGBroker.h"
#include "foundation/DClasses.h" // TEBits
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvo {

using platform::Format;

// ---------------------------------------------------------------------------------------------
// TCmdAction, TCmdActionList

TCmdAction::TCmdAction(TCmdActionList& list, int32_t tag, std::string name)
    : FList(list), FTag(tag), FName(std::move(name)) {}

// Runs after the new value is stored, so OnChange reads the current state. The setters reach it
// only on a real change; setting a value again raises nothing.
void TCmdAction::Changed() {
    if (FList.OnChange)
        FList.OnChange(*this);
}

void TCmdAction::SetEnabled(bool value) {
    if (FEnabled == value)
        return;
    FEnabled = value;
    Changed();
}

void TCmdAction::SetBuilt(bool value) {
    if (FBuilt == value)
        return;
    FBuilt = value;
    Changed();
}

void TCmdAction::SetVisible(bool value) {
    if (FVisible == value)
        return;
    FVisible = value;
    Changed();
}

// Checking an action of a radio group unchecks the others with its GroupIndex in the same list.
// The inner calls pass false, so they start no loop of their own, and OnChange reports them before
// this action. Unchecking picks no replacement, so a group can end with nothing checked.
void TCmdAction::SetChecked(bool value) {
    if (FChecked == value)
        return;
    FChecked = value;
    if (value && GroupIndex > 0)
        for (size_t i = 0; i < FList.Count(); ++i) {
            TCmdAction& other = FList[i];
            if (&other != this && other.GroupIndex == GroupIndex)
                other.SetChecked(false);
        }
    Changed();
}

void TCmdAction::SetImageIndex(int32_t value) {
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    Changed();
}

// Update comes first because OnUpdate may still switch the enabled state. The check is toggled
// before the filter and the handler, so both see the new state, and it stays toggled when the
// filter takes the action over. False means disabled; an action without a handler still gives
// true.
bool TCmdAction::Execute() {
    Update();
    if (!FEnabled)
        return false;
    // A checked action of a radio group stays checked when pressed again.
    if (AutoCheck && (!FChecked || GroupIndex == 0))
        SetChecked(!FChecked);
    if (FList.OnExecute && FList.OnExecute(*this))
        return true;
    if (OnExecute) {
        THandler handler = OnExecute; // a handler may rebind the action while it runs
        handler(*this);
    }
    return true;
}

void TCmdAction::Update() {
    if (OnUpdate) {
        THandler handler = OnUpdate;
        handler(*this);
    }
}

TCmdAction& TCmdActionList::Add(int32_t tag, std::string name) {
    // Actions are held by pointer, so the returned reference and the entries of FByNumber stay
    // valid when the vector grows.
    FActions.push_back(std::make_unique<TCmdAction>(*this, tag, std::move(name)));
    return *FActions.back();
}

TCmdAction* TCmdActionList::FindName(const std::string& name) const {
    for (const auto& a : FActions)
        if (a->Name() == name)
            return a.get();
    return nullptr;
}

// Gives the first match in order of adding. Tags need not be unique outside the main list:
// ActionLpis repeats -1, so such actions are looked up by name.
TCmdAction* TCmdActionList::FindTag(int32_t tag) const {
    for (const auto& a : FActions)
        if (a->Tag() == tag)
            return a.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Numbering check

ECmdLstNumbering::ECmdLstNumbering(std::vector<std::string> lines)
    : Exception(lines.empty() ? std::string() : lines.front()), FLines(std::move(lines)) {}

// Goes through the whole list and gathers a line per bad tag, so one message can show them
// together. When no line comes back, the tags are unique and lie in 1..291, which lets Build use
// them as vector indices.
std::vector<std::string> CheckNumbering(const TCmdActionList& list) {
    constexpr int32_t TagLimit = CmdCount + 1; // 292: Tags 0..291
    std::vector<std::string> lines;
    std::array<bool, TagLimit> seen{};
    seen[0] = true;
    for (size_t p = 0; p < list.Count(); ++p) {
        const TCmdAction& a = list[p];
        const int32_t tag = a.Tag();
        const int32_t pos = static_cast<int32_t>(p);
        // The order of the tests matters: a negative or too large tag must be sorted out before it
        // would index seen.
        if (tag == 0)
            lines.push_back(Format("%4d:%s Tag=0", {pos, a.Name()}));
        else if (tag < 0 || tag >= TagLimit)
            lines.push_back(Format("%4d:%s Tag=%d Nepovolený Tag", {pos, a.Name(), tag}));
        else if (seen[tag])
            lines.push_back(Format("%4d:%s Tag=%d duplicitní Tag", {pos, a.Name(), tag}));
        else
            seen[tag] = true;
    }
    // Names the first gap only: tags 1, 2, 4 and 6 leave seen[3] and seen[5] false, and the line
    // says 3. A rejected tag fills no place, so one wrong number can cause both its own line and a
    // gap line.
    const auto gap = std::find(seen.begin(), seen.end(), false);
    const int32_t first = static_cast<int32_t>(gap - seen.begin());
    if (first < CmdCount)
        lines.push_back(Format("Nesouvislá řada TAG=%d", {first}));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The shipped table

namespace {

struct TCmdText {
    TCmd Cmd;
    const char* Caption;
    const char* Hint;
};

// BuildMainList uses the result of FindTag unchecked, so a row may name only a command present in
// cmdrow::Rows. A command without a row keeps the caption derived from its name. Of two rows for
// one command the later would win.
const TCmdText CmdTexts[] = {
    {TCmd::fnSelect1, "Výběr objektu", "Výběr objektu"},
    {TCmd::fnInfoObj, "Informace o objektech", "Informace o objektech"},
    {TCmd::fnNoveOkno, "&Nové okno", "Otevření nového okna"},
    {TCmd::fnOtevrit, "&Otevřít", "Otevření výkresu pro editaci"},
    {TCmd::fnZalozit, "&Založit", "Založení výkresu"},
    {TCmd::fnReference, "&Připojit referenční", "Připojení referenčních výkresů"},
    {TCmd::fnUzavrit, "&Uzavřít", "Uzavření výkresu"},
    {TCmd::fnTisk1, "&Tisk", "Tisk výkresu"},
    {TCmd::fnTiskSoubor, "Tisk souboru", "Tisk souboru"},
    {TCmd::fnKrovPrehled, "Rohy listu SJTSK", "Rohy listu SJTSK"},
    {TCmd::fnKonec, "&Konec", "Konec programu"},
    {TCmd::fnMereni1, "&Měření", "Měření délek a ploch"},
    {TCmd::fnLupa1, "Lupa", "Lupa"},
    {TCmd::fnSezPorovnej, "Porovnání seznamu", "Porovnání seznamu"},
    {TCmd::fnLyxPline, "Vlož linii", "Vlož linii"},
    {TCmd::fnLyxVlozTxt, "Vlož text", "Vložit text"},
    {TCmd::fnLyxDelElem, "Zruš element", "Zruš element"},
    {TCmd::fnPoznZaloz, "Založit poznámky", "Založit soubor grafických poznámek"},
    {TCmd::fnPoznOpen, "Otevřít poznámky", "Otevřít soubor grafických poznámek"},
    {TCmd::fnLyxSpecTxt, "Spec. text", "Spec. text"},
    {TCmd::fnLyxSpecLine, "Spec. line", "Spec. line"},
    {TCmd::fnZnovuPripojit, "Znovu připojit ", "Znovu připojit výkres"},
    {TCmd::fnUserUnSel, "Vyprázdnit výběr", "Vyprázdní výběr ve všech výkresech"},
    {TCmd::fnTempTransf, "Transformace", "Dočasná transformace výkresu"},
    {TCmd::fnLyxUnDel, "Zpět zruš", "Obnoví poslední zrušený element"},
    {TCmd::fnPripojList, "Připojit z nabídky", "Nabídka oblíbených referenčních výkresů"},
    {TCmd::fnZnovuOpen, "Znovu otevřít", ""},
    {TCmd::fnImport0, "Import", ""},
    {TCmd::fnLyxDleElem, "Kresli dle elementu", "Nastartuje kreslení dle zvoleného elementu"},
    {TCmd::fnUlozNast, "Ulož stav", "Uloží okna včetně  obsahu"},
    {TCmd::fnDigitalizace, "D", "Vektorizace"},
    {TCmd::fnLyxSpecParCis, "neviditelny nepouzivany", "je pro LPIS ParCis"},
    {TCmd::fn_F9, "F9", "Nepřiřazeno (Myš pravé tlačítko) "},
    {TCmd::fn_F10, "F10", "Nepřiřazeno (Myš pravé tlačítko) "},
    {TCmd::fnWmsInfo, "WMS feature info", "Zobrazovat WMS feature info"},
    {TCmd::fnLyxShowQyd2, "Zobrazuj polohu(QYD2)", "Zapne/Vypne zobrazování odlišné kresby polohy"},
    {TCmd::fn_F12, "F12", "Nepřiřazeno (Myš pravé tlačítko) "},
    {TCmd::fnOpenOblibene, "Oblíbené", ""},
    {TCmd::fnWmsOpen, "Správce WMS", "Správa WMS a WMTS služeb"},
    // Captions that the windows' own descriptions give, and short ones where none is given.
    {TCmd::fnDbInfo1, "Informace z databáze", "Informace o objektu z připojené databáze"},
    {TCmd::fnDbFind1, "Hledání v databázi", "Hledání objektů v připojené databázi"},
    {TCmd::fnWindowTileV, "Uspořádat svisle", "Uspořádání oken vedle sebe"},
    {TCmd::fnWindowArrange1, "Uspořádat ikony", "Uspořádání ikon oken"},
    {TCmd::WindowMinimizeAll1, "Minimalizovat vše", "Minimalizace všech oken"},
    {TCmd::fnImportRastru, "Import rastru", "Připojení rastru"},
    {TCmd::fnRasTransf, "Transformace", "Transformace rastru"},
    {TCmd::fnRasSluc, "Sloučení rastru TBM", "Sloučení rastrů TBM do jednoho souboru"},
    {TCmd::fnRasResetTransf, "Originální transformace", "Zrušení dodatečné transformace rastru"},
    {TCmd::fnRasSetAct, "Aktivní rastr", "Nastavení aktivního rastru"},
    {TCmd::fnRasPosun, "Lokální posun", "Lokální posun rastru"},
    {TCmd::fnHelpRoot, "Nápověda", "Obsah nápovědy"},
    {TCmd::fnUserFind, "Hledání", "Hledání objektů"},
    {TCmd::fnUserSel, "Výběr objektů", "Výběr objektů"},
    {TCmd::fnMerDelObj, "Měření objektu", "Délka a plocha objektu"},
    {TCmd::fnInfoKnCUZK, "ČÚZK nahlížení do KN", "Nahlížení do katastru nemovitostí"},
    {TCmd::fnPrehledKU, "Přehled KU", "Přehled katastrálních území"},
    {TCmd::fnKnWMS, "ČÚZK mapy WMS", "Katastrální mapa z WMS ČÚZK"},
    {TCmd::fnLyxModVert, "Přesun vrchol", "Přesun vrcholu linie"},
    {TCmd::fnLyxInsVert, "Vlož vrchol", "Vložení vrcholu do linie"},
    {TCmd::fnLyxDelVert, "Zruš vrchol", "Zrušení vrcholu linie"},
    {TCmd::fnLyxJoint1, "Spoj linie", "Spojení dvou linií"},
    {TCmd::fnLyxUnJoint, "Rozděl linii", "Rozděl linii v zadaném vrcholu"},
    {TCmd::fnLyxProdluzDo, "Dotáhni do entity", "Dotáhne entitu do křížení. \r\nDo cíle vloží bod a rozdělí"},
    {TCmd::fnLyxPrus2line, "Prusečík 2 entit", "Protne 2 entity a rozdělí je v průsečíku"},
    {TCmd::fnLyxEditTxt, "Edituj text", "Úprava textu"},
    {TCmd::fnLyxZnbVloz, "Vlož značku", "Vložení značky"},
    {TCmd::fnLyxEdLine, "Edituj linii", "Úprava linie"},
    {TCmd::fnLyxVlozDim, "Vlož kótu ->", "Vložení kóty"},
    {TCmd::fnLyxKruhy, "Vlož kruh", "Vkládání kružnic"},
    {TCmd::fnLyxElMove, "Posunout", "Posunout text,značku"},
    {TCmd::fnLyxShape, "Vlož útvar", "Vložení útvaru"},
    {TCmd::fnLyxParLine, "Soubežné linie", "Vložit označení souběhu vlastností linie  "},
    {TCmd::fnLyxPloty, "Vlož plot", "Ploty"},
    {TCmd::fnLyxPosunBod, "Posun bodu", "Oprava digitalizovaných bodu"},
    {TCmd::fnLyxVlozDimS, "Vlož kótu -/", "Vložení šikmé kóty"},
    {TCmd::fnDgnList, "Dgn list", "Dgn list"},
    {TCmd::fnDgnDelMsl, "Rušení MSLINKu", "Rušení MSLINK"},
    {TCmd::fnDgnEnMsl1, "KN_Mslinky ", "Mslinky pro Nyspa"},
    {TCmd::fnDgnAddMsl, "Mslink", "Hromadné vložení MSLINKU"},
    {TCmd::fnDgnCopySel, "Kopie vybraných", "Kopie vybraných elementu"},
    {TCmd::fnDgnZmenaCel, "Záměna bunek", "Záměna bunek"},
    {TCmd::fnDgnPlineShape, "Pline->Shape", "Pline->Shape"},
    {TCmd::fnDgnHledTxt, "Hledej text", "Vyhledání polohy textu"},
    {TCmd::fnDgnRadniMsl, "MsLink Radní", "MsLink Radní"},
    {TCmd::fnDgnExParCis, "Čísla parcel", "Export parcelních čísel"},
    {TCmd::fnDgnEdLnk, "Vlož MSLINK", "Interaktivní vkládání MSLINKu"},
    {TCmd::fnDgnOrtog, "Ortogonalizace", "Ortogonalizace línie"},
    {TCmd::fnDgnSezSour, "Seznam souřadnic", "Seznam souřadnic"},
    {TCmd::fnDgnListMsl, "Přehled MSLINKu", "Výpis MSLINKu"},
    // The drawing batches of the work drawing and the windows they open.
    {TCmd::fnQydInQyd, "Import obsahu výkresu", "Import obsahu referenčních výkresů do aktivního výkresu"},
    {TCmd::fnLyxSplitPoly, "Rozlož linie", "Rozložení linií na úsečky"},
    {TCmd::fnLyxArealToShape, "Areály na výplně", "Náhrada areálů výplněmi"},
    {TCmd::fnLyxArealToLine, "Areály na linie", "Náhrada areálů liniemi"},
    {TCmd::fnLyxTestLine, "Test spojnic", "Test spojnic"},
    {TCmd::fnLyxKrizeni, "Křížení hran KN", "Křížení hran KN"},
    {TCmd::fnLyxTvorAreal, "Uzavřené objekty - plochování", "Uzavřené objekty - plochování"},
    {TCmd::fnLyxTestKresbyMdb, "Porovnání s databází", "Porovnání parcel výkresu s databází katastru"},
    {TCmd::fnLyxTestCentrKul13, "Kontrola kresby stavebních parcel", "Kontrola kresby stavebních parcel"},
    {TCmd::fnLyxSezTest1, "Test číslování bodů", "Test číslování bodů"},
    {TCmd::fnLyxBodyRES, "Import bodů RESu", "Záměna bodů výkresu body dalších seznamů souřadnic"},
    {TCmd::fnLyxNahradBl, "Náhrada blízkých bodů", "Posun vrcholů a značek na blízké body druhého seznamu souřadnic"},
    {TCmd::fnLyxPlochyGP, "Plochy GP", "Výkaz výměr geometrického plánu"},
    {TCmd::fnLyxPopisGP, "Popiska GP", "Nastavení pro GP a ZPMZ"},
    {TCmd::fnLyxUzly, "Uzlové body", "Uzly kresby"},
    {TCmd::fnLyxUzlyGP, "Body dílů GP", "Body dílů geometrického plánu"},
    {TCmd::fnLyxUzlyGPKN, "Vložené body ne do VFK", "Vložené body, které nejdou do VFK"},
    {TCmd::fnLyxCastGP, "Součásti GP", "Označení elementů pro export GP"},
    {TCmd::fnLyxBonityGP, "Bonity GP", "Bonity geometrického plánu"},
    {TCmd::fnLyxKmdPrZme, "Přiřazení změny", "Přiřazení změny"},
    {TCmd::fnLyxKmdNaZme, "Napojení změny", "Napojení změny"},
    {TCmd::fnLyxKmdDotransf, "KMD-dotransformace obrazu", "Dotransformace obrazu vybraných bodů"},
    {TCmd::fnSezMerPoDoVFK, "Změna polohy bodu z VFK", "Doplní/ změní do bodu z VFK polohu z měřeného bodu"},
    {TCmd::fnLyxHledNvfID, "Hledání dle NVF ID", "Hledání dle NVF ID"},
    {TCmd::fnLyxPorovVykr, "Porovnání výkresů", "Porovnání výkresů"},
    {TCmd::fnLyxZnToLine, "Značka do linie", "Rozdělí linie v pozici zadaných značek"},
    {TCmd::fnLyxSezTestMdb, "Test bodů s databází", "Porovnání bodů výkresu s připojenou databází"},
    {TCmd::fnExportLyx, "Výměnný format LYX", "Export výkresu do výměnného formátu LYX"},
    {TCmd::fnExportLyxZrus, "LYX ke zrušení", "Export do formátu LYX, každý objekt označen ke zrušení"},
    {TCmd::fnExpToQYD, "Kopie výkresu", "Kopie výkresu a seznamu souřadnic ve vlastním formátu"},
    {TCmd::fnExpLyxDikat, "QYD -> DIKAT", "Export výkresu do DIKAT"},
    {TCmd::fnExpLyxDgn, "QYD -> DGN", "Export výkresu do DGN"},
    {TCmd::fnExpAtlasDMT, "QYD -> Atlas", "Export výkresu do Atlas DMT"},
    {TCmd::fnExpLyxDxf, "Export AutoCAD DXF", "Export výkresu do DXF"},
    {TCmd::fnExpLyxObr, "Export do OBR", "Export výkresu do formátu OBR"},
    {TCmd::fnExpLyxAreal, "Export areálů", "Export areálů výkresu"},
    {TCmd::fnExpVfkBonity, "VFK - BONITY", "Export bonitní mapy do VFK"},
    {TCmd::fnSelFastFn, "Rychlý výběr kreslení", "Rychlý výběr kreslení"},
    {TCmd::fnMenuSelFn, "Kresba dle projektu", "Kresba dle projektu"},
    {TCmd::fnLyxListElem, "Přehled elementů", "Přehled elementů"},
    {TCmd::fnLyxVybObj, "Výběr objektů", "Výběr objektů"},
    {TCmd::fnLyxAnal, "Analýza výkresu", "Analýza výkresu"},
    {TCmd::fnLyxDuplicityDKM, "Duplicity DKM", "Odstranění duplicit prvků převzatých z VFK"},
};

struct TCmdShortCut {
    TCmd Cmd;
    const char* Keys;
};

const TCmdShortCut CmdShortCuts[] = {
    {TCmd::fnInfoObj, "Ctrl+I"},   {TCmd::fnTisk1, "Ctrl+P"},        {TCmd::fnKonec, "Alt+F4"},
    {TCmd::fnLupa1, "F5"},         {TCmd::fnLyxEdLine, "Ctrl+R"},    {TCmd::fnLyxDleElem, "Ctrl+Space"},
    {TCmd::fnPrehledKU, "Ctrl+K"}, {TCmd::fnDigitalizace, "F8"},     {TCmd::fn_F9, "F9"},
    {TCmd::fn_F10, "F10"},         {TCmd::fnLyxShowQyd2, "F11"},     {TCmd::fn_F12, "F12"},
};

// Command numbers disabled at the start only. SetEnabledFn and SetEnabledFnLock overwrite this
// state, and the latter enables these commands too unless a lock bit holds them.
constexpr uint16_t InitiallyDisabled[] = {2,   4,   10,  17,  79,  109, 129, 151, 152, 161, 176,
                                          178, 179, 184, 185, 202, 206, 208, 214, 241, 250, 253, 268};
// Hiding does not disable: Execute tests the enabled flag alone, so StartFn can still run a hidden
// command.
constexpr uint16_t InitiallyHidden[] = {8,   19,  20,  42,  61,  87,  88,  148, 158, 207,
                                        209, 216, 226, 230, 245, 248, 252, 263, 265, 270};

// Menus group the commands by category: each family's own, refined by the action's name.
std::string CategoryOf(std::string_view name, TCmdFamily family) {
    struct TPrefix {
        std::string_view Prefix, Category;
    };
    // The first match wins, so a longer prefix must precede a shorter one that it begins with:
    // fnImportRastru gives Rastry only because it stands before fnImport. A match also overrides
    // the family, so fnLyxTestLine falls under Protokoly whatever its row says.
    static constexpr TPrefix prefixes[] = {
        {"fnWindow", "Window"}, {"WindowMinimize", "Window"}, {"fnNoveOkno", "Window"},
        {"fnHelp", "Help"},     {"fnRas", "Rastry"},          {"fnImportRastru", "Rastry"},
        {"fnImport", "Import"}, {"fnImort", "Import"},        {"fnExp", "LyxExport"},
        {"fnSezOut", "SezOut"}, {"fnSel", "VybObj"},          {"fnUser", "VybObj"},
        {"fnLyxTest", "Protokoly"}, {"fnLyxVlozTxt", "LyxTxt"}, {"fnLyxEditTxt", "LyxTxt"},
    };
    for (const TPrefix& p : prefixes)
        if (name.starts_with(p.Prefix))
            return std::string(p.Category);
    switch (family) {
    case TCmdFamily::SezDopocet:
        return "SezDopocty";
    case TCmdFamily::SezSluzby:
        return "SezSluzby";
    case TCmdFamily::SezDavka:
        return "SezDavka";
    case TCmdFamily::DgnDavka:
        return "Dgn";
    case TCmdFamily::LyxEdit:
        return "LyxModif";
    case TCmdFamily::LyxDavka:
        return "LyxTopo";
    case TCmdFamily::WLind:
        return "Linde";
    default:
        return "soubory";
    }
}

// The caption of a command whose texts are not given: its name without the "fn" prefix.
std::string NameCaption(std::string_view name) {
    // The name fnLyxUzly becomes LyxUzly, while WindowMinimizeAll1 has no such prefix and stays
    // whole.
    if (name.starts_with("fn") || name.starts_with("Fn"))
        name.remove_prefix(2);
    return std::string(name);
}

} // namespace

TFCmdLst::TFCmdLst() {
    Build(nullptr);
}

// Takes the names and tags from the caller instead of cmdrow::Rows, so the captions, shortcuts and
// start states of BuildMainList are not applied. The numbering check is the same, and a bad tag
// makes the constructor throw.
TFCmdLst::TFCmdLst(const std::vector<std::pair<std::string, int32_t>>& mainList) {
    Build(&mainList);
}

TFCmdLst::~TFCmdLst() = default;

// The order is fixed by the tags: they must pass the check before they may index FByNumber.
// BindHandlers comes last, when all five lists hold their actions.
void TFCmdLst::Build(const std::vector<std::pair<std::string, int32_t>>* mainList) {
    if (mainList)
        for (const auto& [name, tag] : *mainList)
            ActionList1.Add(tag, name);
    else
        BuildMainList();
    CheckOwnNumbering();

    // One place more than there are commands, because tags start at 1. Place 0 stays null, as the
    // check refuses tag 0.
    FByNumber.assign(CmdCount + 1, nullptr);
    for (size_t i = 0; i < ActionList1.Count(); ++i)
        FByNumber[ActionList1[i].Tag()] = &ActionList1[i];
    FFnLock.assign(CmdCount + 1, 0);

    BuildSideLists();
    // A filter sees the action before its own handler and can swallow it. ActionUchyt and
    // ActionListFix get none here, so a snap or fix action does not end a pending input this way.
    // The lambdas hold this, so the table must not change its address.
    ActionList1.OnExecute = [this](TCmdAction& a) { return FilterList1(a); };
    ActionListOkna.OnExecute = [this](TCmdAction& a) { return FilterView(a); };
    ActionLpis.OnExecute = [this](TCmdAction& a) { return FilterView(a); };
    BindHandlers();
}

// Joins the lines for one dialog before they are moved into the exception. Build runs inside the
// constructors, so the throw means that no table comes into being.
void TFCmdLst::CheckOwnNumbering() const {
    std::vector<std::string> lines = CheckNumbering(ActionList1);
    if (lines.empty())
        return;
    std::string text;
    for (const std::string& l : lines)
        text += (text.empty() ? "" : "\n") + l;
    ShellDialogs().ShowMessage(text);
    throw ECmdLstNumbering(std::move(lines));
}

// Lays defaults first and exceptions over them: the rows give tag, name, category and a derived
// caption, then the tables above replace texts and set shortcuts and start states. FindTag is used
// because FByNumber is filled only after this returns.
void TFCmdLst::BuildMainList() {
    for (const TCmdRow& r : cmdrow::Rows) {
        TCmdAction& a = ActionList1.Add(r.No, std::string(r.Name));
        a.Category = CategoryOf(r.Name, r.Family);
        a.Caption = NameCaption(r.Name);
    }
    for (const TCmdText& t : CmdTexts) {
        TCmdAction& a = *ActionList1.FindTag(CmdNo(t.Cmd));
        a.Caption = t.Caption;
        a.Hint = t.Hint;
    }
    for (const TCmdShortCut& s : CmdShortCuts)
        ActionList1.FindTag(CmdNo(s.Cmd))->ShortCuts = {s.Keys};
    for (uint16_t n : InitiallyDisabled)
        ActionList1.FindTag(n)->SetEnabled(false);
    for (uint16_t n : InitiallyHidden)
        ActionList1.FindTag(n)->SetVisible(false);
}

void TFCmdLst::BuildSideLists() {
    // A tag here counts within its own list only: 2 is fnSnapVert among the snaps and fnOkno among
    // the views, both unrelated to command 2 of the main list.
    struct TSideDef {
        int32_t Tag;
        const char* Name;
        const char* Caption;
        const char* Hint;
        const char* Keys;
    };
    static const TSideDef snaps[] = {
        {0, "fnSnapNone", "Žádný", "Nájezd vypnut", ""},
        {1, "fnSnapNear", "Nejbližší ", "Průmět kurzoru na objekt", ""},
        {2, "fnSnapVert", "Vrchol", "Nejbližší vrchol", ""},
        {3, "fnSnapMidP", "Střed stran", "Střed stran", ""},
        {4, "fnSnapCentr", "Střed (těžiště)", "Těžiště objektu", ""},
        {5, "fnSnapOrigin", "Vztažný bod", "Vztažný bod (texty,znacky)", ""},
        {6, "fnSnapInters", "Průsečík", "Průsečík objektů", ""},
        {7, "fnSnapPulka", "Polovina", "Polovina linie", ""},
        {8, "fnSnapDotah", "Dotáhnout", "Dotáhnout do křížení se stávající", ""},
        {9, "fnSnapSeznam", "Seznam souřadnic", "Pouze za body seznamu souřadnic", ""},
    };
    static const TSideDef views[] = {
        {1, "fnOknoAll", "Zobraz Vše", "Zobraz Vše", "F6"},
        {2, "fnOkno", "Okno", "Okno", "Ctrl+O"},
        {3, "fnOknoMinule", "Minulé okno", "Minulé okno", ""},
        {4, "fnOknoMinus", "Zoom -", "Zoom -", "Ctrl+-"},
        {5, "fnOknoPlus", "Zoom +", "Zoom +", "+"},
        {6, "fnOknoPosun", "Posun okna", "Posun okna", ""},
        {7, "fnOknoPrekresli", "Překreslit", "Překreslit", "F4"},
        {8, "fnOknoStred", "Souřadnice středu okna", "Souřadnice středu okna", ""},
    };
    static const TSideDef fixes[] = {
        {138, "fx_SmerAuto", "Auto uzamči  směr", "Auto uzamči  směr", "Ctrl+A"},
        {140, "fx_Smer", "Uzamči  směr", "Uzamči  směr", "Ctrl+S"},
        {142, "fx_Length", "Uzamči délku", "Uzamči délku", "Ctrl+D"},
        {10, "fx_SmerDle2B", "Směr dle dvou bodů", "Aktivní směr dle dvou bodů", ""},
        {11, "fx_SmerDleLine", "Nastavení aktivního směru", "Nastavení aktivního směru", ""},
        {12, "fx_SmerKolmo", "Kolmo k aktivnímu směru", "Kolmo k aktivnímu směru", ""},
    };
    // The shared -1 leaves the name as the only key to those actions. The last three carry the
    // scale denominator as their tag, 5000 for 1:5000.
    static const TSideDef lpis[] = {
        {-1, "fnLpisCen", "Cen", "", ""},        {-1, "fnPC_1", "1", "", ""},
        {-1, "fnPC_2", "2", "", ""},             {-1, "fnPC_3", "3", "", ""},
        {-1, "fnPC_4", "4", "", ""},             {-1, "fnPC_5", "5", "", ""},
        {-1, "fnPC_6", "6", "", ""},             {-1, "fnPC_7", "7", "", ""},
        {-1, "fnPC_8", "8", "", ""},             {-1, "fnPC_9", "9", "", ""},
        {-1, "fnLpisREM", "REM", "", ""},        {-1, "fnLpisERR", "ERR", "", ""},
        {-1, "fnLpisNR", "NR", "", ""},          {-1, "fnLpisLine", "Line", "", ""},
        {-1, "fnCZPa", "Pa", "", ""},            {-1, "fnCZVk", "Vk", "", ""},
        {-1, "fnCZKa", "Ka", "", ""},            {-1, "fnCZErr", "Err", "", ""},
        {1000, "fnLpSc1", "1:1000", "", ""},     {2000, "fnLpSc2", "1:2000", "", ""},
        {5000, "fnLpSc3", "1:5000", "", ""},
    };
    auto fill = [](TCmdActionList& list, const auto& defs) {
        for (const TSideDef& d : defs) {
            TCmdAction& a = list.Add(d.Tag, d.Name);
            a.Caption = d.Caption;
            a.Hint = d.Hint;
            if (*d.Keys)
                a.ShortCuts = {d.Keys};
        }
    };
    fill(ActionUchyt, snaps);
    fill(ActionListOkna, views);
    fill(ActionListFix, fixes);
    fill(ActionLpis, lpis);

    ActionUchyt.FindTag(0)->SetChecked(true);
    ActionUchyt.FindTag(6)->SetVisible(false);
    ActionUchyt.FindTag(7)->SetVisible(false);
    // Added to the Ctrl+- that fill has set, so the action has two shortcuts; an assignment would
    // lose the first.
    ActionListOkna.FindTag(4)->ShortCuts.push_back("-");
    for (size_t i = 0; i < ActionListFix.Count(); ++i) {
        TCmdAction& a = ActionListFix[i];
        // Executing a fix action toggles its check, except for tag 12, which Execute leaves
        // unchanged. Tags 138, 140 and 142 serve as image indices as well.
        a.AutoCheck = a.Tag() != 12;
        if (a.Tag() >= 138)
            a.SetImageIndex(a.Tag());
    }
    for (const char* name : {"fnCZPa", "fnCZVk", "fnCZKa", "fnCZErr"}) {
        TCmdAction& a = *ActionLpis.FindName(name);
        // The shared group and AutoCheck make these four radio buttons: executing fnCZVk while
        // fnCZPa is checked unchecks fnCZPa, and executing fnCZVk once more leaves it checked.
        a.GroupIndex = 1;
        a.AutoCheck = true;
    }
}

// ---------------------------------------------------------------------------------------------
// State and operations

TCmdAction* TFCmdLst::Fn(uint16_t n) const {
    // Null for 0 and for numbers past the table, so callers test the result and need no range
    // check.
    return n < FByNumber.size() ? FByNumber[n] : nullptr;
}

// Each bit is a separate lock, and the command is free only when the byte is 0. A number outside
// the table reads as unlocked.
uint8_t TFCmdLst::FnLock(uint16_t n) const {
    return n < FFnLock.size() ? FFnLock[n] : 0;
}

// Drains the message queue after the command, so what its handler posted is processed before the
// return. This happens for an unknown number or a disabled action too. Other handlers may
// therefore run inside this call, and callers must expect changed state after it.
void TFCmdLst::StartFn(uint16_t n) {
    if (TCmdAction* a = Fn(n))
        a->Execute();
    platform::MessageBus().processPendingMessages();
}

void TFCmdLst::ActListUnchecked() {
    for (size_t i = 0; i < ActionList1.Count(); ++i)
        ActionList1[i].SetChecked(false);
}

// A snapshot for SetEnabledFn, owned by the caller. Command n goes to bit n - 1, so command 1 is
// bit 0 and command 291 is bit 290. Lock bits, visibility and AllFnDisabled are not part of it.
std::unique_ptr<TEBits> TFCmdLst::GetEnabledFn() const {
    auto bits = std::make_unique<TEBits>();
    bits->SetSize(static_cast<int32_t>(ActionList1.Count()) + 1);
    for (size_t i = 0; i < ActionList1.Count(); ++i) {
        const TCmdAction& a = ActionList1[i];
        bits->SetBit(a.Tag() - 1, a.Enabled());
    }
    return bits;
}

// The locks have the last word: a command is enabled only if the set wants it and its lock byte is
// 0, so a lock added after a snapshot survives its restoring. A null set changes nothing and calls
// no OnActiveFormChange.
void TFCmdLst::SetEnabledFn(const TEBits* bits) {
    if (!bits)
        return;
    for (size_t i = 0; i < ActionList1.Count(); ++i) {
        TCmdAction& a = ActionList1[i];
        const int32_t bit = a.Tag() - 1;
        // Commands beyond the end of a shorter set count as wanted. With 100 bits, command 100 is
        // read from bit 99, while command 101 would need bit 100 and is wanted without a look.
        const bool wanted = bit >= bits->Size() || bits->GetBit(bit);
        a.SetEnabled(wanted && FnLock(a.Tag()) == 0);
    }
    AllFnDisabled = false;
    if (OnActiveFormChange)
        OnActiveFormChange();
}

// Derives the state from the locks alone, dropping what an earlier SetEnabledFn or the start state
// had disabled. AllFnDisabled becomes true when the locks leave no command enabled.
void TFCmdLst::SetEnabledFnLock() {
    bool any = false;
    for (size_t i = 0; i < ActionList1.Count(); ++i) {
        TCmdAction& a = ActionList1[i];
        a.SetEnabled(FnLock(a.Tag()) == 0);
        any = any || a.Enabled();
    }
    AllFnDisabled = !any;
    if (OnActiveFormChange)
        OnActiveFormChange();
}

// Changes the lock bytes only. The actions keep their enabled state until SetEnabledFn or
// SetEnabledFnLock applies the locks, so several lock changes can precede one refresh.
void TFCmdLst::FnLockDisabled(uint8_t bits) {
    for (size_t i = 0; i < ActionList1.Count(); ++i)
        FFnLock[ActionList1[i].Tag()] |= bits;
}

// Clears just the given bits: a lock byte of 3 with 1 cleared becomes 2, and the command stays
// locked.
void TFCmdLst::FnLockEnabled(uint8_t bits) {
    for (size_t i = 0; i < ActionList1.Count(); ++i)
        FFnLock[ActionList1[i].Tag()] &= static_cast<uint8_t>(~bits);
}

// Sets the bits for all commands, then takes them back from the listed ones. With bits 2 and the
// list {5}, command 5 goes from 1 to 3 and back to 1, still locked by the other bit, while command
// 6 goes from 1 to 3.
void TFCmdLst::SetFnLock(const std::vector<uint16_t>& fns, uint8_t bits) {
    FnLockDisabled(bits);
    for (uint16_t n : fns)
        if (Fn(n))
            FFnLock[n] &= static_cast<uint8_t>(~bits);
}

// Goes through SetEnabledFn, so a listed command that is locked stays disabled. Fn refuses 0 and
// unknown numbers, which keeps n - 1 inside the set.
void TFCmdLst::SetFnEnabled(const std::vector<uint16_t>& fns) {
    TEBits bits;
    bits.SetSize(static_cast<int32_t>(ActionList1.Count()) + 1);
    for (uint16_t n : fns)
        if (Fn(n))
            bits.SetBit(n - 1, true);
    SetEnabledFn(&bits);
}

// The kept commands are left as they are, not enabled. The locks stay untouched and
// OnActiveFormChange is not called. Nothing is saved here, so a caller that wants the old state
// back takes GetEnabledFn first, as TCmdStateGuard does.
void TFCmdLst::DisabledAllFn() {
    constexpr uint16_t keep[] = {CmdNo(TCmd::fn_F9), CmdNo(TCmd::fn_F10), CmdNo(TCmd::fnLyxShowQyd2),
                                 CmdNo(TCmd::fn_F12)};
    for (size_t i = 0; i < ActionList1.Count(); ++i) {
        TCmdAction& a = ActionList1[i];
        if (std::find(std::begin(keep), std::end(keep), a.Tag()) == std::end(keep))
            a.SetEnabled(false);
    }
    AllFnDisabled = true;
}

void TFCmdLst::UpdateActions() {
    for (TCmdActionList* list : {&ActionList1, &ActionUchyt, &ActionListOkna, &ActionListFix, &ActionLpis})
        for (size_t i = 0; i < list->Count(); ++i)
            (*list)[i].Update();
}

// ---------------------------------------------------------------------------------------------
// Execution filters

bool TFCmdLst::EndPendingInput() {
    // Without the helper or its broker there is no input to end; the false result lets the filters
    // pass the action on.
    TMainPom* pom = MainPomPtr();
    TGDBroker* gdb = pom ? pom->GDB.get() : nullptr;
    return gdb && gdb->EndPendingInput();
}

bool TFCmdLst::FilterList1(TCmdAction& a) {
    // EndPendingInput must stand first, so that it runs for a different command too. Command A
    // starts an input; A again ends it and is swallowed, and LastAction is cleared, so a third A
    // runs. If B comes instead of the second A, it ends the input of A and then runs itself.
    const bool handled = EndPendingInput() && &a == LastAction;
    LastAction = handled ? nullptr : &a;
    return handled;
}

// Swallows the action whenever an input was ended, without comparing it to LastAction. Clearing
// LastAction keeps the next main command from being taken for a repeat, even if it is the one used
// before.
bool TFCmdLst::FilterView(TCmdAction&) {
    const bool handled = EndPendingInput();
    LastAction = nullptr;
    return handled;
}

// The snapshot must precede any change, as it is all the destructor can go back to. Without a
// command table FOld stays empty and the guard does nothing.
TCmdStateGuard::TCmdStateGuard(const std::vector<uint16_t>& Enabled, bool KeepKeys) {
    TFCmdLst* t = CmdLstPtr();
    if (!t)
        return;
    FOld = t->GetEnabledFn();
    // SetFnEnabled respects the locks, calls OnActiveFormChange and disables the function-key
    // commands unless they are listed. The other branch leaves those keys as they are and enables
    // the listed commands directly, without asking FnLock.
    if (!KeepKeys) {
        t->SetFnEnabled(Enabled);
        return;
    }
    t->DisabledAllFn();
    for (uint16_t n : Enabled)
        if (TCmdAction* a = t->Fn(n))
            a->SetEnabled(true);
}

// Fetches the table again, so a table gone in the meantime is passed over. SetEnabledFn applies
// the current locks, so a command locked during the guard's life stays disabled. Nested guards
// must end in reverse order, or the inner snapshot would replace the state restored by the outer
// one.
TCmdStateGuard::~TCmdStateGuard() {
    if (TFCmdLst* t = CmdLstPtr(); t && FOld)
        t->SetEnabledFn(FOld.get());
}

} // namespace tarvo
