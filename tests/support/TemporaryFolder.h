#pragma once

#include <string>

namespace testing_support {

// A new, empty folder under the system's temporary folder for one test's files, removed with
// everything in it when the object goes. The name is the prefix and a unique suffix, so test programs
// running at once never share one.
class TemporaryFolder {
public:
    // Throws std::runtime_error when no folder can be made; GoogleTest then fails the test.
    explicit TemporaryFolder(const std::string& prefix = "orvanta-test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& getPath() const { return path; }

private:
    std::string path;
};

} // namespace testing_support
