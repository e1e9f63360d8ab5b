/*
 * Collects the settings of a new drawing and writes them into its header. TNovyQyd keeps the state
 * and the rules in plain strings and numbers without touching a widget, and TFNovyQyd shows that
 * state. The window's handlers that call a rule first read the controls with FromControls, and
 * afterwards ToControls writes the state back and Refocus moves the focus where the rule asked for
 * it. FormShow fills the state from the header, the file name and, if there is one, the kept
 * coordinate list read by ReadKeptList. OK writes the header, which NovyQydDialog copies to its
 * caller only after acceptance.
 */
#include "tools/NovyQyd.h"

#include "foundation/DStream.h"        // fmOpenRead
#include "foundation/DSysUtil_Files.h" // XyzFileExt
#include "foundation/DMath.h"          // rt_mm, rt_cm
#include "foundation/DSysUtil_Text.h"  // StrToRad50Words
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB.h" // InitDRectEmpty
#include "foundation/qt/QtForms.h" // Radios
#include "foundation/qt/QtLoops.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Path.h"
#include "pointlists/SezXYZ0.h"
#include "shell/ShellDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo {

// Creates the note field and both buttons and returns them through the references; placing them in
// a layout and connecting them is left to the caller.
void NoteAndButtons(QDialog* owner, QLineEdit*& edHint, QPushButton*& BtnOK, QPushButton*& BitBtn2) {
    edHint = new QLineEdit(owner);
    edHint->setObjectName("edHint");
    edHint->setMaxLength(79); // the stored note's length
    BtnOK = new QPushButton("OK", owner);
    BitBtn2 = new QPushButton("Storno", owner);
    BtnOK->setDefault(true);
    BitBtn2->setAutoDefault(false);
}

namespace {

constexpr int32_t PlaceholderKatuze = 600008; // the area a header without one is shown in

// The whole text has to be a number: "12" gives 12, while "12a", " 12", an empty text and a value
// too large for 32 bits give 0.
int32_t ToInt(const std::string& s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// A number made of digits only.
std::optional<int32_t> Number(const std::string& s) {
    // Nine digits at most, so the largest value, 999999999, still fits into 32 bits and ToInt
    // cannot fail.
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ToInt(s);
}

// Removes spaces only; a text of nothing but spaces becomes empty.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Changes ASCII letters only; the bytes of accented letters in UTF-8 stay as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string NameOnly(const std::string& fileName) {
    return platform::ChangeFileExt(platform::ExtractFileName(fileName), "");
}

// A ZPMZ of the name: a number above 1 and at most 89999.
int32_t Zpmz(const std::string& s) {
    // 0 means no number: "00123" gives 123, "1" and "90000" give 0.
    const std::optional<int32_t> n = Number(s);
    return n && *n > 1 && *n <= 89999 ? *n : 0;
}

} // namespace

// Looks for the list that has the drawing's base name and the extension of its repository type,
// whatever the case of the letters. No result means that there is no such file or that its header
// could not be read; FormShow then treats the drawing as one without a list.
std::optional<TKeptList> ReadKeptList(const std::string& fileName, uint8_t typRepository) {
    const std::string name = platform::FindFileNoCase(
        platform::ChangeFileExt(fileName, XyzFileExt(FamilyOfVersion(typRepository))));
    if (name.empty())
        return std::nullopt;
    std::unique_ptr<TXyzDataXYZ_0> list;
    if (typRepository == 2)
        list = std::make_unique<TXyzDataXYZ_2>();
    else if (typRepository == 3)
        list = std::make_unique<TXyzDataXYZ_M>();
    else
        list = std::make_unique<TXyzDataXYZ>();
    try {
        TKeptList k;
        uint8_t orez = 0;
        list->InitHdr(name, fmOpenRead | fmShareDenyNone, k.Lokalita, orez, 0, {});
        k.DelCb = list->DelkaCB();
        k.Orez = list->OrezSour() != 0;
        return k;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// TNovyQyd

void TNovyQyd::FormShow(const std::optional<TKeptList>& kept) {
    // Index of the radio button: 0 for 10 digits, 1 for 12 and 2 for 15.
    rgCisla = Hdr.TypRepository == 2 ? 1 : Hdr.TypRepository == 3 ? 2 : 0;
    rgSour = 1;
    if (Hdr.hdrM.En_KU)
        oeENKU = std::to_string(Hdr.hdrM.En_KU);
    if (Hdr.hdrM.ZpmzD.ku)
        oeKU = std::to_string(Hdr.hdrM.ZpmzD.ku);
    if (Hdr.SkcM.Zpmz > 0)
        oeZPMZ = std::to_string(Hdr.SkcM.Zpmz);
    const int32_t katuze = Hdr.KATUZE_KOD; // a copy: the header is packed
    // When the area is found, TakeArea replaces the EN_KU and KU texts set from the header above;
    // otherwise those stay.
    if (PrehledKU().SetKATUZE(katuze ? katuze : PlaceholderKatuze))
        TakeArea();
    // TypParCis is stored one higher than the button's index, with 0 for not set, so 2 selects
    // button 1. This comes after TakeArea, which sets RGcislov too, so that the header's value is
    // the one that stays.
    RGcislov = Hdr.hdrM.TypParCis ? Hdr.hdrM.TypParCis - 1 : 0;
    // An index, not the value: the third item, which reads "3".
    cbxTP = 2;
    if (kept) {
        // An existing list has already fixed the length of its numbers, the rounding and the
        // locality, so these are taken from it and the last two are locked.
        rgCisla = kept->DelCb == 15 ? 2 : kept->DelCb == 12 ? 1 : 0;
        rgSour = kept->Orez ? 1 : 0;
        meLokalita = kept->Lokalita;
        rgSourEnabled = meLokalitaEnabled = false;
    } else {
        // A header already rounded to millimetres fixes the choice; any other leaves it open, with
        // centimetres preset.
        if (Hdr.hdrM.RoundType == rt_mm) {
            rgSour = 0;
            rgSourEnabled = false;
        }
        meLokalitaEnabled = true;
        // The first six characters of the file name, so "LOMNICE12" proposes "LOMNIC".
        meLokalita = Trim(NameOnly(FileName).substr(0, 6));
        if (const int32_t z = ZpmzFromName(Upper(NameOnly(FileName))); z > 0) {
            oeZPMZ = std::to_string(z);
            Hdr.GpVzhled2014 = 1;
        }
    }
    // Comes last because the kept list may have changed rgCisla, and for 12 digits the KU text is
    // computed from the final EN_KU.
    SetCisla(rgCisla);
}

// Reads the ZPMZ out of a file name without path and extension, already in upper case since the
// patterns are. Three forms are tried in turn, and 0 means that none of them gave a number.
int32_t TNovyQyd::ZpmzFromName(const std::string& name) const {
    if (const size_t ex = name.find("EX"); ex != std::string::npos) {
        // Takes what lies between the first underscore and "EX", or everything before "EX" if
        // there is no underscore: "602345_123EX" and "00123EX" both give 123.
        const std::string before = name.substr(0, ex);
        const size_t u = before.find('_');
        return Zpmz(u == std::string::npos ? before : before.substr(u + 1));
    }
    if (name.find("_ZPMZ") != std::string::npos && name.find("_VFK") != std::string::npos) {
        std::vector<std::string> parts;
        for (size_t p = 0;;) {
            const size_t e = name.find('_', p);
            parts.push_back(name.substr(p, e == std::string::npos ? e : e - p));
            if (e == std::string::npos)
                break;
            p = e + 1;
        }
        // The third part counts: "602345_ZPMZ_00123_VFK" splits into four parts and gives 123.
        return parts.size() > 2 ? Zpmz(parts[2]) : 0;
    }
    const size_t u = name.find('_');
    if (u == std::string::npos)
        return 0;
    // The form is area code, underscore, number: with area 602345, "602345_57" gives 57.
    // "602345_57_2" gives 0, as the rest is not all digits.
    const std::optional<int32_t> code = Number(name.substr(0, u)), rest = Number(name.substr(u + 1));
    const int32_t katuze = Hdr.KATUZE_KOD;
    // A code of 0 is refused so that it cannot match a header that has no area.
    const bool ours = code && *code > 0 && (*code == katuze || *code == PrehledKU().BlKOD());
    return ours && rest ? *rest : 0;
}

void TNovyQyd::SetCisla(int item) {
    rgCisla = item;
    switch (item) {
    case 1:
        ZpmzMaxLen = 4;
        ZpmzMax = 9999;
        KuMaxLen = 4;
        KuMax = 9990;
        oeKUEnabled = false;
        // With 12 digits the KU is EN_KU times ten and cannot be typed. EN_KU has at most three
        // digits, hence the limit 9990.
        oeKU = std::to_string(ToInt(oeENKU) * 10);
        LabSipka = true;
        break;
    case 2:
        ZpmzMaxLen = 5;
        ZpmzMax = 89999;
        KuMaxLen = 3;
        KuMax = 999;
        oeKUEnabled = false;
        LabSipka = true;
        break;
    default:
        KuMaxLen = 2;
        KuMax = 99;
        oeKUEnabled = true;
        LabSipka = false;
    }
}

// Keeps the KU in step while EN_KU is typed, for 12 digits only: "45" gives "450". An emptied
// field leaves the last KU standing.
void TNovyQyd::EnKuChanged(const std::string& text) {
    oeENKU = text;
    const std::optional<int32_t> n = Number(text);
    if (rgCisla == 1 && n && text.size() <= 3)
        oeKU = std::to_string(*n * 10);
}

bool TNovyQyd::KuValid(const std::string& text) const {
    if (text.empty())
        return true; // no prefix
    const std::optional<int32_t> n = Number(text);
    // Length and value are tested separately: with a limit of two digits, "007" fails by its
    // length although 7 is in range.
    if (!n || int(text.size()) > KuMaxLen || *n > KuMax)
        return false;
    // With 12 digits the KU has to be a multiple of ten: 450 passes, 455 does not.
    return rgCisla != 1 || *n % 10 == 0;
}

// Takes over the area currently selected in PrehledKU, so it may be called only after a selection
// there has succeeded. It overwrites the area fields, including anything typed into EN_KU and KU.
void TNovyQyd::TakeArea() {
    const TPrehledKUPort& ku = PrehledKU();
    const int32_t code = ku.BlKOD();
    Hdr.KATUZE_KOD = code;
    RGcislov = ku.DvojiCis() ? 1 : 0;
    int32_t enku = ku.PorCis();
    // Repositories other than 2 and 3 take at most two digits here: 57 stays, 123 is replaced by
    // 10.
    if (Hdr.TypRepository != 2 && Hdr.TypRepository != 3 && enku > 99)
        enku = 10;
    oeENKU = std::to_string(enku);
    if (rgCisla != 0)
        oeKU = std::to_string(enku * 10);
    else
        oeKU = std::to_string(enku <= KuMax ? enku : 10);
    edKATUZE_KOD = std::to_string(code);
    FKatuzeZadano = true;
    // The code last taken over; KatuzeExit and OK compare the typed one with it to notice a
    // change.
    FKatuzeMdb = code;
    // A name appears only for the placeholder area; any other area clears the label, and with it
    // an earlier "Nenalezeno!".
    LabKuNezadano = code == PlaceholderKatuze ? ku.BlNazev() : std::string();
    Focus = TFocus::OK;
}

void TNovyQyd::KatuzeExit() {
    const int32_t code = ToInt(edKATUZE_KOD);
    // Leaving the field with the code unchanged must not call TakeArea again, as that would
    // overwrite an EN_KU or KU edited since.
    if (FKatuzeZadano && code == FKatuzeMdb)
        return;
    if (code > 0 && PrehledKU().SetKATUZE(code)) {
        TakeArea();
        return;
    }
    edKATUZE_KOD = "0";
    LabKuNezadano = "Nenalezeno! ";
    Focus = TFocus::Vyber;
}

void TNovyQyd::Vyber() {
    if (PrehledKU().VyberKATUZE() > 0)
        TakeArea();
}

// Writes the state into Hdr and tells the window what to do: Stay keeps it open, NoResult closes
// it without a result, Done accepts it. Both checks come before the first write here. The KU is
// not tested, so the caller has to run KuValid first.
TNovyQyd::TOk TNovyQyd::OK() {
    const int32_t code = ToInt(edKATUZE_KOD);
    if (FKatuzeZadano && code != FKatuzeMdb) {
        edKATUZE_KOD = "0";
        LabKuNezadano = "Nezadáno !  ";
        FKatuzeZadano = false;
        Focus = TFocus::Vyber;
        return TOk::Stay;
    }
    // Trimmed again after the cut, which can leave a space at the end: "ABCDE FG" is cut to "ABCDE
    // " and becomes "ABCDE".
    const std::string lok = Trim(Trim(meLokalita).substr(0, 6));
    if (lok.empty())
        return TOk::NoResult;
    TReposHdrM_& h = Hdr.hdrM;
    const std::vector<uint16_t> words = StrToRad50Words(Upper(lok), 4);
    // All four words are written, the missing ones as 0, so nothing of a longer earlier name
    // remains.
    for (size_t i = 0; i < 4; ++i)
        h.LokID[i] = i < words.size() ? words[i] : 0;
    h.VykTyp = 2;
    InitDRectEmpty(h.LimD);
    // 6, 7 or 8 for numbers of 10, 12 or 15 digits.
    h.TypCisl = uint8_t(6 + rgCisla);
    h.RoundType = rgSour == 0 ? rt_mm : rt_cm;
    const int32_t scale = ToInt(ComboMer);
    // The scale box can be edited, so an empty or zero scale falls back to 1000.
    h.MerVyk = scale > 0 ? scale : 1000;
    h.VykPres = 3;
    h.TypParCis = uint8_t(RGcislov + 1);
    Hdr.KATUZE_KOD = code;
    h.En_KU = uint16_t(ToInt(oeENKU));
    h.ZpmzD.ku = uint16_t(ToInt(oeKU));
    const int32_t zpmz = ToInt(oeZPMZ);
    // A five-digit number goes only into SkcM: 12345 leaves nac as it was.
    if (zpmz < 10000)
        h.ZpmzD.nac = uint16_t(zpmz);
    Hdr.SkcM.Zpmz = zpmz;
    Hdr.SkcM.Kat = Hdr.TypRepository == 3 ? code : ToInt(oeKU);
    return TOk::Done;
}

// TFNovyQyd

namespace {

QLineEdit* Digits(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    // The validator restrains typing only; setText from the program passes it by. An empty field
    // is allowed and read as 0 by ToInt.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    // The buddy is what makes the "&" shortcut of the caption move the focus to the field.
    l->setBuddy(buddy);
    return l;
}

// Runs the handler when the field loses the focus.
class TFocusOutFilter : public QObject {
public:
    // The watched widget becomes the filter's parent and deletes it, so the creator need not keep
    // the pointer.
    TFocusOutFilter(QWidget& w, std::function<void()> left) : QObject(&w), FLeft(std::move(left)) {
        w.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut)
            FLeft();
        // Not consumed: the widget still has to handle its own loss of focus.
        return false;
    }

private:
    std::function<void()> FLeft;
};

} // namespace

// Builds and connects the controls only; their values come from Q when the window is shown.
TFNovyQyd::TFNovyQyd(QWidget* owner) : QDialog(owner) {
    setObjectName("FNovyQyd");
    setWindowTitle(QString::fromUtf8("Založení výkresu"));
    editNazev = new QLineEdit(this);
    editNazev->setObjectName("editNazev");
    editNazev->setReadOnly(true);
    QPalette grey = editNazev->palette();
    grey.setColor(QPalette::Base, QColor(Qt::lightGray));
    editNazev->setPalette(grey);
    rgCislaBox = Radios(this, "Číslo &bodu", {"1&0 míst", "1&2 míst", "1&5 míst"}, rgCisla);
    // The length of the numbers follows from the repository type or the kept list, so it is shown
    // but cannot be chosen.
    rgCislaBox->setEnabled(false);
    rgSourBox = Radios(this, "&Souřadnice na", {"&Milimetry", "&Centimetry"}, rgSour);
    RGcislovBox = Radios(this, "Číslování &parcel", {"&Jednotné", "&Dvojí"}, RGcislov);
    ComboMer = new QComboBox(this);
    ComboMer->setObjectName("ComboMer");
    ComboMer->setEditable(true);
    for (const char* s : {"500", "1000", "2000", "5000", "1250", "2500", "720", "1440", "2880", "50", "100", "200",
                          "250"})
        ComboMer->addItem(s);
    ComboMer->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ComboMer));
    meLokalita = new QLineEdit(this);
    meLokalita->setObjectName("meLokalita");
    meLokalita->setMaxLength(8);
    connect(meLokalita, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int at = meLokalita->cursorPosition();
            // setText moves the cursor to the end, so its place is put back. It does not emit
            // textEdited, so this handler is not entered again.
            meLokalita->setText(t.toUpper());
            meLokalita->setCursorPosition(at);
        }
    });
    cbxTP = new QComboBox(this);
    cbxTP->setObjectName("cbxTP");
    for (int i = 1; i <= 8; ++i)
        cbxTP->addItem(QString::number(i));
    oeENKU = Digits(this, "oeENKU", 3);
    oeENKU->setToolTip(QString::fromUtf8("Pořadové číslo KU v NYSKATAL"));
    oeKU = Digits(this, "oeKU", 4);
    LabSipka = new QLabel(QString::fromUtf8("→"), this);
    oeZPMZ = Digits(this, "oeZPMZ", 5);
    edKATUZE_KOD = Digits(this, "edKATUZE_KOD", 6);
    BtnKatuze = new QPushButton("Vyber", this);
    BtnKatuze->setAutoDefault(false);
    // Nothing to pick from while no overview of the areas is bound.
    BtnKatuze->setEnabled(PrehledKUCtx().Bound != nullptr);
    LabKuNezadano = new QLabel(this);
    QPalette red = LabKuNezadano->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LabKuNezadano->setPalette(red);
    QFont bold = LabKuNezadano->font();
    bold.setBold(true);
    LabKuNezadano->setFont(bold);
    NoteAndButtons(this, edHint, BtnOK, BitBtn2);

    auto* top = new QVBoxLayout(this);
    top->addWidget(editNazev);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rgCislaBox);
    radios->addWidget(rgSourBox);
    radios->addWidget(RGcislovBox);
    top->addLayout(radios);
    auto* g = new QGridLayout;
    g->addWidget(Caption(this, "Měří&tko 1 : ", ComboMer), 0, 0);
    g->addWidget(ComboMer, 0, 1);
    g->addWidget(Caption(this, "&Lokalita :", meLokalita), 0, 2);
    g->addWidget(meLokalita, 0, 3);
    g->addWidget(Caption(this, "K&valita", cbxTP), 0, 4);
    g->addWidget(cbxTP, 0, 5);
    g->addWidget(Caption(this, "&EN_KU", oeENKU), 1, 0);
    g->addWidget(oeENKU, 1, 1);
    g->addWidget(LabSipka, 1, 2, Qt::AlignCenter);
    g->addWidget(Caption(this, "&KU", oeKU), 1, 3);
    g->addWidget(oeKU, 1, 4);
    g->addWidget(Caption(this, "&ZPMZ", oeZPMZ), 2, 0);
    g->addWidget(oeZPMZ, 2, 1);
    g->addWidget(Caption(this, "Kó&d kat.území", edKATUZE_KOD), 3, 0);
    g->addWidget(edKATUZE_KOD, 3, 1);
    g->addWidget(BtnKatuze, 3, 2);
    g->addWidget(LabKuNezadano, 3, 3, 1, 3);
    g->addWidget(Caption(this, "Poz&námka", edHint), 4, 0);
    g->addWidget(edHint, 4, 1, 1, 5);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(rgCisla, &QButtonGroup::idClicked, this, [this](int id) {
        FromControls();
        Q.SetCisla(id);
        ToControls();
    });
    connect(oeENKU, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Everything is read first because ToControls rewrites every field, and text typed
        // elsewhere would be lost. The signal is textEdited, which setText does not emit, so the
        // write-back cannot start this again.
        FromControls();
        Q.EnKuChanged(t.toStdString());
        ToControls();
    });
    new TFocusOutFilter(*edKATUZE_KOD, [this] {
        // Ignores a loss of focus that ToControls causes itself or that comes while the window is
        // not shown.
        if (!FUpdating && isVisible())
            KatuzeExit();
    });
    // Enter only moves the focus; the loss of focus then runs the check of the code.
    connect(edKATUZE_KOD, &QLineEdit::returnPressed, this, [this] { BtnKatuze->setFocus(); });
    connect(BtnKatuze, &QPushButton::clicked, this, [this] {
        FromControls();
        Q.Vyber();
        ToControls();
        Refocus();
    });
}

void TFNovyQyd::KatuzeExit() {
    FromControls();
    Q.KatuzeExit();
    ToControls();
    Refocus();
}

// Q and Kept must be filled before the window is shown, since FormShow derives the initial state
// from them.
void TFNovyQyd::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Q.FormShow(Kept);
    ToControls();
    Refocus();
}

void TFNovyQyd::FromControls() {
    // checkedId is -1 while no button is checked; the former choice is kept then. rgCisla is not
    // read at all, as it changes through SetCisla.
    Q.rgSour = rgSour->checkedId() < 0 ? Q.rgSour : rgSour->checkedId();
    Q.RGcislov = RGcislov->checkedId() < 0 ? Q.RGcislov : RGcislov->checkedId();
    Q.ComboMer = ComboMer->currentText().toStdString();
    Q.meLokalita = meLokalita->text().toStdString();
    Q.cbxTP = cbxTP->currentIndex();
    Q.oeENKU = oeENKU->text().toStdString();
    Q.oeKU = oeKU->text().toStdString();
    Q.oeZPMZ = oeZPMZ->text().toStdString();
    Q.edKATUZE_KOD = edKATUZE_KOD->text().toStdString();
    Q.Hint = edHint->text().toStdString();
}

void TFNovyQyd::ToControls() {
    FUpdating = true;
    editNazev->setText(QString::fromStdString(Q.FileName));
    rgCisla->button(Q.rgCisla)->setChecked(true);
    rgSour->button(Q.rgSour)->setChecked(true);
    rgSourBox->setEnabled(Q.rgSourEnabled);
    RGcislov->button(Q.RGcislov)->setChecked(true);
    ComboMer->setCurrentText(QString::fromStdString(Q.ComboMer));
    meLokalita->setText(QString::fromStdString(Q.meLokalita));
    meLokalita->setEnabled(Q.meLokalitaEnabled);
    cbxTP->setCurrentIndex(Q.cbxTP);
    oeENKU->setText(QString::fromStdString(Q.oeENKU));
    // The limit goes before the text, because QLineEdit cuts a text to its current limit: "450"
    // under an old limit of 2 would become "45".
    oeKU->setMaxLength(Q.KuMaxLen);
    oeKU->setText(QString::fromStdString(Q.oeKU));
    oeKU->setEnabled(Q.oeKUEnabled);
    LabSipka->setVisible(Q.LabSipka);
    oeZPMZ->setMaxLength(Q.ZpmzMaxLen);
    oeZPMZ->setText(QString::fromStdString(Q.oeZPMZ));
    edKATUZE_KOD->setText(QString::fromStdString(Q.edKATUZE_KOD));
    LabKuNezadano->setText(QString::fromStdString(Q.LabKuNezadano));
    edHint->setText(QString::fromStdString(Q.Hint));
    FUpdating = false;
}

void TFNovyQyd::Refocus() {
    if (Q.Focus == TNovyQyd::TFocus::OK)
        BtnOK->setFocus();
    else if (Q.Focus == TNovyQyd::TFocus::Vyber)
        BtnKatuze->setFocus();
    // A request for focus is served once; otherwise the next refresh would pull the focus away
    // again.
    Q.Focus = TNovyQyd::TFocus::None;
}

void TFNovyQyd::OkClick() {
    FromControls();
    // A wrong KU keeps the window open with the cursor in that field, before OK can write
    // anything.
    if (!Q.KuValid(Q.oeKU)) {
        oeKU->setFocus();
        return;
    }
    switch (Q.OK()) {
    case TNovyQyd::TOk::Stay:
        ToControls();
        Refocus();
        return;
    case TNovyQyd::TOk::NoResult:
        ShellDialogs().ShowMessage("Jméno lokality je chybné");
        // An empty locality ends the dialog like "Storno", after the message.
        reject();
        return;
    case TNovyQyd::TOk::Done:
        accept();
    }
}

// Works on copies inside the dialog, so hdr and hint change only when it returns true. With
// keepsList set and no readable list found, Kept stays empty and the dialog behaves as for a new
// list.
bool NovyQydDialog(QWidget* owner, const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                   int32_t scale) {
    TFNovyQyd d(owner);
    d.Q.FileName = fileName;
    d.Q.JeXYZ = keepsList;
    d.Q.Hdr = hdr;
    d.Q.Hint = hint;
    d.Q.ComboMer = std::to_string(scale > 0 ? scale : 1000);
    if (keepsList)
        d.Kept = ReadKeptList(fileName, hdr.TypRepository);
    if (owner)
        d.move(owner->frameGeometry().topLeft() + QPoint(30, 20));
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    hdr = d.Q.Hdr;
    hint = d.Q.Hint;
    return true;
}

} // namespace tarvo
