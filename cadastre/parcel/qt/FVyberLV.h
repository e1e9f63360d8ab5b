// "Výběr čísel LV": the text feature of a drawing that carries ownership-sheet numbers, and their
// prefix, chosen in a small modal dialog for the area window.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;

namespace tarvo {

class TAbstractRepos;
class TFeatureQYD;

class TFVyberLV : public QDialog {
public:
    // The prefix and the feature name stored with the placement are restored.
    explicit TFVyberLV(QWidget* parent = nullptr);

    // The text features of category 11, then of category 25, of the catalogue; the stored feature
    // name, or the first item, is chosen.
    void SetFeatures(const TFeatureQYD* fea);
    // The feature chosen, 0 when none.
    uint16_t Idf() const;
    std::string Predpona() const;

    QComboBox* CbxFeat = nullptr;
    QLineEdit* EdPredp = nullptr; // "&Předpona"

protected:
    void done(int result) override;

private:
    std::string FTxFeat; // the feature name restored
};

// Shows the dialog modally for the drawing's store: true on OK with the feature and the prefix.
bool VyberTextLV(TAbstractRepos& repos, uint16_t& idf, std::string& prefix);

} // namespace tarvo
