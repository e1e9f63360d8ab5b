/*
 * Turns a map server's JSON answer into an HTML table in one pass of nlohmann's SAX parser,
 * without building a document tree. The builder holds the last key until its value arrives and
 * then appends a row or heading to Table; a key that opens an object or array is written with an
 * empty value once the next key, an array's end or Finish comes. PrepareWmsInfo decides whether an
 * answer is converted, and Convert calls Finish last because it closes the table.
 */
#include "raster/UWmsInfoHtml.h"

#include "platform/Utf8.h" // SameTextUtf8

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace tarvo {

namespace {

// Display names of keys and values, looked up without regard to case.
constexpr std::pair<const char*, const char*> InfoDictionary[] = {
    {"type", "Typ"},
    {"FeatureCollection", "Info o objektech"},
    {"isDtmk", "Kraj"},
    {"features", "objekty"},
    {"Feature", "Objekt"},
    {"properties", "Vlastnosti"},
    {"null", ""},
    {"objektovytypnazev", "Typ objektu"},
    {"urovenumisteniobjektuti", "Uroven"},
    {"tridapresnostipoloha", "Presnost Polohy"},
    {"tridapresnostivyska", "Presnost vysky"},
    {"false", "Ne"},
    {"true", "Ano"},
};

constexpr const char* InfoPageHead =
    "<html><head><meta charset=\"UTF-8\">\r\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\r\n"
    "<title>WMS Info</title>\r\n"
    "<style>\r\n"
    "table{width:100%;border-collapse:collapse;}\r\n"
    "table,th,td{border:1px solid black;font-size:smaller;}\r\n"
    "caption{font-size:larger;font-weight:bold;}\r\n"
    "th,td{padding:8px;text-align:left;}\r\n"
    "th,tr.border{border:3px solid black;}\r\n"
    "</style></head><body>\r\n";

// Works byte by byte, which leaves UTF-8 intact: the bytes of a multi-byte character are all above
// 127 and match none of the cases.
std::string HtmlEscaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// The dictionary's entry, or the text itself; escaped either way.
std::string Displayed(const std::string& s) {
    // A display name may be empty: the text "null" gives "", which Emit then replaces with a
    // non-breaking space.
    for (const auto& [key, name] : InfoDictionary)
        if (platform::SameTextUtf8(key, s))
            return HtmlEscaped(name);
    return HtmlEscaped(s);
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3". to_chars ignores the
// locale and writes no terminating zero, hence the length taken from r.ptr.
std::string FloatText(double v) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string CountedText(const char* pattern, int32_t n) {
    char buf[80];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

class TInfoTableBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string Table = "<table>";

    void Finish() {
        EmitWaiting();
        Table += "</table>";
    }

    bool null() override { return Value("neuvedeno"); }
    bool boolean(bool v) override { return Value(v ? "Ano" : "Ne"); }
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(FloatText(v)); }
    bool string(string_t& v) override { return Value(v); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool end_object() override { return true; }
    bool key(string_t& name) override {
        // Opening an object or array does not clear FWaiting. In "features":[{"type":"Feature"}]
        // the name "features" is still waiting when "type" arrives, and it must get its heading
        // before FName is overwritten.
        EmitWaiting();
        FName = name;
        FWaiting = true;
        return true;
    }
    // Only arrays at the outermost array level count objects: the coordinate arrays of a feature's
    // geometry leave the numbering alone.
    bool start_array(std::size_t) override {
        if (FArrays++ == 0)
            FCounter = 0;
        return true;
    }
    bool end_array() override {
        // An empty array holds no key that would release its own name, so "features":[] gets its
        // heading here, ahead of the total.
        EmitWaiting();
        if (--FArrays > 0)
            return true;
        // Czech needs three forms: one for 1, one for 2 to 4 and one from 5 up.
        if (FCounter == 0)
            Plain("Na tomto miste nebyl identifikovan zadny objekt");
        else if (FCounter == 1)
            Plain(CountedText("Celkem %d identifikovany objekt", FCounter));
        else if (FCounter <= 4)
            Plain(CountedText("Celkem %d identifikovane objekty", FCounter));
        else
            Plain(CountedText("Celkem %d identifikovanych objektu", FCounter));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Value(const std::string& v) {
        // FName outlives the value, so "coordinates":[14.5,50.1] gives two rows with the same
        // name.
        Emit(FName, v);
        FWaiting = false;
        return true;
    }
    void EmitWaiting() {
        if (FWaiting)
            Emit(FName, "");
        FWaiting = false;
    }
    void Plain(const std::string& text) { Table += "<tr><th colspan=\"2\">" + text + "</th></tr>"; }
    void Bordered(const std::string& text) { Table += "<tr class=\"border\"><th colspan=\"2\">" + text + "</th></tr>"; }

    void Emit(const std::string& name, const std::string& value) {
        if (name == "type") {
            if (value == "FeatureCollection") {
                // HTML wants a caption at the start of the table, so a collection met after
                // counting began gets a heading row. The 1 set here returns to 0 when an outermost
                // array opens, and the first feature in it is numbered (1).
                if (FCounter == 0)
                    Table += "<caption>Shromazdene informace o objektech</caption>";
                else
                    Plain("Shromazdene informace o objektech");
                FCounter = 1;
            } else if (value == "Feature") {
                ++FCounter;
                Bordered(CountedText("(%d) Objekt a jeho vlastnosti", FCounter));
            }
        } else if (name == "isDtmk") {
            Bordered("Kraj, ktery data spravuje");
        } else if (name == "features") {
            Bordered("Seznam nalezenych objektu");
        } else if (name != "properties") {
            std::string shown = Displayed(value);
            if (shown.empty())
                shown = "&nbsp;";
            Table += "<tr><td>" + Displayed(name) + "</td><td>" + shown + "</td></tr>";
        }
    }

    std::string FName;
    bool FWaiting = false;
    int32_t FCounter = 0;
    int64_t FArrays = 0; // depth of open arrays
};

bool IsBlankOrControl(unsigned char c) {
    return c <= ' ' || c == 127;
}

} // namespace

std::string TWmsJsonToHtml::Convert(std::string_view json) {
    TInfoTableBuilder b;
    // The final false turns strict mode off: text after the end of the JSON value is no error. The
    // result is ignored because Finish closes the table after a failure too.
    nlohmann::json::sax_parse(json.begin(), json.end(), &b, nlohmann::json::input_format_t::json, false);
    b.Finish();
    return "<!DOCTYPE html>\r\n" + std::string(InfoPageHead) + b.Table + "</body></html>";
}

std::string PrepareWmsInfo(std::string answer) {
    size_t first = 0;
    // The cast matters: with a signed char, bytes from 128 up would be negative and count as
    // blanks.
    while (first < answer.size() && IsBlankOrControl(static_cast<unsigned char>(answer[first])))
        ++first;
    if (first < answer.size() && answer[first] == '{')
        answer = TWmsJsonToHtml::Convert(answer);
    static constexpr std::string_view Target = " target=\"_blank\"";
    // The search resumes at the same position because erasing moves the following text there. A
    // converted page has no match, as quotes in its values became &quot;, so this affects answers
    // that arrive as HTML.
    for (size_t at = answer.find(Target); at != std::string::npos; at = answer.find(Target, at))
        answer.erase(at, Target.size());
    return answer;
}

} // namespace tarvo
