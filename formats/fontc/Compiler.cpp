/*
 * Turns the manifest into one library: each line picks a stroke or a symbol source by its file
 * extension, the source is read and converted to a TDrsFont, and a TDrsWriter collects the fonts
 * in manifest order. A font that fails raises an error and ends the whole compilation.
 * CompileLibrary writes once the bytes are complete, so a failed compilation does not touch the
 * output.
 */
#include "formats/fontc/Compiler.h"

#include "formats/fontc/Accents.h"
#include "formats/fontc/DrsWriter.h"
#include "formats/fontc/FontBuild.h"
#include "formats/fontc/Manifest.h"
#include "formats/fontc/SymbolSource.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

namespace tarvo::fontc {

namespace {

std::string InFolder(const std::string& dir, const std::string& name) {
    return platform::IncludeTrailingPathDelimiter(dir) + name;
}

} // namespace

std::vector<uint8_t> CompileLibraryBytes(const TCompileArgs& args) {
    const std::vector<TManifestFont> manifest = ReadManifest(args.Manifest);
    const TAccents accents = ReadAccents(args.Accents);
    TDrsWriter w;
    for (const TManifestFont& m : manifest) {
        // "file.sym@codes" addresses the symbols of file.sym by their drawing codes.
        const size_t at = m.Source.find('@');
        const std::string file = m.Source.substr(0, at);
        // Without '@', at is npos and at + 1 wraps to 0, so an unguarded substr would return the
        // whole source as the suffix.
        const std::string how = at == std::string::npos ? std::string() : m.Source.substr(at + 1);
        const std::string ext = platform::ExtractFileExt(file);
        // A stroke font takes no suffix, so "a.jhf@codes" ends in the error below.
        if (ext == ".jhf" && how.empty()) {
            const TStrokeFont font = ComposeTextFont(ReadHersheyFile(InFolder(args.FontsDir, file)), accents);
            w.AddFont(StrokeDrsFont(font, m));
        } else if (ext == ".sym" && (how.empty() || how == "codes")) {
            w.AddFont(SymbolDrsFont(ReadSymbolSource(InFolder(args.AssetsDir, file)), m, how == "codes"));
        } else {
            throw platform::EConvertError(
                platform::Format("%s:%d: neznámý zdroj %s", {args.Manifest, m.Line, m.Source}));
        }
    }
    return w.Bytes();
}

void CompileLibrary(const TCompileArgs& args) {
    const std::vector<uint8_t> bytes = CompileLibraryBytes(args);
    platform::WriteFileAtomic(args.Output,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace tarvo::fontc
