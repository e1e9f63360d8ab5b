#include "appearance/qt/ExtEnLnk.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TrimA
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h" // FileExists
#include "platform/channel/Channel.h"

#include <QProcess>
#include <QStringList>

#include <cstring>
#include <thread>

namespace tarvo {

namespace {

constexpr const char* ViewerSection = "ExtView";
constexpr int ViewerTimeoutMs = 2000;

void PutLe32(std::string& s, int32_t v) {
    const auto u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        s.push_back(char((u >> (8 * i)) & 0xFF));
}

bool SpustProhlizec(const std::string& program, const std::string& caption) {
    return QProcess::startDetached(QString::fromStdString(program),
                                   {QString::fromStdString("-OC:" + caption)});
}

} // namespace

std::string ExtEnDotaz(int32_t KuKod, int64_t Link) {
    std::string s;
    for (int64_t v : {int64_t(KuKod), Link / 100000000, Link % 100000000 / 1000, Link % 1000, int64_t(0)})
        PutLe32(s, int32_t(v));
    return s;
}

TExtEnLink::TExtEnLink(TGDSource* Owner, uint16_t DbTyp, uint16_t Dbt)
    : TGdsDbLink(Owner, DbTyp, Dbt), Spust(SpustProhlizec) {
    ExtDbSearch = true;
}

TExtEnLink::~TExtEnLink() {
    Posli(-1, {});
}

void TExtEnLink::SetDbPath(const std::string& Value) {
    const size_t semi = Value.find(';');
    const std::string caption = semi == std::string::npos ? std::string() : TrimA(Value.substr(semi + 1));
    const std::string program =
        platform::ValidChannelName(caption)
            ? platform::TMemIniFile(IniFileName()).ReadString(ViewerSection, caption, "")
            : std::string();
    if (program.empty() || !platform::FileExists(program))
        throw platform::Exception("Ext_View Param=?");
    ActDb = program;
    FActTable = caption;
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Send(bus.MainWindow(), GDM_DBLINK, 1, static_cast<TGdsDbLink*>(this));
}

bool TExtEnLink::GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t) {
    Posli(1, ExtEnDotaz(KU_KOD, Value.DbLink4));
    return false;
}

void TExtEnLink::Posli(int64_t Code, const std::string& Data) {
    if (ActDb.empty())
        return;
    // On a worker of its own: the program's thread never waits for the viewer's answer.
    std::thread([program = ActDb, caption = FActTable, spust = Spust,
                 frame = platform::TChannelFrame{platform::ChannelData, Code, Data}] {
        if (platform::ChannelSend(caption, frame, ViewerTimeoutMs) || frame.dwData == -1)
            return;
        if (spust && spust(program, caption))
            platform::ChannelSend(caption, frame, ViewerTimeoutMs);
    }).detach();
}

} // namespace tarvo
