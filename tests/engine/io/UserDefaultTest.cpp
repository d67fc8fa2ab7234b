/*
 * Tests the settings store, UserDefault, on real SQLite files: values across close and reopen,
 * other connections and processes, killed writers, damaged or foreign files, and files with
 * restricted permissions. Most tests open a store by path with openAt, while those about the
 * shared instance first point DataFolder at the test's folder. Checks that may block, or that need
 * real file permissions, run in a forked child which reports the first failed step as its exit
 * status. The captured log is part of the result: ordinary use leaves it empty, and a store moved
 * aside adds one line. The last fixture covers how DataFolder picks the folder the store lives in.
 */
#include "engine/io/UserDefault.h"

#include "engine/io/DataFolder.h"
#include "engine/io/SaveFile.h"
#include "support/LogCapture.h"
#include "support/StepKiller.h"
#include "support/StoreLeafPages.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::DataFolder;
using engine::Log;
using engine::UserDefault;

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that need to tell them apart check for existence themselves.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file and writes by length, so NUL bytes inside the content are kept. The
// stream closes on return, and whoever opens the file next sees all of it.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The same size and seed give the same bytes on each run, because the standard fixes the output of
// mt19937. A failing case can therefore be repeated.
std::string makeGarbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Moved-aside store files (without their -wal/-shm companions), by name.
std::map<std::string, std::string> readMovedAsideFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Companions carry the same "damaged-" prefix as the file they belong to; counting them
        // would make one moved store look like several.
        bool isCompanion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("settings.sqlite3.damaged-") && !isCompanion)
            files[name] = readFile(entry.path());
    }
    return files;
}

// Reads until `size` bytes arrived, the writer closed, or the deadline passed.
bool readWithDeadline(int descriptor, void* buffer, size_t size,
                      std::chrono::steady_clock::time_point deadline) {
    char* cursor = static_cast<char*>(buffer);
    while (size > 0) {
        // The time left is worked out anew on each pass, so data that trickles in cannot stretch
        // the total wait beyond the deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd waiting{descriptor, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        // A pipe may hand over fewer bytes than asked for, hence the loop. Zero means the writer
        // closed its end; on that or an error the buffer may be partly filled and must not be
        // used.
        ssize_t got = read(descriptor, cursor, size);
        if (got <= 0)
            return false;
        cursor += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// A connection of its own, as another program (the host activity, the sqlite3 shell) would have.
class OtherConnection {
public:
    explicit OtherConnection(const std::string& path) {
        sqlite3_open(path.c_str(), &database);
        // Waits up to two seconds for a lock held by the store under test before run returns an
        // error.
        sqlite3_busy_timeout(database, 2000);
    }
    ~OtherConnection() { sqlite3_close(database); }
    // Takes several statements separated by semicolons; SQLite stops at the first that fails and
    // returns its code.
    int run(const std::string& sql) { return sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* database = nullptr;
};

// Runs `body` in a child process (as the unprivileged user "nobody" when asked and this process is
// root), so that a check which would block or needs real file permissions cannot hang or fool the test.
// The child's exit status: 0 when every step held, else the number of the first step that failed; -1
// when the child could not become "nobody".
int runInChild(const std::function<int()>& body, bool asUnprivileged = false) {
    // A failed fork returns -2, which the callers do not take for the -1 that means skip, so it
    // shows as a failure.
    pid_t child = fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        // A check that blocks shows as a failed test, not a hung one.
        alarm(20);
        // The group has to change first: once setuid has given up root, the process may no longer
        // change its group. A parent that is not root runs the body under its own user.
        if (asUnprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(255);
        // _exit ends the child without unwinding the fixture it copied from the parent, so the
        // child does not delete the temporary folder or run the rest of the test program. Only the
        // low eight bits reach the parent, so step numbers must stay small and below 255.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal is reported as 128 plus the signal's number. The alarm, SIGALRM,
    // is 14 on Linux and gives 142, well away from the step numbers the bodies use.
    if (!WIFEXITED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// A fresh folder per test and the store's log lines captured.
class UserDefaultTest : public ::testing::Test {
protected:
    // Closes the shared store while its folder still exists, since the members that own the folder
    // are destroyed after TearDown. The next getInstance then opens a store afresh.
    void TearDown() override {
        UserDefault::destroyInstance();
        DataFolder::setOverride("");
    }

    std::string getStorePath() const { return (folder / "settings.sqlite3").string(); }

    // Runs body in a child as the unprivileged player "nobody", who owns the test's folder and the
    // data folder's store there (see runInChild for the result).
    int runAsPlayer(const std::function<int()>& body) {
        // Giving files to another user normally takes root. The -1 here equals runInChild's answer
        // for a failed change of user, so callers skip the test in both cases.
        if (chown(folder.c_str(), 65534, 65534) != 0)
            return -1;
        // Set before the fork so that the child inherits it; an override set in the child would
        // not reach the parent either.
        DataFolder::setOverride(folder.string());
        return runInChild(body, true);
    }

    // An empty folder with only the store file holding these bytes, and no log lines yet.
    void startWithStoreFile(const std::string& content) {
        // Removing the folder also clears companions and moved-aside files of the previous case,
        // which would otherwise be counted in the next one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.clear();
        writeFile(getStorePath(), content);
    }

    // The folder path is taken from temporaryFolder, so the two must stay in this order.
    testing_support::TemporaryFolder temporaryFolder{"orvanta-store"};
    fs::path folder = temporaryFolder.getPath();
    testing_support::LogCapture log;
};

// One key with its value; isText chooses whether text or number counts, and the other field is
// ignored.
struct StoredValue {
    const char* key;
    bool isText;
    int number;
    std::string text;
};

// Keys and values chosen for trouble: both ends of int, text with quotes and SQL in it, an empty
// text, an empty key, and 20000 characters, more than one 4096-byte page can hold.
std::vector<StoredValue> getValueCases() {
    std::string longText;
    for (int i = 0; i < 20000; ++i)
        longText += static_cast<char>('a' + i % 26);
    return {
        {"zero", false, 0, ""},
        {"negative", false, -42, ""},
        {"largest", false, INT_MAX, ""},
        {"smallest", false, INT_MIN, ""},
        {"empty text", true, 0, ""},
        {"japanese", true, 0, "世界線を動かすアイドル"},
        {"punctuation", true, 0, "it's \"quoted\" @user == 'x'; DROP TABLE settings; --"},
        {"long", true, 0, longText},
        {"キー with 'quotes' @ ==", true, 0, "key text is not escaped either"},
        {"", false, 7, ""},
    };
}

TEST_F(UserDefaultTest, EveryValueKindSurvivesCloseAndReopen) {
    const std::vector<StoredValue> cases = getValueCases();
    {
        // The inner scope closes this store, so the checks below read from the file and not from
        // anything the first object kept.
        auto store = UserDefault::openAt(getStorePath());
        for (const StoredValue& value : cases) {
            if (value.isText)
                store->setStringForKey(value.key, value.text);
            else
                store->setIntegerForKey(value.key, value.number);
        }
    }

    auto store = UserDefault::openAt(getStorePath());
    // The fallbacks 12345 and "default" appear among none of the stored values, so a lost value
    // cannot pass as found. For the empty text this also separates an empty value from a missing
    // key.
    for (const StoredValue& value : cases) {
        SCOPED_TRACE(value.key);
        EXPECT_TRUE(store->hasKey(value.key));
        if (value.isText)
            EXPECT_EQ(store->getStringForKey(value.key, "default"), value.text);
        else
            EXPECT_EQ(store->getIntegerForKey(value.key, 12345), value.number);
    }
    EXPECT_TRUE(log.getLines().empty());
}

// The web page copies the whole folder after each commit: with the rollback journal a store that was
// WAL before leaves one file behind it, which holds every value, the ones from the WAL days included.
TEST_F(UserDefaultTest, TheRollbackJournalLeavesTheStoreInOneFileThatHoldsEveryValue) {
    {
        auto store = UserDefault::openAt(getStorePath());
        store->setIntegerForKey("coins", 5);
        // Makes sure the store really starts in WAL mode; otherwise the switch below would have
        // nothing to convert.
        ASSERT_TRUE(fs::exists(getStorePath() + "-wal"));
    }
    // The choice is static and takes effect for stores opened after it, so the first store has to
    // be closed before this point.
    UserDefault::setRollbackJournal(true);
    {
        auto store = UserDefault::openAt(getStorePath());
        store->setIntegerForKey("fuel", 220);
        store->setStringForKey("name", "かえで");
        for (const char* companion : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(getStorePath() + companion)) << companion;
        // Its commits write the file itself, and are its own: the store is not taken as replaced.
        EXPECT_EQ(store->checkFileFate(), UserDefault::FileFate::kept);
    }
    // Turned back because the setting outlives the test and would change the journal mode of later
    // ones. The reopen that follows also shows that the values survive the way back to WAL.
    UserDefault::setRollbackJournal(false);
    auto store = UserDefault::openAt(getStorePath());
    EXPECT_EQ(store->getIntegerForKey("coins"), 5);
    EXPECT_EQ(store->getIntegerForKey("fuel"), 220);
    EXPECT_EQ(store->getStringForKey("name"), "かえで");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(UserDefaultTest, ValueOfTheOtherKindReadsAsMissing) {
    auto store = UserDefault::openAt(getStorePath());
    for (const StoredValue& value : getValueCases()) {
        SCOPED_TRACE(value.key);
        if (value.isText) {
            store->setStringForKey(value.key, value.text);
            EXPECT_EQ(store->getIntegerForKey(value.key, 12345), 12345);
        } else {
            store->setIntegerForKey(value.key, value.number);
            EXPECT_EQ(store->getStringForKey(value.key, "default"), "default");
        }
    }

    // A key rewritten with the other kind holds only the new kind.
    store->setIntegerForKey("switch", 5);
    store->setStringForKey("switch", "5");
    // The text "5" is not converted to a number: the kind last written decides which getter finds
    // the value.
    EXPECT_EQ(store->getIntegerForKey("switch", -1), -1);
    EXPECT_EQ(store->getStringForKey("switch"), "5");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(UserDefaultTest, IntegerOutsideIntRangeWrittenByAnotherProgramReadsAsMissing) {
    auto store = UserDefault::openAt(getStorePath());
    OtherConnection other(getStorePath());
    // 4294967296 is 2 to the 32nd, whose low 32 bits are zero, so a plain cast to int would give
    // 0. Getting the fallback 3 shows that the range is checked. The real 1.5 is likewise not
    // rounded to an integer.
    ASSERT_EQ(other.run("INSERT INTO settings VALUES ('big', 4294967296), ('real', 1.5)"), SQLITE_OK);
    EXPECT_EQ(store->getIntegerForKey("big", 3), 3);
    EXPECT_EQ(store->getIntegerForKey("real", 3), 3);
}

TEST_F(UserDefaultTest, DeleteRemovesOnlyThatKeyAcrossReopen) {
    {
        auto store = UserDefault::openAt(getStorePath());
        store->setIntegerForKey("kept", 1);
        store->setStringForKey("gone", "bye");
        // Deleting a key that exists and one that does not are both ordinary: the log has to stay
        // empty for either.
        store->deleteValueForKey("gone");
        store->deleteValueForKey("never written");
    }
    auto store = UserDefault::openAt(getStorePath());
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getStringForKey("gone", "default"), "default");
    EXPECT_EQ(store->getIntegerForKey("kept"), 1);
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(UserDefaultTest, KilledWriterLosesNoAcknowledgedWrite) {
    const int maxWrites = 5000;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each side closes the end it does not use. The parent's copy of the write end matters
        // most: while it stayed open, the parent would not see the end of the pipe after the
        // child's death.
        close(pipeEnds[0]);
        auto store = UserDefault::openAt(getStorePath());
        for (std::uint32_t i = 0; i < maxWrites; ++i) {
            // Each value can be worked out from its index alone, so the parent needs nothing but
            // the index to check it: index 2 is stored under "n2" as 2 * 7919 - 3 = 15835, and
            // index 3 under "s3" as "value 3".
            if (i % 2 == 0)
                store->setIntegerForKey("n" + std::to_string(i), static_cast<int>(i) * 7919 - 3);
            else
                store->setStringForKey("s" + std::to_string(i), "value " + std::to_string(i));
            // Sent only after the store's write has returned, so an index in the pipe is a promise
            // that the value was taken. Four bytes are far below the size up to which pipe writes
            // are atomic, so no index arrives torn.
            if (write(pipeEnds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                _exit(2);
        }
        // Leaves without running the store's destructor, so even a child that finishes all its
        // writes does not close the store in an orderly way.
        _exit(0);
    }
    close(pipeEnds[1]);

    // Kill after a random number of acknowledged writes, or after a second at most.
    std::mt19937 random(std::random_device{}());
    // The upper bound of 400 lies far below the 5000 writes, so the signal normally lands while
    // the child is still writing.
    const size_t killAfter = std::uniform_int_distribution<size_t>(20, 400)(random);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::vector<std::uint32_t> acknowledged;
    std::uint32_t index;
    while (acknowledged.size() < killAfter && readWithDeadline(pipeEnds[0], &index, sizeof index, deadline))
        acknowledged.push_back(index);
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child first means its end of the pipe is closed, so the drain below stops at the
    // end of the data and does not wait out its five seconds.
    waitpid(child, &status, 0);
    // Acknowledgements already in the pipe were sent after their write returned: they count too.
    const auto drainDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (readWithDeadline(pipeEnds[0], &index, sizeof index, drainDeadline))
        acknowledged.push_back(index);
    close(pipeEnds[0]);
    // Accepts a child that was killed or one that had already finished; an exit status of 2 would
    // mean that the pipe failed and the run proves nothing.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    ASSERT_FALSE(acknowledged.empty());

    auto store = UserDefault::openAt(getStorePath());
    std::vector<std::string> lost;
    for (std::uint32_t i : acknowledged) {
        bool isPresent =
            i % 2 == 0
                ? store->getIntegerForKey("n" + std::to_string(i), -1) == static_cast<int>(i) * 7919 - 3
                : store->getStringForKey("s" + std::to_string(i)) == "value " + std::to_string(i);
        if (!isPresent)
            lost.push_back(std::to_string(i));
    }
    // The message is built only when the check fails, so lost.front() is not reached while the
    // list is empty.
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << acknowledged.size()
                              << " acknowledged writes lost, first " << lost.front();
    EXPECT_TRUE(log.getLines().empty());
}

// One unusable store as it lies on disk; name only labels the case in a failure.
struct DamagedFile {
    const char* name;
    std::string content;
    std::string journal; // written as the -wal companion when not empty
};

TEST_F(UserDefaultTest, DamagedFileIsMovedAsideIntactAndAFreshStoreOpens) {
    // A real store whose table page is overwritten: the header is fine, the content is not.
    std::string damagedStore;
    {
        const std::string scratch = (folder / "scratch.sqlite3").string();
        {
            auto store = UserDefault::openAt(scratch);
            for (int i = 0; i < 300; ++i)
                store->setStringForKey("key " + std::to_string(i), std::string(40, 'v'));
        }
        damagedStore = readFile(scratch);
        // More than two pages are needed, so that replacing the second still leaves pages after
        // it.
        ASSERT_GT(damagedStore.size(), 8192u);
        std::string garbage = makeGarbage(4096, 3);
        // Offset 4096 is the start of the second page. The first page, with the file header, stays
        // whole, so the file still passes for SQLite at first glance.
        damagedStore.replace(4096, 4096, garbage);
        fs::remove(scratch);
    }
    const DamagedFile cases[] = {
        {"garbage bytes", makeGarbage(8192, 1), ""},
        {"text file", "coins=100\nname=Orvanta\n", ""},
        {"one byte", "x", ""},
        {"garbage with a journal beside it", makeGarbage(3000, 2), makeGarbage(5000, 4)},
        {"store with a damaged page", damagedStore, ""},
    };
    for (const DamagedFile& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        // Each case starts from an empty folder, because the number of moved-aside files is
        // checked below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.clear();
        writeFile(getStorePath(), damaged.content);
        if (!damaged.journal.empty())
            writeFile(getStorePath() + "-wal", damaged.journal);

        {
            auto store = UserDefault::openAt(getStorePath());
            EXPECT_TRUE(store->isPersistent());
            // The text file case contains "coins=100", but a file that is not a database
            // contributes no settings.
            EXPECT_FALSE(store->hasKey("coins"));
            store->setIntegerForKey("coins", 100);
        }
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find("damaged"), std::string::npos) << log.getLines()[0];

        std::map<std::string, std::string> movedAside = readMovedAsideFiles(folder);
        ASSERT_EQ(movedAside.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data, as
        // EXPECT_EQ would.
        EXPECT_TRUE(movedAside.begin()->second == damaged.content)
            << "moved-aside file differs from the original";
        EXPECT_NE(log.getLines()[0].find(movedAside.begin()->first), std::string::npos) << log.getLines()[0];
        if (!damaged.journal.empty()) {
            // The companion follows its store under the same new name plus "-wal", so the pair can
            // still be recognised as belonging together.
            EXPECT_TRUE(readFile(folder / (movedAside.begin()->first + "-wal")) == damaged.journal);
        }

        auto reopened = UserDefault::openAt(getStorePath());
        EXPECT_EQ(reopened->getIntegerForKey("coins"), 100);
        // The fresh store is sound, so reopening it must not add a second line.
        EXPECT_EQ(log.getLines().size(), 1u);
    }
}

// One bad page costs only the rows on it: the rest are read into the fresh store before the file is
// moved aside untouched, and the store says how many it took over.
TEST_F(UserDefaultTest, DamagedPageCostsOnlyTheRowsOnIt) {
    const std::string scratch = (folder / "scratch.sqlite3").string();
    std::map<std::string, std::string> written;
    {
        auto store = UserDefault::openAt(scratch);
        for (int i = 0; i < 300; ++i) {
            // Counting from 1000 gives each text key the same width, so they sort in the order of
            // i and spread evenly over the pages. Together with the integers this makes 600 rows.
            std::string key = "key " + std::to_string(1000 + i);
            written[key] = std::string(30, char('a' + i % 26)) + std::to_string(i);
            store->setStringForKey(key, written[key]);
            store->setIntegerForKey("number " + std::to_string(i), i * 7);
        }
    }
    const std::string intact = readFile(scratch);
    // As used below, first is a page number counted from 1 and second the number of rows on that
    // page.
    const std::vector<std::pair<int, int>> leaves = testing_support::readStoreLeafPages(scratch);
    // With fewer than three leaves, the first, middle and last cases would not be three different
    // pages.
    ASSERT_GE(leaves.size(), 3u);
    const struct {
        const char* name;
        std::pair<int, int> leaf;
    } cases[] = {
        {"the first leaf", leaves.front()},
        {"a leaf in the middle", leaves[leaves.size() / 2]},
        {"the last leaf", leaves.back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.clear();
        std::string damaged = intact;
        // Pages count from 1, so page 3 starts at byte (3 - 1) * 4096 = 8192. The page number is
        // also the seed, which gives each case its own garbage.
        damaged.replace(size_t(c.leaf.first - 1) * 4096, 4096, makeGarbage(4096, unsigned(c.leaf.first)));
        writeFile(getStorePath(), damaged);

        auto store = UserDefault::openAt(getStorePath());
        ASSERT_TRUE(store->isPersistent());
        // The 300 text and 300 integer rows less those on the ruined page: a leaf with 40 rows
        // leaves 560.
        const int expectedRows = int(written.size()) * 2 - c.leaf.second;
        EXPECT_EQ(store->getRecoveredRowCount(), expectedRows);
        int found = 0;
        // Counts what is really in the store, independently of the number it reports, and checks
        // each surviving value. Agreement with expectedRows shows that neither more nor fewer rows
        // came over than the damage allows.
        for (int i = 0; i < 300; ++i) {
            std::string key = "key " + std::to_string(1000 + i);
            if (store->hasKey(key)) {
                ++found;
                EXPECT_EQ(store->getStringForKey(key), written[key]) << key;
            }
            std::string number = "number " + std::to_string(i);
            if (store->hasKey(number)) {
                ++found;
                EXPECT_EQ(store->getIntegerForKey(number), i * 7) << number;
            }
        }
        EXPECT_EQ(found, expectedRows);
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find(std::to_string(expectedRows) + " of its settings"),
                  std::string::npos)
            << log.getLines()[0];
        std::map<std::string, std::string> movedAside = readMovedAsideFiles(folder);
        ASSERT_EQ(movedAside.size(), 1u);
        // The rows were copied out of the damaged file, yet the file itself must keep each byte,
        // the garbage page included.
        EXPECT_TRUE(movedAside.begin()->second == damaged) << "moved-aside file differs from the original";
    }
}

TEST_F(UserDefaultTest, MovingAsideNeverOverwritesAnEarlierMovedAsideFile) {
    // Files already holding the names of this second and the next two, as an earlier damaged store
    // moved aside at the same second would.
    std::map<std::string, std::string> expected;
    const std::time_t now = std::time(nullptr);
    // Names carry the local time to the second. Three of them are taken in advance so that a clock
    // moving on during the test still runs into an occupied name.
    for (int offset = 0; offset < 3; ++offset) {
        std::time_t moment = now + offset;
        std::tm local{};
        localtime_r(&moment, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string name = std::string("settings.sqlite3.damaged-") + stamp;
        expected[name] = "earlier damaged store " + std::to_string(offset);
        writeFile(folder / name, expected[name]);
    }

    // A set, because the moved-aside files are compared by content below and their order by name
    // says nothing here.
    std::set<std::string> damagedContents = {makeGarbage(2048, 10), "not a store either"};
    for (const std::string& content : damagedContents) {
        log.clear();
        // The store opened on the previous turn is already closed, so this overwrites the fresh
        // file it left and makes it a damaged one again.
        writeFile(getStorePath(), content);
        auto store = UserDefault::openAt(getStorePath());
        EXPECT_EQ(log.getLines().size(), 1u);
    }

    std::map<std::string, std::string> movedAside = readMovedAsideFiles(folder);
    // Three earlier files plus two new ones make five; an overwritten file would lower the count.
    ASSERT_EQ(movedAside.size(), expected.size() + damagedContents.size());
    std::set<std::string> newlyMoved;
    for (const auto& [name, content] : movedAside) {
        // Names from the prepared list must still hold their own text. Whatever else is there has
        // to be the two damaged stores, collected for the comparison at the end.
        if (expected.count(name)) {
            EXPECT_EQ(content, expected[name]) << name << " was overwritten";
        } else {
            newlyMoved.insert(content);
        }
    }
    EXPECT_TRUE(newlyMoved == damagedContents);
}

TEST_F(UserDefaultTest, UnopenableFileKeepsValuesInMemoryForTheProcess) {
    // A path that runs through a regular file cannot be opened by any user, so the case works for
    // root too, whom file permissions would not stop.
    writeFile(folder / "plain-file", "x");
    const std::string path = (folder / "plain-file" / "settings.sqlite3").string();
    {
        auto store = UserDefault::openAt(path);
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(log.getLines().size(), 1u);
        EXPECT_EQ(store->getIntegerForKey("coins", 9), 9);
        store->setIntegerForKey("coins", 10);
        store->setStringForKey("name", "Mika");
        // With no file behind the store, a checkpoint has nothing to do; it must neither lose the
        // values nor add a log line.
        store->checkpoint();
        EXPECT_EQ(store->getIntegerForKey("coins"), 10);
        EXPECT_EQ(store->getStringForKey("name"), "Mika");
        EXPECT_EQ(log.getLines().size(), 1u);
    }
    // The values belong to that one store object: a second store on the same path starts empty.
    auto reopened = UserDefault::openAt(path);
    EXPECT_FALSE(reopened->hasKey("coins"));
}

TEST_F(UserDefaultTest, WriteByAnotherConnectionIsSeenOnTheNextRead) {
    auto store = UserDefault::openAt(getStorePath());
    store->setIntegerForKey("coins", 5);
    // Both a found and a missing key are read before the other connection writes. A store that
    // kept either answer for itself would return it again below and fail.
    ASSERT_EQ(store->getIntegerForKey("coins"), 5);
    ASSERT_FALSE(store->hasKey("name"));

    OtherConnection other(getStorePath());
    ASSERT_EQ(other.run("UPDATE settings SET value = 9 WHERE key = 'coins'"), SQLITE_OK);
    ASSERT_EQ(other.run("INSERT INTO settings VALUES ('name', 'Mika')"), SQLITE_OK);
    EXPECT_EQ(store->getIntegerForKey("coins"), 9);
    EXPECT_EQ(store->getStringForKey("name"), "Mika");

    // A removal by another connection has to show as well, not only new and changed values.
    ASSERT_EQ(other.run("DELETE FROM settings WHERE key = 'coins'"), SQLITE_OK);
    EXPECT_EQ(store->getIntegerForKey("coins", -1), -1);
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(UserDefaultTest, WriteWaitsWhileAnotherProcessHoldsTheWriteLock) {
    { auto create = UserDefault::openAt(getStorePath()); }
    // The pipe carries a single byte from the child that says whether it holds the lock. The table
    // was created before the fork, so the child's INSERT has somewhere to go.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        sqlite3* database = nullptr;
        // The child opens a connection of its own after the fork, because an SQLite connection
        // must not be carried across one.
        sqlite3_open(getStorePath().c_str(), &database);
        // The parent opens its store meanwhile; wait out its brief locks instead of failing.
        sqlite3_busy_timeout(database, 5000);
        // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and the
        // uncommitted row keeps it until COMMIT.
        bool isLocked = sqlite3_exec(database, "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('child', 1)",
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
        char ready = isLocked ? 'y' : 'n';
        if (write(pipeEnds[1], &ready, 1) != 1)
            _exit(2);
        // Holds the lock long enough that a store without a busy timeout fails its write.
        usleep(300 * 1000);
        int committed = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database);
        _exit(isLocked && committed == SQLITE_OK ? 0 : 1);
    }
    close(pipeEnds[1]);
    // Opened while the child may already hold the lock, so opening has to get along with a busy
    // database too.
    auto store = UserDefault::openAt(getStorePath());
    char ready = 0;
    // Waiting for the byte puts the write below inside the time the lock is held. The deadline
    // keeps a broken child from blocking the parent for good.
    bool isReady =
        readWithDeadline(pipeEnds[0], &ready, 1, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    close(pipeEnds[0]);

    store->setIntegerForKey("parent", 2);
    int status = 0;
    // The child is reaped before the assertions, so a failed one does not leave it behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(isReady && ready == 'y');
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(store->getIntegerForKey("parent"), 2);
    // Both rows have to be there: the parent's write waited for the child's commit and did not
    // replace or undo it.
    EXPECT_EQ(store->getIntegerForKey("child"), 1);
    EXPECT_TRUE(log.getLines().empty()) << log.getLines().front();
}

TEST_F(UserDefaultTest, WritesReachTheDatabaseFileAtCheckpointAndClose) {
    // A copy of the database file alone shows what was checkpointed into it.
    auto readFromMainFileOnly = [this](const char* key) {
        const fs::path copy = folder / "copy.sqlite3";
        fs::remove(copy);
        // A journal left beside the copy by an earlier call would be read together with the new
        // copy, and the answer would no longer come from the main file alone.
        fs::remove(folder / "copy.sqlite3-wal");
        fs::copy_file(getStorePath(), copy);
        sqlite3* database = nullptr;
        sqlite3_open(copy.c_str(), &database);
        sqlite3_stmt* statement = nullptr;
        // Stays empty when the table or the row is not in the main file, which is what an
        // unfinished checkpoint looks like from here.
        std::optional<int> value;
        if (sqlite3_prepare_v2(database, "SELECT value FROM settings WHERE key = ?1", -1, &statement,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return value;
    };

    auto store = UserDefault::openAt(getStorePath());
    store->setIntegerForKey("first", 1);
    EXPECT_EQ(readFromMainFileOnly("first"), std::nullopt) << "a checkpoint ran on the write path";
    // Only this call moves the row from the journal into the main file, as the two reads around it
    // show.
    store->checkpoint();
    EXPECT_EQ(readFromMainFileOnly("first"), 1);

    store->setIntegerForKey("second", 2);
    // Closing must do the same without an explicit checkpoint, so the second row is written and
    // the store dropped straight away.
    store.reset();
    EXPECT_EQ(readFromMainFileOnly("second"), 2);
}

TEST_F(UserDefaultTest, SharedInstanceLivesInTheDataFolderAndReopens) {
    // The "data" folder does not exist yet: asking for the shared instance has to create it.
    DataFolder::setOverride((folder / "data").string());
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getFilePath(), (folder / "data" / "settings.sqlite3").string());
    store->setStringForKey("name", "Mika");
    // Without this, getInstance would hand back the object already open and the next check would
    // say nothing about the file.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "Mika");
    EXPECT_TRUE(log.getLines().empty());
}

TEST_F(UserDefaultTest, SharedInstanceWithoutAUsableDataFolderStaysInMemory) {
    writeFile(folder / "plain-file", "x");
    DataFolder::setOverride((folder / "plain-file" / "data").string());
    // The caller still gets a usable store when no folder can be made. It keeps values in memory,
    // and the single log line tells of it.
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->isPersistent());
    store->setIntegerForKey("coins", 3);
    EXPECT_EQ(store->getIntegerForKey("coins"), 3);
    EXPECT_EQ(log.getLines().size(), 1u);
}

// The mask drops the file type bits and keeps the permissions, with the set-id and sticky bits. A
// file that cannot be examined gives 0.
mode_t getPermissions(const fs::path& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A database file made by another program: the statements run in a fresh file, which is then read back.
std::string makeDatabase(const fs::path& folder, const std::string& sql) {
    const fs::path scratch = folder / "scratch.sqlite3";
    fs::remove(scratch);
    {
        // The inner scope closes the connection before the file is read. As the last connection to
        // a WAL database closes, SQLite moves the journal into the main file, so its bytes alone
        // hold everything, while the header still marks WAL mode.
        OtherConnection other(scratch.string());
        EXPECT_EQ(other.run(sql), SQLITE_OK) << sql;
    }
    std::string bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

TEST_F(UserDefaultTest, AnythingButARegularFileIsRefusedWithoutBeingOpened) {
    // Opening the FIFO for reading could block and /dev/zero never ends, so the kind of file has
    // to be judged beforehand. This is why the body runs in a child with an alarm.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0644); }},
        {"folder", [](const std::string& path) { fs::create_directory(path); }},
        {"device behind a link", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        DataFolder::setOverride(folder.string());
        c.make(getStorePath());
        // symlink_status looks at the link itself and not at its target, so replacing the link
        // would be noticed.
        const fs::file_type before = fs::symlink_status(getStorePath()).type();
        int failedStep = runInChild([this] {
            std::string failure;
            // openInstance reports failure with a reason, while getInstance afterwards still
            // supplies a store that works in memory. Step 3 tests that second half.
            if (UserDefault::openInstance(&failure))
                return 1;
            if (failure.find("not a regular file") == std::string::npos)
                return 2;
            UserDefault* store = UserDefault::getInstance();
            store->setIntegerForKey("coins", 4);
            return !store->isPersistent() && store->getIntegerForKey("coins") == 4 ? 0 : 3;
        });
        EXPECT_EQ(failedStep, 0);
        EXPECT_EQ(fs::symlink_status(getStorePath()).type(), before);
        EXPECT_TRUE(readMovedAsideFiles(folder).empty());
    }
}

TEST_F(UserDefaultTest, StorePathTooLongForSqliteIsAnUnusableDataFolder) {
    fs::path deep = folder;
    // Adds 61 characters at a time, the slash included, until the path is past 560, beyond the 512
    // that SQLite's Unix layer accepts by default. Names of 60 stay within what file systems allow
    // for a single one, so the folder itself can be created.
    while (deep.string().size() < 560)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    DataFolder::setOverride(deep.string());
    std::string failure;
    EXPECT_FALSE(UserDefault::openInstance(&failure));
    EXPECT_NE(failure.find("cannot open settings file " + (deep / "settings.sqlite3").string()),
              std::string::npos)
        << failure;
    EXPECT_FALSE(UserDefault::getInstance()->isPersistent());
    // The reason went to the caller of openInstance, and the getInstance that follows does not log
    // it again. Compare the test where getInstance comes first and one line is expected.
    EXPECT_TRUE(log.getLines().empty()) << log.getLines().front();
}

// The store as an unprivileged player has it: read-only by their choice, then made writable again.
TEST_F(UserDefaultTest, ReadOnlyStoreLeavesNothingBehindAndTakesWritesOnceWritableAgain) {
    const std::string path = getStorePath();
    // A companion that is absent counts as fine; one that exists must carry the store's
    // permissions, or a later writable open could stumble over it.
    auto companionsAreLikeTheStore = [path] {
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (fs::exists(path + suffix) && getPermissions(path + suffix) != getPermissions(path))
                return false;
        return true;
    };
    // Needs a real unprivileged user, because root may write to a file whatever its mode says.
    // Each return value names the step that failed.
    int failedStep = runAsPlayer([&] {
        {
            auto store = UserDefault::openAt(path);
            store->setIntegerForKey("coins", 7);
        }
        chmod(path.c_str(), 0444);
        {
            std::string failure;
            // Opening a readable but unwritable store succeeds. It differs only in isPersistent
            // being false, and the rows in the file are still served.
            if (!UserDefault::openInstance(&failure))
                return 1;
            UserDefault* store = UserDefault::getInstance();
            if (store->isPersistent() || store->getIntegerForKey("coins") != 7)
                return 2;
            // The run plays on in memory.
            store->setIntegerForKey("coins", 8);
            if (store->getIntegerForKey("coins") != 8)
                return 3;
            // Ends the in-memory run, and its 8 with it, so the writable open below cannot find
            // the old object.
            UserDefault::destroyInstance();
        }
        if (!companionsAreLikeTheStore())
            return 4;
        chmod(path.c_str(), 0644);
        {
            std::string failure;
            if (!UserDefault::openInstance(&failure))
                return 5;
            UserDefault* store = UserDefault::getInstance();
            // 7 and not 8: what was changed during the read-only run stays out of the file.
            if (!store->isPersistent() || store->getIntegerForKey("coins") != 7)
                return 6;
            store->setIntegerForKey("coins", 9);
            UserDefault::destroyInstance();
        }
        // The temporary store is closed again at the end of the condition, before the companions
        // are examined.
        if (UserDefault::openAt(path)->getIntegerForKey("coins") != 9)
            return 7;
        if (!companionsAreLikeTheStore())
            return 8;
        // A read-only file that is still empty plays in memory all the same.
        const std::string empty = (folder / "empty.sqlite3").string();
        // An empty file is a valid database without tables, and being read-only it cannot be given
        // one.
        writeFile(empty, "");
        chmod(empty.c_str(), 0444);
        auto emptyStore = UserDefault::openAt(empty);
        emptyStore->setIntegerForKey("coins", 3);
        return !emptyStore->isPersistent() && emptyStore->getIntegerForKey("coins") == 3 ? 0 : 9;
    });
    // Skips instead of failing, since without root this machine cannot set up the situation being
    // tested.
    if (failedStep == -1)
        GTEST_SKIP() << "cannot run a child as the user nobody here";
    EXPECT_EQ(failedStep, 0);
}

// A store killed mid-play keeps its latest rows in the journal, beside a main file that may hold none of
// them yet. Made read-only, the player's own run reads every row a writable open finds, and changes
// neither file.
TEST_F(UserDefaultTest, KilledStoreReadOnlyReadsEveryRowAWritableOpenFinds) {
    const std::string path = getStorePath();
    std::mt19937 random(std::random_device{}());
    // Fewer writes than the store's passive checkpoint waits for: they are all in the journal.
    ASSERT_TRUE(testing_support::killInsideAStep(
        [&](int acknowledgements) {
            auto store = UserDefault::openAt(path);
            for (int i = 0; i < 900; ++i) {
                store->setStringForKey("row " + std::to_string(i), std::string(200, char('a' + i % 26)));
                // One byte goes out after each write has returned, which is how the killer learns
                // how far the child has come.
                char done = 1;
                if (write(acknowledgements, &done, 1) != 1)
                    _exit(2);
            }
            // Keeps the store open until the signal comes. Returning would close it, and closing
            // moves the journal's rows into the main file.
            pause();
        },
        100, 800, random));
    // A main file smaller than its journal confirms that the kill left rows outside it. Otherwise
    // the read-only open would have no journal to read.
    ASSERT_LT(fs::file_size(path), fs::file_size(path + "-wal"));
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The bytes are taken before the files become read-only and compared after the child has
        // run; the empty suffix stands for the store file itself.
        files[suffix] = readFile(path + suffix);
        chmod((path + suffix).c_str(), 0444);
    }

    const fs::path readOnlyRows = folder / "read-only.save";
    int failedStep = runAsPlayer([&] {
        auto store = UserDefault::openAt(path);
        if (store->isPersistent())
            return 1;
        // The child's memory is lost when it exits, so its rows travel back to the parent as a
        // save file.
        writeFile(readOnlyRows, engine::SaveFile::write(store->getAllRows()));
        return 0;
    });
    if (failedStep == -1)
        GTEST_SKIP() << "cannot run a child as the user nobody here";
    ASSERT_EQ(failedStep, 0);
    for (const auto& [suffix, content] : files)
        EXPECT_TRUE(readFile(path + suffix) == content)
            << "the read-only open changed settings.sqlite3" << suffix;
    // Four entries: the store, its -wal, its -shm and the save file the child wrote. A fifth would
    // be something the read-only open left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);

    // Comes after the comparisons above, because a normal open may fold the journal into the main
    // file and change both.
    const std::vector<UserDefault::Row> found = UserDefault::openAt(path)->getAllRows();
    EXPECT_GE(found.size(), 100u);
    engine::SaveFile::ReadResult readOnly = engine::SaveFile::read(readFile(readOnlyRows));
    ASSERT_TRUE(readOnly.isValid()) << readOnly.error;
    // The vectors are compared element by element, so the two ways of opening must agree on the
    // order of the rows as well as on their content.
    EXPECT_TRUE(readOnly.rows == found)
        << readOnly.rows.size() << " rows read-only, " << found.size() << " writable";
}

// A store the player cannot read is theirs all the same: never moved aside as damaged, only refused.
TEST_F(UserDefaultTest, StoreFileThatCannotBeReadIsRefusedAndLeftWhereItIs) {
    const std::string path = getStorePath();
    int failedStep = runAsPlayer([&] {
        { UserDefault::openAt(path)->setIntegerForKey("coins", 7); }
        // Mode 0200 allows writing but not reading, so the content cannot be judged at all, which
        // must not be mistaken for damage.
        chmod(path.c_str(), 0200);
        std::string failure;
        if (UserDefault::openInstance(&failure))
            return 1;
        if (failure.find("cannot open settings file " + path) == std::string::npos)
            return 2;
        chmod(path.c_str(), 0644);
        // Once readable again, the same file still holds the old value, so the refusal changed
        // nothing in it.
        return UserDefault::openAt(path)->getIntegerForKey("coins") == 7 ? 0 : 3;
    });
    if (failedStep == -1)
        GTEST_SKIP() << "cannot run a child as the user nobody here";
    EXPECT_EQ(failedStep, 0);
    EXPECT_TRUE(readMovedAsideFiles(folder).empty());
}

// What an earlier build left: a read-only -shm beside a writable store. The store takes writes again.
TEST_F(UserDefaultTest, CompanionWithOtherPermissionsThanTheStoreIsGivenTheStores) {
    const std::string path = getStorePath();
    int failedStep = runAsPlayer([&] {
        { UserDefault::openAt(path)->setIntegerForKey("coins", 7); }
        // The store is closed by now, so this empty, read-only -shm is one that no connection
        // owns.
        writeFile(path + "-shm", "");
        chmod((path + "-shm").c_str(), 0444);
        {
            std::string failure;
            if (!UserDefault::openInstance(&failure))
                return 1;
            UserDefault::getInstance()->setIntegerForKey("coins", 9);
            UserDefault::destroyInstance();
        }
        if (UserDefault::openAt(path)->getIntegerForKey("coins") != 9)
            return 2;
        // The companion may be gone by the end. If it is there, it must have the store's
        // permissions, or step 3 is reported.
        return fs::exists(path + "-shm") && getPermissions(path + "-shm") != getPermissions(path) ? 3 : 0;
    });
    if (failedStep == -1)
        GTEST_SKIP() << "cannot run a child as the user nobody here";
    EXPECT_EQ(failedStep, 0);
}

// Files that are databases but not the store's: judged before anything changes them, then moved aside
// byte for byte with nothing beside them they did not have.
TEST_F(UserDefaultTest, ForeignDatabaseIsMovedAsideUntouchedWithoutNewCompanions) {
    // Takes the bytes by value, so changing one in the copy leaves the shared sample as it was for
    // the other cases.
    auto withHeaderByte = [](std::string bytes, size_t offset, char value) {
        bytes[offset] = value;
        return bytes;
    };
    // This is the table the store accepts as its own in the next test, so in the cases built from
    // it only the altered header byte or the cut is at fault.
    const std::string storeTable =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO settings VALUES ('coins', 5);";
    const std::string store = makeDatabase(folder, storeTable);
    const std::string walStore = makeDatabase(folder, "PRAGMA journal_mode=WAL;" + storeTable);
    // Bytes 18 and 19 of an SQLite header hold the write and read versions, where 1 means rollback
    // journal and 2 means WAL. The last case keeps 60 of the header's 100 bytes.
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"settings table without the primary key",
         makeDatabase(folder,
                      "CREATE TABLE settings (key TEXT, value); INSERT INTO settings VALUES ('coins', 5)")},
        {"other tables and no settings table", makeDatabase(folder, "CREATE TABLE scores (name, points)")},
        {"a settings table of another shape with the primary key",
         makeDatabase(folder, "CREATE TABLE settings (key TEXT PRIMARY KEY, value, note)")},
        {"a foreign database in WAL mode",
         makeDatabase(folder, "PRAGMA journal_mode=WAL; CREATE TABLE t (x)")},
        {"a write version above 2", withHeaderByte(walStore, 18, 3)},
        {"a read version above 2", withHeaderByte(store, 19, 3)},
        {"a header cut short", store.substr(0, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithStoreFile(c.content);
        {
            auto store = UserDefault::openAt(getStorePath());
            EXPECT_TRUE(store->isPersistent());
            // Some of these files do hold a row "coins" with 5. Unlike the rows around a ruined
            // page, it is not carried over into the fresh store.
            EXPECT_FALSE(store->hasKey("coins"));
            store->setIntegerForKey("coins", 100);
            store->setIntegerForKey("coins", 101);
        }
        ASSERT_EQ(log.getLines().size(), 1u);
        EXPECT_NE(log.getLines()[0].find("damaged"), std::string::npos) << log.getLines()[0];
        std::map<std::string, std::string> movedAside = readMovedAsideFiles(folder);
        ASSERT_EQ(movedAside.size(), 1u);
        EXPECT_TRUE(movedAside.begin()->second == c.content) << "the moved-aside file was changed";
        // An SQLite connection opened on the foreign file could have created companions, and these
        // would have been moved along with it.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(folder / (movedAside.begin()->first + suffix))) << suffix;
        // The last of the two writes is found again, so the store that replaced the foreign file
        // is a normal, lasting one.
        EXPECT_EQ(UserDefault::openAt(getStorePath())->getIntegerForKey("coins"), 101);
    }
}

// The store's own files, rollback or WAL, with or without rows, open as they are.
TEST_F(UserDefaultTest, StoresOwnFilesAreAcceptedAsTheyAre) {
    const std::string storeTable =
        "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    // The number in coins is what the store must find, with -1 for files that have no such row.
    // Setting user_version makes a real database file without creating a table.
    const struct {
        const char* name;
        std::string content;
        int coins;
    } cases[] = {
        {"rollback journal", makeDatabase(folder, storeTable + "INSERT INTO settings VALUES ('coins', 5)"),
         5},
        {"WAL",
         makeDatabase(folder,
                      "PRAGMA journal_mode=WAL;" + storeTable + "INSERT INTO settings VALUES ('coins', 6)"),
         6},
        {"no table yet", makeDatabase(folder, "PRAGMA user_version=1"), -1},
        {"beside another program's table and trigger",
         makeDatabase(folder, storeTable +
                                  "INSERT INTO settings VALUES ('coins', 8); CREATE TABLE seen (key);"
                                  "CREATE TRIGGER note AFTER INSERT ON settings BEGIN "
                                  "INSERT INTO seen VALUES (new.key); END"),
         8},
        {"empty file", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWithStoreFile(c.content);
        auto store = UserDefault::openAt(getStorePath());
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(store->getIntegerForKey("coins", -1), c.coins);
        EXPECT_TRUE(log.getLines().empty()) << log.getLines().front();
        // Together with the empty log, this shows that the store's own layout is not taken for a
        // foreign one, even beside another program's table and trigger.
        EXPECT_TRUE(readMovedAsideFiles(folder).empty());
    }
}

// Saves and restores the variables the data folder depends on.
class DataFolderTest : public UserDefaultTest {
protected:
    void SetUp() override {
        UserDefaultTest::SetUp();
        for (const char* name : variableNames) {
            const char* value = std::getenv(name);
            // Remembers an unset variable as nullopt and not as an empty text, so that TearDown
            // can put back exactly the state it found.
            savedVariables.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override {
        // Runs over the values actually saved, in the same order as the names, so a SetUp that
        // stopped early would not lead to reading past the end.
        for (size_t i = 0; i < savedVariables.size(); ++i)
            setVariable(variableNames[i], savedVariables[i]);
        UserDefaultTest::TearDown();
    }

    // Tells apart a variable that is set to nothing and one that is not set at all; the cases
    // below need both.
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    static constexpr const char* variableNames[] = {"ORVANTA_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> savedVariables;
};

TEST_F(DataFolderTest, ResolvesByOverrideThenVariablesThenHomeAndCreatesTheFolder) {
    writeFile(folder / "plain-file", "x");
    const std::string base = folder.string();
    const std::optional<std::string> unset;
    // Each case gives the override, the three variables and the folder expected from them, with
    // nullopt where resolving must fail. In the two plain file cases HOME is usable and failure is
    // still expected: an unusable ORVANTA_DATA_DIR is not passed over for the next choice.
    struct Case {
        const char* name;
        std::string override;
        std::optional<std::string> orvantaDataDir, xdgDataHome, home;
        std::optional<std::string> expected;
    } cases[] = {
        {"override wins", base + "/flag", base + "/env", base + "/xdg", base + "/home", base + "/flag"},
        {"ORVANTA_DATA_DIR next", "", base + "/env", base + "/xdg", base + "/home", base + "/env"},
        {"XDG_DATA_HOME next", "", unset, base + "/xdg", base + "/home", base + "/xdg/orvanta"},
        {"empty ORVANTA_DATA_DIR is unset", "", "", base + "/xdg", base + "/home", base + "/xdg/orvanta"},
        {"relative XDG_DATA_HOME is ignored", "", unset, "relative/xdg", base + "/home",
         base + "/home/.local/share/orvanta"},
        {"HOME last", "", unset, unset, base + "/home", base + "/home/.local/share/orvanta"},
        {"nothing set", "", unset, unset, unset, unset},
        {"folder under a plain file", "", base + "/plain-file/data", unset, base + "/home", unset},
        {"plain file as folder", "", base + "/plain-file", unset, base + "/home", unset},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // All four sources are set on each turn, so nothing is carried over from the case before.
        DataFolder::setOverride(entry.override);
        setVariable("ORVANTA_DATA_DIR", entry.orvantaDataDir);
        setVariable("XDG_DATA_HOME", entry.xdgDataHome);
        setVariable("HOME", entry.home);

        std::string error;
        std::optional<std::string> resolved = DataFolder::resolve(&error);
        EXPECT_EQ(resolved, entry.expected);
        if (entry.expected) {
            // Resolving also creates the folder, parents included: "/home/.local/share/orvanta"
            // under the test's base does not exist until the first case that resolves to it.
            EXPECT_TRUE(fs::is_directory(*entry.expected));
            EXPECT_EQ(DataFolder::resolveSettingsPath(), *entry.expected + "/settings.sqlite3");
        } else {
            // A failure has to come with a reason, whether no variable was set or the chosen
            // folder could not be made.
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
