#pragma once

#include <map>
#include <string>

// The way simple engines keep settings, measured against UserDefault in StoreBench: every value lives in a
// map, and every flush rewrites the whole XML file durably (temporary file, fsync, rename over the old one).
class XmlSettingsBaseline {
public:
    explicit XmlSettingsBaseline(const std::string& path);

    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Writes every value; false when the file could not be written.
    bool flush();

private:
    struct Value {
        bool isText;
        std::string text;
    };

    std::string path;
    std::map<std::string, Value> values;
};
