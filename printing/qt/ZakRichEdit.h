// The short working protocol a window shows in its rich-text control: a line begins with a coloured marker of
// its kind (done, failed, point, information, in progress), followed by an emphasised and a plain text;
// separator lines of dashes divide it; an indent after every line break moves lines to the right; the last
// line can be replaced, so that a line in progress becomes done or failed. The control and the indent are one
// state of the program that every writer shares: a writer made later redirects all of them to its control.
// A control that is gone takes nothing.
#pragma once

#include <cstdint>
#include <string>

class QTextEdit;

namespace tarvo {

class TZakRE {
public:
    // The control becomes the target of every writer; the indent is cleared.
    void Create(QTextEdit* richEdit);
    // 1 to 10 blanks more indent; a negative value that many characters less (none left when the indent is
    // not longer); 0 and values above 10 change nothing.
    void posun(int32_t uroven);

    // With novyRadek a line break (CR LF and the indent) first.
    void popisZvyrazneny(const std::string& s, bool novyRadek);
    void popisZakladni(const std::string& s, bool novyRadek);
    void popisOk(bool novyRadek);
    void popisChyba(bool novyRadek);
    void popisBod(bool novyRadek);
    void popisInfo(bool novyRadek);
    void popisProces(bool novyRadek);
    void popisCara(int32_t delka, bool novyRadek);

    // On a new line unless the control is empty: a separator, or a marker with s1 emphasised and s2 plain.
    void radekCara(int32_t delka);
    void radekOk(const std::string& s1, const std::string& s2);
    void radekChyba(const std::string& s1, const std::string& s2);
    void radekBod(const std::string& s1, const std::string& s2);
    void radekInfo(const std::string& s1, const std::string& s2);
    void radekProces(const std::string& s1, const std::string& s2);
    // The last line replaced by a done or failed line.
    void nahraditOk(const std::string& s1, const std::string& s2);
    void nahraditChyba(const std::string& s1, const std::string& s2);

    // Whether the software for signing PDF files ("n": not asked) and, with konverzePdfa, for the PDF/A
    // conversion is installed: a done line naming it or a failed line naming what to install.
    void vypisSwPodpisy(const std::string& swPodpisPdf, const std::string& swPdfa, bool konverzePdfa);
};

} // namespace tarvo
