#include "engine/prefs/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/log.h"

namespace lumo {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value> g_values;
std::string g_dir;
// Set when the file exists but could not be read (or a damaged one could not be moved
// aside): the store then lives in memory only, so the file on disk is never replaced.
bool g_readOnly = false;
bool g_refusalLogged = false;
int g_batchDepth = 0;
bool g_batchSaveDue = false;
int g_writesLeft = -1;  // tests only: negative = no limit
int g_fileWrites = 0;
Prefs::WriteObserver g_writeObserver = nullptr;

std::string PathIn(const std::string& dir) { return dir + "/prefs.json"; }

// File form: {"version": 1, "values": {"key": {"int": 5}, "k2": {"float": 0.5}, "k3": {"text": "a"}}}
bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) { why = "not JSON"; return false; }
    auto it = j.find("values");
    if (it == j.end() || !it->is_object()) { why = "no values object"; return false; }
    for (auto& [key, v] : it->items()) {
        if (!v.is_object() || v.size() != 1) { why = "bad entry '" + key + "'"; return false; }
        // Numbers outside the kind's range are damage too, not something to convert.
        auto fitsInt = [](const nlohmann::json& n) {
            if (n.is_number_unsigned()) return n.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
            if (!n.is_number_integer()) return false;
            int64_t x = n.get<int64_t>();
            return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
        };
        auto fitsFloat = [](const nlohmann::json& n) {
            if (!n.is_number()) return false;
            double x = n.get<double>();
            return std::isfinite(x) && std::fabs(x) <= double(std::numeric_limits<float>::max());
        };
        if (auto i = v.find("int"); i != v.end() && fitsInt(*i)) out[key] = int(i->get<int64_t>());
        else if (auto f = v.find("float"); f != v.end() && fitsFloat(*f)) out[key] = float(f->get<double>());
        else if (auto t = v.find("text"); t != v.end() && t->is_string()) out[key] = t->get<std::string>();
        else { why = "bad entry '" + key + "'"; return false; }
    }
    return true;
}

// Reads the whole file; 0, or the errno that stopped it. A folder in place of the file
// fails the read with EISDIR.
int ReadWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    out.clear();
    char buf[16384];
    int err = 0;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { err = errno; break; }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return err;
}

// Moves a damaged file to the first free "<path>.damaged", "<path>.damaged.1", ... so an
// earlier kept copy is never replaced. Returns 0 or the errno of the failed rename; aside
// names the place it went (or should have gone).
int MoveAside(const std::string& path, std::string& aside) {
    for (int n = 0;; ++n) {
        aside = path + ".damaged" + (n ? "." + std::to_string(n) : "");
        if (n > 1000) return EEXIST;
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        return std::rename(path.c_str(), aside.c_str()) == 0 ? 0 : errno;
    }
}

std::string Why(int err) { return std::string(" (") + std::strerror(err) + ")"; }
}  // namespace

void Prefs::Open(const std::string& dir) {
    g_values.clear();
    g_dir = dir;
    g_readOnly = false;
    g_refusalLogged = false;
    g_fileWrites = 0;
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string path = PathIn(dir), text;
    int err = ReadWhole(path, text);
    if (err == ENOENT || err == ENOTDIR) return;  // first run: nothing there to lose
    if (err != 0) {
        // The player's progress may be in there: saving defaults over it would lose it.
        g_readOnly = true;
        Log::Error("Cannot read preference file " + path + Why(err) + "; the game runs on defaults and will not save over it");
        return;
    }
    std::map<std::string, Value> loaded;
    std::string why;
    if (Parse(text, loaded, why)) { g_values = std::move(loaded); return; }
    std::string aside;
    if (int moveErr = MoveAside(path, aside); moveErr != 0) {
        // Still in place: the next save would replace the only copy.
        g_readOnly = true;
        Log::Error("Preference file " + path + " is damaged (" + why + ") and could not be moved to " + aside + Why(moveErr) +
                   "; the game runs on defaults and will not save over it");
        return;
    }
    Log::Error("Preference file " + path + " is damaged (" + why + "); moved to " + aside + ", using defaults");
}

std::string Prefs::FilePath() { return g_dir.empty() ? "" : PathIn(g_dir); }

int Prefs::GetInt(const std::string& k, int d) {
    auto it = g_values.find(k);
    return it != g_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float Prefs::GetFloat(const std::string& k, float d) {
    auto it = g_values.find(k);
    return it != g_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string Prefs::GetString(const std::string& k, const std::string& d) {
    auto it = g_values.find(k);
    return it != g_values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : d;
}
void Prefs::SetInt(const std::string& k, int v) { g_values[k] = v; }
void Prefs::SetFloat(const std::string& k, float v) { g_values[k] = std::isfinite(v) ? v : 0.0f; }
void Prefs::SetString(const std::string& k, const std::string& v) { g_values[k] = v; }
bool Prefs::HasKey(const std::string& k) { return g_values.count(k) > 0; }
void Prefs::DeleteKey(const std::string& k) { g_values.erase(k); }
void Prefs::DeleteAll() { g_values.clear(); }
void Prefs::Clear() {
    g_values.clear();
    g_dir.clear();
    g_readOnly = false;
    g_refusalLogged = false;
    g_batchDepth = 0;
    g_batchSaveDue = false;
    g_writesLeft = -1;
    g_fileWrites = 0;
}

Prefs::Batch::Batch() { ++g_batchDepth; }

Prefs::Batch::~Batch() {
    // Clear() may have reset the depth meanwhile (an engine reset inside a test).
    if (g_batchDepth > 0 && --g_batchDepth > 0) return;
    if (!g_batchSaveDue) return;
    g_batchSaveDue = false;
    Save();
}

void Prefs::SetWriteObserver(WriteObserver observer) { g_writeObserver = observer; }

void Prefs::StopWritingAfterForTests(int writes) { g_writesLeft = writes; }
int Prefs::FileWrites() { return g_fileWrites; }
int Prefs::FileWritesForTests() { return g_fileWrites; }

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : g_values) keys.push_back(k);
    return keys;
}

// The indexes follow the order of the alternatives in Value, so reordering that variant changes
// the answers here.
std::string Prefs::KindOf(const std::string& k) {
    auto it = g_values.find(k);
    if (it == g_values.end()) return "";
    return it->second.index() == 0 ? "int" : it->second.index() == 1 ? "float" : "text";
}

bool Prefs::Save() {
    if (g_batchDepth > 0) {
        g_batchSaveDue = true;
        return true;
    }
    if (g_dir.empty()) return true;
    if (g_writesLeft == 0) return true;
    if (g_readOnly) {
        // Said once: saves follow every change of a value.
        if (!g_refusalLogged) Log::Error("Not saving over preference file " + PathIn(g_dir) + ": it could not be read or moved aside at start");
        g_refusalLogged = true;
        return false;
    }
    if (g_writeObserver) g_writeObserver(g_fileWrites + 1, false);
    nlohmann::json values = nlohmann::json::object();
    for (auto& [k, v] : g_values) {
        if (auto* i = std::get_if<int>(&v)) values[k] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) values[k] = {{"float", *f}};
        else values[k] = {{"text", std::get<std::string>(v)}};
    }
    nlohmann::json doc = {{"version", 1}, {"values", values}};
    // Invalid UTF-8 in a text value is replaced rather than failing the whole save.
    std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string path = PathIn(g_dir), tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write preference file " + tmp + Why(errno));
        return false;
    }
    size_t off = 0;
    int err = 0;
    while (off < text.size()) {
        ssize_t w = ::write(fd, text.data() + off, text.size() - off);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) { err = errno; break; }
        if (w == 0) { err = ENOSPC; break; }
        off += size_t(w);
    }
    // The data must be on disk before the rename makes it the store, or a power cut could
    // leave a renamed but empty file.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        Log::Error("Cannot write preference file " + tmp + Why(err));
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        Log::Error("Cannot replace preference file " + path + Why(err));
        return false;
    }
    ++g_fileWrites;
    if (g_writesLeft > 0) --g_writesLeft;
    // Makes the rename itself durable; failure here only weakens power-cut safety.
    int dirFd = ::open(g_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    if (g_writeObserver) g_writeObserver(g_fileWrites, true);
    return true;
}

}  // namespace lumo
