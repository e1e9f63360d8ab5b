// The reader of a WMTS capabilities document: the service's title and type, the GetTile address, the
// layer with its formats and tile matrix set links, and the tile matrix sets. Sections other than the
// service identification, the operations and the contents are skipped with their content.
#include "raster/UWmTsData.h"

#include "foundation/DSysUtil_Text.h" // TrimA, UpperAsciiA
#include "platform/Utf8.h"            // SameTextUtf8
#include "platform/xml/Xml.h"         // EXmlError
#include "raster/UWmsData_Read.h"     // ReadCapsDocument, CapsNumber, CapsWholeNumber

namespace tarvo {

int32_t IndexOfMatrixSet(const std::vector<TTileMatrixSet>& Sets, const std::string& Identifier) {
    // The index is unsigned, so it is tested before it is decreased: two sets are visited as 1, 0
    // and an empty list not at all.
    for (size_t i = Sets.size(); i-- > 0;)
        if (platform::SameTextUtf8(Sets[i].Identifier, Identifier))
            return static_cast<int32_t>(i);
    return -1;
}

// Compares the set name written inside the link, so the same identifier finds both a set and the
// layer's link to it.
int32_t IndexOfMatrixLink(const std::vector<TTileMatrixSetLink>& Links, const std::string& Identifier) {
    for (size_t i = Links.size(); i-- > 0;)
        if (platform::SameTextUtf8(Links[i].TileMatrixSet, Identifier))
            return static_cast<int32_t>(i);
    return -1;
}

void TWmTsLayer::Clear() {
    FFormat.Clear();
    TileMatrixLink.clear();
}

// Empties the lists that reading appends to. The address, titles and cache header keep their
// values until another document overwrites them.
void TWmTsData::Clear() {
    FTileMatrix.clear();
    FLayer.Clear();
}

namespace {

// Turns the reader's events into records of FWms. Start appends a blank record when an element
// opens, Text fills the last one appended, and End closes the element. FOpen, FSection and
// FInLayer tell where in the document an event belongs, as the same element name has different
// meanings in different places.
class TWmTsParser {
public:
    explicit TWmTsParser(TWmTsData& AWms) : FWms(AWms) {}

    bool Start(std::string_view Name, const TWmsAttrs& Attrs, bool Empty) {
        const std::string tag = Key(Name);
        // Counts the element being opened, so the root has depth 1.
        const int32_t depth = static_cast<int32_t>(FOpen.size()) + 1;
        // A section is a child of the Capabilities root or the root itself. Under a root that is a
        // section, the children do not pass this test and are read as its content.
        if (depth <= 2 && (FOpen.empty() || FOpen[0] == "CAPABILITIES") && tag != "CAPABILITIES") {
            // A section: read or skipped whole.
            if (tag != "SERVICEIDENTIFICATION" && tag != "OPERATIONSMETADATA" && tag != "CONTENTS")
                return false;
            FSection = tag;
        }
        std::string value;
        if (FSection == "OPERATIONSMETADATA") {
            // The name is remembered because the address comes deeper inside the operation. Get
            // elements of other operations are passed over, and the last one under GetTile wins.
            if (tag == "OPERATION" && Attrs("name", value))
                FOpName = value;
            // The address is the link's own attribute, whatever comes first.
            else if (tag == "GET" && platform::SameTextUtf8(FOpName, "GetTile") && Attrs("xlink:href", value))
                FWms.XGet_Tile = value;
        } else if (FSection == "CONTENTS") {
            // Inside a layer, TileMatrixSet only names a set and TileMatrix only names a level;
            // outside it they define one. FInLayer keeps the names from adding blank definitions.
            TWmTsLayer& layer = FWms.FLayer;
            if (tag == "LAYER")
                FInLayer = true;
            else if (tag == "STYLE")
                layer.FStyle.IsDefault = Attrs("isDefault", value) && platform::SameTextUtf8(TrimA(value), "true");
            else if (tag == "TILEMATRIXSETLINK" && FInLayer)
                layer.TileMatrixLink.emplace_back();
            else if (tag == "TILEMATRIXSET" && !FInLayer)
                FWms.FTileMatrix.emplace_back();
            else if (tag == "TILEMATRIXLIMITS" && !layer.TileMatrixLink.empty())
                layer.TileMatrixLink.back().TileMatrixSetLimits.emplace_back();
            else if (tag == "TILEMATRIX" && !FInLayer && !FWms.FTileMatrix.empty())
                FWms.FTileMatrix.back().TileMatrixS.emplace_back();
        }
        // An element without content is not pushed, so End must not be called for it, or it would
        // close the parent.
        if (!Empty)
            FOpen.push_back(tag);
        return true;
    }

    void End() {
        if (FOpen.empty())
            return;
        // Both tests look at the element being closed, so it is removed from FOpen only after
        // them.
        if (FOpen.back() == "LAYER")
            FInLayer = false;
        if (FOpen.back() == FSection)
            FSection.clear();
        FOpen.pop_back();
    }

    // The last text of an element wins.
    void Text(std::string_view Raw) {
        // Trimming first makes the indentation between elements count as empty, so it does not
        // replace a value already read.
        const std::string text = TrimA(Raw);
        if (FOpen.empty() || text.empty())
            return;
        const std::string& tag = FOpen.back();
        const int32_t depth = static_cast<int32_t>(FOpen.size());
        if (FSection == "SERVICEIDENTIFICATION") {
            if (tag == "TITLE")
                FWms.Title = text;
            else if (tag == "SERVICETYPE")
                FWms.SERVICETYPE = text;
            else if (tag == "SERVICETYPEVERSION")
                FWms.SERVICETYPEVERSION = text;
        } else if (FSection == "CONTENTS") {
            ContentsText(tag, depth, text);
        }
    }

private:
    // Drops the namespace prefix and the case, so "ows:Identifier" becomes "IDENTIFIER" and
    // documents with other prefixes read alike.
    static std::string Key(std::string_view name) {
        const size_t colon = name.find(':');
        return UpperAsciiA(TrimA(colon == std::string_view::npos ? name : name.substr(colon + 1)));
    }

    void ContentsText(const std::string& tag, int32_t depth, const std::string& text) {
        TWmTsLayer& layer = FWms.FLayer;
        // These pointers are good for this call only: a later Start may append to the vectors and
        // move their records.
        TTileMatrixSet* set = FWms.FTileMatrix.empty() ? nullptr : &FWms.FTileMatrix.back();
        TTileMatrix* matrix = set && !set->TileMatrixS.empty() ? &set->TileMatrixS.back() : nullptr;
        TTileMatrixSetLink* link = layer.TileMatrixLink.empty() ? nullptr : &layer.TileMatrixLink.back();
        TTileMatrixLimits* limits =
            link && !link->TileMatrixSetLimits.empty() ? &link->TileMatrixSetLimits.back() : nullptr;
        if (tag == "TITLE") {
            layer.FTitle = text;
        } else if (tag == "ABSTRACT") {
            layer.FAbstract = text;
        } else if (tag == "IDENTIFIER" && depth == 4) {
            // Depth tells the owners of an identifier apart. Capabilities, Contents, Layer,
            // Identifier makes 4, the layer's own; with Style in between it is 5, the style's.
            // Sets and their matrices differ in the same way.
            if (FInLayer) {
                layer.FIdentifier = text;
                // Goes into the cache header in memory, from which a newly created pair takes its
                // layer name.
                FWms.Cash.SetLayerName(text);
            } else if (set) {
                set->Identifier = text;
            }
        } else if (tag == "IDENTIFIER" && depth == 5) {
            if (FInLayer)
                layer.FStyle.Identifier = text;
            else if (matrix)
                matrix->Lvl = CapsWholeNumber(text);
        } else if (tag == "FORMAT") {
            layer.FFormat.AddFormat(text);
        } else if (tag == "TILEMATRIXSET" && FInLayer && link) {
            link->TileMatrixSet = text;
        } else if (tag == "TILEMATRIX" && limits) {
            limits->lvl = CapsWholeNumber(text);
        } else if (tag == "MINTILEROW" && limits) {
            // The document's limits are inclusive like those of TTileLim, so they are taken over
            // unchanged: rows go to Top and Bottom, columns to Left and Right.
            limits->TileLim.Top = CapsWholeNumber(text);
        } else if (tag == "MAXTILEROW" && limits) {
            limits->TileLim.Bottom = CapsWholeNumber(text);
        } else if (tag == "MINTILECOL" && limits) {
            limits->TileLim.Left = CapsWholeNumber(text);
        } else if (tag == "MAXTILECOL" && limits) {
            limits->TileLim.Right = CapsWholeNumber(text);
        } else if (tag == "SUPPORTEDCRS" && set) {
            set->SupportedCRS = text;
        } else if (matrix) {
            // Reached only by names not handled above, and only once a matrix has been opened.
            MatrixText(*matrix, tag, text);
        }
    }

    static void MatrixText(TTileMatrix& matrix, const std::string& tag, const std::string& text) {
        if (tag == "SCALEDENOMINATOR") {
            matrix.ScaleDenominator = CapsNumber(text);
        } else if (tag == "TOPLEFTCORNER") {
            // Without a blank the position becomes the text's length, which substr accepts, while
            // npos would make it throw. "-905000 -900000" is cut at 7, and the second part is
            // trimmed of its leading blank.
            const size_t blank = std::min(text.find(' '), text.size());
            matrix.TopLeftCorner = {CapsNumber(text.substr(0, blank)), CapsNumber(TrimA(text.substr(blank)))};
        } else if (tag == "TILEWIDTH") {
            matrix.TD.TileWidth = CapsWholeNumber(text);
        } else if (tag == "TILEHEIGHT") {
            matrix.TD.TileHeight = CapsWholeNumber(text);
        } else if (tag == "MATRIXWIDTH") {
            matrix.TD.MatrixWidth = CapsWholeNumber(text);
        } else if (tag == "MATRIXHEIGHT") {
            matrix.TD.MatrixHeight = CapsWholeNumber(text);
        }
    }

    TWmTsData& FWms;
    std::vector<std::string> FOpen; // the open elements' names, prefix-free and upper-cased
    // Empty between sections, so that text found there is stored nowhere.
    std::string FSection;
    std::string FOpName;
    // True from the start of a Layer element to its end.
    bool FInLayer = false;
};

} // namespace

// Each call starts with a fresh parser but writes straight into this object, so records are added
// to those already present. Only the XML error is caught: a conversion error goes on to the
// caller, and what was read before it stays.
void TWmTsData::SetXmlCapabilities(const std::string& Value) {
    TWmTsParser parser(*this);
    try {
        ReadCapsDocument(Value, {[&](std::string_view name, const TWmsAttrs& attrs,
                                     bool empty) { return parser.Start(name, attrs, empty); },
                                 [&](std::string_view text) { parser.Text(text); }, [&] { parser.End(); },
                                 [](std::string_view) {}});
    } catch (const platform::EXmlError&) {
        // What was read stays; the S-JTSK choice finds what is missing.
    }
}

} // namespace tarvo
