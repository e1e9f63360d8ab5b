// Deleting and undeleting elements of the work drawing by two clicks: the first picks the element, the
// second confirms; with the refusals of the DKM mode, the clean-up of the rows linked to a deleted
// element, and the undelete of the last deleted element and of elements cancelled in VFK.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "foundation/DLibType.h"
#include "platform/Db.h"
#include "platform/Sound.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

constexpr platform::TCursor CurConfirm = 9; // "SIPKAOTAZ"
constexpr platform::TCursor CurPick = 4;
constexpr platform::TCursor CurDelete = 5;
constexpr uint16_t AtrDbLink = 16385;
constexpr uint16_t AtrJvfId = 4226;
constexpr uint32_t VfkIdBremeno = 4107;

bool English() {
    return Disp().ShellSettings.English;
}

void Refuse(const std::string& text) {
    platform::Beep();
    MainPomPort().TmpStatus(text);
}

bool LeftAlone(const TEventRec& e) {
    using platform::ssAlt;
    using platform::ssCtrl;
    using platform::ssShift;
    return e.evButton == platform::mbLeft && !e.evShift.Contains(ssShift) && !e.evShift.Contains(ssCtrl) &&
           !e.evShift.Contains(ssAlt);
}

// The shell's nearest pick when it is an element of the drawing.
const TObjSelect* NearestOwn(const TGdsPoly& g) {
    const TBlizkeGds* b = Disp().BlizkeGlob.get();
    if (!b || b->nBlizObj < 1)
        return nullptr;
    const TObjSelect& o = b->BlizkeObj[0].o;
    return o.Source == g.GdsHandle() && o.Data.IDO4 > 0 ? &o : nullptr;
}

// The link tables whose rows follow the elements.
constexpr std::array<std::string_view, 13> LinkedTables = {
    "TRVALY",   "DOCASNY",  "DOCASNY_DO1", "DOCASNY_NAD1", "TRVALY_JIN", "TRVALY_BEZ", "BREMENO1",
    "BREMENO2", "BREMENO3", "BREMENO4",    "BREMENO5",     "BREMENO6",   "STAVBY"};

bool IsLinkedTable(std::string_view t) {
    for (std::string_view n : LinkedTables)
        if (n == t)
            return true;
    return false;
}

// A column name from the settings is used only when it is a plain identifier.
bool IsPlainIdentifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(uint8_t(c)) || c == '_'))
            return false;
    return true;
}

bool LinksEveryElement(const TGdsDbLink* link) {
    return link && (link->DbTyp() == 5 || link->DbTyp() == 6 || link->DbTyp() == 9);
}

// The rows of the linked tables that carry the element's link attributes are deleted, one protocol
// line a table.
void DeleteLinkedRows(TGdsPoly& g, const TElemObj& el) {
    TGdsDbLink* link = g.DbLink();
    TWorkLinkTables* port = WorkGdsPorts().LinkTables;
    if (!LinksEveryElement(link) || !port)
        return;
    for (int32_t i = 0; i < el.nAtr; ++i) {
        const uint8_t* a = el.PAtrD() + el.PAtr[size_t(i)];
        if (LoadBytes<uint16_t>(a) < 10 || LoadBytes<uint16_t>(a + 2) != AtrDbLink)
            continue;
        const int32_t entity = LoadBytes<uint16_t>(a + 4);
        const int64_t mslink = LoadBytes<int32_t>(a + 6);
        if (link->DbTyp() != 6 && !link->TestEntNum(entity))
            continue;
        const std::string table = port->EntityTable(*link, entity);
        const std::string key = port->KeyColumn(*link);
        if (!IsLinkedTable(table) || !IsPlainIdentifier(key))
            continue;
        const std::string where =
            " where " + platform::QuoteDbName(key) + " = ? and " + platform::QuoteDbName("ENTITY") + " = ?";
        const std::string from = platform::QuoteDbName(table);
        const int64_t before = port->Count(*link, "select count(*) from " + from + where, mslink, entity);
        port->Execute(*link, "delete from " + from + where, mslink, entity);
        const int64_t after = port->Count(*link, "select count(*) from " + from + where, mslink, entity);
        MainPomPort().AddPrn(1, "Smazán záznam v \"" + table + ".DBF\":" + std::to_string(before - after) +
                                    "x, " + key + " = " + std::to_string(mslink) +
                                    " a ENTITY = " + std::to_string(entity));
        port->ReopenTable(*link, table);
    }
}

// The JVF step of an element with a JVF identifier: it stays when its row in the JVF work database
// stays (an exported element is marked deleted there).
bool JvfElemStays(TGdsPoly& g, const TElemObj& el) {
    bool zachovat = false;
    return g.ZmenaJvfaDel(int32_t(el.GetElAtrI64(AtrJvfId)), zachovat) && zachovat;
}

// The deleted element is erased, or in the DKM mode drawn as cancelled. One deleted for good is drawn
// from the buffer that still holds it, without its deleted mark: by its type it would draw nothing.
void EraseDeleted(TGdsPoly& g, int32_t elInd, TElemObj& el) {
    const uint16_t mode = (el.eh().EFlag & EFlagVfkZrus) ? 0 : 1;
    if (!(el.eh().Typ & TypDeleted)) {
        g.RedrawElemMode_ID(elInd, mode, false);
        g.RedrawElemMode_ID(elInd, mode, true);
        return;
    }
    if (g.Leaving())
        return;
    struct TMarkBack {
        TElemObj& El;
        uint8_t Typ;
        ~TMarkBack() { El.eh().Typ = Typ; }
    } back{el, el.eh().Typ};
    el.eh().Typ &= uint8_t(~TypDeleted);
    g.RedrawElemMode(&el, nullptr, mode, false);
    g.RedrawElemMode(&el, nullptr, mode, true);
}

// Whether the element may not be deleted; a refusal beeps and says why. A duplicate VFK centroid
// without a parcel id is deleted at once while the duplicity window is open.
bool RefusedDelete(TGdsPoly& g, int32_t elInd) {
    TAbstractRepos& r = *g.FObj;
    if (!r.GotoObj_(r.wSt, elInd))
        return true;
    TElemObj& el = *r.wSt.ActObj;
    const uint16_t flag = el.eh().EFlag;
    const uint8_t typ = el.TypEl();
    if (!r.ModEditVFK()) {
        if (r.IdfIdOpu != 0 && el.IdfEl() == r.IdfIdOpu) {
            Refuse("ID obvodu PÚ nelze takto zrušit!");
            return true;
        }
        return false;
    }
    if (!(flag & EFlagVfk))
        return false;
    if (flag & efNeexport) {
        Refuse("Potvr.GP a Or.mapu nelze v DKM modu zrušit");
        return true;
    }
    if (typ == 115 || typ == 121) {
        const int32_t topN = r.GetTopN(el.IdfEl());
        if (topN == 1 || topN == 3) {
            Refuse("Hranice z VFK nelze v DKM módu zrušit,použijte Změnu typu linie!");
            return true;
        }
        return false;
    }
    if (typ != 116 && typ != 122)
        return false;
    auto* dupl = AppWindowAs<TDuplParCisWindow>(TWinClass::TFDuplParCis);
    if (!dupl || el.GetFPar_ID() > 0) {
        Refuse("Centroid z VFK nelze v DKM módu zrušit, opravte ho na zrušený!");
        return true;
    }
    // Deleted for good: the DKM mode is off for this deletion.
    r.SetModEditVFK_tmp(false);
    bool deleted = false;
    try {
        deleted = r.DeleteElement(r.wSt);
    } catch (...) {
        r.SetModEditVFK_tmp(true);
        throw;
    }
    r.SetModEditVFK_tmp(true);
    if (deleted)
        EraseDeleted(g, elInd, el);
    MainPomPort().TmpStatus("Zrušen duplicitní cendtroid z VFK bez PAR_ID");
    dupl->Testuj(&g);
    return true;
}

// Deletes the element picked by the first click; its number when it went.
int32_t DeletePicked(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos& r = *g.FObj;
    pom.aC.Stat = 0;
    const int32_t elInd = int32_t(pom.aC.Obj.Data.IDO4);
    if (!r.GotoObj_(r.St, elInd))
        return 0;
    TElemObj& el = *r.St.ActObj;
    const uint8_t* jvf = nullptr;
    if (el.GetPElAtr(AtrJvfId, jvf) >= 0 && JvfElemStays(g, el))
        return 0;
    DeleteLinkedRows(g, el);
    if (!r.DeleteElement(r.St))
        return 0;
    EraseDeleted(g, elInd, el);
    return elInd;
}

// The texts of a two-click command: picking, confirming.
struct TTwoClickTexts {
    std::string Pick, Confirm;
};

// The two-click protocol of deleting and undeleting: a move shows the prompt, a left click first
// carries out a waiting pick (act), then picks the nearest element of the drawing unless it is the one
// just handled or refused, the finish event releases the pick.
template <class TAct, class TRefused>
void TwoClicks(TGdsPoly& g, TEventRec& e, const TTwoClickTexts& t, platform::TCursor noPick, bool kr,
               TAct act, TRefused refused) {
    TMainPomPort& pom = MainPomPort();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        pom.PisStatus(pom.aC.Stat != 0 ? t.Confirm : t.Pick);
        break;
    case GDM_MOUSEDOWN: {
        if (!LeftAlone(e))
            break;
        int32_t done = 0;
        if (pom.aC.Stat != 0) {
            if (kr && g.BRO())
                g.BRO()->KrStat = {};
            done = act();
        }
        const TObjSelect* o = NearestOwn(g);
        if (o && o->Data.IDO4 != done && !refused(int32_t(o->Data.IDO4))) {
            pom.aC.Stat = 1;
            pom.aC.Obj = *o;
            pom.Set_Cursor(CurConfirm);
            if (kr && g.BRO())
                g.BRO()->KrStat = TKrStat{kr_LzeStorno};
        } else {
            pom.Set_Cursor(noPick);
            pom.aC.Obj.Source = 0;
        }
        break;
    }
    case GDM_FINISH:
        if (pom.aC.Stat != 0) {
            pom.aC.Stat = 0;
            g.RedrawElemMode_ID(int32_t(pom.aC.Obj.Data.IDO4), 0, false);
        }
        pom.aC.Obj.Source = 0;
        if (kr && g.BRO())
            g.BRO()->KrStat = {};
        pom.Set_Cursor(noPick);
        break;
    default:
        break;
    }
}

// The element of the first click, positioned in the main cursor; null when it is gone.
TElemObj* PickedElement(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    MainPomPort().aC.Stat = 0;
    const int32_t elInd = int32_t(MainPomPort().aC.Obj.Data.IDO4);
    return r.GotoObj_(r.St, elInd) ? r.St.ActObj.get() : nullptr;
}

void RedrawRestored(TGdsPoly& g, int32_t elInd) {
    g.RedrawElemMode_ID(elInd, 0, true);
    g.RedrawElemMode_ID(elInd, 0, false);
}

} // namespace

void TGdsPoly::DeleteEnt(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    const bool en = English();
    const TTwoClickTexts t{en ? "Select element to delete" : "Vyberte element pro zrušení",
                           en ? "Confirm/cancel deleting" : "Potvrďte/Stornujte zrušení"};
    TwoClicks(
        *this, *TER, t, CurDelete, false, [this] { return DeletePicked(*this); },
        [this](int32_t elInd) { return RefusedDelete(*this, elInd); });
}

void TGdsPoly::LyxUndelElem(TEventRec*) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    const int32_t elInd = r.LastDelElem();
    if (elInd > 0 && r.GotoObj(r.St, elInd) && r.UnDeleteElement(r.St))
        RedrawRestored(*this, elInd);
}

void TGdsPoly::LyxUndelVFK(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    const TTwoClickTexts t{"Vyberte element pro odstranění příznaku zrušit v NVF",
                           "Potvrďte/Stornujte odstranění příznaku zrušit v NVF"};
    TwoClicks(
        *this, *TER, t, CurPick, true,
        [this] {
            TElemObj* el = PickedElement(*this);
            if (!el || !FObj->UndelVFK(FObj->St))
                return 0;
            RedrawRestored(*this, el->ElInd);
            return el->ElInd;
        },
        [](int32_t) { return false; });
}

void TGdsPoly::LyxUndel_ID(TEventRec* TER) {
    if (!TER || !FObj)
        return;
    const TTwoClickTexts t{"Vyberte element pro odstranění příznaku zrušit v NVF dle ID",
                           "Potvrďte/Stornujte odstranění příznaku zrušit v NVF dle ID"};
    TwoClicks(
        *this, *TER, t, CurPick, true,
        [this] {
            TAbstractRepos& r = *FObj;
            auto* lyx = dynamic_cast<TLyxRepos*>(&r);
            TElemObj* el = PickedElement(*this);
            if (!el || !lyx || !r.LFeaM)
                return 0;
            std::array<TVfkIdRec, 16> ids{};
            const int32_t n = r.GetVfkID(r.St, ids);
            for (int32_t i = 0; i < n && i < int32_t(ids.size()); ++i) {
                int32_t typppd = 0;
                if (ids[size_t(i)].kind != VfkIdBremeno || !WorkGdsPorts().BremenoTyp ||
                    !WorkGdsPorts().BremenoTyp(ids[size_t(i)].value, typppd))
                    continue;
                const int32_t pos = r.LFeaM->FindLyxFea(typppd / 100);
                if (pos < 0)
                    return 0;
                r.LFeaM->SetCurRec(pos);
                const TFeatureRec feat = *r.LFeaM->WRec;
                const int32_t elInd = el->ElInd;
                if (!lyx->UndelVFK_ID(r.St, feat))
                    return 0;
                RedrawRestored(*this, elInd);
                return elInd;
            }
            return 0;
        },
        [](int32_t) { return false; });
}

} // namespace tarvo
