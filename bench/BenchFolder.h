#pragma once

#include <string>

// A private temporary folder for one benchmark, removed with everything in it when this goes; declare it
// before whatever still writes into it, so it outlives that.
class BenchFolder {
public:
    // stem names the folder under the system's temporary folder; a random suffix keeps runs apart.
    explicit BenchFolder(const std::string& stem);
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // False when the folder could not be made; the path is empty then.
    bool isMade() const { return !path.empty(); }
    const std::string& getPath() const { return path; }

private:
    std::string path;
};
