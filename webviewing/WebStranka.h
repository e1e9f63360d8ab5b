// A completed page of the embedded browser as the page logic reads it: the snapshot that the page script
// returns as JSON (the page's address, its head text, the body's inner HTML, the elements the logic looks
// up, the field names of the first form and the tables with their cells), and the scripts that act on the
// page with their arguments JSON-encoded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TWebPrvek {
    std::string Tag; // upper case
    std::string Id, Name;
    std::string Text;  // inner text
    std::string Value; // of INPUT, SELECT and TEXTAREA
    bool Checked = false;
    bool OnClick = false; // it has an "onclick" attribute
};

struct TWebBunka {
    std::string Text, Html; // inner text and inner HTML
};

struct TWebTabulka {
    std::string Summary;
    std::vector<std::vector<TWebBunka>> Rows;
};

struct TWebStranka {
    std::string Url;
    std::string Head; // the head's text (the page title)
    std::string Body; // the body's inner HTML
    std::vector<TWebPrvek> Prvky;
    std::vector<std::string> Form0; // the names of the first form's fields
    std::vector<TWebTabulka> Tabulky;

    // The first element of the tag whose id equals Id, ignoring case; none when there is none.
    const TWebPrvek* PodleId(std::string_view Tag, std::string_view Id) const;
    // The first element of the tag whose inner text equals Text, ignoring case.
    const TWebPrvek* PodleTextu(std::string_view Tag, std::string_view Text) const;
    // Whether the first form has a field of that name.
    bool PoleFormulare(std::string_view Name) const;
};

// The snapshot of the page script's answer; none when it is no such JSON object.
std::optional<TWebStranka> WebStrankaZJson(std::string_view Json);

// The script run on every completed page: its result is the JSON snapshot.
extern const char* const WebStrankaSkript;
// The scripts that act on the page: a click on the element of the tag and id, a click on every INPUT of
// the name, a value into the first form's field of the name, a value into the element of the tag and id,
// and the log-in form filled with the account and submitted, only on a page of that origin (scheme, host
// and port). Every argument goes in JSON-encoded.
std::string SkriptKlik(std::string_view Tag, std::string_view Id);
std::string SkriptKlikInput(std::string_view Name);
std::string SkriptPole(std::string_view Name, std::string_view Value);
std::string SkriptHodnota(std::string_view Tag, std::string_view Id, std::string_view Value);
std::string SkriptPrihlaseni(std::string_view Puvod, std::string_view Jmeno, std::string_view Heslo);

} // namespace tarvo
