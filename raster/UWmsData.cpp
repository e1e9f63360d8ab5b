/*
 * Reads a WMS server's capabilities into a list of layers and keeps the choice of those that are
 * active. SetHost downloads the document and passes it to SetXmlCapabilities, which loads it and
 * then settles the active flags. The layers stand in one flat list and form a tree through FPred;
 * a new layer copies what it inherits from its parent, and its box queries climb to the parent
 * when it has none. The active list points at the layers, so it must be released before the
 * capabilities that own them.
 */
#include "raster/UWmsData.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx: the list separator
#include "platform/Utf8.h"                // SameTextUtf8
#include "foundation/DSysUtil_Text.h"     // TrimA, UpperAsciiA, ReplaceAllA
#include "display/DgContext.h"            // Disp().Protocol
#include "transform/EtrfKro.h"

#include <algorithm>

namespace tarvo {

namespace {

// The search runs from the end, so of equal names the last one is found.
int32_t LastIndexNoCase(const std::vector<std::string>& list, const std::string& name) {
    for (size_t i = list.size(); i-- > 0;)
        if (platform::SameTextUtf8(list[i], name))
            return static_cast<int32_t>(i);
    return -1;
}

std::string EntryAt(const std::vector<std::string>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[size_t(index)] : std::string();
}

// Takes a list of systems separated by spaces and adds those not yet there: "EPSG:4326 epsg:5514
// EPSG:4326" adds two entries, both in upper case.
void AddSystems(std::vector<std::string>& list, const std::string& text) {
    const std::string upper = UpperAsciiA(text);
    size_t at = 0;
    while (at < upper.size()) {
        // The last part has no space after it: find then gives npos, and the minimum turns it into
        // the end of the text.
        const size_t end = std::min(upper.find(' ', at), upper.size());
        const std::string part = upper.substr(at, end - at);
        if (!part.empty() && std::find(list.begin(), list.end(), part) == list.end())
            list.push_back(part);
        at = end + 1;
    }
}

// The first line of an answer's text that is not blank: markup, comments and an HTML head left out, the
// common entities written as their characters, at most 200 bytes.
std::string FirstTextLine(const std::string& answer) {
    std::string text;
    for (size_t i = 0; i < answer.size();) {
        // Tested before the plain tag, because a comment may hold a '>' that does not end it.
        if (answer.compare(i, 4, "<!--") == 0) {
            const size_t end = answer.find("-->", i);
            i = end == std::string::npos ? answer.size() : end + 3;
        } else if (answer[i] == '<') {
            // The head is skipped with all it contains, since a title or a style would otherwise
            // be taken for the first line.
            const bool head = UpperAsciiA(answer.substr(i, 5)) == "<HEAD";
            const size_t end = head ? UpperAsciiA(answer).find("</HEAD>", i) : answer.find('>', i);
            // For a head, end is the start of its closing tag, so the '>' is searched from there;
            // for another tag end is the '>' already. A tag that is never closed swallows the
            // rest.
            i = end == std::string::npos ? answer.size() : answer.find('>', end) + 1;
            // A tag counts as a line break, so the texts of neighbouring elements are not run
            // together.
            text += '\n';
        } else {
            text += answer[i++];
        }
    }
    // The ampersand comes last: "&amp;lt;" has to become "&lt;" and not go on to "<".
    for (const auto& [entity, c] :
         {std::pair{"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
        text = ReplaceAllA(text, entity, c, false);
    std::string line;
    for (size_t at = 0; at < text.size() && line.empty();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        line = TrimA(text.substr(at, end - at));
        at = end + 1;
    }
    return line.substr(0, 200);
}

// The repair of one known server whose capabilities carry a document type that cannot be read and
// closing tags after the two elements that are read only when empty.
std::string RepairOrtofotoHist(std::string text) {
    if (const size_t at = text.find("<!DOCTYPE"); at != std::string::npos) {
        // The declaration may carry a subset in brackets with '>' signs of its own, so its end is
        // then the "]>" after the bracket. A bracket beyond the first '>' does not belong to it.
        const size_t subset = text.find('[', at), close = text.find('>', at);
        size_t end = close;
        if (subset != std::string::npos && subset < close)
            end = text.find("]>", subset) == std::string::npos ? close : text.find("]>", subset) + 1;
        // A declaration with no end is left alone.
        if (end != std::string::npos)
            text.erase(at, end + 1 - at);
    }
    // Matches only when nothing stands between the tags: ...></OnlineResource> turns into .../>
    // and the element closes itself.
    text = ReplaceAllA(text, "></OnlineResource>", "/>", false);
    return ReplaceAllA(text, "></BoundingBox>", "/>", false);
}

} // namespace

bool StrToBoolWms(const std::string& Value) {
    const std::string t = TrimA(Value);
    // A whole number is judged by its low byte: 1 and -1 are true, 0 and 256 are false.
    if (const std::optional<int32_t> n = WholeNumberA(t))
        return (*n & 0xFF) != 0;
    const std::string u = UpperAsciiA(t);
    // The empty text is ruled out first, because a search for it would succeed at position 0.
    return !u.empty() && std::string_view(",TRUE,P,PRAVDA,T").find(u) != std::string_view::npos;
}

// The box is empty when there is no transformation, and the result is then false.
bool LatLonToJtskBox(const TDRect& LatLon, TDRect& Jtsk) {
    InitDRectEmpty(Jtsk);
    TEtrfKro2000* trans = EtrfKroGlob();
    if (!trans)
        return false;
    // All four corners are needed: the sides of a latitude and longitude box come out slanted in
    // S-JTSK, so two opposite corners would not give its full extent.
    const TDPoint corners[4] = {
        {LatLon.X1, LatLon.Y1}, {LatLon.X2, LatLon.Y2}, {LatLon.X2, LatLon.Y1}, {LatLon.X1, LatLon.Y2}};
    for (const TDPoint& c : corners) {
        double y = 0, x = 0, z = 0;
        ETRF_KrovShown(*trans, c.Y, c.X, 100, y, x, z, false);
        DRectIncludePt({x, y}, Jtsk);
    }
    return true;
}

// --- boxes and styles ---

int32_t TFWmsBoundings::IndexOfSRS(const std::string& Name) const {
    // The last match wins, so a box added by AddGeoBox at the end comes before an older one of the
    // same system.
    for (size_t i = FItems.size(); i-- > 0;)
        if (platform::SameTextUtf8(FItems[i].FSRS, Name))
            return static_cast<int32_t>(i);
    return -1;
}

namespace {
// Null stands for an index outside the list, and the getters below turn it into an empty value.
// The pointer holds only until the list changes.
const TWmsBoundingBox* BoxAt(const std::vector<TWmsBoundingBox>& items, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(items.size()) ? &items[size_t(index)] : nullptr;
}
} // namespace

std::string TFWmsBoundings::GetTyp(int32_t Index) const {
    const TWmsBoundingBox* b = BoxAt(FItems, Index);
    return b ? b->FTYP : std::string();
}
std::string TFWmsBoundings::GetSRS(int32_t Index) const {
    const TWmsBoundingBox* b = BoxAt(FItems, Index);
    return b ? b->FSRS : std::string();
}
TDRect TFWmsBoundings::GetBBox(int32_t Index) const {
    const TWmsBoundingBox* b = BoxAt(FItems, Index);
    return b ? b->FBBox : TDRect{};
}
std::string TFWmsBoundings::GetResX(int32_t Index) const {
    const TWmsBoundingBox* b = BoxAt(FItems, Index);
    return b ? b->FResX : std::string();
}
std::string TFWmsBoundings::GetResY(int32_t Index) const {
    const TWmsBoundingBox* b = BoxAt(FItems, Index);
    return b ? b->FResY : std::string();
}

// Replaces the whole list and puts the system names in upper case. FInheritance is not copied; the
// constructor of a child layer sets it itself.
void TFWmsBoundings::AssignFrom(const TFWmsBoundings& Source) {
    if (&Source == this)
        return;
    FItems = Source.FItems;
    for (TWmsBoundingBox& b : FItems)
        b.FSRS = UpperAsciiA(b.FSRS);
}

std::string TFWmsStyles::GetStyleName(int32_t Index) const {
    if (Index < 0 || Index >= Count())
        return {};
    const std::string& name = FItems[size_t(Index)].FName;
    // The name "default" is given as empty. The layer constructor copies styles through this
    // getter, so an inherited default style is stored without a name.
    return platform::SameTextUtf8(name, "default") ? std::string() : name;
}

std::string TFWmsStyles::GetStyleTitle(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].FTitle : std::string();
}

// --- layers ---

TWmsLayer::TWmsLayer(TWmsData* AWms, TWmsLayer* Pred) : FPred(Pred), FWms(AWms) {
    FDoTbm = AWms && AWms->DoTbm();
    InitDRectEmpty(FActLIM);
    if (!Pred)
        return;
    // The values are copied once, here, so what is set in the parent afterwards doesn't reach this
    // layer. The parent's own data must be complete before its children are made.
    Fqueryable = Pred->Fqueryable;
    Fopaque = Pred->Fopaque;
    FnoSubsets = Pred->FnoSubsets;
    Fcascaded = Pred->Fcascaded;
    FfixedWidth = Pred->FfixedWidth;
    FfixedHeight = Pred->FfixedHeight;
    FSRS = Pred->FSRS;
    FCRS = Pred->FCRS;
    FLatLonBoundingBox = Pred->FLatLonBoundingBox;
    FBoundings.AssignFrom(Pred->FBoundings);
    FBoundings.FInheritance = true;
    FMinScale = Pred->FMinScale;
    FMaxScale = Pred->FMaxScale;
    FDimensionRec = Pred->FDimensionRec;
    for (int32_t i = 0; i < Pred->FStyles.Count(); ++i) {
        TWmsDataObjA style;
        style.FName = Pred->FStyles.GetStyleName(i);
        style.FTitle = Pred->FStyles.GetStyleTitle(i);
        FStyles.FItems.push_back(style);
    }
    // Each new child overwrites the link, so FNext is the child made last. The activation code
    // only asks whether it is null, that is, whether the layer has children.
    Pred->FNext = this;
}

int32_t TWmsLayer::IndexOfSRS(const std::string& Name) const {
    return LastIndexNoCase(FSRS, Name);
}
int32_t TWmsLayer::IndexOfCRS(const std::string& Name) const {
    return LastIndexNoCase(FCRS, Name);
}
std::string TWmsLayer::GetSRSL(int32_t Index) const {
    return EntryAt(FSRS, Index);
}
std::string TWmsLayer::GetCRSL(int32_t Index) const {
    return EntryAt(FCRS, Index);
}
void TWmsLayer::AddSRS(const std::string& Text) {
    AddSystems(FSRS, Text);
}
void TWmsLayer::AddCRS(const std::string& Text) {
    AddSystems(FCRS, Text);
}

// A layer with boxes answers for itself, even with an empty box for an index beyond its list. One
// without any asks its parent with the same index. A negative index climbs to the root and gives
// an empty box.
TDRect TWmsLayer::GetBBoxL(int32_t Index) const {
    if (Index >= 0 && FBoundings.Count() > 0)
        return FBoundings.GetBBox(Index);
    return FPred ? FPred->GetBBoxL(Index) : TDRect{};
}
std::string TWmsLayer::GetResXL(int32_t Index) const {
    if (Index >= 0 && FBoundings.Count() > 0)
        return FBoundings.GetResX(Index);
    return FPred ? FPred->GetResXL(Index) : std::string();
}
std::string TWmsLayer::GetResYL(int32_t Index) const {
    if (Index >= 0 && FBoundings.Count() > 0)
        return FBoundings.GetResY(Index);
    return FPred ? FPred->GetResYL(Index) : std::string();
}

// The two indices belong to different lists: IndBox to the boxes, where the parents may answer,
// and IndSys to this layer's own systems.
void TWmsLayer::ActLIM_SRS(int32_t IndBox, int32_t IndSys) {
    FActSRS = GetSRSL(IndSys);
    FActLIM = GetBBoxL(IndBox);
}
void TWmsLayer::ActLIM_CRS(int32_t IndBox, int32_t IndSys) {
    FActSRS = GetCRSL(IndSys);
    FActLIM = GetBBoxL(IndBox);
}

// The formats belong to the server's GetMap request and not to the layer, so a layer without a
// server has none.
std::string TWmsLayer::GetRFormat(int32_t Index) const {
    return FWms ? FWms->Capability().FRequest.FGetMap.GetFormat(Index) : std::string();
}
int32_t TWmsLayer::GetFileExtIndex(int32_t Index) const {
    return FWms ? FWms->Capability().FRequest.FGetMap.GetFileExtIndex(Index) : 0;
}
std::string TWmsLayer::WmsVersion() const {
    return FWms ? FWms->Version() : std::string();
}

// Each layer has one entry at most: one already listed is switched on again and its index
// returned. FWms must be set, as it is used here without a test.
int32_t TWmsLayer::AddToActLayers() {
    TWmsActLayers& act = FWms->ActLayers();
    const int32_t index = act.IndexOfLayer(this);
    if (index < 0)
        return act.Add(this);
    act.Data(index).SetActive(true);
    return index;
}

// Layers that do not offer the system keep the one they had; the result is the number of those
// that took it.
int32_t TWmsLayerList::SetActEPSG(const std::string& AName) {
    int32_t n = 0;
    for (const auto& layer : FItems)
        if (layer->IndexOfSRS(AName) >= 0 || layer->IndexOfCRS(AName) >= 0) {
            layer->FActSRS = AName;
            ++n;
        }
    return n;
}

// Works for EPSG:5514 and EPSG:2065 only; for another name or an empty list XName is not touched.
// The first layer that names any systems decides: if it lacks EPSG:5514 the answer is EPSG:2065
// and no box is added. If it has the system, its box is computed, and the next layer is tried only
// when that fails.
void TWmsLayerList::TestBoudings(const std::string& AName, std::string& XName) {
    const bool is5514 = platform::SameTextUtf8(AName, "EPSG:5514");
    if (FItems.empty() || !(is5514 || platform::SameTextUtf8(AName, "EPSG:2065")))
        return;
    XName = AName;
    for (size_t i = 0; i < FItems.size(); ++i) {
        TWmsLayer& layer = *FItems[i];
        if (layer.nSRS() == 0 && layer.nCRS() == 0)
            continue;
        const bool asSrs = layer.IndexOfSRS(XName) >= 0;
        if (!asSrs && layer.IndexOfCRS(XName) < 0) {
            if (is5514)
                XName = "EPSG:2065";
            return;
        }
        if (AddGeoBox(static_cast<int32_t>(i), XName, asSrs))
            return;
    }
}

bool TWmsLayerList::AddGeoBox(int32_t Index, const std::string& Sys, bool AsSrs) {
    TWmsLayer& layer = *FItems[size_t(Index)];
    const TDRect& geo = layer.FLatLonBoundingBox;
    TDRect jtsk;
    // A box without width or height says nothing of the layer's extent, so it is not converted.
    if (geo.X1 == geo.X2 || geo.Y1 == geo.Y2 || !LatLonToJtskBox(geo, jtsk))
        return false;
    layer.FBoundings.FItems.push_back({AsSrs ? "SRS" : "CRS", Sys, DRectSwapNeg(jtsk), {}, {}});
    // The boxes of this layer replace those of the others. The loop starts at 1, so the first
    // layer in the list keeps its own.
    for (size_t k = 1; k < FItems.size(); ++k)
        FItems[k]->FBoundings.AssignFrom(layer.FBoundings); // the layer itself is left as it is
    return true;
}

// The list is flat, so the children of Root are found by their parent link. Each one is activated,
// and a child that has children is taken the same way, down to the last level.
void TWmsCapability::ActivateChild(TWmsLayer* Root) {
    for (int32_t i = 0; i < FLayers.Count(); ++i) {
        TWmsLayer* layer = FLayers.Layer(i);
        if (layer->FPred != Root)
            continue;
        layer->AddToActLayers();
        if (layer->FNext)
            ActivateChild(layer);
    }
}

// Only false has an effect: every layer then counts as active, as there are no flags to choose by.
void TWmsCapability::SetIsActiveU(bool Value) {
    if (Value)
        return;
    for (const auto& layer : FLayers.FItems)
        layer->FActiveU = true;
}

// Unlike the searches for systems this one gives the first match, in the order of the list. A
// failure sets Index to -1.
TWmsLayer* TWmsCapability::FindLayer(const std::string& Name, int32_t& Index) const {
    for (int32_t i = 0; i < FLayers.Count(); ++i)
        if (platform::SameTextUtf8(FLayers.Layer(i)->FName, Name)) {
            Index = i;
            return FLayers.Layer(i);
        }
    Index = -1;
    return nullptr;
}

// --- the server ---

TWmsData::TWmsData(bool ADoTbm)
    : FService(std::make_unique<TWmsService>()), FCapability(std::make_unique<TWmsCapability>()),
      FDoTbm(ADoTbm) {
    // Made in the body, when the service and the capabilities already exist, since it is handed
    // this object.
    FActLayers = std::make_unique<TWmsActLayers>(this);
}

TWmsData::~TWmsData() {
    FActLayers.reset(); // its data points at the layers
}

void TWmsData::Clear() {
    FXmlCapabilities.clear();
    // The active list goes first, as in the destructor, and a new one is made only after the new
    // capabilities. The connection, the version and the error texts are left as they are.
    FActLayers.reset();
    FService = std::make_unique<TWmsService>();
    FCapability = std::make_unique<TWmsCapability>();
    FActLayers = std::make_unique<TWmsActLayers>(this);
    FIsActiveU = false;
}

std::string TWmsData::Host() const {
    return FHTTP ? FHTTP->URL() : std::string();
}

// The outcome is read from ErrCode and ErrText, which are cleared first and stay empty on success.
void TWmsData::SetHost(const std::string& aName, const std::string& Value) {
    ErrCode.clear();
    ErrText.clear();
    FHTTP = std::make_unique<TGetHttpData>(Value);
    std::string capa, err;
    // Any answer but 200 ends here under the code 404, and the capabilities loaded before are
    // kept.
    if (FHTTP->WmsCapabilities(capa, err) != 200) {
        ErrCode = "404";
        ErrText = "WMS služba je nedostupná.\r\nZkontrolujte připojení k internetu.\r\nChyba: " + err;
        return;
    }
    // The repair must come before the text is parsed, and it is tied to the name under which the
    // server is listed.
    if (aName == "Ortofoto_hist")
        capa = RepairOrtofotoHist(std::move(capa));
    SetXmlCapabilities(capa);
    // An answer that is no capabilities document (a server's error page) is not taken for a server
    // without layers.
    if (ErrCode.empty() && ErrText.empty() && FVersion.empty()) {
        ErrCode = "XML";
        ErrText = "Server nevrátil popis služby WMS: " + FirstTextLine(capa);
        if (const TAddPrn& prn = Disp().Protocol)
            prn(true, ErrText);
    }
}

// The order matters: loading creates the layers, SetIsActiveU then walks through them, and the
// active list is refreshed last, when their flags are final.
void TWmsData::SetXmlCapabilities(const std::string& Value) {
    FXmlCapabilities = Value;
    LoadFromString(Value);
    FCapability->SetIsActiveU(FIsActiveU);
    FActLayers->SetAllData();
}

void TWmsData::SetVersion(const std::string& Value) {
    FVersion = TrimA(Value);
    if (FVersion.empty())
        return;
    // The number between the dots is kept: "1.3.0" has dots at 1 and 3, so FSubVer is 3. "1.3" has
    // no second dot and the rest is taken, again 3; without a dot it is 0.
    const size_t a = FVersion.find('.');
    const size_t b = a == std::string::npos ? a : FVersion.find('.', a + 1);
    const std::string middle = a == std::string::npos ? std::string() : FVersion.substr(a + 1, b - a - 1);
    FSubVer = WholeNumberA(middle).value_or(0);
}

TWmsLayer* TWmsData::LayerByName(const std::string& AName, int32_t& Index) const {
    return FCapability->FindLayer(AName, Index);
}

// Value is the complete new choice: all layers are switched off first, then the listed ones are
// switched on.
void TWmsData::SetActLayers(const std::string& Value) {
    FActLayers->DeactiveAll();
    const char sep = ListSeparatorA();
    std::string rest = Value;
    while (true) {
        const std::string item = TrimA(CutFirstA(rest, std::string(1, sep)));
        // The first empty item ends the list, whether the text has run out or two separators stand
        // together. An unknown name is only passed over.
        if (item.empty())
            break;
        int32_t index = -1;
        TWmsLayer* layer = LayerByName(item, index);
        if (!layer)
            continue;
        // A layer may be new to the active list or already in it; switching it on by its index
        // covers both cases.
        FActLayers->Data(layer->AddToActLayers()).SetActive(true);
        // A layer with children is a group, and naming it switches on everything below it.
        if (layer->FNext)
            FCapability->ActivateChild(layer);
    }
    FActLayers->SetAllData();
}

// The flag is a snapshot of the active list and has to be set again after the choice of layers
// changes.
void TWmsData::SetIsWmsInfo() {
    FIsWmsInfo = FActLayers->HasQueryable();
}

} // namespace tarvo
