/*
 * Runs a small modal form whose two answers are remembered in the program's ini file. The
 * constructor reads the stored prefix and feature name, SetFeatures then fills the list and looks
 * that name up, and done writes both back when the dialog closes. VyberTextLV ties these steps
 * together for callers and copies the answers out on OK.
 */
#include "cadastre/parcel/qt/FVyberLV.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo {

namespace {

constexpr const char* VyberLVSection = "VyberLV\\";

} // namespace

TFVyberLV::TFVyberLV(QWidget* parent) : QDialog(parent) {
    setObjectName("FVyberLV");
    setWindowTitle(QString::fromUtf8("Výběr čísel LV"));
    auto* form = new QFormLayout(this);
    CbxFeat = new QComboBox(this);
    CbxFeat->setObjectName("CbxFeat");
    EdPredp = new QLineEdit("LV", this);
    EdPredp->setObjectName("EdPredp");
    auto* label = new QLabel(QString::fromUtf8("&Předpona"), this);
    label->setBuddy(EdPredp);
    form->addRow(QString::fromUtf8("Prvek"), CbxFeat);
    form->addRow(label, EdPredp);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        EdPredp->setText(QString::fromStdString(f.ReadString(VyberLVSection, "Predp", "LV")));
        FTxFeat = f.ReadString(VyberLVSection, "TxFeat", "");
    }
}

// The category loop is the outer one, so matching texts of category 11 come before those of 25
// whatever their order in the catalogue. Each item carries its IDF as data for Idf to read. A null
// catalogue leaves the list empty, and Idf then returns 0.
void TFVyberLV::SetFeatures(const TFeatureQYD* fea) {
    CbxFeat->clear();
    if (fea)
        for (const int32_t category : {11, 25})
            for (const TFeatureRec& f : fea->Features())
                if (f.Typ == Fea_Text && f.TopN == category)
                    CbxFeat->addItem(QString::fromStdString(AnsiToUtf8(f.Name.Str())), int(f.IDF));
    const int stored = CbxFeat->findText(QString::fromStdString(FTxFeat));
    CbxFeat->setCurrentIndex(stored >= 0 ? stored : 0);
}

uint16_t TFVyberLV::Idf() const {
    return CbxFeat->currentIndex() < 0 ? 0 : static_cast<uint16_t>(CbxFeat->currentData().toInt());
}

std::string TFVyberLV::Predpona() const {
    return EdPredp->text().toStdString();
}

// QDialog's accept and reject both end here, so the prefix and feature name are stored after
// Cancel as well as after OK.
void TFVyberLV::done(int result) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteString(VyberLVSection, "Predp", Predpona());
        f.WriteString(VyberLVSection, "TxFeat", CbxFeat->currentText().toStdString());
        f.UpdateFile();
    }
    QDialog::done(result);
}

// On Cancel, idf and prefix keep the values the caller passed in.
bool VyberTextLV(TAbstractRepos& repos, uint16_t& idf, std::string& prefix) {
    TFVyberLV dlg;
    dlg.SetFeatures(repos.LFeaM.get());
    if (ExecDialog(dlg) != QDialog::Accepted)
        return false;
    idf = dlg.Idf();
    prefix = dlg.Predpona();
    return true;
}

} // namespace tarvo
