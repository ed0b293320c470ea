/*
 * Keeps the process's installed Backend in an atomic pointer and routes the framework's free
 * convenience calls through it. Each call reads the pointer once. Calls that need a result run the
 * backend's method through invokeOnUiThread, which waits. Their results go into a local preset to
 * the no-backend answer, which stays in place when the backend does not run the call. The XDG
 * lookup needs no backend and reads only the environment and the file system.
 */
#include "framework/Backend.h"
#include "framework/Dialog.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fw {
namespace {

// Atomic so that worker threads calling the helpers read the pointer SetBackend stored from
// another thread.
std::atomic<Backend*> g_backend{nullptr};

// Empty paths are refused before touching the file system; the error_code overload turns a failing
// check into false instead of an exception.
std::optional<std::string> ExistingFolder(const std::string& path) {
    std::error_code error;
    if (!path.empty() && std::filesystem::is_directory(path, error)) {
        return path;
    }
    return std::nullopt;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs ("$HOME/..." or an absolute path).
std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(file, line)) {
        // rfind at position 0 is a prefix test: only lines that start with the key count, so
        // commented or indented lines are skipped.
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        // Strips one pair of surrounding quotes, e.g. "\"$HOME/Docs\"" becomes "$HOME/Docs", which
        // the next step turns into home + "/Docs".
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        // The first matching line wins. A missing file yields no lines and so the empty string,
        // which ExistingFolder rejects.
        return value;
    }
    return {};
}

} // namespace

Backend* GetBackend() {
    return g_backend.load();
}

void SetBackend(Backend* backend) {
    g_backend.store(backend);
}

bool InvokeOnUiThread(const std::function<void()>& fn) {
    Backend* backend = GetBackend();
    // Without a backend the caller's thread is the only one, so fn runs inline and counts as run.
    if (backend == nullptr) {
        fn();
        return true;
    }
    return backend->invokeOnUiThread(fn);
}

void PostToUiThread(std::function<void()> fn) {
    // Without a backend the function is dropped.
    if (Backend* backend = GetBackend()) {
        backend->postToUiThread(std::move(fn));
    }
}

bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    Backend* backend = GetBackend();
    // Without a backend nothing can change done(), so it is asked once.
    return backend != nullptr ? backend->processEventsUntil(done, timeout) : done();
}

int MessageBox(const std::string& text, const std::string& caption, unsigned type,
               const CDialog* owner) {
    Backend* backend = GetBackend();
    int result = IDCANCEL;
    // Capturing result by reference is enough because invokeOnUiThread returns only after the
    // lambda has run or been dropped.
    if (backend != nullptr) {
        MessageBoxRequest request{text, caption, type, owner != nullptr ? owner->TemplateId() : 0};
        backend->invokeOnUiThread([&] { result = backend->messageBox(request); });
    }
    return result;
}

std::optional<std::string> ChooseFolder(const FolderRequest& request) {
    Backend* backend = GetBackend();
    std::optional<std::string> result;
    if (backend != nullptr) {
        backend->invokeOnUiThread([&] { result = backend->chooseFolder(request); });
    }
    return result;
}

bool OpenDocument(const std::string& pathOrUrl) {
    Backend* backend = GetBackend();
    bool result = false;
    if (backend != nullptr) {
        backend->invokeOnUiThread([&] { result = backend->openDocument(pathOrUrl); });
    }
    return result;
}

std::optional<std::string> DocumentsFolder() {
    Backend* backend = GetBackend();
    std::optional<std::string> result;
    if (backend != nullptr) {
        backend->invokeOnUiThread([&] { result = backend->documentsFolder(); });
    }
    return result;
}

std::vector<Rect> ScreenAreas() {
    Backend* backend = GetBackend();
    std::vector<Rect> result;
    if (backend != nullptr) {
        backend->invokeOnUiThread([&] { result = backend->screenAreas(); });
    }
    return result;
}

std::optional<std::string> XdgDocumentsFolder() {
    // A set but non-existing XDG_DOCUMENTS_DIR falls through to the other sources rather than
    // ending the search.
    if (auto direct = ExistingFolder(Environment("XDG_DOCUMENTS_DIR"))) {
        return direct;
    }
    const std::string home = Environment("HOME");
    // Every later candidate is built from HOME, so without it there is nothing left to try.
    if (home.empty()) {
        return std::nullopt;
    }
    if (auto configured = ExistingFolder(DocumentsFromUserDirs(home))) {
        return configured;
    }
    if (auto documents = ExistingFolder(home + "/Documents")) {
        return documents;
    }
    // Without a documents folder the home folder is the place a user expects to save in.
    return ExistingFolder(home);
}

} // namespace fw
