/*
 * Streams the input in chunks into the name that the atomic writer hands to the lambda, breaking
 * the line between adjacent tags on the way. An exception out of that lambda ends a failed copy. A
 * read error keeps its own text, while other platform errors are replaced by one built from the
 * target's name.
 */
#include "adrexa/XmlCrLf.h"

#include "foundation/DSysUtil_Files.h" // NelzeUlozit
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo::adrexa {

std::string XmlCrLf(const std::string& xmlName) {
    const std::string ctu = platform::ExtractFilePath(xmlName) + "Ctu.xml";
    const platform::TFileHandle in = platform::OpenFileByMode(xmlName, platform::fmOpenRead);
    const auto nelze = [&ctu] { return platform::EFCreateError(NelzeUlozit(ctu)); };
    try {
        platform::WriteFileAtomicByName(ctu, [&](const std::string& unique) {
            const platform::TFileHandle out = platform::OpenFileByMode(unique, platform::fmOpenWrite);
            constexpr size_t Chunk = 1 << 20;
            std::vector<char> buf(Chunk);
            std::string lines;
            // Half a chunk to spare holds 262,144 breaks of two bytes before the string has to
            // grow.
            lines.reserve(Chunk + Chunk / 2);
            bool gt = false; // the chunk before ended with ">": a "><" may span two chunks
            auto write = [&] {
                if (!platform::WriteAll(out.Fd(), lines.data(), lines.size()))
                    throw nelze();
                lines.clear();
            };
            for (;;) {
                const ssize_t n = ::read(in.Fd(), buf.data(), buf.size());
                // A signal came before any byte was read; the same read is simply repeated.
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    throw platform::EReadError("Soubor nelze přečíst " + xmlName + ": " +
                                               platform::OsErrorText(errno));
                if (n == 0)
                    break;
                // The runs between the ">" copied whole, CR LF put where a "<" follows one.
                const char* at = buf.data();
                const char* const end = at + n;
                // n is above zero here, so *at and end[-1] exist. With "<a>" ending one chunk and
                // "<b>" opening the next, the break is written now.
                if (gt && *at == '<')
                    lines += "\r\n";
                while (const char* g = static_cast<const char*>(std::memchr(at, '>', size_t(end - at)))) {
                    lines.append(at, size_t(g + 1 - at));
                    at = g + 1;
                    // When the ">" is the chunk's last byte, the decision passes to the next chunk
                    // through gt.
                    if (at < end && *at == '<')
                        lines += "\r\n";
                }
                lines.append(at, size_t(end - at));
                gt = end[-1] == '>';
                write();
            }
            // Added for an empty input too, whose copy is then just these two bytes.
            lines += "\r\n";
            write();
        });
    } catch (const platform::EReadError&) {
        throw;
    } catch (const platform::Exception&) {
        throw nelze(); // a folder that takes no file, a full disk
    }
    return ctu;
}

} // namespace tarvo::adrexa
