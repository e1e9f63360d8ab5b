// The reader of a WMS capabilities document: the depth and element rules that fill the server's model,
// run on the start, end, text and comment events of the XML reader. Elements it does not know are
// skipped with their content; two elements of a layer (BoundingBox, LatLonBoundingBox) and the address
// elements (OnlineResource) are read only when they are empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TWmsData;
class TWmsDataObj1;
class TWmsDataObjA;
class TWmsLayer;
class TWmsRequestData;
class TWmsService;

// The attribute of the current element by its name as written ("xlink:href"); false when it has none.
using TWmsAttrs = std::function<bool(std::string_view Name, std::string& Value)>;

// What a capabilities reader hears of a document, in order: a start tag (Empty for "<x/>", which gets no
// end; false from Start skips the element with its content), the text of an element, an end tag and a
// comment.
struct TCapsEvents {
    std::function<bool(std::string_view Name, const TWmsAttrs& Attrs, bool Empty)> Start;
    std::function<void(std::string_view Text)> Text;
    std::function<void()> End;
    std::function<void(std::string_view Text)> Comment;
};
// Walks the document with the streaming XML reader; raises platform::EXmlError for a fault of it.
void ReadCapsDocument(const std::string& Xml, const TCapsEvents& Events);

// A number with '.' as the decimal separator whatever the locale; a text that is no number gives 0.
double CapsNumber(std::string_view Text);
// A whole number; raises platform::EConvertError "'x' is not a valid integer value" for anything else.
int32_t CapsWholeNumber(const std::string& Text);

class TWmsGetCapability {
public:
    explicit TWmsGetCapability(TWmsData& AWms) : FWms(AWms) {}

    // Events as the document is read: a start tag (Empty for "<x/>", which gets no end), the text that
    // follows a start tag, an end tag and a comment. False from StartTag: the element is skipped with
    // its content, and no events of it follow.
    bool StartTag(std::string_view Name, const TWmsAttrs& Attrs, bool Empty);
    void Text(std::string_view Text);
    void EndTag();
    void Comment(std::string_view Text);

private:
    struct TFrame {
        int32_t Code;
        TWmsLayer* Parent; // the parent of a layer that starts inside this element
    };

    void OnStart(int32_t Code, int32_t Depth, const TWmsAttrs& Attrs);
    void OnEmpty(std::string_view Name, const TWmsAttrs& Attrs);
    void OnText(int32_t Code, int32_t Depth, const std::string& Text);
    void OnEnd(int32_t Code);
    void NewLayer(int32_t Depth, const TWmsAttrs& Attrs);

    TWmsData& FWms;
    std::vector<TFrame> FStack; // the open elements that are read
    bool FTextDue = false;      // the last event was a start tag
    TWmsDataObj1* FObj = nullptr;
    TWmsService* FService = nullptr;
    TWmsRequestData* FRequest = nullptr;
    TWmsLayer* FLayer = nullptr;
    TWmsDataObjA* FStyle = nullptr;
    bool FInMetadata = false, FInStyle = false, FInAttribution = false;
};

} // namespace tarvo
