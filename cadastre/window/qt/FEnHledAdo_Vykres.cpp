// What the cadastral window does in the work drawing it serves: the current parcel's labels, its
// neighbours selected, the drag of a parcel row, and the query result's parcels selected, labelled and
// written as CSV, with the drawing's selection count and the state of its parcel list.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/SelDbCol.h"
#include "cadastre/register/DbParc1.h" // VyberVeQydRows, PopisyQydRows
#include "cadastre/window/EnHledAdo_Hledani.h"
#include "cadastre/window/EnHledAdo_Vykres.h"
#include "cadastre/window/SqlVfk.h"
#include "display/DGData_S.h"
#include "display/DgData_DbList.h"
#include "foundation/DMemRec_ParCis.h" // THlParCis_N
#include "platform/DataSetText.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"     // GDM_CMD_LYXEDIT, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace tarvo {

namespace {

// Null when the source is null, is not a TGdsPoly or has no such list, as dynamic_cast passes null
// through. The drawing keeps ownership of the list.
TVybParCisWindow* ParcelList(TGDSource* own) {
    auto* poly = dynamic_cast<TGdsPoly*>(own);
    return poly ? dynamic_cast<TVybParCisWindow*>(poly->FVybParCis.get()) : nullptr;
}

// The button's state is held in its dynamic property "Tag"; a button without one reads as 0, hence
// false.
bool Minus(const QToolButton* toggle) {
    return toggle->property("Tag").toInt() == 1;
}

} // namespace

// ---- tab 0 -------------------------------------------------------------------------------------------

void TFEnHledAdo::PopisParcely() {
    // Without the data module the labels keep their previous text.
    if (!FDm1)
        return;
    const TKnParcelLabels l = tarvo::PopisParcely(*FDm1);
    LabCP->setText(QString::fromStdString(l.LabCP));
    LabOldKU->setText(QString::fromStdString(l.LabOldKU));
    LabSK->setText(QString::fromStdString(l.LabSK));
    Label1->setText(QString::fromStdString(l.Label1));
    edLV->setText(QString::fromStdString(l.LV));
    UkazPocetVyberu();
}

void TFEnHledAdo::UkazPocetVyberu() {
    TbClearSel->setText(QString::number(FOwn ? FOwn->CountSelection() : 0));
}

void TFEnHledAdo::VyberSousedy() {
    // Neighbours are sought for the current record of QParT, so there must be one: an empty query
    // or one past its end stops here.
    if (FNeniQYD || !FDm1 || FDm1->QParT.IsEmpty() || FDm1->QParT.Eof())
        return;
    const std::vector<TKnSoused> list = SousedniParcely(*FDm1, FDm1->QParT.Fld("ID").AsLargeInt());
    // atoi turns the code into a number, dropping leading zeros: "0123" gives 123, and text that
    // is not a number gives 0.
    const int32_t added = tarvo::VyberSousedy(FOwn, std::atoi(FDm1->KATUZE_KOD.c_str()), list);
    UkazPocetVyberu();
    platform::TMessageBus& bus = platform::MessageBus();
    // A redraw is requested only if the selection grew and there is a main window to receive it.
    if (added > 0 && bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_REDRAWALL);
}

// Null means the current row cannot be dragged. Otherwise the caller gets a new object holding the
// parcel as one CSV text.
QMimeData* TFEnHledAdo::TahParcely() const {
    // The column is looked up before it is read, since the query may lack it; only rows whose
    // value is 2 go on.
    if (!FDm1 || FDm1->QParT.IsEmpty() || FDm1->QParT.Eof() ||
        FDm1->QParT.FindField("PRIZNAK_KONTEXTU") < 0 || FDm1->QParT.Fld("PRIZNAK_KONTEXTU").AsInteger() != 2)
        return nullptr;
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(ParcelaCsv(FDm1->DsToCentrIndex2(FDm1->QParT))));
    return data;
}

// ---- query results in the drawing ----------------------------------------------------------------------

TGdsDbLink* TFEnHledAdo::VysledekVeVykrese() const {
    // The common gate for everything done with the query result in the drawing. A link comes back
    // only if the result exists and Zobraz is set, and it also proves that FDm1 is there, so
    // callers use FDm1 without testing it again.
    TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr;
    return !FNeniQYD && link && FSql && FSql->HasResult() && FSql->Zobraz ? link : nullptr;
}

void TFEnHledAdo::StavVykresu() {
    // TbHl is reached only after the gate has passed, so a missing data module is not touched.
    const bool rows = VysledekVeVykrese() && FDm1->TbHl.RecordCount() > 0;
    VyberVeQYD->setEnabled(rows);
    ParcelyDoCSV->setEnabled(rows);
    // Labelling also needs JeRO to be off, while selecting and the CSV export do not depend on it.
    PopisyQYD->setEnabled(rows && !JeRO);
    SeznamParcel->setEnabled(ParcelList(FOwn) != nullptr);
}

void TFEnHledAdo::VyberVeQyd() {
    TGdsDbLink* link = VysledekVeVykrese();
    if (!link)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Tag 1 on TBVyberTyp passes false, any other value passes true.
    VyberVeQydRows(FOwn, FDm1->TbHl, *link, !Minus(TBVyberTyp));
    QApplication::restoreOverrideCursor();
    PocetVybranych();
}

void TFEnHledAdo::ParcelyDoCsv() {
    TGdsDbLink* link = VysledekVeVykrese();
    if (!link || !FHost.SaveFile)
        return;
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    // The dialog starts in the folder of the drawing's repository file, or with an empty path when
    // there is no repository.
    const std::string dir =
        poly->Repos() ? platform::ExtractFilePath(poly->Repos()->GetFileName()) : std::string();
    const std::optional<std::string> file =
        FHost.SaveFile({"Seznam parcel CSV", "csv", "*.csv", "CSV (*.CSV *.csv)", dir});
    // No file chosen: leave before the wait cursor is set, so there is nothing to restore.
    if (!file)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        tarvo::ParcelyDoCsv(FDm1->TbHl, *link, *file);
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
    // Reached after an error too, because the exception is caught above; each override needs its
    // restore, as Qt stacks them.
    QApplication::restoreOverrideCursor();
}

void TFEnHledAdo::PopisyQyd() {
    TGdsDbLink* link = VysledekVeVykrese();
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    if (!link || JeRO || !poly->Repos())
        return;
    TSelDbCollPar par;
    // The dialog fills both par and the label items in FDtm. A refusal ends here, before the
    // active feature is changed.
    if (!LabelDialog || !LabelDialog(*FDtm, par))
        return;
    // The labels' feature becomes the drawing's active one.
    TAbstractRepos& r = *poly->Repos();
    // If the feature is not found, the active one stays as it was and the labels are still made
    // with par.IDF.
    if (TFeatureRec f; r.LFeaM && r.LFeaM->GetFeat(par.IDF, f)) {
        if (r.aIDF() != f.IDF)
            r.SetaIDF(f.IDF);
        if (r.ActFeat)
            r.ActFeat->SetActFea(f);
    }
    platform::TDataSet& tb = FDm1->TbHl;
    TMemRec& items = *FDtm;
    // Labels go to the centroids of the drawing's generation.
    const uint8_t centroid = r.OldVertexKind() ? 122 : 116;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PopisyQydRows(
        FOwn, tb, *link,
        [&](int32_t row) {
            // Puts together the label of one row, fetching each column the items ask for by name.
            // A column missing from the result adds empty text instead of stopping the labelling.
            // The function refers to local variables, so it must not be kept beyond this call.
            return SestavText(items, [&](const std::string& column) {
                const int32_t f = tb.FindField(column);
                return f >= 0 ? platform::FieldText(tb.Value(row, f)) : std::string();
            });
        },
        par.IDF, par.TypRam, par.VerPos, par.HorPos, par.Rotace, centroid);
    QApplication::restoreOverrideCursor();
}

void TFEnHledAdo::SeznamParcelu() {
    if (FNeniQYD || !ParcelList(FOwn))
        return;
    platform::TMessageBus& bus = platform::MessageBus();
    // Only sends the command with the drawing attached; what happens to the list is up to the main
    // window.
    bus.Send(bus.MainWindow(), GDM_CMD_LYXEDIT, CmdSeznamParcel, static_cast<TGDSource*>(FOwn));
}

// With FNeniQYD set or no drawing the count is 0, shown as a disabled "(0)".
void TFEnHledAdo::PocetVybranych() {
    const int32_t n = FOwn && !FNeniQYD ? FOwn->CountSelection() : 0;
    LabSel->setText(QString("(%1)").arg(n));
    LabSel->setEnabled(n > 0);
}

void TFEnHledAdo::StavSeznamuParcel() {
    TVybParCisWindow* list = FNeniQYD ? nullptr : ParcelList(FOwn);
    const int32_t n = list ? list->FHlParCisN().Count() : 0;
    // An empty list both disables and unchecks the box, so the choice cannot stay on with nothing
    // to apply to. With 3 parcels the label reads "(3)" and an earlier check is kept.
    CBxSezParcel->setEnabled(n > 0);
    if (n == 0)
        CBxSezParcel->setChecked(false);
    LabSezPC->setText(QString("(%1)").arg(n));
    // Comes last, after the box has its final state.
    ShowSelectionChecks();
}

} // namespace tarvo
