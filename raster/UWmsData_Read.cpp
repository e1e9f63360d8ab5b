/*
 * Turns a capabilities document into the TWmsData model in one forward pass. ReadCapsDocument
 * pulls the nodes from the XML reader and hands them as events to a TWmsGetCapability, which keeps
 * a stack of the open elements it knows. Meaning comes from an element's code together with its
 * depth, the root being 1, so the same tag is stored in different places or ignored. OnStart picks
 * the current target (service, request, layer, style), OnText and OnEmpty fill it, and OnEnd lets
 * it go. That order matters: a child layer copies its parent when it is created, so what the
 * parent passes on must have been read by then.
 */
#include "raster/UWmsData_Read.h"

#include "foundation/DSysUtil_Text.h" // TrimA, UpperAsciiA, WholeNumberA
#include "platform/Exception.h"
#include "platform/xml/Xml.h"
#include "raster/UWmsData.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace tarvo {

namespace {

// The values index TagNames, so both lists must keep the same order. A new tag goes into the same
// place in each, and tCount stays last because it gives the array its size.
enum TTag : int32_t {
    tNone = -1,
    tABSTRACT,
    tACCESSCONSTRAINTS,
    tADDRESS,
    tADDRESSTYPE,
    tATTRIBUTION,
    tCAPABILITY,
    tCITY,
    tCONTACTADDRESS,
    tCONTACTELECTRONICMAILADDRESS,
    tCONTACTINFORMATION,
    tCONTACTORGANIZATION,
    tCONTACTPERSON,
    tCONTACTPERSONPRIMARY,
    tCONTACTVOICETELEPHONE,
    tCOUNTRY,
    tCRS,
    tDCPTYPE,
    tDESCRIBELAYER,
    tDIMENSION,
    tEASTBOUNDLONGITUDE,
    tEX_GEOGRAPHICBOUNDINGBOX,
    tEXCEPTION,
    tFEES,
    tFORMAT,
    tGET,
    tGETCAPABILITIES,
    tGETFEATUREINFO,
    tGETLEGENDGRAPHIC,
    tGETMAP,
    tGETSTYLES,
    tGETTILESERVICE,
    tHTTP,
    tKEYWORD,
    tKEYWORDLIST,
    tLAYER,
    tLEGENDURL,
    tMAXHEIGHT,
    tMAXSCALEDENOMINATOR,
    tMAXWIDTH,
    tMETADATAURL,
    tMINSCALEDENOMINATOR,
    tNAME,
    tNORTHBOUNDLATITUDE,
    tPOST,
    tPOSTCODE,
    tREQUEST,
    tSERVICE,
    tSERVICEEXCEPTION,
    tSERVICEEXCEPTIONREPORT,
    tSOUTHBOUNDLATITUDE,
    tSRS,
    tSTATEORPROVINCE,
    tSTYLE,
    tTITLE,
    tWESTBOUNDLONGITUDE,
    tWMS_CAPABILITIES,
    tWMT_MS_CAPABILITIES,
    tCount
};

// Upper case without a prefix, the form TagCode compares with. An element whose name is absent
// here is passed over with everything inside it, unless it is an empty element, which goes to
// OnEmpty by its own name.
constexpr std::array<std::string_view, tCount> TagNames = {
    "ABSTRACT", "ACCESSCONSTRAINTS", "ADDRESS", "ADDRESSTYPE", "ATTRIBUTION", "CAPABILITY", "CITY",
    "CONTACTADDRESS", "CONTACTELECTRONICMAILADDRESS", "CONTACTINFORMATION", "CONTACTORGANIZATION",
    "CONTACTPERSON", "CONTACTPERSONPRIMARY", "CONTACTVOICETELEPHONE", "COUNTRY", "CRS", "DCPTYPE",
    "DESCRIBELAYER", "DIMENSION", "EASTBOUNDLONGITUDE", "EX_GEOGRAPHICBOUNDINGBOX", "EXCEPTION", "FEES",
    "FORMAT", "GET", "GETCAPABILITIES", "GETFEATUREINFO", "GETLEGENDGRAPHIC", "GETMAP", "GETSTYLES",
    "GETTILESERVICE", "HTTP", "KEYWORD", "KEYWORDLIST", "LAYER", "LEGENDURL", "MAXHEIGHT",
    "MAXSCALEDENOMINATOR", "MAXWIDTH", "METADATAURL", "MINSCALEDENOMINATOR", "NAME", "NORTHBOUNDLATITUDE",
    "POST", "POSTCODE", "REQUEST", "SERVICE", "SERVICEEXCEPTION", "SERVICEEXCEPTIONREPORT",
    "SOUTHBOUNDLATITUDE", "SRS", "STATEORPROVINCE", "STYLE", "TITLE", "WESTBOUNDLONGITUDE",
    "WMS_CAPABILITIES", "WMT_MS_CAPABILITIES"};

// Cuts at the first colon: "wms:Layer" gives "Layer", and a name without a colon comes back whole.
// The result is a view into the argument and lives no longer than it.
std::string_view WithoutPrefix(std::string_view name) {
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Ignores case and prefix, so "wms:GetMap" and "GETMAP" both give tGETMAP.
int32_t TagCode(std::string_view name) {
    const std::string key = UpperAsciiA(TrimA(WithoutPrefix(name)));
    for (int32_t i = 0; i < tCount; ++i)
        if (TagNames[size_t(i)] == key)
            return i;
    return tNone;
}

// Keeps a missing attribute (nullopt) apart from an empty one. NewLayer needs this difference,
// since a missing attribute must leave the inherited value alone.
std::optional<std::string> Attr(const TWmsAttrs& attrs, std::string_view name) {
    std::string v;
    if (!attrs(name, v))
        return std::nullopt;
    return v;
}

std::string AttrText(const TWmsAttrs& attrs, std::string_view name) {
    return Attr(attrs, name).value_or(std::string());
}

} // namespace

// Reads the leading number and ignores what follows it: " +14.5 deg" gives 14.5 and "12,5" gives
// 12. The decimal sign is a point whatever the locale. Empty or unreadable text gives 0, as does a
// number outside the range of double, because from_chars then leaves v untouched.
double CapsNumber(std::string_view s) {
    // For text of blanks alone the search gives npos; min turns that into the length, so substr
    // yields an empty view instead of throwing.
    s = s.substr(std::min(s.find_first_not_of(" \t\r\n"), s.size()));
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The strict counterpart of CapsNumber, used for MaxWidth and MaxHeight. LoadFromString catches
// only EXmlError, so this error passes through it and ends the reading there.
int32_t CapsWholeNumber(const std::string& s) {
    if (const std::optional<int32_t> n = WholeNumberA(TrimA(s)))
        return *n;
    throw platform::EConvertError("'" + s + "' is not a valid integer value");
}

namespace {

// Runs of characters below 33 packed into one blank, and none at either end.
std::string PackedText(std::string_view s) {
    std::string r;
    bool gap = false;
    for (const char c : s) {
        // The cast matters where char is signed: bytes of UTF-8 letters above 127 would be
        // negative and count as blanks.
        if (static_cast<unsigned char>(c) < 33) {
            // A gap is remembered only once something has been written, which drops leading
            // blanks. It is written only before the next visible character, which drops trailing
            // ones: "  a \n b " gives "a b".
            gap = !r.empty();
            continue;
        }
        if (gap)
            r += ' ';
        gap = false;
        r += c;
    }
    return r;
}

// The address of an online resource: a feature count in it is taken out, a session parameter cut off.
TOnlineResourceRec OnlineResource(const TWmsAttrs& attrs) {
    TOnlineResourceRec r;
    r.xlink_type = AttrText(attrs, "xlink:type");
    r.xmlns_xlink = AttrText(attrs, "xmlns:xlink");
    std::string href = AttrText(attrs, "xlink:href");
    if (const size_t fc = href.find("FEATURE_COUNT"); fc != std::string::npos) {
        // One more than the name's length, to step over the equals sign.
        const size_t digits = fc + std::string_view("FEATURE_COUNT").size() + 1;
        int32_t n = 0;
        // At most nine digits are read, so n stays at or below 999999999 and cannot overflow 32
        // bits.
        for (size_t i = digits; i < href.size() && i < digits + 9 && href[i] >= '0' && href[i] <= '9'; ++i)
            n = n * 10 + (href[i] - '0');
        if (n > 0)
            r.FEATURE_COUNT = n;
        // Everything from the parameter on goes, later parameters included:
        // "map?FEATURE_COUNT=10&A=1" leaves "map?" and a count of 10. A count of 0 or without
        // digits keeps the default of 1 but is cut off just the same.
        href.erase(fc);
    } else if (const size_t sid = href.find("SID"); sid != std::string::npos) {
        href.erase(sid);
    }
    // Any address that is not empty leaves here with a question mark: "map" becomes "map?". An
    // empty one stays empty.
    if (!href.empty() && href.find('?') == std::string::npos)
        href += '?';
    r.xlink_href = href;
    return r;
}

// A side that is missing or unreadable becomes 0.
TDRect AttrBox(const TWmsAttrs& attrs) {
    return {CapsNumber(AttrText(attrs, "minx")), CapsNumber(AttrText(attrs, "miny")), CapsNumber(AttrText(attrs, "maxx")),
            CapsNumber(AttrText(attrs, "maxy"))};
}

} // namespace

// Returns false for an unknown element, which tells ReadCapsDocument to skip its whole content. No
// EndTag follows for it, so nothing may be pushed before that return.
bool TWmsGetCapability::StartTag(std::string_view Name, const TWmsAttrs& Attrs, bool Empty) {
    FTextDue = false;
    // An empty element brings no end event, so it must not go on the stack. It also means that an
    // empty Layer element creates no layer.
    if (Empty) {
        OnEmpty(WithoutPrefix(Name), Attrs);
        return true;
    }
    const int32_t code = TagCode(Name);
    if (code == tNone)
        return false;
    const int32_t depth = static_cast<int32_t>(FStack.size()) + 1;
    // The new entry takes over the layer of the element around it, so elements between two layers
    // pass the parent layer down.
    TWmsLayer* parent = FStack.empty() ? nullptr : FStack.back().Parent;
    FStack.push_back({code, parent});
    // Comes after the push because NewLayer reads and then replaces the Parent of the top entry.
    OnStart(code, depth, Attrs);
    // Only a text node that directly follows the start tag is taken. Text after a child element, a
    // comment or an earlier text node is dropped.
    FTextDue = true;
    return true;
}

void TWmsGetCapability::Text(std::string_view Text) {
    if (!FTextDue || FStack.empty())
        return;
    FTextDue = false;
    const std::string text = PackedText(Text);
    if (!text.empty())
        OnText(FStack.back().Code, static_cast<int32_t>(FStack.size()), text);
}

void TWmsGetCapability::EndTag() {
    FTextDue = false;
    if (FStack.empty())
        return;
    // The code is saved before the pop removes the entry it stands in.
    const int32_t code = FStack.back().Code;
    FStack.pop_back();
    OnEnd(code);
}

void TWmsGetCapability::Comment(std::string_view Text) {
    FTextDue = false;
    // Only a comment directly below a WMT_MS_CAPABILITIES root is kept; with several, the last one
    // stays.
    if (FStack.size() == 1 && FStack.back().Code == tWMT_MS_CAPABILITIES)
        FWms.FComment = std::string(Text);
}

// Creates the layer for the Layer element just pushed. Depth 3 is a layer directly in the
// capability and gets level 0; depth 5, the deepest that OnStart passes on, gets level 2. The
// attributes are read after the constructor has copied the parent's values, so they override what
// was inherited.
void TWmsGetCapability::NewLayer(int32_t Depth, const TWmsAttrs& Attrs) {
    TWmsLayer* parent = Depth == 3 ? nullptr : FStack.back().Parent;
    auto layer = std::make_unique<TWmsLayer>(&FWms, parent);
    layer->FLvl = Depth - 3;
    auto flag = [&](std::string_view name, bool& field) {
        if (const std::optional<std::string> v = Attr(Attrs, name))
            field = StrToBoolWms(*v);
    };
    // An attribute that is present but not a whole number sets 0, while a missing one keeps the
    // inherited value.
    auto whole = [&](std::string_view name, int32_t& field) {
        if (const std::optional<std::string> v = Attr(Attrs, name))
            field = WholeNumberA(TrimA(*v)).value_or(0);
    };
    flag("queryable", layer->Fqueryable);
    flag("noSubsets", layer->FnoSubsets);
    flag("opaque", layer->Fopaque);
    // The mere presence of the attribute is noted for the whole server, even when its value is
    // false.
    if (Attr(Attrs, "active")) {
        flag("active", layer->FActiveU);
        FWms.FIsActiveU = true;
    }
    whole("cascaded", layer->Fcascaded);
    whole("fixedWidth", layer->FfixedWidth);
    whole("fixedHeight", layer->FfixedHeight);
    FObj = FLayer = layer.get();
    // From here on, elements inside this one find the new layer as their parent.
    FStack.back().Parent = layer.get();
    // Moving the unique_ptr does not move the layer, so the raw pointers in FObj, FLayer and the
    // stack stay valid, also when the list grows.
    FWms.FCapability->FLayers.FItems.push_back(std::move(layer));
}

void TWmsGetCapability::OnStart(int32_t Code, int32_t Depth, const TWmsAttrs& Attrs) {
    TWmsRequest& rq = FWms.FCapability->FRequest;
    switch (Code) {
    case tWMT_MS_CAPABILITIES:
    case tWMS_CAPABILITIES:
        if (Depth == 1)
            if (const std::optional<std::string> v = Attr(Attrs, "version"))
                FWms.SetVersion(*v);
        break;
    case tSERVICE:
        if (Depth == 2)
            FObj = FService = FWms.FService.get();
        break;
    case tSERVICEEXCEPTION:
        if (Depth == 2)
            FWms.ErrCode = AttrText(Attrs, "code");
        break;
    case tEXCEPTION:
        // The exception formats share the path of the request formats: OnText adds them to
        // whatever FRequest points to.
        if (Depth == 3)
            FRequest = &FWms.FCapability->FException;
        break;
    case tLAYER:
        if (Depth >= 3 && Depth <= 5)
            NewLayer(Depth, Attrs);
        break;
    case tTITLE:
        if (Depth == 4 && FLayer)
            FLayer->FTitle.clear();
        break;
    case tGETCAPABILITIES:
    case tGETMAP:
    case tGETFEATUREINFO:
    case tDESCRIBELAYER:
    case tGETLEGENDGRAPHIC:
    case tGETSTYLES:
        if (Depth == 4) {
            // The two arrays run in parallel: tGETMAP is at position 1 of the codes and gives
            // FGetMap. The case labels above admit just these six codes, so the search always
            // finds one.
            TWmsRequestData* const requests[] = {&rq.FGetCapabilities, &rq.FGetMap,          &rq.FGetFeatureInfo,
                                                 &rq.FDescribeLayer,   &rq.FGetLegendGraphic, &rq.FGetStyles};
            const int32_t codes[] = {tGETCAPABILITIES, tGETMAP,          tGETFEATUREINFO,
                                     tDESCRIBELAYER,   tGETLEGENDGRAPHIC, tGETSTYLES};
            FRequest = requests[std::find(std::begin(codes), std::end(codes), Code) - std::begin(codes)];
        }
        break;
    case tMETADATAURL:
        if (Depth == 5 && FLayer) {
            // A second MetadataURL of the same layer reuses the record and overwrites its fields.
            if (!FLayer->FMetadataURL)
                FLayer->FMetadataURL = std::make_unique<TWmsMetadataURL>();
            FInMetadata = true;
        }
        break;
    case tSTYLE:
        if ((Depth == 5 || Depth == 6) && FLayer) {
            FLayer->FStyles.FItems.emplace_back();
            // The pointer goes into a vector that may move its items when it grows, so it is set
            // anew after each append. It is read only while FInStyle is set.
            FStyle = &FLayer->FStyles.FItems.back();
            FInStyle = true;
        }
        break;
    case tATTRIBUTION:
        if (Depth == 5)
            FInAttribution = true;
        break;
    default:
        break;
    }
}

void TWmsGetCapability::OnEmpty(std::string_view Name, const TWmsAttrs& Attrs) {
    // The empty element was not pushed, so the top of the stack is the element around it. Names
    // are compared here with their exact case, unlike in TagCode.
    const int32_t in = FStack.empty() ? tNone : FStack.back().Code;
    if (Name == "OnlineResource") {
        if (in == tSERVICE && FService)
            FService->FOnlineResource = OnlineResource(Attrs);
        else if (in == tGET && FRequest)
            FRequest->FGet = OnlineResource(Attrs);
        else if (in == tPOST && FRequest)
            FRequest->FPost = OnlineResource(Attrs);
        else if (in == tMETADATAURL && FLayer && FInMetadata && FLayer->FMetadataURL)
            FLayer->FMetadataURL->FOnlineResource = OnlineResource(Attrs);
    } else if (Name == "UserDefinedSymbolization" && in == tCAPABILITY) {
        TUserDefinedSymbolizationRec& u = FWms.FCapability->UserDefinedSymbolization;
        u.SupportSLD = AttrText(Attrs, "SupportSLD") == "1";
        u.UserLayer = AttrText(Attrs, "UserLayer") == "1";
        u.UserStyle = AttrText(Attrs, "UserStyle") == "1";
        u.RemoteWFS = AttrText(Attrs, "RemoteWFS") == "1";
    } else if (in == tLAYER && FLayer) {
        if (Name == "LatLonBoundingBox") {
            FLayer->FLatLonBoundingBox = AttrBox(Attrs);
        } else if (Name == "BoundingBox") {
            TFWmsBoundings& boxes = FLayer->FBoundings;
            // The first box of its own makes a layer drop the boxes copied from its parent;
            // clearing the flag lets the following ones add up. A child that inherits three boxes
            // and states two ends with two.
            if (boxes.FInheritance) {
                boxes.FItems.clear();
                boxes.FInheritance = false;
            }
            TWmsBoundingBox box;
            // SRS wins when both attributes are present. A box without either is still stored,
            // with an empty system.
            const std::optional<std::string> srs = Attr(Attrs, "SRS");
            const std::optional<std::string> crs = srs ? std::nullopt : Attr(Attrs, "CRS");
            if (srs || crs) {
                box.FTYP = srs ? "SRS" : "CRS";
                box.FSRS = srs ? *srs : *crs;
            }
            box.FBBox = AttrBox(Attrs);
            boxes.FItems.push_back(box);
        } else if (Name == "ScaleHint") {
            FLayer->FMinScale = CapsNumber(AttrText(Attrs, "min"));
            FLayer->FMaxScale = CapsNumber(AttrText(Attrs, "max"));
        }
    }
}

// Depth counts the element that holds the text: a Name directly in a level 0 layer comes with 4,
// in a level 1 layer with 5. Text is packed and never empty here.
void TWmsGetCapability::OnText(int32_t Code, int32_t Depth, const std::string& Text) {
    // The name, title and abstract of the service or the layer being read; at depth 6 those of the style
    // being read when in one, its name without a prefix, and no title of an attribution.
    if (Depth >= 3 && Depth <= 6 && (Code == tNAME || Code == tTITLE || (Code == tABSTRACT && Depth != 4))) {
        TWmsDataObj1* const target = Depth == 6 && FInStyle && FStyle ? FStyle : FObj;
        if (!target || (Depth == 6 && Code == tTITLE && FInAttribution))
            return;
        if (Code == tNAME)
            target->FName = Depth == 6 ? std::string(WithoutPrefix(Text)) : Text;
        else if (Code == tTITLE)
            target->FTitle = Text;
        else
            target->SetAbstract(Text);
        return;
    }
    TWmsService& service = *FWms.FService;
    // The geographic box arrives as four separate elements, so each call sets one side and leaves
    // the other three as they were.
    auto geo = [&](double TDRect::*side) {
        if (FLayer)
            FLayer->FLatLonBoundingBox.*side = CapsNumber(Text);
    };
    switch (Depth) {
    case 2:
        if (Code == tSERVICEEXCEPTION)
            FWms.ErrText = Text;
        break;
    case 3:
        if (Code == tFEES)
            service.FFees = Text;
        else if (Code == tACCESSCONSTRAINTS)
            service.FAccessConstraints = Text;
        else if (Code == tEXCEPTION && FRequest)
            FRequest->AddFormat(Text);
        else if (Code == tMAXWIDTH)
            service.FmaxWidth = CapsWholeNumber(Text);
        else if (Code == tMAXHEIGHT)
            service.FMaxHeight = CapsWholeNumber(Text);
        break;
    case 4:
        // At this depth a keyword belongs to the service; keywords of layers lie deeper and are
        // not stored.
        if (Code == tKEYWORD)
            service.FKEYWORDLIST.push_back(Text);
        else if (Code == tCONTACTELECTRONICMAILADDRESS)
            service.FCONTACTELECTRONICMAILADDRESS = Text;
        break;
    case 5:
        if (Code == tADDRESSTYPE)
            service.FContactAddress.AddressType = Text;
        else if (Code == tADDRESS)
            service.FContactAddress.Address = Text;
        else if (Code == tCITY)
            service.FContactAddress.City = Text;
        else if (Code == tSTATEORPROVINCE)
            service.FContactAddress.StateOrProvince = Text;
        else if (Code == tPOSTCODE)
            service.FContactAddress.PostCode = Text;
        else if (Code == tCOUNTRY)
            service.FContactAddress.Country = Text;
        else if (Code == tCONTACTORGANIZATION)
            service.FContactPersonPrimary.ContactOrganization = Text;
        else if (Code == tCONTACTPERSON)
            service.FContactPersonPrimary.ContactPerson = Text;
        else if (Code == tMINSCALEDENOMINATOR && FLayer)
            FLayer->FMinScale = CapsNumber(Text);
        break;
    case 6:
        if (Code == tFORMAT && FInMetadata && FLayer && FLayer->FMetadataURL)
            FLayer->FMetadataURL->FFormat = Text;
        else if (Code == tMINSCALEDENOMINATOR && FLayer)
            FLayer->FMinScale = CapsNumber(Text);
        else if (Code == tMAXSCALEDENOMINATOR && FLayer)
            FLayer->FMaxScale = CapsNumber(Text);
        break;
    case 7:
        if (FInStyle && FStyle && Code == tNAME)
            FStyle->FName = Text;
        else if (FInStyle && FStyle && Code == tTITLE)
            FStyle->FTitle = Text;
        break;
    default:
        break;
    }
    // Depth 4 is a format inside Exception, depth 5 one inside a request such as GetMap. FRequest
    // is null outside them, which keeps out other formats.
    if ((Depth == 4 || Depth == 5) && Code == tFORMAT && FRequest)
        FRequest->AddFormat(Text);
    if (Depth >= 4 && Depth <= 6 && Code == tSRS && FLayer)
        FLayer->AddSRS(Text);
    if ((Depth == 4 || Depth == 5) && Code == tCRS && FLayer)
        FLayer->AddCRS(Text);
    // The sides lie two levels below their layer, so depth 5 serves a level 0 layer and depth 6 a
    // level 1 layer.
    if (Depth == 5 || Depth == 6) {
        if (Code == tWESTBOUNDLONGITUDE)
            geo(&TDRect::X1);
        else if (Code == tEASTBOUNDLONGITUDE)
            geo(&TDRect::X2);
        else if (Code == tSOUTHBOUNDLATITUDE)
            geo(&TDRect::Y1);
        else if (Code == tNORTHBOUNDLATITUDE)
            geo(&TDRect::Y2);
    }
}

void TWmsGetCapability::OnEnd(int32_t Code) {
    switch (Code) {
    case tSERVICE:
        FObj = nullptr;
        FService = nullptr;
        break;
    case tEXCEPTION:
    case tGETCAPABILITIES:
    case tGETMAP:
    case tGETFEATUREINFO:
    case tDESCRIBELAYER:
    case tGETLEGENDGRAPHIC:
    case tGETSTYLES:
        // Without this a later Format element at the same depth would be added to the request just
        // closed.
        FRequest = nullptr;
        break;
    case tLAYER:
        // FObj is not set back to the outer layer, so that layer's name, title and abstract are
        // taken only before its first child layer. Its systems, boxes and scales go through
        // FLayer, which does return to the parent.
        FObj = nullptr;
        FLayer = FLayer ? FLayer->FPred : nullptr;
        FInMetadata = false;
        FInStyle = false;
        break;
    case tMETADATAURL:
        FInMetadata = false;
        break;
    case tSTYLE:
        FInStyle = false;
        break;
    case tATTRIBUTION:
        FInAttribution = false;
        break;
    default:
        break;
    }
}

void ReadCapsDocument(const std::string& Xml, const TCapsEvents& Events) {
    platform::TXmlReader xml;
    // Reads from the element the reader stands on, so the function is valid only during the Start
    // call it is passed to. A missing attribute leaves value untouched.
    const TWmsAttrs attrs = [&xml](std::string_view name, std::string& value) {
        if (!xml.HasAttribute(name))
            return false;
        value = xml.Attribute(name);
        return true;
    };
    xml.OpenMemory(Xml);
    bool more = xml.Read();
    while (more) {
        switch (xml.NodeType()) {
        case platform::TXmlNodeType::Element:
            if (!Events.Start(xml.Name(), attrs, xml.IsEmptyElement())) {
                // Skip already moves on to the node after the element. The continue avoids the
                // Read below, which would lose that node.
                more = xml.Skip();
                continue;
            }
            break;
        case platform::TXmlNodeType::EndElement:
            Events.End();
            break;
        case platform::TXmlNodeType::Text:
        case platform::TXmlNodeType::CData:
            Events.Text(xml.Value());
            break;
        case platform::TXmlNodeType::Comment:
            Events.Comment(xml.Value());
            break;
        default:
            break;
        }
        more = xml.Read();
    }
}

// A fault of the document ends the reading with what was read so far kept, and its message in ErrText.
void TWmsData::LoadFromString(const std::string& AXml) {
    // The reader lives for this call only, so its raw pointers into the model do not outlast it,
    // and a reading broken off leaves no open elements for the next one.
    TWmsGetCapability reader(*this);
    try {
        ReadCapsDocument(AXml, {[&](std::string_view name, const TWmsAttrs& attrs,
                                    bool empty) { return reader.StartTag(name, attrs, empty); },
                                [&](std::string_view text) { reader.Text(text); }, [&] { reader.EndTag(); },
                                [&](std::string_view text) { reader.Comment(text); }});
    } catch (const platform::EXmlError& e) {
        // Replaces any code taken earlier from a ServiceException in the same document.
        ErrCode = "XML";
        ErrText = e.Message();
    }
}

} // namespace tarvo
