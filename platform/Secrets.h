// Per-user secret store: short values (passwords) kept by key in one file of the user's secret folder,
// encrypted with libsodium's secretbox under a random key held beside it in a file of mode 0600.
// Nothing is written in clear; every change rewrites the file through a temporary file renamed over it.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::platform {

// A store that cannot be read or written (damaged file, unsafe key file, no folder). The message never
// holds a secret.
class ESecretError : public Exception {
public:
    using Exception::Exception;
};

class TSecretStore {
public:
    // The folder is made (mode 0700) on the first write.
    explicit TSecretStore(std::string folder);

    void Put(std::string_view key, std::string_view value);
    // Nothing when the key is unknown or the store is empty.
    std::optional<std::string> Get(std::string_view key) const;
    // True when the key was there.
    bool Remove(std::string_view key);

    // A value sealed under the store's key (made on first use) for a file of the caller: nonce, then the
    // box. Open gives nothing for bytes that do not open under this key (damaged, altered or foreign).
    std::string Seal(std::string_view value);
    std::optional<std::string> Open(std::string_view sealed) const;

    const std::string& Folder() const { return FFolder; }

private:
    std::string FFolder;
};

// The program's store. Start-up binds the user's secret folder; until then it is "tarvo/secrets" in
// $XDG_CONFIG_HOME, else in $HOME/.config. Tests bind a temporary folder.
struct TSecretsContext {
    std::mutex Mutex;                    // held while a store reads or writes its file
    std::unique_ptr<TSecretStore> Store; // the program's store, made on first use
    uint64_t Changes = 0;                // values put or removed so far: a holder sees a change by it

    void Reset() { Store.reset(); }
};
TSecretsContext& SecretsCtx();

// The user's secret folder in a configuration folder; none without one.
std::string SecretsFolderIn(const std::string& configDir);
void SetSecretsFolder(std::string folder);
TSecretStore& Secrets();

} // namespace tarvo::platform
