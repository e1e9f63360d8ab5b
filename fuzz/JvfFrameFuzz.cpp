// The frame walk of technical-map exchange files (JVF DTM): a document read as the import reads it, its
// data element, version, date and kind of writing found, and every object element's records walked
// down to their attributes and geometries.
#include "fuzz/FuzzTarget.h"

#include "import/JvfRamec.h"

namespace tarvo::fuzz {
namespace {

using platform::TXmlNode;

// The child elements of one local name.
int64_t Walk(TXmlNode parent, std::string_view name, int32_t depth) {
    int64_t n = 0;
    for (TXmlNode c : parent.ChildNodes())
        if (c.IsElement() && c.LocalName() == name) {
            ++n;
            if (depth > 0)
                for (TXmlNode r : c.ChildNodes())
                    if (r.IsElement())
                        n += Walk(r, "AtributyObjektu", 0) + Walk(r, "GeometrieObjektu", 0) + r.Text().size() % 2;
        }
    return n;
}

void ReadJvfFrame(const uint8_t* data, size_t size) {
    platform::TXmlDocument doc;
    doc.LoadFromMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    const TJvfRamec r = CistJvfRamec(doc);
    int64_t n = int64_t(r.Verze.size() + r.Datum.size() + r.Typ.size());
    for (TXmlNode o : r.Objekty)
        n += Walk(o, "ZaznamyObjektu", 1);
    if (n < 0)
        __builtin_trap();
}

std::vector<std::string> JvfFrameSeeds() {
    const std::string zaznam =
        "<ZaznamObjektu><AtributyObjektu><atr:ID>b1</atr:ID></AtributyObjektu><GeometrieObjektu>"
        "<gml:pointProperty><gml:Point><gml:pos>-600000 -1100000</gml:pos></gml:Point></gml:pointProperty>"
        "</GeometrieObjektu></ZaznamObjektu>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<JVFDTM xmlns:objtyp=\"objtyp\" "
                             "xmlns:atr=\"atr\" xmlns:cmn=\"cmn\" xmlns:gml=\"http://www.opengis.net/gml/3.2\">";
    return {head + "<DataJVFDTM><VerzeJVFDTM>1.4.3</VerzeJVFDTM><DatumZapisu>2024-03-01</DatumZapisu>"
                   "<TypZapisu>kompletní</TypZapisu><Data><objtyp:PodrobnyBodZPS><ZaznamyObjektu>" +
                zaznam + zaznam + "</ZaznamyObjektu></objtyp:PodrobnyBodZPS><jiny/></Data></DataJVFDTM></JVFDTM>",
            head + "<cmn:DataJVFDTM><cmn:VerzeJVFDTM>1.4.2.2</cmn:VerzeJVFDTM><cmn:Data><objtyp:HraniceBudovy>"
                   "<ZaznamyObjektu>" + zaznam + "</ZaznamyObjektu></objtyp:HraniceBudovy></cmn:Data>"
                   "</cmn:DataJVFDTM></JVFDTM>"};
}

TARVO_FUZZ_TARGET("JvfFrame", ReadJvfFrame, JvfFrameSeeds);

} // namespace
} // namespace tarvo::fuzz
