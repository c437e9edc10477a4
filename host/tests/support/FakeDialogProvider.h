#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialogProvider.h"

// Answers every dialog at once with the path set for it (none = cancelled) and
// records what was asked.
class FakeDialogProvider : public host::platform::FileDialogProvider {
public:
    struct Request {
        std::string kind;  // "open", "save", "folder"
        std::string title;
        std::string filter;
        std::string defaultExtension;
    };

    std::optional<std::string> answer;
    std::vector<Request> requests;

    std::optional<std::string> openFile(QWidget*, const std::string& title, const std::string& filter) override {
        requests.push_back({"open", title, filter, ""});
        return answer;
    }
    std::optional<std::string> saveFile(QWidget*, const std::string& filter, const std::string& extension) override {
        requests.push_back({"save", "", filter, extension});
        return answer;
    }
    std::optional<std::string> pickFolder(QWidget*) override {
        requests.push_back({"folder", "", "", ""});
        return answer;
    }
};
