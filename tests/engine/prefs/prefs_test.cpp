// The preference store: kinds, damaged files, and saves that survive the process being
// killed at any moment.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Each test works in a new folder of its own, so no test sees a file left by another. The helpers
// all go through dir_, and the store under test writes prefs.json there.
class PrefsTest : public test::EngineTest {
protected:
    std::string dir_;
    void SetUp() override {
        EngineTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "lumo-prefs-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string, and dir_ can be taken
        // from tmpl only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // With an error_code, remove_all reports a failure through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File() const { return dir_ + "/prefs.json"; }
    void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string Read() const {
        std::string text;
        ReadFile(File(), text);
        return text;
    }
    // Clearing before opening makes the checks that follow test what the file holds, not what the
    // earlier store still had in memory.
    static void Reopen(const std::string& dir) {
        Prefs::Clear();
        Prefs::Open(dir);
    }
};

TEST_F(PrefsTest, KeepsEachKindAcrossASaveAndAReadAsAnotherKindGivesTheDefault) {
    Prefs::Open(dir_);
    Prefs::SetInt("TestCoins", 1250);
    Prefs::SetFloat("MusicVolume", 0.35f);
    Prefs::SetString("name", "金币 \"quoted\"\nline");
    // JSON has no number for NaN, so the store has to replace it. The default of 9 asked for below
    // tells a stored 0 from a missing key.
    Prefs::SetFloat("broken", std::nanf(""));
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    ASSERT_TRUE(Prefs::Save());
    Reopen(dir_);

    EXPECT_EQ(Prefs::GetInt("TestCoins"), 1250);
    // Compared without a tolerance: the float must come back from the text of the file bit for
    // bit.
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.35f);
    EXPECT_EQ(Prefs::GetString("name"), "金币 \"quoted\"\nline");
    EXPECT_EQ(Prefs::GetFloat("broken", 9), 0.0f);  // not a number is stored as 0
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::KindOf("TestCoins"), "int");
    EXPECT_EQ(Prefs::KindOf("MusicVolume"), "float");
    EXPECT_EQ(Prefs::KindOf("name"), "text");

    // Kinds are not converted, even where it would be easy: 1250 would fit a float, yet the caller
    // gets its default of -1.
    EXPECT_EQ(Prefs::GetFloat("TestCoins", -1), -1);
    EXPECT_EQ(Prefs::GetString("TestCoins", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("MusicVolume", -1), -1);
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    Prefs::SetString("TestCoins", "now text");  // a key holds one kind at a time
    EXPECT_EQ(Prefs::GetInt("TestCoins", -1), -1);
}

TEST_F(PrefsTest, BadTextBytesDoNotFailTheSave) {
    Prefs::Open(dir_);
    // The bytes 0xff and 0xfe never occur in UTF-8. Only the "ok" prefix is checked after loading,
    // which leaves open what the store puts in their place.
    Prefs::SetString("bytes", std::string("ok\xff\xfe", 4));
    Prefs::SetInt("coins", 3);
    ASSERT_TRUE(Prefs::Save());
    Reopen(dir_);
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
    EXPECT_EQ(Prefs::GetString("bytes").substr(0, 2), "ok");
}

TEST_F(PrefsTest, DamagedFileGivesDefaultsAndOneLogLine) {
    Prefs::Open(dir_);
    Prefs::SetInt("coins", 500);
    Prefs::SetString("tempLevelId", "3");
    Prefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    std::string good = Read();
    struct Case { const char* name; std::string text; };
    // The cases run from damaged bytes, through valid JSON of the wrong shape, to the right shape
    // with a value that does not fit: 99999999999 is above the 32-bit limit of 2147483647, and
    // 1e300 is above the largest float, about 3.4e38. The binary case passes its length because
    // its first byte is NUL.
    std::vector<Case> cases = {
        {"empty", ""},
        {"cut after one byte", good.substr(0, 1)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"not JSON", "coins=500"},
        {"binary", std::string("\0\x01\x02\xff", 4)},
        {"an array", "[1, 2, 3]"},
        {"no values", R"({"version": 1})"},
        {"values not an object", R"({"version": 1, "values": [1]})"},
        {"bare number entry", R"({"values": {"coins": 5}})"},
        {"int holding text", R"({"values": {"coins": {"int": "500"}}})"},
        {"unknown kind", R"({"values": {"coins": {"long": 500}}})"},
        {"two kinds", R"({"values": {"coins": {"int": 1, "float": 2}}})"},
        {"int out of range", R"({"values": {"coins": {"int": 99999999999}}})"},
        {"float out of range", R"({"values": {"volume": {"float": 1e300}}})"},
        {"text holding a number", R"({"values": {"name": {"text": 5}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // Made anew for each case and before the reopen, so the count below covers the load of
        // this one file.
        LogCapture cap;
        Reopen(dir_);
        EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
        // One bad entry costs the whole file: no key is kept from a file that was found damaged.
        EXPECT_TRUE(Prefs::Keys().empty());
        EXPECT_EQ(cap.Count("damaged"), 1);
        EXPECT_TRUE(fs::exists(File() + ".damaged"));  // kept for a look, out of the way
        EXPECT_FALSE(fs::exists(File()));
        // The store works on: the next save writes a good file.
        Prefs::SetInt("coins", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen(dir_);
        EXPECT_EQ(Prefs::GetInt("coins"), 1);
    }
}

// A file that is there but cannot be read is not a first run: saving defaults over it
// would lose the player's progress. (Tests run as root, which reads any file whatever its
// mode, so the faults are a folder in the file's place and a process out of file handles.)
TEST_F(PrefsTest, FileThatCannotBeReadIsLoggedAndNeverSavedOver) {
    struct Case {
        const char* name;
        std::function<void()> make;     // puts the unreadable thing in place
        std::function<void()> open;     // opens the store the way that fails
        std::string error;
    };
    auto outOfHandles = [this] {
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
        int lowest = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(lowest, 0);
        ::close(lowest);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowest);  // every further open fails with EMFILE
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        Reopen(dir_);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    };
    const Case cases[] = {
        {"a folder in place of the file", [this] { fs::create_directory(File()); std::ofstream(File() + "/keep") << "x"; },
         [this] { Reopen(dir_); }, std::strerror(EISDIR)},
        {"out of file handles", [this] { Write(R"({"version": 1, "values": {"coins": {"int": 500}}})"); },
         outOfHandles, std::strerror(EMFILE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File());
        c.make();
        auto before = fs::is_directory(File()) ? std::string("folder") : Read();
        LogCapture cap;
        c.open();
        EXPECT_EQ(cap.Count("Cannot read preference file " + File() + " (" + c.error + ")"), 1);
        EXPECT_TRUE(Prefs::Keys().empty());  // the game goes on with defaults
        Prefs::SetInt("coins", 1);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(cap.Count("Not saving over preference file"), 1);  // once, not on every change
        EXPECT_EQ(Prefs::GetInt("coins"), 1);
        EXPECT_EQ(fs::is_directory(File()) ? std::string("folder") : Read(), before);
        EXPECT_FALSE(fs::exists(File() + ".damaged"));
        EXPECT_FALSE(fs::exists(File() + ".tmp"));
    }
    // Once the file reads again, the store is back to normal.
    Reopen(dir_);
    EXPECT_EQ(Prefs::GetInt("coins"), 500);
    Prefs::SetInt("coins", 2);
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, DamagedFilesKeepEveryEarlierCopyAndAFailedMoveIsNoMove) {
    Write("first damage");
    Reopen(dir_);
    Write("second damage");
    LogCapture cap;
    Reopen(dir_);
    EXPECT_TRUE(cap.Contains("moved to " + File() + ".damaged.1"));
    std::string first, second;
    ReadFile(File() + ".damaged", first);
    ReadFile(File() + ".damaged.1", second);
    EXPECT_EQ(first, "first damage");
    EXPECT_EQ(second, "second damage");

    // A folder deep enough that prefs.json opens but prefs.json.damaged is past the
    // longest path the system takes: the move fails, the file stays, nothing saves over it.
    std::string deep = dir_;
    while (deep.size() + 1 + 200 + std::string("/prefs.json").size() < 4090) deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(4090 - deep.size() - 1 - std::string("/prefs.json").size(), 'e');
    ASSERT_TRUE(fs::create_directories(deep));
    std::string path = deep + "/prefs.json";
    ASSERT_EQ(path.size(), 4090u);
    std::ofstream(path) << "damaged";
    cap.Clear();
    Reopen(deep);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].find("is damaged (not JSON) and could not be moved to"), std::string::npos) << cap.Lines()[0];
    EXPECT_NE(cap.Lines()[0].find(std::strerror(ENAMETOOLONG)), std::string::npos) << cap.Lines()[0];
    EXPECT_FALSE(Prefs::Save());
    std::string kept;
    ReadFile(path, kept);
    EXPECT_EQ(kept, "damaged");
}

TEST_F(PrefsTest, FailedSaveIsReportedAndMemoryKeepsTheValues) {
    std::ofstream(dir_ + "/file") << "x";
    LogCapture cap;
    Prefs::Open(dir_ + "/file/sub");  // cannot be a folder
    Prefs::SetInt("coins", 5);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(cap.Contains(std::string("Cannot write preference file ") + dir_ + "/file/sub/prefs.json.tmp (" +
                             std::strerror(ENOTDIR) + ")"));
    EXPECT_EQ(Prefs::GetInt("coins"), 5);

    Prefs::Clear();
    Prefs::Open("");  // memory only
    Prefs::SetInt("coins", 6);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), "");
}

// Values that belong together: the saves asked for under a batch (nested ones too) reach
// the file as one write when the outermost batch ends, and not before.
TEST_F(PrefsTest, SavesUnderABatchBecomeOneWriteAtItsEnd) {
    Prefs::Open(dir_);
    Prefs::SetInt("coins", 1);
    ASSERT_TRUE(Prefs::Save());
    int writes = Prefs::FileWritesForTests();
    {
        Prefs::Batch outer;
        Prefs::SetInt("coins", 201);
        EXPECT_TRUE(Prefs::Save());
        {
            Prefs::Batch inner;
            Prefs::SetInt("day0", 2);
            EXPECT_TRUE(Prefs::Save());
        }
        EXPECT_EQ(Prefs::FileWritesForTests(), writes);
        EXPECT_EQ(Read().find("day0"), std::string::npos);
    }
    EXPECT_EQ(Prefs::FileWritesForTests(), writes + 1);
    Reopen(dir_);
    EXPECT_EQ(Prefs::GetInt("coins"), 201);
    EXPECT_EQ(Prefs::GetInt("day0"), 2);
    // A batch in which nothing asked for a save writes nothing.
    writes = Prefs::FileWritesForTests();
    { Prefs::Batch idle; }
    EXPECT_EQ(Prefs::FileWritesForTests(), writes);
}

// Text that can be worked out again from n alone: for 27 it is 8192 times 'b' followed by "27". A
// file that was cut short or mixed from two saves would not match it.
std::string Payload(int n) { return std::string(8192, char('a' + n % 26)) + std::to_string(n); }

// A child process saves in a loop and reports each successful save through a pipe; it is
// killed at a random moment. The file must then load and hold the last reported value (or
// the one after it, when the kill fell between the save and the report).
TEST_F(PrefsTest, SurvivesBeingKilledAtAnyMoment) {
    constexpr int kRounds = 120;
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> pause(0, 12000);  // microseconds
    int expected = 0, killedMidSave = 0, roundsThatSaved = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        fs::remove(File() + ".tmp");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            alarm(10);  // never outlives a parent that stopped caring
            Prefs::Open(dir_);
            int n = Prefs::GetInt("counter", 0);
            for (;;) {
                ++n;
                Prefs::SetInt("counter", n);
                Prefs::SetString("payload", Payload(n));
                Prefs::SetFloat("half", float(n) * 0.5f);
                if (Prefs::Save() && write(fds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(fds[1]);
        // The kill waits for the child's first save, so every round writes the file over at
        // least once however slow the machine (a sanitizer build, a busy CI), then falls at
        // a random moment of the saves that follow.
        int n = 0, reported = expected;
        if (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        usleep(useconds_t(pause(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);
        killedMidSave += fs::exists(File() + ".tmp");

        LogCapture cap;
        Reopen(dir_);
        EXPECT_EQ(cap.Count("damaged"), 0);
        int got = Prefs::GetInt("counter", 0);  // no file yet when the first child died early
        EXPECT_TRUE(got == reported || got == reported + 1) << "file " << got << ", child reported " << reported;
        EXPECT_EQ(Prefs::GetString("payload"), got > 0 ? Payload(got) : "");
        EXPECT_EQ(Prefs::GetFloat("half"), float(got) * 0.5f);
        roundsThatSaved += got > expected;
        expected = std::max(got, 0);
        if (HasFailure()) break;
    }
    // Kills fell both after saves and in the middle of writing one.
    EXPECT_GE(roundsThatSaved, 10);
    EXPECT_GE(killedMidSave, 10);
    RecordProperty("rounds_that_saved", roundsThatSaved);
    RecordProperty("killed_mid_save", killedMidSave);
    RecordProperty("saves", expected);
}

}  // namespace
}  // namespace lumo
