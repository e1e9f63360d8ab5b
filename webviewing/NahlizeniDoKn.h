// The cadastral office's web viewing as the embedded browser drives it, without the browser: the parcel
// record that a page fills, the entry operations (a parcel's page by its ID, the parcel at a map point, the
// search by area and number), the handler of every completed page (the log-in, the area choice, the search
// form, the list of found parcels and the parcel's information tables) and the pauses between pages. The
// window gives it the browser through TWebOkno and a snapshot of every completed page.
#pragma once

#include "webviewing/WebStranka.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace tarvo {

// The parcel the viewing read last.
struct TNahlizeniDoKnCuzk {
    int32_t WbStat = 0; // see the constants below
    int32_t Counter = 0, nVlast = 0, nSprav = 0, nBPJ = 0, Vymera = 0, nOchr = 0, nOmez = 0, nJine = 0;
    int32_t IStat = 0; // the section codes of the tables seen
    int32_t I_Skup = 0, I_ZDP = 0, I_SK12 = 0, I_ParCis = 0, I_ParPod = 0, I_ParDil = 0, I_KU = 0;
    int32_t I_KU_Puv = -1;
    std::string txt_Skup, txt_ku, txt_parcis, txt_parpod, txt_ParDil;
    std::string Res;    // a line per table row: label "=" value, joined by CR LF
    std::string LabErr; // empty on success
    std::string TypParc, UrcVym, MapList, VyuzParc, DruhPoz, Ochrana, CisLV, Budova;
    std::string Vlast, Adres, Podil, Spravce, SAdres, SPodil; // joined by "|"
    std::string BpjK, BpjP, OmezVla, JineZap;                 // joined by ","
    std::string InfoRizeni, BodyInnerHTML;

    void Clear() { *this = TNahlizeniDoKnCuzk(); }
};

// WbStat: waiting (also after a post-back); waiting for the parcel page, or the area was confirmed; a
// check code is asked for or the tables are read; the tables were read; failed; no tables or an unknown
// page; a parcel was chosen from a list.
constexpr int32_t wbCeka = 0, wbParcela = 1, wbKod = 4, wbPrecteno = 101, wbChyba = -1, wbNeznama = -2,
                  wbVybrana = -100;
// The box of the check code the user types.
constexpr const char* IdKontrolnihoKodu = "ctl00_bodyPlaceHolder_captcha_radCaptcha_CaptchaTextBox";

// What the page logic asks of the browser window.
class TWebOkno {
public:
    virtual ~TWebOkno() = default;
    // Starts loading the address; every page completed meanwhile goes to TNahlizeniDoKn::DokumentHotov
    // while its handler is installed.
    virtual void Navigate(const std::string& Url) = 0;
    virtual void Back() = 0;
    // The address of the page shown now.
    virtual std::string Adresa() const = 0;
    // Serves the program in rounds of 10 ms while Dal holds (the user's Stop ends it by the state).
    virtual void CekejDokud(const std::function<bool()>& Dal) = 0;
    // Until the page is complete, serving the program.
    virtual void CekejNaStranku() = 0;
    // A pause of ms milliseconds, serving the program.
    virtual void Cekej(int32_t Ms) = 0;
    virtual void Klik(const std::string& Tag, const std::string& Id) = 0;
    virtual void KlikInput(const std::string& Name) = 0;
    virtual void Pole(const std::string& Name, const std::string& Value) = 0;
    virtual void Hodnota(const std::string& Tag, const std::string& Id, const std::string& Value) = 0;
    // The log-in form filled with the account and submitted.
    virtual void Prihlas() = 0;
    // The check-code box clicked, so that the user can type the code (later, from the event loop).
    virtual void KlikKod() = 0;
    virtual void Zprava(const std::string& Text) = 0;
};

class TNahlizeniDoKn {
public:
    // The service's base address, ending with "/".
    std::string Zaklad;
    // Whether the account is set (the user's name and password of the office's services).
    std::function<bool()> UcetNastaven;
    TNahlizeniDoKnCuzk NahlizeniDoKnCuzk;
    std::string PgHead;
    std::string UrlNahAct; // the parcel chosen from a list, relative to the base
    bool JeInfoParcela = false;
    int32_t JeJineKu = 0; // the retry with another source of the simplified record: 0, 2, 4
    bool NespravneHeslo = false;
    bool JedeDavka = false;
    bool Obsluha = false; // the page handler is installed
    bool Bezi = false;    // an entry operation runs: its waits keep the program's commands live
    bool Zastaveno = false; // the user stopped the running operation
    std::mt19937 Nahoda;

    // The addresses of a parcel's page, of the identification at a map point and of the search page.
    std::string AdresaParID(int64_t ID) const;
    std::string AdresaXY(double X, double Y) const;
    std::string AdresaHledani() const;

    // The entry operations: they return when the page was read, an error is known or the user stopped,
    // with the result list when WbStat ended above 0, else empty. One called while another runs is refused
    // (empty, nothing changed).
    std::string SetNahlizeniDoKnParID(TWebOkno& o, int64_t ID);
    std::string SetNahlizeniDoKnCuzkXY(TWebOkno& o, double X, double Y);
    std::string SetNahlizeniDoKnCuzk(TWebOkno& o, int32_t KUCis, int32_t ParSkup, int32_t ParCis,
                                     int32_t ParPod, int32_t AZDP, int32_t AKU_P, bool JeParcN);
    // The record of a search: the area, number and group, and the numbering kind and source by the group.
    void PripravHledani(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod, int32_t AZDP,
                        int32_t AKU_P, bool JeParcN);

    // The handler of a completed page while an operation waits; what goes wrong in it is dropped and the
    // wait goes on.
    void DokumentHotov(const TWebStranka& p, TWebOkno& o);
    // The user's Stop: the running operation ends after its current wait with WbStat -1; a finished
    // record stays as it is.
    void Zastav();

    // The page check of every completed page: whether it handled the page.
    bool CheckPage(const TWebStranka& p, TWebOkno& o);
    // The list of found parcels: whether a parcel was chosen (UrlNahAct), else Chyba may tell the areas of
    // origin the list offered.
    bool ParseFoundParcels(const TWebStranka& p, std::string& Chyba);
    // The parcel's information tables into the record and its result list.
    void InfoPacela(const TWebStranka& p);
    // The pause after a handled page: kind 1 after a page, 2 after a read parcel; longer in a batch.
    void AntiRobot(int32_t Typ, TWebOkno& o);
    // Whether the account may go to the page: the base's host and port, over https (http only on
    // 127.0.0.1).
    bool StrankaSluzby(const std::string& Url) const;
    // The service's origin as the page's script sees it: scheme, host and, unless the default, port.
    std::string PuvodSluzby() const;

private:
    std::string Spust(const std::function<void()>& Operace);
    std::string Zobraz(TWebOkno& o, const std::string& Adresa);
    void Hledej(TWebOkno& o, const std::string& Adresa);
    bool VyberKU(const TWebStranka& p, TWebOkno& o);
    void VyplnFormular(const TWebStranka& p, TWebOkno& o);
};

// The section code of an information table by its summary; Dupl tells the duplicate record of ownership.
int32_t KodSekce(const std::string& Summary, bool& Dupl);
// Whether a start page may be loaded: only http and https addresses.
bool LzeOtevritAdresu(const std::string& Url);

} // namespace tarvo
