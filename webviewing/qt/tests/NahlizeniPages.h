// The office's web viewing as the tests' mock answers it on 127.0.0.1: the search page with its area
// choice and form, the parcel's information page it leads to, a parcel's page by its ID behind a check
// code, and the parcel at a map point.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>

namespace tarvo::test {

// Picks the answer by path and, on the search path, also by method and by the submit button whose
// name came with the form. The search runs from the area choice to the form and then to the
// parcel's page, while the page by ID goes through the check code form and its post to "/kod". No
// step is remembered between requests, so each page must carry the form that leads to the next
// one. Only the last search and the last map point are kept, under one mutex, for a test to read
// afterwards.
class TNahlizeniPages {
public:
    // Title and body go in as they are, without escaping, so a caller passes ready HTML.
    static std::string Html(const std::string& title, const std::string& body) {
        return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
               "</body></html>";
    }

    // The same parcel comes back whatever was asked for, so a test learns what was sent from
    // Hledano and Identifikovano, not from this page. The owner's name has a comma of its own:
    // from "Firma, s.r.o., Ulice 1, Město" the reader must get "Firma, s.r.o.", which a cut at the
    // first comma would miss.
    static std::string Parcela() {
        return Html(
            "Informace o pozemku | Nahlížení do katastru nemovitostí",
            "<h1>Informace o pozemku</h1>"
            "<table summary=\"Atributy parcely\"><tr><td>Parcelní číslo:</td><td>123/4</td></tr>"
            "<tr><td>Katastrální území:</td><td>Bystřice [600001]</td></tr>"
            "<tr><td>Výměra [m2]:</td><td>1520</td></tr><tr><td>Číslo LV:</td><td>77</td></tr></table>"
            "<table summary=\"Vlastníci, jiní oprávnění\"><tr><td>Vlastnické právo</td><td>Podíl</td></tr>"
            "<tr><td>Firma, s.r.o., Ulice 1, Město</td><td>1/1</td></tr></table>");
    }

    // Whether the request is one of the viewing's; its answer is then set.
    bool Answer(const httplib::Request& rq, httplib::Response& rs) {
        constexpr const char* html = "text/html; charset=utf-8";
        // A browser sends the name of the submit button that was clicked. A post with btnVyhledat
        // is therefore the finished search, and a post without it is the area choice, answered
        // with the form for the area in txtKU.
        if (rq.path == "/VyberParcelu/Parcela/InformaceO") {
            if (rq.method == "GET")
                rs.set_content(VyberKU(), html);
            else if (rq.has_param("ctl00$bodyPlaceHolder$btnVyhledat"))
                rs.set_content(Hledej(rq), html);
            else
                rs.set_content(
                    Formular(rq.get_param_value("ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$txtKU")), html);
        } else if (rq.path == "/ZobrazObjekt.aspx") {
            // The parcel ID in the request is not looked at, and "/kod" accepts whatever text is
            // typed.
            rs.set_content(Html("Informace o pozemku",
                                "<form method=\"post\" action=\"/kod\"><input type=\"text\" "
                                "id=\"ctl00_bodyPlaceHolder_captcha_radCaptcha_CaptchaTextBox\" name=\"kod\">"
                                "<input type=\"submit\" id=\"odeslat\" value=\"OK\"></form>"),
                           html);
        } else if (rq.path == "/kod") {
            rs.set_content(Parcela(), html);
        } else if (rq.path == "/MapaIdentifikace.aspx") {
            {
                // The server may answer on another thread than the test reads on. The lock covers
                // only the stored point, as the page needs none.
                std::lock_guard<std::mutex> l(M);
                Bod = rq.get_param_value("x") + " " + rq.get_param_value("y");
            }
            rs.set_content(Parcela(), html);
        } else {
            // The response is left untouched here, so the caller can serve pages of its own or set
            // a 404.
            return false;
        }
        return true;
    }

    // The number and sub-number the search form sent ("123/4"), empty before.
    std::string Hledano() {
        // The text is copied out under the lock, so the caller's string does not change with a
        // later search.
        std::lock_guard<std::mutex> l(M);
        return FHledano;
    }
    // The map point of the last identification ("x y"), empty before.
    std::string Identifikovano() {
        std::lock_guard<std::mutex> l(M);
        return Bod;
    }

private:
    static std::string VyberKU() {
        // The area panel is empty here and filled in the form that follows, under the same id. The
        // only button is btnKU, so sending this page leads to Formular.
        return Html("Výběr parcely",
                    "<form method=\"post\" action=\"/VyberParcelu/Parcela/InformaceO\">"
                    "<div id=\"ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_panelKU\"></div>"
                    "<input type=\"text\" id=\"ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_txtKU\" "
                    "name=\"ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$txtKU\">"
                    "<input type=\"submit\" name=\"ctl00$bodyPlaceHolder$vyberObecKU$vyberKU$btnKU\" "
                    "value=\"Vybrat\"></form>");
    }

    // The search form once the area is confirmed.
    static std::string Formular(const std::string& ku) {
        // The area sent is repeated in the panel and in the label, so 600001 gives
        // "Bystřice;600001" in both. The name is fixed whatever the number. Neither of the two
        // "druh" buttons starts checked.
        return Html("Výběr parcely",
                    "<form method=\"post\" action=\"/VyberParcelu/Parcela/InformaceO\">"
                    "<div id=\"ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_panelKU\">Bystřice;" +
                        ku +
                        "</div>"
                        "<span id=\"ctl00_bodyPlaceHolder_vyberObecKU_vyberKU_lblKU\">Bystřice;" +
                        ku +
                        "</span>"
                        "<input type=\"radio\" id=\"ctl00_bodyPlaceHolder_typParcely_0\" "
                        "name=\"typ\" checked>"
                        "<span id=\"ctl00_bodyPlaceHolder_druhCislovani\">"
                        "<input type=\"radio\" id=\"ctl00_bodyPlaceHolder_druhCislovani_0\" "
                        "name=\"druh\" value=\"st\">"
                        "<input type=\"radio\" id=\"ctl00_bodyPlaceHolder_druhCislovani_1\" "
                        "name=\"druh\" value=\"p\">"
                        "</span><input name=\"ctl00$bodyPlaceHolder$txtParcis\">"
                        "<input name=\"ctl00$bodyPlaceHolder$txtParpod\">"
                        "<input type=\"submit\" name=\"ctl00$bodyPlaceHolder$btnVyhledat\" "
                        "value=\"Hledat\"></form>");
    }

    std::string Hledej(const httplib::Request& rq) {
        // Held to the end of the method, which is fine because Parcela takes no lock. Calling
        // Hledano from here would lock the same mutex twice.
        std::lock_guard<std::mutex> l(M);
        // Numbers 123 and 4 give "123/4"; with the sub-number left empty it would be "123/". Each
        // search replaces the one before.
        FHledano = rq.get_param_value("ctl00$bodyPlaceHolder$txtParcis") + "/" +
                   rq.get_param_value("ctl00$bodyPlaceHolder$txtParpod");
        return Parcela();
    }

    // Guards FHledano and Bod.
    std::mutex M;
    std::string FHledano, Bod;
};

} // namespace tarvo::test
