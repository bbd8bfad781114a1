// One command line, as the loop hands it on, through decoding and dispatch
// over a small desktop on which the accessibility commands do real work.
//
// Checked: the decoder agrees with a plain reading of the wire format over
// the parsed document; what it decodes reads back the same once written out
// again; the line prints exactly one "0" or "1" line when it decodes to an
// accessibility kind and nothing otherwise; every reference it obtained is
// released; and the simulated desktop records only JSON.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "command/cmd.h"
#include "command/decode.h"
#include "command/loop.h"
#include "command/utf8.h"
#include "support.h"

namespace drovane::fuzz {
namespace {

using Json = nlohmann::json;

// The wire format read straight off the document: "kind" a string; the
// coordinates and "wheel" numbers; "value" and "name" strings; "mods" a list
// of strings; "pid" a whole number within 32 bits; null or missing leaves a
// field absent; unknown keys count for nothing; of a repeated key the last
// one counts (the document keeps the last).
std::optional<Cmd> referenceDecode(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return std::nullopt;
    const Json doc = Json::parse(line, nullptr, /*allow_exceptions=*/false,
                                 /*ignore_comments=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;

    Cmd cmd;
    const auto kind = doc.find("kind");
    if (kind == doc.end() || !kind->is_string()) return std::nullopt;
    cmd.kind = kind->get<std::string>();

    bool ok = true;
    auto number = [&](const char* key, std::optional<double>& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) return;
        if (!it->is_number()) {
            ok = false;
            return;
        }
        out = it->get<double>();
    };
    auto text = [&](const char* key, std::optional<std::string>& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) return;
        if (!it->is_string()) {
            ok = false;
            return;
        }
        out = it->get<std::string>();
    };
    number("x", cmd.x);
    number("y", cmd.y);
    number("toX", cmd.toX);
    number("toY", cmd.toY);
    number("wheel", cmd.wheel);
    text("value", cmd.value);
    text("name", cmd.name);
    number("winX", cmd.winX);
    number("winY", cmd.winY);

    if (const auto mods = doc.find("mods"); mods != doc.end() && !mods->is_null()) {
        if (!mods->is_array()) return std::nullopt;
        std::vector<std::string> names;
        for (const Json& item : *mods) {
            if (!item.is_string()) return std::nullopt;
            names.push_back(item.get<std::string>());
        }
        cmd.mods = std::move(names);
    }

    if (const auto pid = doc.find("pid"); pid != doc.end() && !pid->is_null()) {
        constexpr double kMin = std::numeric_limits<int32_t>::min();
        constexpr double kMax = std::numeric_limits<int32_t>::max();
        if (pid->is_number_unsigned()) {
            const auto v = pid->get<uint64_t>();
            if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
            cmd.pid = static_cast<int32_t>(v);
        } else if (pid->is_number_integer()) {
            const auto v = pid->get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            cmd.pid = static_cast<int32_t>(v);
        } else if (pid->is_number_float()) {
            const double v = pid->get<double>();
            if (!(v >= kMin && v <= kMax) || std::floor(v) != v) return std::nullopt;
            cmd.pid = static_cast<int32_t>(v);
        } else {
            return std::nullopt;
        }
    }
    if (!ok) return std::nullopt;
    return cmd;
}

// The command written back as a line of the wire format.
std::string encode(const Cmd& cmd) {
    Json doc = Json::object();
    doc["kind"] = cmd.kind;
    auto put = [&doc](const char* key, const auto& field) {
        if (field) doc[key] = *field;
    };
    put("x", cmd.x);
    put("y", cmd.y);
    put("toX", cmd.toX);
    put("toY", cmd.toY);
    put("wheel", cmd.wheel);
    put("value", cmd.value);
    put("name", cmd.name);
    put("mods", cmd.mods);
    put("pid", cmd.pid);
    put("winX", cmd.winX);
    put("winY", cmd.winY);
    return doc.dump();
}

}  // namespace
}  // namespace drovane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    drovane::fuzz::startTool();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace drovane;
    using namespace drovane::fuzz;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The loop never hands on an empty line.
    if (raw.empty()) return 0;

    // What the decoder sees: the line with invalid UTF-8 replaced.
    const std::string line = isValidUtf8(raw) ? std::string(raw) : replaceInvalidUtf8(raw);
    require(isStrictUtf8(line), "the repaired line is not valid UTF-8");
    const std::optional<Cmd> cmd = decodeCmd(line);
    require(cmd == referenceDecode(line), "the decoder and the reference reading disagree");
    if (line != raw) require(!decodeCmd(raw), "a line with invalid UTF-8 decoded as it was");
    if (cmd) require(decodeCmd(encode(*cmd)) == cmd, "a decoded command does not read back");

    useDesktopScene();
    const Balance before = balanceNow();
    const std::string out = captureStdout([raw] { runLine(raw); });
    requireBalanced(before, "runLine");
    if (cmd && isAccessibilityKind(cmd->kind)) {
        require(out == "0\n" || out == "1\n", "an accessibility command did not reply once");
    } else {
        require(out.empty(), "a line that is no accessibility command printed something");
    }
    requireRecordIsJson();
    return 0;
}
