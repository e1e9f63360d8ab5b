/*
 * Appends formatted pieces of text to the end of a shared rich-text control. The public methods
 * only choose a style and whether a line break comes first; Popis, Radek and Nahradit turn that
 * into calls of NovyRadek and Pis, which do the inserting and then scroll. Create has to run
 * before anything is shown, since without a target the writers return without effect. Target and
 * indent live in one static state, so TZakRE objects hold nothing themselves.
 */
#include "printing/qt/ZakRichEdit.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace tarvo {

namespace {

// The one target and indent of every writer.
struct TZakState {
    // QPointer turns null when the control is destroyed, which is why writers test it on each
    // call.
    QPointer<QTextEdit> Target;
    QString Indent;
};

TZakState& State() {
    static TZakState s;
    return s;
}

// The values index the table in Styl, so both must keep the same order: Chyba is 3 and picks the
// fourth entry, the red "x ".
enum class TCast { Zvyrazneny, Zakladni, Ok, Chyba, Bod, Info, Proces, Cara };

struct TStyl {
    QRgb Barva;
    bool Tucne;
    bool Pevne; // Courier New, else Tahoma
    const char* Text; // the marker's text; none for the given texts
};

const TStyl& Styl(TCast c) {
    static const TStyl styly[] = {
        {0x000000, true, false, nullptr}, {0x000000, false, false, nullptr}, {0x008000, true, true, "✓ "},
        {0xFF0000, true, true, "x "},     {0x808080, true, true, "• "},      {0x0000FF, true, true, "i "},
        {0x0000FF, true, true, "⭮ "},     {0x000000, false, true, nullptr}};
    return styly[static_cast<int>(c)];
}

// The protocol's own place to write: the end of the text, whatever the user selected.
QTextCursor Konec(QTextEdit& e) {
    QTextCursor cur(e.document());
    cur.movePosition(QTextCursor::End);
    return cur;
}

// What was written shown: the user's cursor follows the end unless the user selected text, when only the view
// goes to the end.
void UkazKonec(QTextEdit& e) {
    // textCursor() returns a copy; moving it changes nothing in the control until setTextCursor,
    // which would also drop a selection.
    QTextCursor cur = e.textCursor();
    if (!cur.hasSelection()) {
        cur.movePosition(QTextCursor::End);
        e.setTextCursor(cur);
        e.ensureCursorVisible();
    } else if (QScrollBar* b = e.verticalScrollBar()) {
        b->setValue(b->maximum());
    }
}

// The part at the end of the text in the part's colour, weight and face; the size stays the text's.
void Pis(TCast c, const QString& text) {
    QTextEdit* e = State().Target;
    if (!e)
        return;
    const TStyl& s = Styl(c);
    QTextCursor cur = Konec(*e);
    // Starting from the format at the end of the text keeps properties not set below, such as the
    // size.
    QTextCharFormat f = cur.charFormat();
    f.setForeground(QColor::fromRgb(s.Barva));
    f.setFontWeight(s.Tucne ? QFont::Bold : QFont::Normal);
    f.setFontFamilies({s.Pevne ? QStringLiteral("Courier New") : QStringLiteral("Tahoma")});
    f.setFontStyleHint(s.Pevne ? QFont::Monospace : QFont::SansSerif);
    // A style with its own marker text ignores the text argument, so callers pass an empty one for
    // markers.
    cur.insertText(s.Text ? QString::fromUtf8(s.Text) : text, f);
    UkazKonec(*e);
}

// The indent is inserted only here, so a first line written without a break has none, and a
// changed indent takes effect from the next break on.
void NovyRadek() {
    QTextEdit* e = State().Target;
    if (!e)
        return;
    QTextCursor cur = Konec(*e);
    cur.insertBlock();
    cur.insertText(State().Indent, cur.charFormat());
    UkazKonec(*e);
}

void Popis(TCast c, const std::string& s, bool novyRadek) {
    if (novyRadek)
        NovyRadek();
    Pis(c, QString::fromStdString(s));
}

// False for a missing control as well as for an empty one.
bool MaText() {
    return State().Target && !State().Target->document()->isEmpty();
}

void Texty(const std::string& s1, const std::string& s2) {
    if (!s1.empty())
        Pis(TCast::Zvyrazneny, QString::fromStdString(s1));
    if (!s2.empty())
        Pis(TCast::Zakladni, QString::fromStdString(s2));
}

// MaText is evaluated before anything is written, so the first line gets no break: in an empty
// control Ok with "a" and "b" gives "✓ ab", and the next call starts a new line.
void Radek(TCast marker, const std::string& s1, const std::string& s2) {
    Popis(marker, {}, MaText());
    Texty(s1, s2);
}

// The last line emptied and written again as a line of the marker.
void Nahradit(TCast marker, const std::string& s1, const std::string& s2) {
    QTextEdit* e = State().Target;
    if (!e)
        return;
    QTextCursor cur = Konec(*e);
    // The selection runs back from the end to the start of the last block; removing it keeps the
    // block itself, so the new line needs no break.
    cur.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cur.removeSelectedText();
    Pis(marker, {});
    Texty(s1, s2);
}

} // namespace

void TZakRE::Create(QTextEdit* richEdit) {
    State().Target = richEdit;
    State().Indent.clear();
}

// With an indent of 3, posun(2) makes it 5 and posun(-7) then removes min(7, 5) = 5 characters,
// leaving none.
void TZakRE::posun(int32_t uroven) {
    QString& i = State().Indent;
    if (uroven >= 1 && uroven <= 10)
        i += QString(uroven, QLatin1Char(' '));
    else if (uroven < 0)
        i.chop(std::min<qsizetype>(-qsizetype(uroven), i.size()));
}

void TZakRE::popisZvyrazneny(const std::string& s, bool novyRadek) {
    Popis(TCast::Zvyrazneny, s, novyRadek);
}
void TZakRE::popisZakladni(const std::string& s, bool novyRadek) {
    Popis(TCast::Zakladni, s, novyRadek);
}
void TZakRE::popisOk(bool novyRadek) {
    Popis(TCast::Ok, {}, novyRadek);
}
void TZakRE::popisChyba(bool novyRadek) {
    Popis(TCast::Chyba, {}, novyRadek);
}
void TZakRE::popisBod(bool novyRadek) {
    Popis(TCast::Bod, {}, novyRadek);
}
void TZakRE::popisInfo(bool novyRadek) {
    Popis(TCast::Info, {}, novyRadek);
}
void TZakRE::popisProces(bool novyRadek) {
    Popis(TCast::Proces, {}, novyRadek);
}
void TZakRE::popisCara(int32_t delka, bool novyRadek) {
    // A length of zero or less gives an empty string; the line break, if asked for, is still
    // written.
    Popis(TCast::Cara, std::string(size_t(std::max(delka, 0)), '-'), novyRadek);
}

void TZakRE::radekCara(int32_t delka) {
    popisCara(delka, MaText());
}
void TZakRE::radekOk(const std::string& s1, const std::string& s2) {
    Radek(TCast::Ok, s1, s2);
}
void TZakRE::radekChyba(const std::string& s1, const std::string& s2) {
    Radek(TCast::Chyba, s1, s2);
}
void TZakRE::radekBod(const std::string& s1, const std::string& s2) {
    Radek(TCast::Bod, s1, s2);
}
void TZakRE::radekInfo(const std::string& s1, const std::string& s2) {
    Radek(TCast::Info, s1, s2);
}
void TZakRE::radekProces(const std::string& s1, const std::string& s2) {
    Radek(TCast::Proces, s1, s2);
}
void TZakRE::nahraditOk(const std::string& s1, const std::string& s2) {
    Nahradit(TCast::Ok, s1, s2);
}
void TZakRE::nahraditChyba(const std::string& s1, const std::string& s2) {
    Nahradit(TCast::Chyba, s1, s2);
}

// An empty name means not found and gives a failed line. "n" skips only the signing line; the
// PDF/A part still depends on konverzePdfa alone.
void TZakRE::vypisSwPodpisy(const std::string& swPodpisPdf, const std::string& swPdfa, bool konverzePdfa) {
    if (swPodpisPdf.empty())
        radekChyba("SW pro podpis PDF - ", "instalujte JSignPdf");
    else if (swPodpisPdf != "n")
        radekOk("SW pro podpis PDF - ", swPodpisPdf);
    if (!konverzePdfa)
        return;
    if (swPdfa.empty())
        radekChyba("SW pro PDF/A - ", "instalujte Ghostscript");
    else
        radekOk("SW pro PDF/A - ", swPdfa);
}

} // namespace tarvo
