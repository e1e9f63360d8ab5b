/*
 * Decides whether a DGN layer gets a database link and of which kind, then attaches and configures
 * it. CreateDgnSourceLink hands the work to SetUp, which checks the link file's settings and the
 * drawing's linkage index, lets MakeLink choose the class, and sets hidden columns, linkage id,
 * entity and access. A setting that does not apply ends quietly without a link, while a failure
 * travels as an exception to the entry point, which detaches the link and reports it.
 */
#include "dgn/dblink/DgnSourceLink.h"

#include "cadastre/db/AdoEnLnk.h"
#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "display/DgContext.h"
#include "display/DgData_Dgx.h"
#include "foundation/DMemRec_Idx.h"
#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0
#include "platform/Exception.h"
#include "platform/Path.h"

namespace tarvo {

namespace {

constexpr int32_t NumericDbt = 5; // a link file naming its database type by a small number

// A reason why the layer gets no link; the opening goes on without one.
class ELinkSetup : public platform::Exception {
public:
    using Exception::Exception;
};

// The first index entry of the entity (any entity for -1); false when none.
bool EntityEntry(TDgnObj& f, int32_t EntNum, TDgnDbLnk0& Entry) {
    for (int32_t i = 0; f.DbLnk0 && i < f.DbLnk0->Count(); ++i) {
        const auto* k = static_cast<const TDgnDbLnk0*>(f.DbLnk0->GetRecPtr(i));
        if (EntNum == -1 || k->EID == EntNum) {
            Entry = *k;
            return true;
        }
    }
    return false;
}

// An unbound factory and one that returns null end in the same exception, so callers get a
// non-null pointer.
std::shared_ptr<TGdsDbLink> MakeKind(const TDgnSourceLinkKinds::TMake& make, TGdsDgn& Gds,
                                     const TDgxObject& x, uint16_t iDbt) {
    std::shared_ptr<TGdsDbLink> link = make ? make(Gds, x, iDbt) : nullptr;
    if (!link)
        throw ELinkSetup("Db_Typ=\"" + x.Dbt() + "\" - vazba není k dispozici");
    return link;
}

std::shared_ptr<TGdsDbLink> MakeLink(TGdsDgn& Gds, const TDgxObject& x, uint16_t iDbt) {
    const std::string& dbt = x.Dbt();
    if (dbt == "EN_CUZAK")
        return MakeKind(DgnSourceLinkKinds().EnLink, Gds, x, iDbt);
    if (dbt == "HROBY1")
        return MakeKind(DgnSourceLinkKinds().HrobLink, Gds, x, iDbt);
    if (dbt == "ASIADO")
        return MakeKind(DgnSourceLinkKinds().TableLink, Gds, x, iDbt);
    if (dbt == "EN_ADO") {
        // A path without a file name gives no link and no message, unlike a database that fails to
        // open.
        if (platform::ExtractFileName(x.Databaze()).empty())
            return nullptr;
        auto link = std::make_shared<TAdoEnLink>(&Gds, 2, iDbt);
        try {
            link->SetDbPath(x.Databaze());
        } catch (const std::exception&) {
            // Told below as the database that is not there.
        }
        // The connection is the test of success, whether SetDbPath raised or merely left nothing
        // open.
        if (!link->Connection())
            throw ELinkSetup("DB=?????????????");
        // The link file's territory becomes the data module's current one, so that the drawing's
        // elements find their parcels in it.
        link->SetPorCis(x.Ku_Cis());
        return link;
    }
    // Path and table list go as one string, because the data module splits it again at the
    // semicolons.
    const std::string db = x.Tables().empty() ? x.Databaze() : x.Databaze() + x.Tables();
    return NewDgnDbLink(&Gds, 0, iDbt, x.SubTyp(), db, x.MslinkName());
}

void SetUp(TGdsDgn& Gds, TDgxObject& x) {
    TDgnObj& f = Gds.DgnF();
    if (f.ActDbLnk0 == -2)
        f.SetDbLnk0();
    const bool linkages = f.DbLnk0 && f.DbLnk0->Count() > 0;
    if (f.Read_Only() && !linkages)
        return;
    int32_t iDbt = x.iDbt();
    if (iDbt == 0) {
        // When iDbt is 0 a definite entity is needed: 0 ends here, and so does -1, which is
        // accepted further down as any entity.
        if (x.EntNum() < 1)
            return;
        if (DbTypCislem(x.Dbt()))
            iDbt = NumericDbt;
        else
            throw ELinkSetup("Db_Typ=\"" + x.Dbt() + "\" - ???");
    }
    const int32_t ent = x.EntNum();
    const bool cadastral = x.Dbt() == "EN_ADO" || x.Dbt() == "EN_CUZAK";
    // Entity -1 takes whatever the index holds first, and a positive number asks for that one; 0
    // and other negatives give no link.
    if (!(ent == -1 || ent > 0) || (cadastral && x.PorCis() < 1) ||
        (x.Dbt() == "MULTITABLE" && x.nTable() <= 0))
        return;
    const std::string folder = platform::ExtractFilePath(Gds.SourceName());
    // Without linkages only HROBY1 can be linked, and only in a writable drawing, as the read-only
    // case has left above. There is no index entry to take a linkage id or entity from, so neither
    // is set.
    if (!linkages) {
        if (x.Dbt() != "HROBY1")
            return;
        std::shared_ptr<TGdsDbLink> link = MakeKind(DgnSourceLinkKinds().HrobLink, Gds, x, uint16_t(iDbt));
        link->SetStartPath(folder);
        Gds.SetDbLink(std::move(link));
        return;
    }
    TDgnDbLnk0 entry;
    if (!EntityEntry(f, ent, entry))
        return;
    std::shared_ptr<TGdsDbLink> link = MakeLink(Gds, x, uint16_t(iDbt));
    if (!link)
        return;
    // Attached before it is configured; if a later call raises, CreateDgnSourceLink detaches it.
    Gds.SetDbLink(link);
    link->SetHidPol(x.HidPol());
    // The linkage id found in the drawing replaces the one NewDgnDbLink set.
    if (auto* d = dynamic_cast<TDgnDbLink*>(link.get()))
        d->SetPriID(entry.DbID);
    else if (auto* a = dynamic_cast<TAdoEnLink*>(link.get()))
        a->SetPriID(entry.DbID);
    try {
        // With -1 the first index entry decides: if it carries entity 7, entity 7 is asked for.
        link->SetEntNum(ent == -1 ? entry.EID : ent);
    } catch (const std::exception&) {
        // An entity the tables do not know leaves the link on its first one.
    }
    link->SetRead_Only(f.Read_Only());
    link->SetStartPath(folder);
}

} // namespace

TDgnSourceLinkKinds& DgnSourceLinkKinds() {
    static TDgnSourceLinkKinds kinds;
    return kinds;
}

void CreateDgnSourceLink(TGdsDgn& Gds) {
    TDgxObject* x = Gds.DgxObj();
    if (!x)
        return;
    try {
        SetUp(Gds, *x);
    } catch (const std::exception& e) {
        // SetUp may have attached the link before it failed, so it is detached here.
        Gds.SetDbLink(nullptr);
        // The protocol may be unbound; the failure then passes without a message.
        if (const TAddPrn& prn = Disp().Protocol)
            prn(true, platform::ExtractFileName(Gds.SourceName()) + ": " + e.what());
    }
}

} // namespace tarvo
