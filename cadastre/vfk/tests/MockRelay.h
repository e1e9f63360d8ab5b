// A relay service on 127.0.0.1 for the tests: HTTPS with a certificate made for the run, answers made
// by the test from the identifiers it receives.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

// A self-signed certificate of 127.0.0.1 and its key, as PEM files.
inline bool MakeTestCertificate(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    bool ok = key && x;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from a minute ago, so a small clock difference does no harm, until an hour from
        // now.
        X509_gmtime_adj(X509_getm_notBefore(x), -60);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600);
        // The field counts from 0: 2 is version 3, which extensions require.
        X509_set_version(x, 2);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // A client checks an IP host against the subject alternative name, and CA:TRUE lets the
        // certificate serve as its own root.
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // X509_add_ext stores a copy, so ext is freed in each round, also after a failure;
            // freeing null is allowed.
            ok = ok && ext && X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last, because the signature covers the names, dates and extensions set
        // before.
        ok = ok && X509_sign(x, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* c = std::fopen(certFile.c_str(), "wb");
        FILE* k = std::fopen(keyFile.c_str(), "wb");
        ok = c && k && PEM_write_X509(c, x) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (c)
            std::fclose(c);
        if (k)
            std::fclose(k);
    }
    X509_free(x);
    EVP_PKEY_free(key);
    return ok;
}

// The form fields of a request body in their order, decoded.
inline std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t p = 0;
    // The <= lets an empty last item through: an empty body gives one field with two empty
    // strings, and a=1& gives a second empty field after a=1.
    while (p <= body.size()) {
        size_t e = body.find('&', p);
        if (e == std::string::npos)
            e = body.size();
        const std::string item = body.substr(p, e - p);
        const size_t eq = item.find('=');
        // Split before decoding, so an encoded & or = stays inside its value; the true argument
        // turns + into a blank.
        fields.emplace_back(httplib::detail::decode_url(item.substr(0, eq), true),
                            eq == std::string::npos ? "" : httplib::detail::decode_url(item.substr(eq + 1), true));
        p = e + 1;
    }
    return fields;
}

// An HTTPS server on a free port that runs in its own thread from the constructor to the
// destructor. The handler works on server threads under FLock, but Bodies is public and read
// without the lock, so a test should read it after its request has been answered. Answer and
// RedirectTo have to be set before the first request.
class TMockRelay {
public:
    // Answer: the whole body of the answer to one request's identifiers.
    using TAnswer = std::function<std::string(const std::vector<std::string>& ids)>;

    TMockRelay(const std::string& cert, const std::string& key) : FServer(cert.c_str(), key.c_str()) {
        // A content reader: the library refuses bigger forms before a plain handler sees them.
        FServer.Post("/WSDP_Vyhledat.php", [this](const httplib::Request&, httplib::Response& rs,
                                                  const httplib::ContentReader& reader) {
            std::string body;
            reader([&body](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
            std::lock_guard<std::mutex> lock(FLock);
            // Recorded before the redirect, so redirected requests are in Bodies too.
            Bodies.push_back(body);
            if (!RedirectTo.empty()) {
                rs.set_redirect(RedirectTo + "/WSDP_Vyhledat.php", 302);
                return;
            }
            const auto fields = FormFields(body);
            std::vector<std::string> ids;
            // The identifiers are the first field of the form, whatever its name, parted by
            // commas: 1,2 gives two, and an empty value gives one empty identifier.
            if (!fields.empty()) {
                const std::string& all = fields[0].second;
                for (size_t p = 0; p <= all.size();) {
                    size_t e = all.find(',', p);
                    if (e == std::string::npos)
                        e = all.size();
                    ids.push_back(all.substr(p, e - p));
                    p = e + 1;
                }
            }
            rs.set_content(Answer ? Answer(ids) : std::string(), "text/html; charset=utf-8");
        });
        // Binding takes place before the thread starts, so Url() knows the port at once.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        if (FPort <= 0 || !FServer.is_valid()) {
            std::fputs("the test relay cannot listen\n", stderr);
            std::abort(); // a test must fail, never wait for a server that cannot start
        }
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits at most 10 seconds in steps of a millisecond, so that no request or stop() comes
        // before the server runs.
        while (!FServer.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!FServer.is_running()) {
            std::fputs("the test relay did not start\n", stderr);
            std::abort();
        }
    }
    ~TMockRelay() {
        // stop() makes the listening call return; join must follow, as destroying a joinable
        // std::thread ends the program.
        FServer.stop();
        FThread.join();
    }

    std::string Url() const { return "https://127.0.0.1:" + std::to_string(FPort); }
    int Port() const { return FPort; }

    TAnswer Answer;
    std::string RedirectTo; // answers 302 to this address when set
    std::vector<std::string> Bodies;

private:
    httplib::SSLServer FServer;
    std::thread FThread;
    std::mutex FLock;
    int FPort = 0;
};

// The relay's answer page with the given result lines.
inline std::string ResultPage(const std::vector<std::string>& lines) {
    std::string s = "<html><body><p name=\"result\">";
    for (const auto& l : lines)
        s += l + "<br>\r\n";
    return s + "</p name=\"result\"></body></html>";
}

} // namespace tarvo::test
