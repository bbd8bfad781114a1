// The record of what the tool did to the simulated desktop: kept in memory
// for tests (only after a scene was loaded, so the plain tool keeps nothing)
// and appended line by line to a file for drovane-sim.
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/sim/desktop.h"
#include "platform/sim/sim.h"

namespace drovane::sim::detail {

bool recording() {
    const State& s = state();
    return s.keepRecord || s.recordFile >= 0;
}

namespace {

void writeLine(int fd, const std::string& entry) {
    std::string line;
    line.reserve(entry.size() + 1);
    line += entry;
    line += '\n';
    const char* data = line.data();
    size_t size = line.size();
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // a record file that cannot be written is not the tool's concern
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

void addRecord(std::string entry) {
    State& s = state();
    if (s.recordFile >= 0) writeLine(s.recordFile, entry);
    if (s.keepRecord) s.record.push_back(std::move(entry));
}

void appendNumber(std::string& out, double value) {
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 0x1p63) {
        out += std::to_string(static_cast<int64_t>(value));
        return;
    }
    out += nlohmann::json(value).dump();  // shortest form that reads back; NaN is null
}

void appendString(std::string& out, std::string_view text) {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace);
}

std::string utf8OfUnits(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    auto put = [&out](uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            put(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            put(0xFFFD);  // a lone surrogate
        } else {
            put(unit);
        }
    }
    return out;
}

std::string elementName(const ElementRef& element) {
    const State& s = state();
    if (element && element->generation == s.generation && element->index >= 0 &&
        static_cast<size_t>(element->index) < s.scene.elements.size())
        return s.scene.elements[static_cast<size_t>(element->index)].id;
    if (element && element->application) return "app:" + std::to_string(element->pid);
    return "?";
}

namespace {

void appendPair(std::string& out, std::string_view form, double a, double b) {
    out += "{\"";
    out += form;
    out += "\":[";
    appendNumber(out, a);
    out += ',';
    appendNumber(out, b);
    out += "]}";
}

// Writes each kind of value in the scene's notation.
struct TypedWriter {
    std::string& out;

    void operator()(std::monostate) const { out += "null"; }
    void operator()(const std::string& text) const { appendString(out, text); }
    void operator()(double number) const { appendNumber(out, number); }
    void operator()(int64_t number) const { out += std::to_string(number); }
    void operator()(bool flag) const { out += flag ? "true" : "false"; }
    void operator()(const platform::Boxed& boxed) const {
        switch (boxed.shape) {
            case platform::Boxed::Shape::point: return appendPair(out, "point", boxed.first, boxed.second);
            case platform::Boxed::Shape::size: return appendPair(out, "size", boxed.first, boxed.second);
            case platform::Boxed::Shape::other: out += "{\"boxed\":null}"; return;
        }
    }
    void operator()(const ElementRef& element) const {
        out += "{\"element\":";
        appendString(out, elementName(element));
        out += '}';
    }
    void operator()(const platform::List& list) const {
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out += ',';
            appendTypedValue(out, list[i]);
        }
        out += ']';
    }
    void operator()(const platform::Dictionary& dictionary) const {
        out += "{\"dict\":{";
        for (size_t i = 0; i < dictionary.size(); ++i) {
            if (i > 0) out += ',';
            appendString(out, dictionary[i].first);
            out += ':';
            appendTypedValue(out, dictionary[i].second);
        }
        out += "}}";
    }
    void operator()(platform::Unknown) const { out += "{\"other\":null}"; }
};

}  // namespace

void appendTypedValue(std::string& out, const Value& value) {
    std::visit(TypedWriter{out}, value.data);
}

}  // namespace drovane::sim::detail

namespace drovane::sim {

using namespace detail;

const std::vector<std::string>& record() { return state().record; }

void appendRecord(std::string entry) { addRecord(std::move(entry)); }

void clearRecord() { state().record.clear(); }

void keepRecord(bool keep) {
    State& s = state();
    s.keepRecord = keep;
    if (!keep) s.record.clear();
}

bool setRecordFile(const std::string& path) {
    State& s = state();
    if (s.recordFile >= 0) ::close(s.recordFile);
    s.recordFile = -1;
    if (path.empty()) return true;
    s.recordFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return s.recordFile >= 0;
}

}  // namespace drovane::sim
