// A map server on 127.0.0.1 for the tests: hand-made answers by path, on "/wms" the map server of
// Debian's cgi-mapserver run as a CGI for each request, over a map file in the test's folder that a
// configuration file of its own limits it to, and on "/wmts" Debian's mapcache-cgi the same way over a
// tile set of that folder. Every request's target is recorded.
#pragma once

#include "foundation/tests/TestWebServer.h"
#include "platform/Http.h"
#include "platform/Messages.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tarvo::test {

class TWmsHarness {
public:
    struct TAnswer {
        int Status = 200;
        std::string Body;
        std::string ContentType = "text/xml";
    };
    // Changes what the map server answered (query, body) before it is sent.
    using TRewrite = std::function<std::string(const std::string& query, std::string body)>;

    static constexpr const char* MapServer = "/usr/lib/cgi-bin/mapserv";

    TWmsHarness() : FServer([this](const httplib::Request& rq, httplib::Response& rs) { Serve(rq, rs); }) {}
    // The transfer queue keeps its connections open for reuse; the server waits for them before it
    // ends, so they are closed first.
    ~TWmsHarness() { platform::HttpQueue().Stop(); }
    TWmsHarness(const TWmsHarness&) = delete;
    TWmsHarness& operator=(const TWmsHarness&) = delete;

    std::string Url() const { return FServer.Url(); }
    std::vector<std::string> Requests() { return FServer.Requests(); }

    void SetAnswer(const std::string& path, TAnswer answer) {
        std::lock_guard<std::mutex> lock(FLock);
        FAnswers[path] = std::move(answer);
    }
    // A handler for a path that answers by the number of its request (1, 2, ...).
    void SetCountedAnswer(const std::string& path, std::function<TAnswer(int n)> answer) {
        std::lock_guard<std::mutex> lock(FLock);
        FCounted[path] = std::move(answer);
    }
    // A handler for a path that answers by the request's query.
    void SetQueryAnswer(const std::string& path, std::function<TAnswer(const std::string& query)> answer) {
        std::lock_guard<std::mutex> lock(FLock);
        FByQuery[path] = std::move(answer);
    }
    void SetRewrite(TRewrite rewrite) {
        std::lock_guard<std::mutex> lock(FLock);
        FRewrite = std::move(rewrite);
    }

    static constexpr const char* MapCache = "/usr/lib/cgi-bin/mapcache";

    // Capabilities 1.3.0 of the cadastral office's map kinds "KN", "KN_I", "RST_PK" and "RST_PK_I" in
    // EPSG:5514 over Box ("minx miny maxx maxy" of EPSG:5514), GetMap in Formats at Address (none given:
    // the server's own).
    static std::string CadastralCapabilities(const std::vector<std::string>& formats, const std::string& box,
                                             const std::string& address = {}) {
        std::string b = box, bbox = "<BoundingBox CRS=\"EPSG:5514\"", layers, getMap;
        for (const char* k : {"minx", "miny", "maxx", "maxy"}) {
            const size_t cut = b.find(' ');
            bbox += std::string(" ") + k + "=\"" + b.substr(0, cut) + "\"";
            b = cut == std::string::npos ? std::string() : b.substr(cut + 1);
        }
        bbox += "/>";
        for (const char* n : {"KN", "KN_I", "RST_PK", "RST_PK_I"})
            layers += std::string("<Layer><Name>") + n + "</Name><Title>" + n + "</Title><CRS>EPSG:5514</CRS>" +
                      bbox + "</Layer>";
        for (const std::string& f : formats)
            getMap += "<Format>" + f + "</Format>";
        if (!address.empty())
            getMap += "<DCPType><HTTP><Get><OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "xlink:href=\"" + address + "\"/></Get></HTTP></DCPType>";
        return "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name></Service>"
               "<Capability><Request><GetMap>" + getMap + "</GetMap></Request><Layer><Title>KN</Title>"
               "<CRS>EPSG:5514</CRS>" + layers + "</Layer></Capability></WMS_Capabilities>";
    }

    static bool MapServerInstalled() { return ::access(MapServer, X_OK) == 0; }
    static bool MapCacheInstalled() { return ::access(MapCache, X_OK) == 0; }

    // The map "tarvotest" with the raster layer "grid" over Grid (an 8-bit GeoTIFF in EPSG:5514),
    // offered in the systems (EPSG:5514 and EPSG:4326), its files in Dir. MapInQuery: the server has no
    // map of its own, the query names it ("map=<Dir>/tarvotest.map").
    void StartMapServer(const std::string& dir, const std::string& grid,
                        const std::string& systems = "EPSG:5514 EPSG:4326", bool mapInQuery = false) {
        FConfig = dir + "/mapserver.conf";
        const std::string map = dir + "/tarvotest.map";
        std::ofstream(FConfig) << "CONFIG\n  ENV\n    MS_MAP_PATTERN \"^" << dir << "/\"\n"
                               << (mapInQuery ? std::string() : "    MS_MAPFILE \"" + map + "\"\n")
                               << "  END\nEND\n";
        std::ofstream(map) << "MAP\n  NAME \"tarvotest\"\n  EXTENT -909000 -1233000 -427000 -929000\n"
                              "  SIZE 482 304\n  PROJECTION \"init=epsg:5514\" END\n  WEB\n    METADATA\n"
                              "      \"wms_title\" \"tarvotest\"\n      \"wms_srs\" \""
                           << systems << "\"\n      \"wms_enable_request\" \"*\"\n      \"wms_onlineresource\" \""
                           << Url() << "/wms?\"\n    END\n  END\n  LAYER\n    NAME \"grid\"\n    TYPE RASTER\n"
                           << "    STATUS ON\n    DATA \"" << grid << "\"\n"
                           << "    PROJECTION \"init=epsg:5514\" END\n    METADATA \"wms_title\" \"grid\" END\n"
                           << "  END\nEND\n";
    }

    // The WMTS layer "grid" over Grid (an RGB GeoTIFF in EPSG:5514) as JPEG tiles of 256 pixels in the
    // tile matrix set "jtsk:epsg:5514" of resolutions 1000, 500 and 250 m from the top-left corner
    // (-925000, -920000), its tiles and locks in Dir.
    void StartMapCache(const std::string& dir, const std::string& grid) {
        FCacheConfig = dir + "/mapcache.xml";
        std::ofstream(FCacheConfig)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mapcache>\n"
               "  <grid name=\"jtsk:epsg:5514\">\n    <srs>EPSG:5514</srs>\n    <units>m</units>\n"
               "    <extent>-925000 -1445000 -400000 -920000</extent>\n"
               "    <resolutions>1000 500 250</resolutions>\n"
               "    <size>256 256</size>\n    <origin>top-left</origin>\n  </grid>\n"
               "  <source name=\"grid\" type=\"gdal\"><data>"
            << grid << "</data></source>\n  <cache name=\"disk\" type=\"disk\"><base>" << dir
            << "/tiles</base></cache>\n  <locker type=\"disk\"><directory>" << dir << "</directory></locker>\n"
            << "  <format name=\"JPEG\" type=\"JPEG\"><quality>90</quality></format>\n"
               "  <tileset name=\"grid\">\n    <source>grid</source>\n    <cache>disk</cache>\n"
               "    <grid restricted_extent=\"-925000 -1445000 -400000 -920000\">jtsk:epsg:5514</grid>\n"
               "    <format>JPEG</format>\n  </tileset>\n"
               "  <service type=\"wmts\" enabled=\"true\"/>\n  <errors>report</errors>\n</mapcache>\n";
    }

private:
    void Serve(const httplib::Request& rq, httplib::Response& rs) {
        TAnswer answer{404, "not here", "text/plain"};
        TRewrite rewrite;
        bool mapServer = false, mapCache = false;
        {
            std::lock_guard<std::mutex> lock(FLock);
            if (auto it = FCounted.find(rq.path); it != FCounted.end())
                answer = it->second(++FCounts[rq.path]);
            else if (auto q = FByQuery.find(rq.path); q != FByQuery.end())
                answer = q->second(Query(rq.target));
            else if (auto a = FAnswers.find(rq.path); a != FAnswers.end())
                answer = a->second;
            else
                mapServer = rq.path == "/wms" && !FConfig.empty();
            mapCache = rq.path == "/wmts" && !FCacheConfig.empty() && !mapServer;
            rewrite = FRewrite;
        }
        if (mapServer || mapCache) {
            const std::string query = Query(rq.target);
            answer = mapServer ? RunCgi(MapServer, {"MAPSERVER_CONFIG_FILE=" + FConfig}, query)
                               : RunCgi(MapCache,
                                        {"MAPCACHE_CONFIG_FILE=" + FCacheConfig, "PATH_INFO=/wmts",
                                         "SERVER_NAME=127.0.0.1", "SERVER_PORT=" + Port(), "SCRIPT_NAME="},
                                        query);
            if (rewrite)
                answer.Body = rewrite(Query(rq.target), std::move(answer.Body));
        }
        rs.status = answer.Status;
        rs.set_content(answer.Body, answer.ContentType);
    }

    static std::string Query(const std::string& target) {
        const size_t q = target.find('?');
        return q == std::string::npos ? std::string() : target.substr(q + 1);
    }

    std::string Port() const {
        const std::string url = Url();
        return url.substr(url.rfind(':') + 1);
    }

    // One run of the CGI with the query as it came; its header lines give the type and the status.
    static TAnswer RunCgi(const char* program, std::vector<std::string> env, const std::string& query) {
        env.insert(env.end(), {"REQUEST_METHOD=GET", "QUERY_STRING=" + query, "PATH=/usr/bin:/bin"});
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            return {500, "pipe", "text/plain"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string bytes;
        char buf[65536];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
            bytes.append(buf, size_t(n));
        ::close(out[0]);
        if (rc != 0)
            return {500, "spawn", "text/plain"};
        int status = 0;
        ::waitpid(pid, &status, 0);
        TAnswer a{200, {}, "text/plain"};
        size_t end = bytes.find("\r\n\r\n"), skip = 4;
        if (end == std::string::npos)
            end = bytes.find("\n\n"), skip = 2;
        if (end == std::string::npos)
            return {500, bytes, "text/plain"};
        std::string head = bytes.substr(0, end);
        a.Body = bytes.substr(end + skip);
        for (size_t at = 0; at < head.size();) {
            const size_t nl = std::min(head.find('\n', at), head.size());
            std::string line = head.substr(at, nl - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("Content-Type: ", 0) == 0)
                a.ContentType = line.substr(14);
            else if (line.rfind("Status: ", 0) == 0)
                a.Status = std::atoi(line.c_str() + 8);
            at = nl + 1;
        }
        return a;
    }

    std::mutex FLock;
    std::map<std::string, TAnswer> FAnswers;
    std::map<std::string, std::function<TAnswer(int)>> FCounted;
    std::map<std::string, int> FCounts;
    std::map<std::string, std::function<TAnswer(const std::string&)>> FByQuery;
    TRewrite FRewrite;
    std::string FConfig, FCacheConfig;
    TTestWebServer FServer; // last: it serves through the members above
};

// A server on 127.0.0.1 that takes connections and never answers: its socket listens, nobody accepts.
class THungServer {
public:
    THungServer() {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(FSocket, 64) != 0 || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        FPort = ntohs(a.sin_port);
    }
    ~THungServer() {
        if (FSocket >= 0)
            ::close(FSocket);
    }
    THungServer(const THungServer&) = delete;
    THungServer& operator=(const THungServer&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(FPort); }

private:
    int FSocket = -1;
    int FPort = 0;
};

// Holds a server's answers until released: the server takes the requests and stays silent meanwhile
// (20 s at most). The server's handlers wait through Passer, which outlives the gate.
class TAnswerGate {
public:
    ~TAnswerGate() { Release(); }
    void Hold() { *FHeld = true; }
    void Release() { *FHeld = false; }
    std::function<void()> Passer() const {
        return [held = FHeld] {
            for (int i = 0; *held && i < 4000; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> FHeld = std::make_shared<std::atomic<bool>>(false);
};

// As the program's event loop does: lets the transfers under way end and hands their answers over.
// False when some are still under way after the time.
inline bool HandOverAnswers(int32_t ms = 30000) {
    platform::THttpQueue& queue = platform::HttpQueue();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (queue.PendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        queue.WaitAnswer(100);
        queue.Deliver();
    }
    return queue.PendingCount() == 0;
}

// HandOverAnswers, then what the answers posted is delivered.
inline bool DeliverAnswers(int32_t ms = 30000) {
    const bool all = HandOverAnswers(ms);
    platform::MessageBus().processPendingMessages();
    return all;
}

} // namespace tarvo::test
