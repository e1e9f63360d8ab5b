/*
 * Offers a drawing's line features in a small list and makes the clicked one active in the store.
 * The catalogue fills the list, the bound tool form leads to the store, and a click passes the
 * choice on to the store, the tool and the drawing in that order. Without a bound form there is no
 * store, and a click changes nothing.
 */
#include "tools/LyxFeat.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Messages.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds.h"

#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr uint32_t MsgFeatChosen = 1246;

// The least feature window: the catalogue's line features in a list; a click makes one active.
class TLyxFeatStandIn : public QDialog, public TShellWindow, public TFeatureWindow, public TLyxFeatWindow {
public:
    TLyxFeatStandIn() {
        setObjectName("FLyxFeat");
        setWindowTitle("Vlastnosti čáry");
        setWindowFlags(Qt::Tool);
        auto* layout = new QVBoxLayout(this);
        FList = new QListWidget(this);
        layout->addWidget(FList);
        // itemClicked reports user clicks, so SelectIdf can move the current row without making a
        // feature active.
        connect(FList, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Choose(uint16_t(item->data(Qt::UserRole).toUInt())); });
    }
    void Show() override { QDialog::show(); }
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }

    // Rebuilds the list from the catalogue and keeps the pointer for Choose; null leaves the list
    // empty.
    void SetFeaM(TFeatureQYD* feaM) override {
        FFeaM = feaM;
        FList->clear();
        if (!feaM)
            return;
        for (const TFeatureRec& f : feaM->Features())
            if (f.Typ == Fea_Line) {
                auto* item = new QListWidgetItem(QString::fromStdString(AnsiToUtf8(f.Name.Str())), FList);
                item->setData(Qt::UserRole, f.IDF);
            }
    }
    void SetEditForm(TFVlozXXX_* form) override { FForm = form; }
    uint16_t SelectIdf(uint16_t idf) override {
        for (int i = 0; i < FList->count(); ++i)
            if (FList->item(i)->data(Qt::UserRole).toUInt() == idf) {
                FList->setCurrentRow(i);
                return idf;
            }
        // An unlisted feature leaves the selection alone: the answer is the current row's feature,
        // or the requested one when no row is current.
        return FList->currentItem() ? uint16_t(FList->currentItem()->data(Qt::UserRole).toUInt()) : idf;
    }
    void SetActLs(int32_t ls) override {
        FLs = ls;
        if (TAbstractRepos* r = Store(); r && r->ActFeat) {
            // FForm is set here, because Store() returns null without it.
            r->ActFeat->SetLPenS(uint8_t(ls));
            FForm->PisCaption();
        }
    }
    void NormActLs() override {
        if (TAbstractRepos* r = Store(); r && r->ActFeat) {
            // Takes the line style from the active feature's own pen and writes it back to the
            // store, so FLs and the store agree.
            FLs = r->ActFeat->ActFea().dh.PenS;
            r->ActFeat->SetLPenS(uint8_t(FLs));
        }
    }
    uint16_t LastLineIdf() const override { return FLast; }
    void SetLastLineIdf(uint16_t idf) override { FLast = idf; }
    void Open(uint16_t idf) override {
        SelectIdf(idf);
        Show();
    }

private:
    TAbstractRepos* Store() const { return FForm ? FForm->FObj : nullptr; }
    // The feature becomes the store's active one; the tool and the line under edit hear of it.
    void Choose(uint16_t idf) {
        TAbstractRepos* r = Store();
        TFeatureRec f;
        if (!r || !r->ActFeat || !FFeaM || !FFeaM->GetFeat(idf, f))
            return;
        r->ActFeat->SetActFea(f);
        // Must follow SetActFea, since it reads the pen of the feature just made active; the
        // message below carries that style.
        NormActLs();
        platform::MessageBus().Send(FForm->Receiver(), MsgFeatChosen, 0, int64_t{FLs});
        if (TGdsPoly* g = FForm->GDS())
            g->FeatUpdate();
    }

    QListWidget* FList = nullptr;
    TFeatureQYD* FFeaM = nullptr;
    TFVlozXXX_* FForm = nullptr;
    int32_t FLs = 0;
    uint16_t FLast = 0;
};

} // namespace

std::unique_ptr<TShellWindow> CreateLyxFeatStandIn() {
    return std::make_unique<TLyxFeatStandIn>();
}

} // namespace tarvo
