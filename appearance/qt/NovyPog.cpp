/*
 * Asks for the scale and note of a new drawing and fills its header. ZalozPoznamky copies the
 * caller's header and note into the dialog's TNovyPog, whose FormShow picks the scale as the
 * dialog appears. The OK button copies the fields back into it and calls its OK, which writes the
 * header values. The caller's variables are assigned only after the dialog was accepted, so a
 * cancel leaves them as they were.
 */
#include "appearance/qt/NovyPog.h"

#include "foundation/DMath.h"         // rt_cm
#include "foundation/DSysUtil_Text.h" // StrToRad50Words, TrimA
#include "foundation/SIGLIB.h"        // InitDRectEmpty
#include "foundation/qt/QtLoops.h"
#include "platform/Path.h"
#include "tools/NovyQyd.h" // NoteAndButtons

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace tarvo {

namespace {

constexpr const char* PogScales[] = {"500",   "1000",   "2000",   "5000",   "10000",   "15000", "25000",
                                     "50000", "100000", "200000", "500000", "1000000", "1250",  "2500",
                                     "720",   "1440",   "2880",   "50",     "100",     "200",   "250"};
constexpr int32_t PogDefaultScale = 1000;

// The typed scale; 0 for a text that is no number.
int32_t TypedScale(const std::string& s) {
    // The whole text must be a number that fits 32 bits: "2500" gives 2500, while "25x", an empty
    // text and 3000000000 give 0.
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

} // namespace

// A header scale of 0 counts as the default: 5000 shows as 5000, 0 and an unlisted 3000 show as
// 1000.
void TNovyPog::FormShow() {
    const std::string own = std::to_string(Hdr.hdrM.MerVyk != 0 ? Hdr.hdrM.MerVyk : PogDefaultScale);
    const bool listed =
        std::any_of(std::begin(PogScales), std::end(PogScales), [&](const char* s) { return own == s; });
    ComboMer = listed ? own : std::to_string(PogDefaultScale);
}

void TNovyPog::OK() {
    TReposHdrM_& h = Hdr.hdrM;
    h.VykTyp = 2;
    h.RoundType = rt_cm;
    h.VykPres = 3;
    h.TypCisl = 7;
    // A typed scale need not be in the list: 3000 is taken as it is, while an empty text or 0
    // falls back to 1000.
    const int32_t scale = TypedScale(ComboMer);
    h.MerVyk = scale > 0 ? scale : PogDefaultScale;
    InitDRectEmpty(h.LimD);
    const std::string name = platform::ChangeFileExt(platform::ExtractFileName(FileName), "");
    const std::vector<uint16_t> words = StrToRad50Words(TrimA(name.substr(0, 6)), 4);
    // LokID must have room for as many words as StrToRad50Words returns; at most the first six
    // bytes of the bare file name go into them.
    std::copy(words.begin(), words.end(), h.LokID);
}

TFNovyPog::TFNovyPog(QWidget* owner) : QDialog(owner) {
    setObjectName("FNovyPog");
    setWindowTitle(QString::fromUtf8("Založení poznámek"));
    LabName = new QLabel(this);
    LabName->setObjectName("LabName");
    ComboMer = new QComboBox(this);
    ComboMer->setObjectName("ComboMer");
    ComboMer->setEditable(true);
    for (const char* s : PogScales)
        ComboMer->addItem(s);
    // Lets an empty or overlong number through, which TypedScale and OK turn into the default.
    ComboMer->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ComboMer));
    NoteAndButtons(this, edHint, BtnOK, BitBtn2);

    auto* top = new QVBoxLayout(this);
    top->addWidget(LabName);
    auto* g = new QGridLayout;
    auto* scale = new QLabel(QString::fromUtf8("Měří&tko 1 : "), this);
    scale->setBuddy(ComboMer);
    g->addWidget(scale, 0, 0);
    g->addWidget(ComboMer, 0, 1);
    auto* note = new QLabel(QString::fromUtf8("Poz&námka"), this);
    note->setBuddy(edHint);
    g->addWidget(note, 1, 0);
    g->addWidget(edHint, 1, 1);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, [this] {
        Q.ComboMer = ComboMer->currentText().toStdString();
        Q.Hint = edHint->text().toStdString();
        Q.OK();
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFNovyPog::showEvent(QShowEvent* e) {
    // Must run before the controls are filled, as it sets Q.ComboMer.
    Q.FormShow();
    LabName->setText(QString::fromStdString(Q.FileName));
    ComboMer->setCurrentText(QString::fromStdString(Q.ComboMer));
    edHint->setText(QString::fromStdString(Q.Hint));
    QDialog::showEvent(e);
}

bool ZalozPoznamky(QWidget* owner, const std::string& fileName, TReposHdrM1& hdr, std::string& hint) {
    TFNovyPog d(owner);
    d.Q.FileName = fileName;
    d.Q.Hdr = hdr;
    d.Q.Hint = hint;
    if (owner)
        d.move(owner->frameGeometry().topLeft() + QPoint(30, 20));
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    hdr = d.Q.Hdr;
    hint = d.Q.Hint;
    return true;
}

} // namespace tarvo
