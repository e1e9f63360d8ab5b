#include "adrexa/XmlCrLf.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <cerrno>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo::adrexa {

std::string XmlCrLf(const std::string& xmlName) {
    const std::string ctu = platform::ExtractFilePath(xmlName) + "Ctu.xml";
    const platform::TFileHandle in = platform::OpenFileByMode(xmlName, platform::fmOpenRead);
    platform::WriteFileAtomicByName(ctu, [&](const std::string& unique) {
        const platform::TFileHandle out = platform::OpenFileByMode(unique, platform::fmOpenWrite);
        constexpr size_t Chunk = 1 << 20;
        std::vector<char> buf(Chunk);
        std::string lines;
        lines.reserve(Chunk + Chunk / 2);
        char prev = 0; // the last byte of the chunk before: a "><" may span two chunks
        auto write = [&] {
            if (!platform::WriteAll(out.Fd(), lines.data(), lines.size()))
                throw platform::EFCreateError("Soubor nelze zapsat " + ctu + ": " +
                                              platform::OsErrorText(errno));
            lines.clear();
        };
        for (;;) {
            const ssize_t n = ::read(in.Fd(), buf.data(), buf.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw platform::EReadError("Soubor nelze přečíst " + xmlName + ": " +
                                           platform::OsErrorText(errno));
            if (n == 0)
                break;
            for (ssize_t i = 0; i < n; ++i) {
                if (prev == '>' && buf[size_t(i)] == '<')
                    lines += "\r\n";
                lines += buf[size_t(i)];
                prev = buf[size_t(i)];
            }
            write();
        }
        lines += "\r\n";
        write();
    });
    return ctu;
}

} // namespace tarvo::adrexa
