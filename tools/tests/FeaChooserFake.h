// Feature choosers for the tools' tests: the catalogue's features of one kind in a list; a click makes one
// active and sends the tool its parameters (1245 for texts, 1247 for symbols, wParam 0).
#pragma once

#include "display/DGBroker.h"   // GDM_SYMFEATCHANGE
#include "display/DisplayMsg.h" // GDM_TOOLPARAM
#include "display/GdsResFont.h" // TGdsSymParam1
#include "foundation/DLibType_Records.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Messages.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/LyxFeaChooser.h"
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace tarvo::test {

// The least chooser: the catalogue's features of one kind in a list; a click makes one active.
class TFeaChooserFake : public QDialog,
                           public TShellWindow,
                           public TFeatureWindow,
                           public TFeaChooserWindow {
public:
    TFeaChooserFake(const char* name, const char* caption, TFeaTyp kind) : FKind(kind) {
        setObjectName(name);
        setWindowTitle(caption);
        setWindowFlags(Qt::Tool);
        auto* layout = new QVBoxLayout(this);
        FList = new QListWidget(this);
        layout->addWidget(FList);
        connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            FList->setCurrentItem(item);
            SetActFeat(true);
        });
    }
    void Show() override { QDialog::show(); }
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }

    void SetFeaM(TFeatureQYD* feaM) override {
        const uint16_t keep = CurrentIdf();
        FFeaM = feaM;
        FList->clear();
        if (!feaM)
            return;
        for (const TFeatureRec& f : feaM->Features())
            if (f.Typ == FKind) {
                auto* item = new QListWidgetItem(QString::fromStdString(AnsiToUtf8(f.Name.Str())), FList);
                item->setData(Qt::UserRole, f.IDF);
            }
        if (FList->count() > 0)
            FList->setCurrentRow(0);
        SetToIDF(keep);
    }
    void SetEditForm(TFVlozXXX_* form) override { FForm = form; }
    int32_t SetToIDF(uint16_t idf) override {
        for (int i = 0; i < FList->count(); ++i)
            if (FList->item(i)->data(Qt::UserRole).toUInt() == idf) {
                FList->setCurrentRow(i);
                return i;
            }
        return -1;
    }
    uint16_t CurrentIdf() const override {
        return FList->currentItem() ? uint16_t(FList->currentItem()->data(Qt::UserRole).toUInt()) : 0;
    }
    void Open() override { Show(); }

    void SetActFeat(bool) override {
        TAbstractRepos* r = FForm ? FForm->FObj : nullptr;
        TFeatureRec f;
        if (!r || !r->ActFeat || !FFeaM || !FFeaM->GetFeat(CurrentIdf(), f))
            return;
        r->ActFeat->SetActFea(f);
        Announce(*r, f);
    }

protected:
    virtual void Announce(TAbstractRepos& r, const TFeatureRec& f) = 0;
    TFVlozXXX_* FForm = nullptr;

private:
    TFeaTyp FKind;
    QListWidget* FList = nullptr;
    TFeatureQYD* FFeaM = nullptr;
};

// Text features: the tool hears of the feature's lettering.
class TLyxFeaTxFake : public TFeaChooserFake {
public:
    TLyxFeaTxFake() : TFeaChooserFake("FLyxFeaTx", "Výběr typu popisu", Fea_Text) {}

protected:
    void Announce(TAbstractRepos& r, const TFeatureRec& f) override {
        TGdsTxParam p;
        r.GetTxtPar(f.IDF, p);
        platform::MessageBus().Send(FForm->Receiver(), GDM_TOOLPARAM, 0, p);
    }
};

// Symbol features: the tool hears of the feature's symbol (its number from the feature's mask, its kind
// from the feature's group) in the drawing's symbol font.
class TLyxFeaZbFake : public TFeaChooserFake {
public:
    TLyxFeaZbFake() : TFeaChooserFake("FLyxFeaZb", "Výběr typu značky", Fea_Point) {}

protected:
    void Announce(TAbstractRepos& r, const TFeatureRec& f) override {
        TGdsSymParam1 p;
        std::memcpy(&p, r.DefLyxParMX.aSymPar, sizeof p);
        p.symb = f.MskT.w1();
        p.symbtyp = f.mu1;
        platform::MessageBus().Send(FForm->Receiver(), GDM_SYMFEATCHANGE, 0, p);
    }
};

inline std::unique_ptr<TShellWindow> CreateLyxFeaTxFake() {
    return std::make_unique<TLyxFeaTxFake>();
}

inline std::unique_ptr<TShellWindow> CreateLyxFeaZbFake() {
    return std::make_unique<TLyxFeaZbFake>();
}

} // namespace tarvo::test
