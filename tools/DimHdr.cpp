/*
 * Builds the default dimension headers and converts them to and from hexadecimal text, feature
 * lettering and font parameters; it also holds the picker for the deviation class. A tool's header
 * starts from one of the defaults, can take its font and sizes from a feature or from the font
 * window, and can be kept as text between uses. Sizes are whole paper units in the header and
 * millimetres in the text parameters, so the two conversions must stay inverse to each other. The
 * functions that look up features go through the store's catalogue and return false without one.
 */
#include "tools/DimHdr.h"

#include "display/SelFont.h"
#include "foundation/DSysUtil_Text.h"   // BufToHex, HexToBuf
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace tarvo {

uint16_t TextUnits(double mm) {
    // Halves go to the even unit under the default rounding mode: 0.05 mm is 2.5 units and gives
    // 2, where PaperUnits gives 3. A negative or NaN size fails the range test below and becomes
    // 65500 too.
    const double u = std::nearbyint(mm * 50);
    return u >= 0 && u < 65536 ? uint16_t(u) : uint16_t(65500);
}

namespace {

// The values common to the three kinds; the callers override what differs. The text size of 85
// units is 1.7 mm.
TDimElemHdr BaseHdr(uint16_t kflag, uint8_t ktyp) {
    TDimElemHdr h;
    h.kflag = kflag;
    h.ktyp = ktyp;
    h.fnt = 1;
    h.Hmul = h.Wmul = 85;
    h.TxSymb = h.VcSymb = h.KcSymb = h.TeSymb = 3840;
    h.VcOdsaz = 25;
    h.VcPresah = 25;
    h.TxOdsKc = 25;
    h.TeDel = h.TeVys = 50;
    return h;
}

} // namespace

TDimElemHdr CheckMeasureHdr(uint16_t kflag) {
    TDimElemHdr h = BaseHdr(kflag, 1);
    // The same class that TOdchTypBox shows at its start: 30003 is detailed points with quality
    // code 3.
    h.OdchTyp = 30003;
    return h;
}

TDimElemHdr ChainHdr() {
    TDimElemHdr h = BaseHdr(0, 2);
    h.TeOkraj = 125;
    h.TeVys = 40;
    h.TxOdsVc = 40;
    h.TxOdsKc = 50;
    h.OdchTyp = 30003;
    return h;
}

TDimElemHdr DimensionHdr(uint8_t ktyp) {
    // 0x130D is Line, RightMark, LeftMark, RightExt, LeftExt and NegSide of the dk bits.
    return BaseHdr(0x130D, ktyp);
}

std::string DimHdrToHex(const TDimElemHdr& h) {
    return BufToHex(&h, uint16_t(sizeof h));
}

TDimElemHdr DimHdrFromHex(std::string_view text) {
    TDimElemHdr h;
    // The buffer starts zeroed and replaces the whole header, so fields beyond a short text become
    // zero and do not keep their defaults.
    uint8_t raw[sizeof(TDimElemHdr)] = {};
    HexToBuf(text, raw, uint16_t(sizeof raw));
    std::memcpy(&h, raw, sizeof h);
    return h;
}

bool DimHdrFeature(TAbstractRepos& r, uint16_t idf, TDimElemHdr& h) {
    TFeatureRec f;
    if (!r.LFeaM || !r.LFeaM->GetFeat(idf, f))
        return false;
    TGdsTxParam t;
    r.GetTxtPar(idf, t);
    // The colour sits in the high byte: pen 15 gives 3840, the value BaseHdr starts with.
    h.TxSymb = uint16_t(f.dh.PenC << 8);
    h.fnt = uint8_t(t.fn);
    h.Hmul = uint16_t(std::lround(f.MskK.w1() * 0.5));
    h.Wmul = uint16_t(std::lround(f.MskK.w2() * 0.5));
    // A feature without a width of its own gets letters as wide as they are high.
    if (h.Wmul == 0)
        h.Wmul = h.Hmul;
    return true;
}

bool MakeFeatureCurrent(TAbstractRepos& r, uint16_t idf) {
    TFeatureRec f;
    if (!r.LFeaM || !r.ActFeat || idf == 0 || !r.LFeaM->GetFeat(idf, f))
        return false;
    if (r.aIDF() != idf)
        r.SetaIDF(idf);
    // The record is set even when the number was already current, so the active feature takes the
    // catalogue's present values.
    r.ActFeat->SetActFea(f);
    return true;
}

bool FillDimFeatures(TAbstractRepos& r, QComboBox& box) {
    return FillFeatures(r, box, Fea_Dim);
}

bool FillFeatures(TAbstractRepos& r, QComboBox& box, uint8_t kind) {
    // Filling and selecting raise no signals, so a caller that depends on the selection has to
    // read it itself afterwards. The feature's number travels as the item's data.
    const QSignalBlocker block(&box);
    box.clear();
    if (!r.LFeaM)
        return false;
    TFeatNameList names;
    r.LFeaM->ToStrList(TFeaTyp(kind), {}, &names, true);
    for (const auto& [name, idf] : names)
        box.addItem(QString::fromStdString(name), uint(idf));
    if (box.count() == 0)
        return false;
    box.setCurrentIndex(0);
    return true;
}

uint8_t DimElTyp(const TAbstractRepos& r) {
    return r.OldVertexKind() ? '!' : 'p';
}

void DimHdrToTxtPar(TAbstractRepos& r, const TDimElemHdr& h) {
    TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    t.fn = h.fnt;
    t.fc = 0;
    // Height goes to my and width to mx: Hmul 85 becomes 1.7 mm, and TxtParToDimHdr turns that
    // back into 85.
    t.my = PaperMm(h.Hmul);
    t.mx = PaperMm(h.Wmul);
}

void TxtParToDimHdr(const TGdsTxParam& t, TDimElemHdr& h) {
    h.fnt = uint8_t(t.fn);
    h.Hmul = TextUnits(t.my);
    h.Wmul = TextUnits(t.mx);
}

bool HasFontWindow() {
    return bool(SelFontHooks().Window);
}

bool FontWindowChoice(TGdsTxParam& t) {
    // Both an unset hook and a hook that returns no window count as no choice; t changes only
    // after OK.
    TSelFontForm* f = HasFontWindow() ? SelFontHooks().Window() : nullptr;
    if (!f)
        return false;
    f->SetTxtPar(t);
    if (!f->ShowModal())
        return false;
    t = f->TxtPar();
    f->SetTxtPar(t);
    return true;
}

// Text beyond two bytes of the code page is cut off, and unused bytes become 0, which ZnText
// skips.
void ZnSet(char (&z)[2], const std::string& utf8) {
    const std::string a = Utf8ToAnsi(utf8);
    z[0] = a.size() > 0 ? a[0] : 0;
    z[1] = a.size() > 1 ? a[1] : 0;
}

std::string ZnText(const char (&z)[2]) {
    std::string a;
    for (char c : z)
        if (c != 0)
            a += c;
    return AnsiToUtf8(a);
}

int32_t ZnValue(const TDimZn& zn) {
    // The step through uint8_t keeps a character above 127 from sign-extending over the other
    // bytes. Prefix "(" with suffix ")" packs to 0x00290028.
    const auto b = [](char c) { return uint32_t(uint8_t(c)); };
    return int32_t(b(zn.Pre[0]) | b(zn.Pre[1]) << 8 | b(zn.Pri[0]) << 16 | b(zn.Pri[1]) << 24);
}

std::string PairedSuffix(const std::string& prefix) {
    static const std::pair<const char*, const char*> pairs[] = {{"(", ")"}, {"[", "]"}, {"<", ">"}, {"{", "}"}};
    // The whole prefix must match: "(" gives ")", but "((" comes back unchanged.
    for (const auto& [open, close] : pairs)
        if (prefix == open)
            return close;
    return prefix;
}

TOdchTypBox::TOdchTypBox(QWidget* parent) : QWidget(parent) {
    auto* m = new QVBoxLayout(this);
    m->setContentsMargins(0, 0, 0, 0);
    auto* typ = new QGroupBox("Typ bodů", this);
    auto* tl = new QVBoxLayout(typ);
    RbPole = new QRadioButton("&Bodové pole", typ);
    RbPodrobne = new QRadioButton("P&odrobné body", typ);
    tl->addWidget(RbPole);
    tl->addWidget(RbPodrobne);
    auto* radios = new QButtonGroup(this);
    radios->addButton(RbPole, 0);
    radios->addButton(RbPodrobne, 1);
    m->addWidget(typ);
    m->addWidget(new QLabel("Kód kvality", this));
    CbKod = new QComboBox(this);
    for (int k = 1; k <= 8; ++k)
        CbKod->addItem(QString::number(k));
    m->addWidget(CbKod);
    // Set before the signals are connected, so the initial state does not run Update.
    Show(30003);
    connect(radios, &QButtonGroup::idClicked, this, [this] { Update(); });
    connect(CbKod, &QComboBox::currentIndexChanged, this, [this] { Update(); });
}

uint16_t TOdchTypBox::OdchTyp() const {
    const int typ = RbPole->isChecked() ? 0 : RbPodrobne->isChecked() ? 1 : -1;
    if (typ < 0 || CbKod->currentIndex() < 0)
        return 0;
    // Detailed points with code 3 give 20001 + 10000 + 2 = 30003; Show takes the same number
    // apart.
    return uint16_t(20001 + 10000 * typ + CbKod->currentIndex());
}

void TOdchTypBox::Show(uint16_t odchTyp) {
    // Only the combo box needs blocking: the button group reports clicks, and setChecked is not
    // one. Showing a value therefore never calls Changed.
    const QSignalBlocker block(CbKod);
    const int typ = odchTyp / 10000 - 2, kod = odchTyp % 10000 - 1;
    RbPole->setChecked(typ == 0);
    RbPodrobne->setChecked(typ == 1);
    CbKod->setCurrentIndex(kod >= 0 && kod < 8 ? kod : -1);
    CbKod->setVisible(typ == 0 || typ == 1);
}

void TOdchTypBox::Update() {
    CbKod->setVisible(RbPole->isChecked() || RbPodrobne->isChecked());
    // An incomplete choice yields 0 and is not reported, so the listener keeps the last valid
    // class.
    if (const uint16_t t = OdchTyp(); t != 0 && Changed)
        Changed(t);
}

} // namespace tarvo
