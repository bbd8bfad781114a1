// Reading a scene's JSON into the sim's objects, shared by the parts of the
// scene (desktop, reactions). Every problem is thrown as a SceneError whose
// text names the place: `apps[0].hitTest[2].element: no element "rowl"`.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/sim/desktop.h"

namespace drovane::sim::detail {

using Json = nlohmann::ordered_json;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what);
void onlyKeys(const Json& object, const std::string& where,
              std::initializer_list<std::string_view> allowed);
double numberAt(const Json& value, const std::string& where);
int32_t int32At(const Json& value, const std::string& where);
bool booleanAt(const Json& value, const std::string& where);
std::string stringAt(const Json& value, const std::string& where);
// The member `key` of an object, which must be there.
const Json& required(const Json& object, std::string_view key, const std::string& where);

struct Loader {
    Scene& scene;
    uint64_t generation;
    std::unordered_map<std::string, int32_t> ids;

    int32_t elementId(const Json& value, const std::string& where);
    void pair(const Json& value, const std::string& where, double* first, double* second);
    Rect rect(const Json& value, const std::string& where);
    // A typed value; null stands for "no value" at the top of an attribute
    // and for a value of an unknown kind inside a container (which cannot
    // hold nothing).
    Value value(const Json& json, const std::string& where, bool top);
    Value boxed(const Json& json, const std::string& where);
    Value dictionary(const Json& json, const std::string& where);
    // A window-list entry: a typed value, or a plain object read as a
    // dictionary.
    Value windowEntry(const Json& json, const std::string& where);
    size_t appIndex(const Json& pid, const std::string& where);
    void reactions(const Json& json);
};

// The warnings of a scene that loaded (see sim::load).
std::vector<std::string> sceneWarnings(const Json& scene);

}  // namespace drovane::sim::detail
