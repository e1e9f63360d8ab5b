// The relay's answer: a small pseudonymised file converted with the input as the relay's answer to its
// one request, through the answer's checks, the stored answers and the second pass that writes them.
#include "fuzz/FuzzTarget.h"

#include "cadastre/vfk/VFKValid.h"
#include "cadastre/vfk/VfkPorts.h"

namespace tarvo::fuzz {
namespace {

// Three owners, their shares and a right between two of them; the first row of VLA continues.
const char* const Pseudonymised =
    "&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"WE8ISO8859P2\"\r\n&HSKUPINA;\"NEMO\";\"VLST\"\r\n&HZMENY;0\r\n"
    "&HOSOBDATA;0\r\n&BOPSUB;ID T255;STAV_DAT N2;NAZEV T255;ID_JE_1_PARTNER_BSM T255\r\n"
    "&DOPSUB;\"A1\";0;\"\";\"\"\r\n&DOPSUB;\"B2\";0;\"\";\"A1\"\r\n&DOPSUB;\"C3\";0;\"\";\"\"\r\n"
    "&BVLA;ID N30;OPSUB_ID T255;PODIL T10\r\n&DVLA;1;\"A1\";\"1/2\xA4\r\n\"\r\n&DVLA;2;\"C3\";\"1/2\"\r\n"
    "&BJPV;ID N30;OPSUB_ID_PRO T255;OPSUB_ID_K T255\r\n&DJPV;7;\"B2\";\"C3\"\r\n&K\r\n";

class TAnswerRelay : public IVfkRelay {
public:
    explicit TAnswerRelay(std::string answer) : FAnswer(std::move(answer)) {}
    std::string Url() const override { return "https://relay.test"; }
    bool Post(const platform::THttpFields&, std::string& answer, std::string&) override {
        answer = FAnswer;
        return true;
    }

private:
    std::string FAnswer;
};

struct TAgreeingUi : IVfkUi {
    void MessageBox(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return true; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return -1;
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return -1; }
};

void ConvertWithAnswer(const uint8_t* data, size_t size) {
    TAgreeingUi ui;
    VfkPorts().Ui = &ui;
    VfkPorts().Account.WSDPUcet = [] { return std::string("uzivatel"); };
    VfkPorts().Account.WSDPHeslo = [] { return std::string("heslo"); };
    const std::string vfk = WriteFuzzFile("relay.vfk", reinterpret_cast<const uint8_t*>(Pseudonymised),
                                          std::char_traits<char>::length(Pseudonymised));
    TAnswerRelay relay(std::string(reinterpret_cast<const char*>(data), size));
    TVfkOdpseudonymizace o(vfk);
    o.Start(&relay);
    ResetVfkPorts();
    VfkContext().Reset();
}

// The relay's answer page with the given result lines.
std::string ResultPage(const std::vector<std::string>& lines) {
    std::string s = "<html><body><p name=\"result\">";
    for (const auto& l : lines)
        s += l + "<br>\r\n";
    return s + "</p name=\"result\"></body></html>";
}

std::vector<std::string> RelaySeeds() {
    // The identifiers in the order they are sent: A1, B2, C3.
    return {
        ResultPage({"0|A1|5000001;0;\"Nov\xC3\xA1k \"Jan\" Karel\";\"\"", "1|B2|5000002;0;\"\";5000001",
                    "2|C3|5000003;0;\"\xC4\x8C\xC3\xAD\xC5\xBE\xC2\xA4"
                    "ek\";\"\""}),
        ResultPage({"0|A1|EXPIROVANY_IDENTIFIKATOR", "1|B2|5000002;0;\"\";\"\"",
                    "2|C3|OPRAVNENY_SUBJEKT_NEEXISTUJE"}),
        ResultPage({"0|A1|5000001", "x|B2|1;0", "2|XX|1;0"}),
        ResultPage({"bez svislice"}),
        "<html><h2>Problem s autorizaci</h2></html>",
        "<html><h2>Exception</h2> nic</html>",
        "<p name=\"result\">0|A1|1;0<br>",
        "<html>nic</html>",
    };
}

TARVO_FUZZ_TARGET("VfkRelay", ConvertWithAnswer, RelaySeeds);

} // namespace
} // namespace tarvo::fuzz
