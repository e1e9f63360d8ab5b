#include "webviewing/WebStranka.h"

#include "foundation/DSysUtil_Text.h" // UpperAsciiA

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace tarvo {

using nlohmann::json;

namespace {

bool StejneBezVelikosti(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Text(const json& o, const char* klic) {
    const auto i = o.find(klic);
    return i != o.end() && i->is_string() ? i->get<std::string>() : std::string();
}

bool Ano(const json& o, const char* klic) {
    const auto i = o.find(klic);
    return i != o.end() && i->is_boolean() && i->get<bool>();
}

const json& Pole(const json& o, const char* klic) {
    static const json prazdne = json::array();
    const auto i = o.find(klic);
    return i != o.end() && i->is_array() ? *i : prazdne;
}

// A script argument: a JSON string, which is also a JavaScript string literal.
std::string Arg(std::string_view s) {
    return json(std::string(s)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The page's element of a tag and id (ignoring case; an empty id finds the first element without one).
constexpr const char* Najdi = "var najdi=function(t,i){var l=document.getElementsByTagName(t);"
                              "for(var k=0;k<l.length;k++){var e=l[k];"
                              "if(e&&(e.id||'').toLowerCase()==i.toLowerCase())return e;}return null;};";
// The first form's field of a name.
constexpr const char* PoleF =
    "var pole=function(n){var f=document.forms[0];if(!f)return null;"
    "for(var k=0;k<f.elements.length;k++)if(f.elements[k].name==n)return f.elements[k];"
    "return null;};";

} // namespace

const TWebPrvek* TWebStranka::PodleId(std::string_view tag, std::string_view id) const {
    for (const TWebPrvek& p : Prvky)
        if (StejneBezVelikosti(p.Tag, tag) && StejneBezVelikosti(p.Id, id))
            return &p;
    return nullptr;
}

const TWebPrvek* TWebStranka::PodleTextu(std::string_view tag, std::string_view text) const {
    for (const TWebPrvek& p : Prvky)
        if (StejneBezVelikosti(p.Tag, tag) && StejneBezVelikosti(p.Text, text))
            return &p;
    return nullptr;
}

bool TWebStranka::PoleFormulare(std::string_view name) const {
    return std::find(Form0.begin(), Form0.end(), name) != Form0.end();
}

std::optional<TWebStranka> WebStrankaZJson(std::string_view text) {
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object())
        return std::nullopt;
    TWebStranka s;
    s.Url = Text(j, "url");
    s.Head = Text(j, "head");
    s.Body = Text(j, "body");
    for (const json& e : Pole(j, "elements")) {
        if (!e.is_object())
            continue;
        TWebPrvek p{Text(e, "tag"),   Text(e, "id"),     Text(e, "name"),  Text(e, "text"),
                    Text(e, "value"), Ano(e, "checked"), Ano(e, "onclick")};
        p.Tag = UpperAsciiA(p.Tag);
        s.Prvky.push_back(std::move(p));
    }
    for (const json& n : Pole(j, "form0"))
        if (n.is_string())
            s.Form0.push_back(n.get<std::string>());
    for (const json& t : Pole(j, "tables")) {
        if (!t.is_object())
            continue;
        TWebTabulka tab;
        tab.Summary = Text(t, "summary");
        for (const json& r : Pole(t, "rows")) {
            std::vector<TWebBunka> radek;
            if (r.is_array())
                for (const json& c : r)
                    if (c.is_object())
                        radek.push_back({Text(c, "text"), Text(c, "html")});
            tab.Rows.push_back(std::move(radek));
        }
        s.Tabulky.push_back(std::move(tab));
    }
    return s;
}

const char* const WebStrankaSkript =
    "(function(){var o={url:location.href,head:document.title||'',"
    "body:document.body?document.body.innerHTML:'',elements:[],form0:[],tables:[]};"
    "['A','BUTTON','INPUT','DIV','H1','SPAN','SELECT','TEXTAREA'].forEach(function(t){"
    "var l=document.getElementsByTagName(t);for(var i=0;i<l.length;i++){var e=l[i];"
    "o.elements.push({tag:t,id:e.id||'',name:e.getAttribute('name')||'',text:e.innerText||'',"
    "value:e.value===undefined?'':String(e.value),checked:!!e.checked,onclick:e.hasAttribute('onclick')});}})"
    ";"
    "var f=document.forms[0];if(f)for(var i=0;i<f.elements.length;i++)if(f.elements[i].name)"
    "o.form0.push(f.elements[i].name);"
    "var ts=document.getElementsByTagName('TABLE');for(var i=0;i<ts.length;i++){var t=ts[i],rows=[];"
    "for(var r=0;r<t.rows.length;r++){var c=t.rows[r].cells,cells=[];"
    "for(var k=0;k<c.length;k++)cells.push({text:c[k].innerText,html:c[k].innerHTML});rows.push(cells);}"
    "o.tables.push({summary:t.getAttribute('summary')||'',rows:rows});}"
    "return JSON.stringify(o);})()";

std::string SkriptKlik(std::string_view tag, std::string_view id) {
    return std::string("(function(t,i){") + Najdi + "var e=najdi(t,i);if(e)e.click();return !!e;})(" +
           Arg(tag) + "," + Arg(id) + ")";
}

std::string SkriptKlikInput(std::string_view name) {
    return "(function(n){var l=document.getElementsByTagName('INPUT');for(var k=0;k<l.length;k++)"
           "if(l[k].name==n)l[k].click();})(" +
           Arg(name) + ")";
}

std::string SkriptPole(std::string_view name, std::string_view value) {
    return std::string("(function(n,v){") + PoleF + "var e=pole(n);if(e)e.value=v;return !!e;})(" +
           Arg(name) + "," + Arg(value) + ")";
}

std::string SkriptHodnota(std::string_view tag, std::string_view id, std::string_view value) {
    return std::string("(function(t,i,v){") + Najdi + "var e=najdi(t,i);if(e)e.value=v;return !!e;})(" +
           Arg(tag) + "," + Arg(id) + "," + Arg(value) + ")";
}

std::string SkriptPrihlaseni(std::string_view puvod, std::string_view jmeno, std::string_view heslo) {
    return std::string("(function(o,j,h){if(location.origin!==o)return false;") + Najdi + PoleF +
           "var u=pole('j_username'),p=pole('j_password'),b=najdi('INPUT','buttonLogIn');"
           "if(!u||!p||!b)return false;u.value=j;p.value=h;b.click();return true;})(" +
           Arg(puvod) + "," + Arg(jmeno) + "," + Arg(heslo) + ")";
}

} // namespace tarvo
