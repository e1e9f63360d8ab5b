// The reader of the registry's exchange files: one forward pass over a RUIAN exchange-format file
// (reader kind 1) or an INSPIRE cadastral data set (kind 2) that fills one record at a time, with its
// geometry, and hands it to a sink. No document tree is built. Element names are matched by their
// prefixes as written, not by namespace URIs: a document must use the customary prefixes.
#pragma once

#include "adrexa/RuKinds.h"
#include "adrexa/URuianDef.h"
#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo::adrexa {

// Takes the records in document order. The geometry is none for the soil-quality parts and protection
// modes (kinds 20 and 21), which come after the document; the reader clears it after each call.
class TRuSink {
public:
    virtual ~TRuSink() = default;
    virtual void Zaznam(const TRuZaznam& zaznam, const TRN_GeomObj* geometrie) = 0;
};

class TRU_XmlLoad {
public:
    static constexpr int32_t MaxUrovni = 32;

    TRU_XmlLoad();
    ~TRU_XmlLoad();
    TRU_XmlLoad(const TRU_XmlLoad&) = delete;
    TRU_XmlLoad& operator=(const TRU_XmlLoad&) = delete;

    // Reads the file to its end and returns the number of start tags; ms takes the elapsed time. Faults
    // of the document (EXmlError), of the sink and a nesting deeper than MaxUrovni (ERuianError) stop the
    // load; records handed over before stay with the sink. The soil-quality parts and protection modes
    // gathered go to the sink after the document, also those of an earlier load by this reader.
    int32_t Load(const std::string& fileName, int32_t druhCtecky, TRuSink* sink, int64_t* ms = nullptr);
    // The same over a document in memory.
    int32_t LoadMemory(std::string_view bytes, int32_t druhCtecky, TRuSink* sink);

private:
    class TCteni;
    std::unique_ptr<TCteni> F;
};

} // namespace tarvo::adrexa
