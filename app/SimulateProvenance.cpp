/*
 * Hashes files and folders with SHA-256 and turns a study's options into a replay command and a
 * JSON record. The parts meet in StudyJson: it hashes the running executable, the design data file
 * and the content folder in turn, gives up at the first that yields no hash, and only then builds
 * the JSON around ReplayCommand's text. An empty string stands for failure in every hash here, so
 * callers test for it before using one.
 */
#include "app/SimulateProvenance.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#endif

#include "game/data/GameDataFile.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Feeds files into one SHA-256 (OpenSSL's).
class Sha256 {
  public:
    // A null ctx_ is the failure mark: a step that fails drops the context, later Adds then do
    // nothing and Hex returns empty. Callers therefore check once, at the end.
    Sha256() {
#ifndef __EMSCRIPTEN__
        ctx_.reset(EVP_MD_CTX_new());
        if (ctx_ && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) != 1) ctx_.reset();
#endif
    }
    void Add(const char* bytes, size_t n) {
#ifndef __EMSCRIPTEN__
        if (ctx_ && EVP_DigestUpdate(ctx_.get(), bytes, n) != 1) ctx_.reset();
#else
        (void)bytes;
        (void)n;
#endif
    }
    void Add(const std::string& text) {
        Add(text.data(), text.size());
    }
    // Reads 64 KiB at a time, so a large file is never held whole. The last read comes up short
    // and sets the fail bit too, but gcount still tells what arrived: 70000 bytes come as 65536,
    // then 4464.
    bool AddFile(const fs::path& path, std::string& error) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> buf(1 << 16);
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            Add(buf.data(), static_cast<size_t>(in.gcount()));
        }
        // A file that would not open skips the loop without the end-of-file bit, so it is reported
        // here instead of hashing like an empty one.
        if (in.bad() || !in.eof()) {
            error = "cannot read " + path.string();
            return false;
        }
        return true;
    }
    // Hex, or empty when the digest failed (or this build has no OpenSSL).
    std::string Hex() {
#ifndef __EMSCRIPTEN__
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        // Finalising ends the digest, so Hex is called once, after the last Add.
        if (!ctx_ || EVP_DigestFinal_ex(ctx_.get(), digest, &n) != 1) return "";
        std::string hex;
        char two[3];
        for (unsigned int i = 0; i < n; ++i) {
            std::snprintf(two, sizeof two, "%02x", digest[i]);
            hex += two;
        }
        return hex;
#else
        return "";
#endif
    }

  private:
#ifndef __EMSCRIPTEN__
    struct Free {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
#endif
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

std::vector<std::string> SkillNames(const SimulateOptions& o) {
    std::vector<std::string> names;
    for (Skill s : o.skills) names.push_back(SkillName(s));
    return names;
}

std::vector<std::string> PolicyNames(const SimulateOptions& o) {
    std::vector<std::string> names;
    for (Policy p : o.policies) names.push_back(PolicyName(p));
    return names;
}

// A word as a shell reads it back: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "-_./,=+:@%") == std::string::npos)
        return word;
    // Within single quotes a shell treats only the quote itself as special, so each one closes the
    // quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'. An empty word becomes
    // '' and still counts as an argument.
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string Sha256OfFile(const std::string& path, std::string& error) {
    Sha256 h;
    if (!h.AddFile(path, error)) return "";
    const std::string hex = h.Hex();
    if (hex.empty()) error = "this build cannot hash files";
    return hex;
}

std::string Sha256OfFolder(const std::string& dir, std::string& error) {
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (it->is_regular_file(fileError))
            files.emplace_back(it->path().lexically_relative(dir).generic_string(), it->path());
    }
    if (ec) {
        error = "cannot list " + dir + ": " + ec.message();
        return "";
    }
    // Directory iteration has no specified order; without the sort the same tree could hash
    // differently on another machine.
    std::sort(files.begin(), files.end());
    Sha256 h;
    for (const auto& [name, path] : files) {
        std::error_code sizeError;
        const auto size = fs::file_size(path, sizeError);
        h.Add(name);
        // The length is explicit because the string overload would see "\0" as empty text and add
        // nothing.
        h.Add("\0", 1);
        h.Add(std::to_string(sizeError ? 0 : size));
        h.Add("\0", 1);
        if (!h.AddFile(path, error)) return "";
    }
    const std::string hex = h.Hex();
    if (hex.empty()) error = "this build cannot hash files";
    return hex;
}

std::string ReplayCommand(const SimulateOptions& o) {
    std::string c = "sixer simulate --players " + std::to_string(o.players) + " --rounds " +
                    std::to_string(o.rounds) + " --skill " + Joined(SkillNames(o)) + " --policy " +
                    Joined(PolicyNames(o)) + " --seed " + std::to_string(o.seed) + " --content-dir " +
                    ShellWord(o.contentDir);
    if (o.angle) {
        char angle[32];
        // Six significant digits bring a float given as 2.3 back as 2.3 rather than its longer
        // double expansion.
        std::snprintf(angle, sizeof angle, "%g", static_cast<double>(*o.angle));
        c += std::string(" --angle ") + angle;
    }
    // One nonzero level writes all three, since the flag is positional: speed 3 alone gives
    // --levels 0,3,0.
    if (o.startStrength || o.startSpeed || o.startBounce)
        c += " --levels " + std::to_string(o.startStrength) + "," + std::to_string(o.startSpeed) + "," +
             std::to_string(o.startBounce);
    return c;
}

bool StudyJson(const SimulateOptions& o, std::string& text, std::string& error) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string buildHash = ec ? "" : Sha256OfFile(exe.string(), error);
    if (buildHash.empty()) return false;
    const std::string designHash = Sha256OfFile(GameDataFilePath(o.contentDir), error);
    if (designHash.empty()) return false;
    const std::string contentHash = Sha256OfFolder(o.contentDir, error);
    if (contentHash.empty()) return false;

    nlohmann::json j;
    j["seed"] = o.seed;
    j["players"] = o.players;
    j["rounds"] = o.rounds;
    j["skills"] = SkillNames(o);
    j["policies"] = PolicyNames(o);
    j["angle"] = nullptr;
    if (o.angle) {
        // As the flag wrote it, not the float's nearest double (2.3, not 2.2999999523).
        char angle[32];
        std::snprintf(angle, sizeof angle, "%g", static_cast<double>(*o.angle));
        j["angle"] = std::stod(angle);
    }
    // Three plain numbers make a JSON array, while the braces for build and part hold pairs that
    // start with a string and so make objects.
    j["levels"] = {o.startStrength, o.startSpeed, o.startBounce};
    j["command"] = ReplayCommand(o);
    j["build"] = {{"version", SIXER_VERSION}, {"sha256", buildHash}};
    j["content_dir"] = o.contentDir;
    j["design_data_sha256"] = designHash;
    j["content_sha256"] = contentHash;
    if (o.part) j["part"] = {{"first", o.part->first}, {"count", o.part->count}};
    // Paths may hold bytes that are not UTF-8; the replace handler substitutes them where the
    // default would throw.
    text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return true;
}

}  // namespace app
