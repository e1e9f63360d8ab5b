/*
 * Puts secrets into a store under a temporary folder and checks what can be read back, what the
 * files on disk reveal and when the store refuses. The folder holds a key file and a data file,
 * and a second store object over it can open what the first one wrote. Absent entries and sealed
 * texts that do not open give an empty optional, while a damaged data file, a key with loose
 * permissions or an unusable folder throws ESecretError.
 */
#include "platform/Secrets.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvo::platform;

namespace {

class SecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-secrets-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Root = pattern;
        // The subfolder is only named here, not created: the store makes it itself, which lets a
        // test check the mode it gets.
        Folder = Root + "/store";
    }
    void TearDown() override { std::system(("rm -rf '" + Root + "'").c_str()); }

    std::string FileText(const std::string& name) const {
        return tarvo::test::ReadTestFile(Folder + "/" + name);
    }
    // The mask drops the file type bits from st_mode and leaves the permissions.
    unsigned ModeOf(const std::string& path) const {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }

    std::string Root, Folder;
};

} // namespace

TEST_F(SecretsTest, PutGetRemove) {
    TSecretStore s(Folder);
    EXPECT_FALSE(s.Get("a").has_value()) << "an empty store";
    s.Put("a", "heslo-1");
    // The explicit length keeps the zero byte inside the value; a plain literal would end at "x".
    s.Put("b", std::string("x\0y", 3));
    s.Put("a", "heslo-2");
    EXPECT_EQ(s.Get("a").value(), "heslo-2");
    EXPECT_EQ(s.Get("b").value(), std::string("x\0y", 3));
    EXPECT_EQ(TSecretStore(Folder).Get("a").value(), "heslo-2") << "another object over the same folder";
    EXPECT_TRUE(s.Remove("a"));
    EXPECT_FALSE(s.Remove("a"));
    EXPECT_FALSE(s.Get("a").has_value());
    EXPECT_TRUE(s.Get("b").has_value());
}

// A store with no folder, or one that would move with the working folder, writes and reads nothing.
TEST_F(SecretsTest, AStoreWithoutAnAbsoluteFolderIsRefused) {
    for (const char* folder : {"", "rel/x"}) {
        TSecretStore s(folder);
        // The operations are wrapped in std::function because a braced list needs one common type
        // and each lambda has its own.
        for (const auto& use : {std::function<void()>([&] { s.Put("a", "heslo"); }),
                                std::function<void()>([&] { (void)s.Get("a"); }),
                                std::function<void()>([&] { (void)s.Remove("a"); })}) {
            try {
                use();
                ADD_FAILURE() << "'" << folder << "' taken";
            } catch (const ESecretError& e) {
                EXPECT_STREQ(e.what(), "Složka úložiště hesel není určena") << folder;
            }
        }
    }
    EXPECT_FALSE(std::filesystem::exists("rel")) << "nothing made in the working folder";
    // No configuration folder gives an empty path, which the store refuses as shown above, and not
    // a path relative to the working folder.
    EXPECT_EQ(SecretsFolderIn(""), "");
    EXPECT_EQ(SecretsFolderIn("/home/u/.config/"), "/home/u/.config/tarvo/secrets");
}

TEST_F(SecretsTest, NothingInClearAndPrivateModes) {
    TSecretStore s(Folder);
    s.Put("drawing:alias", "TajneHeslo42");
    const std::string stored = FileText("secrets.bin");
    EXPECT_EQ(stored.find("TajneHeslo42"), std::string::npos);
    EXPECT_EQ(stored.find("drawing:alias"), std::string::npos) << "keys are sealed too";
    EXPECT_EQ(ModeOf(Folder), 0700u);
    EXPECT_EQ(ModeOf(Folder + "/secrets.key"), 0600u);
    EXPECT_EQ(ModeOf(Folder + "/secrets.bin"), 0600u);
    // Key and value are the same as before, so any difference in the file comes from the sealing
    // alone.
    s.Put("drawing:alias", "TajneHeslo42");
    EXPECT_NE(FileText("secrets.bin"), stored) << "a fresh nonce for every write";
}

TEST_F(SecretsTest, SealedValuesOpenOnlyUnderTheirKeyAndUnchanged) {
    TSecretStore s(Folder);
    // Opening with no key gives an empty result and does not throw. The Seal below creates the key
    // and keeps it in the folder, where a second store object finds it.
    EXPECT_FALSE(s.Open(std::string(60, 'x')).has_value()) << "no key yet";
    const std::string sealed = s.Seal("Heslo-ž");
    EXPECT_EQ(sealed.find("Heslo"), std::string::npos);
    EXPECT_NE(s.Seal("Heslo-ž"), sealed) << "a fresh nonce";
    EXPECT_EQ(TSecretStore(Folder).Open(sealed).value(), "Heslo-ž");
    // An empty text can be sealed too; it opens to a present but empty value, unlike a failure.
    EXPECT_EQ(s.Open(s.Seal("")).value(), "");
    // The first, middle and last byte are altered in turn, as a change anywhere has to be noticed.
    // Flipping one bit guarantees that the byte differs.
    for (size_t i : {size_t(0), sealed.size() / 2, sealed.size() - 1}) {
        std::string t = sealed;
        t[i] ^= 1;
        EXPECT_FALSE(s.Open(t).has_value()) << "altered byte " << i;
    }
    EXPECT_FALSE(s.Open(sealed.substr(0, 20)).has_value()) << "shorter than a nonce and a tag";
    EXPECT_FALSE(TSecretStore(Root + "/other").Open(sealed).has_value()) << "another user's key";
}

TEST_F(SecretsTest, RefusesDamageAndUnsafeKey) {
    TSecretStore s(Folder);
    s.Put("k", "v");
    std::string bin = FileText("secrets.bin");
    // Damage must throw and not look like a missing entry, or a caller could take the store for
    // empty and write over it.
    bin[bin.size() - 1] ^= 1;
    std::ofstream(Folder + "/secrets.bin", std::ios::binary) << bin;
    EXPECT_THROW(s.Get("k"), ESecretError);
    EXPECT_THROW(s.Put("k", "w"), ESecretError) << "a damaged store is not overwritten";

    // Without the damaged file Put starts a new one, so the refusal below can come only from the
    // mode of the key file.
    std::remove((Folder + "/secrets.bin").c_str());
    s.Put("k", "v");
    // Mode 0644 lets the group and others read the key.
    chmod((Folder + "/secrets.key").c_str(), 0644);
    EXPECT_THROW(s.Get("k"), ESecretError);
}

// Two processes store 40 entries each in the same data file, under names that do not overlap. If
// one could write between the other's read and write, entries would vanish, so the final count has
// to be the full 80.
TEST_F(SecretsTest, ConcurrentProgramInstancesKeepEveryWrite) {
    constexpr int PerProcess = 40;
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            try {
                TSecretStore mine(Folder);
                for (int i = 0; i < PerProcess; ++i)
                    mine.Put("p" + std::to_string(w) + ":" + std::to_string(i), "v" + std::to_string(i));
            } catch (...) {
                failed = 1;
            }
            // The child must end here on every path, hence also the catch-all above. Otherwise it
            // would go on with the loop, fork again and finally delete the folder that the parent
            // still needs. _exit also skips the exit handlers copied from the parent.
            _exit(failed);
        }
    }
    for (pid_t pid : writers) {
        int status = 0;
        // Both writers have to finish before the count below starts. A child killed by a signal
        // fails the WIFEXITED test.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TSecretStore s(Folder);
    int kept = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < PerProcess; ++i)
            kept += s.Get("p" + std::to_string(w) + ":" + std::to_string(i)) == "v" + std::to_string(i);
    EXPECT_EQ(kept, 2 * PerProcess);
}
