/*
 * Keeps a map of secrets in one encrypted file and also seals single values under the same key.
 * Put and Remove take the write lock, load the whole map, change it and save it whole; Get loads
 * it under a read lock. Seal and Open use only the key, not the map. TStoreLock must be held
 * around LoadMap, SaveMap and LoadKey, since these take no lock themselves. Failures of the store
 * come out as ESecretError.
 */
#include "platform/Secrets.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EStreamError

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo::platform {

namespace {

constexpr const char* KeyFileName = "secrets.key";
constexpr const char* StoreFileName = "secrets.bin";
constexpr const char* LockFileName = "secrets.lock";
constexpr char Magic[4] = {'T', 'S', 'E', 'C'};
constexpr size_t MaxStoreSize = 16 * 1024 * 1024;

// Bytes that are wiped when they go.
class TSecureBytes {
public:
    TSecureBytes() = default;
    explicit TSecureBytes(size_t n) : FData(n) {}
    TSecureBytes(const TSecureBytes&) = delete;
    TSecureBytes& operator=(const TSecureBytes&) = delete;
    ~TSecureBytes() { Wipe(); }
    // Uses sodium_memzero because a compiler may drop a plain memset of memory that is about to be
    // freed. The vector is empty afterwards, so a second call from the destructor does nothing.
    void Wipe() {
        if (!FData.empty())
            sodium_memzero(FData.data(), FData.size());
        FData.clear();
    }
    std::vector<uint8_t>& V() { return FData; }
    const std::vector<uint8_t>& V() const { return FData; }

private:
    std::vector<uint8_t> FData;
};

// Wipes the values also when an exception leaves Put, Get or Remove halfway. Map keys are const,
// so the loop touches the values alone.
struct TWipedMap {
    std::map<std::string, std::string> M;
    ~TWipedMap() {
        for (auto& [k, v] : M)
            sodium_memzero(v.data(), v.size());
    }
};

// The static makes sodium_init run once, even with several threads. It returns 1 when the library
// was already set up, so only a negative result is a failure; that result is kept and each later
// store throws too.
void InitSodium() {
    static const int rc = sodium_init();
    if (rc < 0)
        throw ESecretError("Úložiště hesel nelze inicializovat");
}

// A folder that is not absolute would move with the working folder.
std::string PathIn(const std::string& folder, const char* name) {
    if (folder.empty() || folder.front() != '/')
        throw ESecretError("Složka úložiště hesel není určena");
    return IncludeTrailingPathDelimiter(folder) + name;
}

// The whole file, or false when it is not there. Larger files than the store ever writes are damage.
// St receives the status of the file read.
bool ReadWhole(const std::string& name, TSecureBytes& out, struct stat& st) {
    // O_NOFOLLOW makes the open fail when the name itself is a symbolic link, which then raises
    // like any error but ENOENT.
    TFileHandle h(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!h.Valid()) {
        if (errno == ENOENT)
            return false;
        throw ESecretError("Úložiště hesel nelze číst: " + OsErrorText(errno));
    }
    // Checked on the open descriptor, before the size is used to allocate. An empty file passes
    // here and is refused by the callers' own length checks.
    if (fstat(h.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > MaxStoreSize)
        throw ESecretError("Úložiště hesel je poškozeno");
    out.V().resize(size_t(st.st_size));
    size_t done = 0;
    while (done < out.V().size()) {
        const ssize_t n = ::read(h.Fd(), out.V().data() + done, out.V().size() - done);
        // A signal may interrupt the read before any byte arrives; it is then repeated. Zero means
        // that the file ended before the size fstat gave, so it raises instead of looping forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ESecretError("Úložiště hesel nelze číst");
        done += size_t(n);
    }
    return true;
}

// An existing folder is set to 0700 as well, not just a new one.
void EnsureFolder(const std::string& folder) {
    if (!ForceDirectories(folder, 0700))
        throw ESecretError("Složku úložiště hesel nelze vytvořit");
    ::chmod(folder.c_str(), 0700);
}

// Writes the whole file atomically, private whatever the umask.
void WriteReplace(const std::string& folder, const char* name, const std::vector<uint8_t>& data,
                  const char* failure) {
    // Turns stream errors into the store's own type, so that callers have one exception to catch.
    // An ESecretError from PathIn is no EStreamError and passes through unchanged.
    try {
        WriteFileAtomic(PathIn(folder, name),
                        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                        TFileRights::Private);
    } catch (const EStreamError&) {
        throw ESecretError(failure);
    }
}

// The key of the folder; made (mode 0600) when create is set and none exists (callers hold the store's
// write lock, so no other instance makes one meanwhile). A key file that others
// may read is refused.
bool LoadKey(const std::string& folder, bool create, TSecureBytes& key) {
    const std::string name = PathIn(folder, KeyFileName);
    struct stat st {};
    if (ReadWhole(name, key, st)) {
        // The status of the descriptor read, so that no other file can be put in its place meanwhile.
        if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid())
            throw ESecretError("Klíč úložiště hesel má nebezpečná práva");
        // A key of another length would make secretbox read past the buffer, as it takes a bare
        // pointer and expects 32 bytes.
        if (key.V().size() != crypto_secretbox_KEYBYTES)
            throw ESecretError("Klíč úložiště hesel je poškozen");
        return true;
    }
    if (!create)
        return false;
    EnsureFolder(folder);
    key.V().resize(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(key.V().data());
    WriteReplace(folder, KeyFileName, key.V(), "Klíč úložiště hesel nelze vytvořit");
    return true;
}

// Lowest byte first whatever the machine's own order: 300 (0x12C) is written as 2C 01 00 00.
// TakeU32 reads the same order back.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Needs pos <= b.size(), or the subtraction would wrap. It advances pos by 4 only on success,
// which keeps this true for the next call.
bool TakeU32(const std::vector<uint8_t>& b, size_t& pos, uint32_t& v) {
    if (b.size() - pos < 4)
        return false;
    v = uint32_t(b[pos]) | uint32_t(b[pos + 1]) << 8 | uint32_t(b[pos + 2]) << 16 |
        uint32_t(b[pos + 3]) << 24;
    pos += 4;
    return true;
}

// The length comes from the file, so it is compared with the bytes left before anything is copied.
// On failure pos may already stand behind the length; LoadMap gives up then and does not use it
// again.
bool TakeText(const std::vector<uint8_t>& b, size_t& pos, std::string& s) {
    uint32_t n = 0;
    if (!TakeU32(b, pos, n) || b.size() - pos < n)
        return false;
    s.assign(reinterpret_cast<const char*>(b.data() + pos), n);
    pos += n;
    return true;
}

// Magic, nonce, then the sealed records (key length, key, value length, value).
void LoadMap(const std::string& folder, TWipedMap& map) {
    TSecureBytes key;
    TSecureBytes file;
    struct stat st {};
    // No store file means an empty store, and the map stays empty. A store file without its key is
    // an error instead, so Put and Remove stop here before SaveMap could make a new key that does
    // not open the old data.
    if (!ReadWhole(PathIn(folder, StoreFileName), file, st))
        return;
    if (!LoadKey(folder, false, key))
        throw ESecretError("Chybí klíč úložiště hesel");
    const auto& f = file.V();
    // 4 bytes of magic and 24 of nonce make 28; with the 16 of the authentication tag the shortest
    // file is 44 bytes, which holds an empty map. One record "ab" = "xyz" adds 4 + 2 + 4 + 3 = 13
    // bytes.
    const size_t head = sizeof Magic + crypto_secretbox_NONCEBYTES;
    if (f.size() < head + crypto_secretbox_MACBYTES || std::memcmp(f.data(), Magic, sizeof Magic) != 0)
        throw ESecretError("Úložiště hesel je poškozeno");
    TSecureBytes plain(f.size() - head - crypto_secretbox_MACBYTES);
    // Checks the tag before it decrypts, so a wrong key and an altered file both end here. The
    // magic lies outside the sealed part and is compared separately above.
    if (crypto_secretbox_open_easy(plain.V().data(), f.data() + head, f.size() - head,
                                   f.data() + sizeof Magic, key.V().data()) != 0)
        throw ESecretError("Úložiště hesel je poškozeno");
    size_t pos = 0;
    while (pos < plain.V().size()) {
        std::string k, v;
        if (!TakeText(plain.V(), pos, k) || !TakeText(plain.V(), pos, v)) {
            // The value read so far is a plain string that no wiping class owns.
            sodium_memzero(v.data(), v.size());
            throw ESecretError("Úložiště hesel je poškozeno");
        }
        map.M[k] = std::move(v);
    }
}

// Replaces the whole file, so the map must hold everything LoadMap read under the same write lock;
// what is not in it is lost.
void SaveMap(const std::string& folder, const TWipedMap& map) {
    TSecureBytes key;
    LoadKey(folder, true, key);
    TSecureBytes plain;
    for (const auto& [k, v] : map.M) {
        PutU32(plain.V(), uint32_t(k.size()));
        plain.V().insert(plain.V().end(), k.begin(), k.end());
        PutU32(plain.V(), uint32_t(v.size()));
        plain.V().insert(plain.V().end(), v.begin(), v.end());
    }
    std::vector<uint8_t> out(sizeof Magic + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                             plain.V().size());
    std::memcpy(out.data(), Magic, sizeof Magic);
    uint8_t* nonce = out.data() + sizeof Magic;
    // A new nonce for each save: secretbox must not use one twice with the same key. 24 random
    // bytes make a repeat practically impossible, so no counter is kept.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, plain.V().data(), plain.V().size(), nonce,
                          key.V().data());
    WriteReplace(folder, StoreFileName, out, "Úložiště hesel nelze zapsat");
}

std::string DefaultFolder() {
    // getenv gives null for an unset variable, and a std::string cannot be made from null.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    return SecretsFolderIn(XdgBaseFolder(config ? config : "", home ? home : "", ".config"));
}

// Load, change and save of the store by several program instances: each holds a write lock on the lock
// file of the folder meanwhile (readers a read lock), so that no instance saves over another's change.
class TStoreLock {
public:
    TStoreLock(const std::string& folder, bool write) {
        // Comes before EnsureFolder, so that a folder that is empty or relative is refused and not
        // created.
        const std::string name = PathIn(folder, LockFileName);
        if (write)
            EnsureFolder(folder);
        // The lock has a file of its own because saving renames a new file over the store; a lock
        // on the store would stay with the replaced one.
        FFile = TFileHandle(::open(name.c_str(), (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW,
                                   0600));
        // A reader of a store never written has nothing to wait for.
        if (!FFile.Valid() && !write && errno == ENOENT)
            return;
        if (!FFile.Valid() || !FFile.WaitForLock(write ? TShareLock::Exclusive : TShareLock::Shared))
            throw ESecretError("Úložiště hesel nelze zamknout: " + OsErrorText(errno));
    }

private:
    // Declared before FFile, so it is taken before the constructor opens the lock file and
    // released after FFile is gone. The mutex is not recursive: code that holds a TStoreLock must
    // not call another locking method of a store.
    std::lock_guard<std::mutex> FThreads{SecretsCtx().Mutex};
    TFileHandle FFile;
};

} // namespace

TSecretStore::TSecretStore(std::string folder) : FFolder(std::move(folder)) {
    InitSodium();
}

void TSecretStore::Put(std::string_view key, std::string_view value) {
    TStoreLock lock(FFolder, true);
    TWipedMap map;
    LoadMap(FFolder, map);
    std::string& slot = map.M[std::string(key)];
    // Wiped before the assignment, because a shorter new value would leave the tail of the old one
    // in the buffer.
    sodium_memzero(slot.data(), slot.size());
    slot.assign(value);
    SaveMap(FFolder, map);
    // Raised only after the save, still under the lock; when SaveMap throws, the count stays as it
    // was.
    ++SecretsCtx().Changes;
}

std::optional<std::string> TSecretStore::Get(std::string_view key) const {
    TStoreLock lock(FFolder, false);
    TWipedMap map;
    LoadMap(FFolder, map);
    const auto it = map.M.find(std::string(key));
    if (it == map.M.end())
        return std::nullopt;
    return it->second;
}

bool TSecretStore::Remove(std::string_view key) {
    TStoreLock lock(FFolder, true);
    TWipedMap map;
    LoadMap(FFolder, map);
    const auto it = map.M.find(std::string(key));
    // Nothing is saved or counted for an unknown key, though the write lock has already made the
    // folder and the lock file.
    if (it == map.M.end())
        return false;
    sodium_memzero(it->second.data(), it->second.size());
    map.M.erase(it);
    SaveMap(FFolder, map);
    ++SecretsCtx().Changes;
    return true;
}

std::string TSecretStore::Seal(std::string_view value) {
    // The write lock is needed because LoadKey may have to create the key.
    TStoreLock lock(FFolder, true);
    TSecureBytes key;
    LoadKey(FFolder, true, key);
    // An 8-byte value gives 24 + 16 + 8 = 48 bytes. They are binary and may contain zeros, so the
    // caller must keep the full length.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + value.size(), '\0');
    auto* nonce = reinterpret_cast<uint8_t*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const uint8_t*>(value.data()),
                          value.size(), nonce, key.V().data());
    return out;
}

std::optional<std::string> TSecretStore::Open(std::string_view sealed) const {
    // Keeps the subtractions below from wrapping. Open turns 48 bytes into a box of 24 and a plain
    // text of 8.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    TStoreLock lock(FFolder, false);
    TSecureBytes key;
    // Without a key nothing can have been sealed under it, so this is no error; a key file with
    // wrong rights or length still raises.
    if (!LoadKey(FFolder, false, key))
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const uint8_t*>(sealed.data());
    const size_t box = sealed.size() - crypto_secretbox_NONCEBYTES;
    std::string plain(box - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES, box,
                                   nonce, key.V().data()) != 0)
        return std::nullopt;
    return plain;
}

// "/home/u/.config" gives "/home/u/.config/tarvo/secrets". An empty folder stays empty, and PathIn
// refuses it at the first use of the store.
std::string SecretsFolderIn(const std::string& configDir) {
    return configDir.empty() ? configDir : IncludeTrailingPathDelimiter(configDir) + "tarvo/secrets";
}

// Destroys the previous store, so references obtained from Secrets before are no longer valid.
void SetSecretsFolder(std::string folder) {
    SecretsCtx().Store = std::make_unique<TSecretStore>(std::move(folder));
}

TSecretStore& Secrets() {
    auto& store = SecretsCtx().Store;
    if (!store)
        store = std::make_unique<TSecretStore>(DefaultFolder());
    return *store;
}

} // namespace tarvo::platform
