#include "engine/io/StoreFileCheck.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// The store's log lines, whichever file writes them.
const char* const logTag = "UserDefault";

bool pathExists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Renames without ever replacing a file that is already there; false (errno set) when it cannot.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // The page's file system has one program on one thread: nothing can take the name in between.
    if (pathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails the same way when the name is taken.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
#endif
}

std::string getTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

using Judgement = StoreFileCheck::Judgement;

// SQLite takes some tiny files for an empty database and would write over them, and a file whose write
// version is above 2 opens read-only, so the header is judged here first; *failure says what is wrong.
Judgement judgeHeader(const std::string& path, std::string* failure) {
    static const char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                   'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    const size_t headerSize = 100;
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        *failure = std::string("cannot read it: ") + std::strerror(errno);
        return Judgement::unreadable;
    }
    unsigned char header[headerSize];
    ssize_t length = pread(descriptor, header, headerSize, 0);
    close(descriptor);
    if (length != ssize_t(headerSize) || std::memcmp(header, magic, sizeof magic) != 0) {
        *failure = "not a database file";
        return Judgement::damaged;
    }
    // Bytes 18 and 19: the versions a program needs to write and to read the file (1 rollback, 2 WAL).
    for (int offset : {18, 19}) {
        if (header[offset] != 1 && header[offset] != 2) {
            *failure = "file format version " + std::to_string(header[offset]) + " at byte " +
                       std::to_string(offset);
            return Judgement::damaged;
        }
    }
    return Judgement::accepted;
}

// *verdict is "" when the database holds nothing yet or the store's exact table; else why it is another
// program's file. Objects beside the store's table (a tool's log table and trigger) change nothing the
// store relies on and are left alone.
int checkSchema(sqlite3* database, std::string* verdict) {
    sqlite3_stmt* statement = nullptr;
    int result =
        sqlite3_prepare_v2(database, "SELECT type, name, sql FROM sqlite_master", -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return result;
    std::string other;
    bool hasStoreTable = false;
    verdict->clear();
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        auto column = [statement](int index) {
            const unsigned char* text = sqlite3_column_text(statement, index);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        if (column(0) == "table" && column(1) == "settings") {
            hasStoreTable = column(2) == std::string("CREATE TABLE ") + StoreFileCheck::storeTable;
            if (!hasStoreTable)
                *verdict = "its settings table is not the store's (" + column(2) + ")";
        } else if (other.empty()) {
            other = column(0) + " \"" + column(1) + "\"";
        }
    }
    sqlite3_finalize(statement);
    if (verdict->empty() && !hasStoreTable && !other.empty())
        *verdict = "it holds " + other + " and no settings table";
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// Judges the file's pages and tables without changing a byte of it or creating anything beside it.
Judgement judgeContent(const std::string& path, std::string* failure) {
    sqlite3* reader = nullptr;
    int result = sqlite3_open_v2(StoreFileCheck::makeUntouchedUri(path).c_str(), &reader,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Judgement judgement = Judgement::accepted;
    std::string verdict;
    if (result != SQLITE_OK) {
        judgement = StoreFileCheck::classifyFailure(reader, result, failure);
    } else if ((result = StoreFileCheck::runStatement(reader, "PRAGMA quick_check", &verdict)) != SQLITE_OK) {
        judgement = StoreFileCheck::classifyFailure(reader, result, failure);
    } else if (verdict != "ok") {
        *failure = "integrity check: " + verdict;
        judgement = Judgement::damaged;
    } else if ((result = checkSchema(reader, &verdict)) != SQLITE_OK) {
        judgement = StoreFileCheck::classifyFailure(reader, result, failure);
    } else if (!verdict.empty()) {
        *failure = "not the settings store: " + verdict;
        judgement = Judgement::damaged;
    }
    sqlite3_close_v2(reader);
    return judgement;
}

} // namespace

std::string StoreFileCheck::moveAside(const std::string& path, const std::vector<std::string>& ownCompanions,
                                      std::string* failure) {
    const std::string base = path + ".damaged-" + getTimestamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool taken = pathExists(target);
        for (const char* suffix : companionSuffixes)
            taken = taken || pathExists(target + suffix);
        if (taken)
            continue;
        if (!moveWithoutReplacing(path, target)) {
            if (errno == EEXIST)
                continue;
            *failure = std::strerror(errno);
            return "";
        }
        // A journal left beside the fresh store would be replayed into it, so one that cannot follow
        // the damaged file, or that the check itself left, is removed.
        for (const char* suffix : companionSuffixes) {
            std::string companion = path + suffix;
            bool isOwn = std::find(ownCompanions.begin(), ownCompanions.end(), suffix) != ownCompanions.end();
            if (pathExists(companion) && (!isOwn || !moveWithoutReplacing(companion, target + suffix)))
                unlink(companion.c_str());
        }
        return target;
    }
    *failure = "every moved-aside name is taken";
    return "";
}

StoreFileCheck::Inspection StoreFileCheck::inspect(const std::string& path) {
    Inspection file;
    struct stat status;
    // stat, not open: opening a FIFO for reading would wait for a writer forever.
    if (stat(path.c_str(), &status) != 0)
        return file;
    file.exists = true;
    file.isRegular = S_ISREG(status.st_mode);
    file.isWritable = access(path.c_str(), W_OK) == 0;
    file.size = status.st_size;
    file.permissions = status.st_mode & 07777;
    for (const char* suffix : companionSuffixes)
        if (pathExists(path + suffix))
            file.companions.push_back(suffix);
    return file;
}

std::string StoreFileCheck::makeUntouchedUri(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    return uri + "?immutable=1";
}

int StoreFileCheck::runStatement(sqlite3* database, const char* sql, std::string* firstValue) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    if (result != SQLITE_OK)
        return result;
    bool isFirstRow = true;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (isFirstRow && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        isFirstRow = false;
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

Judgement StoreFileCheck::classifyFailure(sqlite3* database, int code, std::string* failure) {
    *failure = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Judgement::damaged : Judgement::unreadable;
}

Judgement StoreFileCheck::judge(const std::string& path, std::string* failure) {
    Judgement judgement = judgeHeader(path, failure);
    return judgement == Judgement::accepted ? judgeContent(path, failure) : judgement;
}

void StoreFileCheck::matchCompanionPermissions(const std::string& path, const Inspection& file) {
    for (const std::string& suffix : file.companions) {
        std::string companion = path + suffix;
        struct stat status;
        if (stat(companion.c_str(), &status) != 0 || (status.st_mode & 07777) == file.permissions)
            continue;
        if (chmod(companion.c_str(), file.permissions) == 0)
            Log::write(logTag, "gave " + companion + " the permissions of the settings file");
    }
}

} // namespace engine
