// The vendor's message page, asked at the first activation: news shown once in "Upozornění z webu", the
// identifiers of the last message and version kept in the settings.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tarvo {

class TMainPom;

// "?Product=Tarvo", "&MessageId=" with the last message when there is one, "&VersionId=" with the
// version last reported, else with the program's; the values percent-encoded.
std::string VendorQuery(const std::string& messageId, const std::string& versionId, const std::string& version);
// The address of the page on the host: a host alone is reached over https.
std::string VendorPageUrl(const std::string& host, const std::string& query);
// True when the answer carries the marker "<div class='Response' id='"; its ";"-separated "MessId" and
// "Version" pairs (of the 60 characters behind it, cut at "'") replace the identifiers.
bool ReadVendorAnswer(const std::string& answer, std::string& messageId, std::string& versionId);

// What the page is asked with and what it changes.
struct TVendorState {
    std::string Host; // none is asked when empty
    std::string MessageId, VersionId, Version;
    std::function<void(const std::string&)> Protocol;
};
// Asks the page; a failure goes to the protocol.
void ZjistiWeb(TVendorState& st);
// The same over the helper's values.
void ZjistiWeb(TMainPom& pom);

// "ZobrazHtml": the answer as HTML that loads nothing and follows no link, with "OK".
void ZobrazHtml(QWidget* parent, const std::string& html);

} // namespace tarvo
