/*
 * Builds test fixtures on disk with std::filesystem and binary streams. makeScratchFolder hands
 * each test an emptied folder whose path already ends in a separator, so callers append file names
 * directly. readBytes and writeBytes move exact bytes with no newline translation, which
 * timedLogMessages relies on when it splits on CR LF.
 */
#include "TestFiles.h"

#include "TemporaryName.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace fs = std::filesystem;

std::string makeScratchFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("qev-test-" + name);
    std::error_code ignored;
    // Clearing first makes a folder left by an earlier run come back empty; only
    // create_directories below can throw.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    std::string result = folder.string();
    result += static_cast<char>(fs::path::preferred_separator);
    return result;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool pathExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted, so the result does not depend on the system's listing order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> occupyTemporaryNames(const std::string& folder) {
    std::vector<std::string> names;
    for (size_t i = 0; i < tempname::kFirstCount; ++i) {
        const std::string name(1, tempname::kFirstCharacters[i]);
        writeBytes(folder + name, "the user's " + name);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> timedLogMessages(const std::string& path) {
    const std::string bytes = readBytes(path);
    // Matches a prefix such as "12.3s: ": digits, a point, exactly one digit.
    static const std::regex prefix("^[0-9]+\\.[0-9]s: ");
    std::vector<std::string> messages;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        std::smatch match;
        messages.push_back(std::regex_search(line, match, prefix) ? match.suffix().str()
                                                                  : "!" + line);
        // A trailing CR LF ends the loop without adding an empty message.
        start = end + 2;
    }
    return messages;
}
