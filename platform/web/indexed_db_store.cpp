/*
 * Saved values are served from a map in memory, and changes are passed on to the browser's
 * database when inBrowser_ is set. The constructor asks the page for its records, which come in
 * through web_store_loaded and loaded(); after that, reads go to the map through find(). The
 * setters and copyKey share put(), which updates database and map together.
 */
#include "platform/web/indexed_db_store.h"

#include "engine/log.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdlib>
#include <limits>

// In js/store.library.js.
extern "C" {
void web_store_load(void* store);
void web_store_put_number(const char* key, char type, double value);
void web_store_put_bytes(const char* key, const char* bytes, size_t length);
void web_store_delete(const char* key);
void web_store_clear();
char* web_store_problem();
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_store_loaded(void* store, const char* key, char type,
                                                      double number, const char* bytes,
                                                      size_t length) {
    // Null bytes become an empty view whatever the length says, since a view of null with a length
    // could not be read.
    static_cast<platform::web::IndexedDbStore*>(store)->loaded(
        key, type, number, std::string_view(bytes ? bytes : "", bytes ? length : 0));
}

namespace platform::web {

IndexedDbStore::IndexedDbStore(Keep keep) : inBrowser_(keep == Keep::InBrowser) {
    if (!inBrowser_) return;
    web_store_load(this);
    if (std::string_view problem = savingProblem(); !problem.empty())
        engine::log::error("Progress is not kept in this browser: {}", problem);
}

IndexedDbStore::~IndexedDbStore() = default;

void IndexedDbStore::loaded(std::string_view key, char type, double number,
                            std::string_view bytes) {
    Value v;
    v.type = type;
    // The range is checked before the conversion, because turning an out-of-range double into an
    // int is undefined. An 'i' record of 3.5 or 2147483648 is not taken as a float instead: it
    // ends in the last branch and is left out.
    if (type == 'i' && std::isfinite(number) && number == std::trunc(number) &&
        number >= double(std::numeric_limits<int>::min()) &&
        number <= double(std::numeric_limits<int>::max())) {
        v.i = int(number);
    } else if (type == 'f') {
        v.f = float(number);
    } else if (type == 's') {
        v.s = bytes;
    } else {
        engine::log::warn("The stored record '{}' cannot be read: it is left out", key);
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(v));
}

// The page's text is copied and freed here. The view returned points into problem_, so it holds
// only until the next call.
std::string_view IndexedDbStore::savingProblem() const {
    if (!inBrowser_) return {};
    if (char* problem = web_store_problem()) {
        problem_ = problem;
        std::free(problem);
    } else {
        problem_.clear();
    }
    return problem_;
}

const IndexedDbStore::Value* IndexedDbStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void IndexedDbStore::put(std::string_view key, Value value) {
    std::string name(key);
    // The database is written first, while name and value still hold their contents; the insertion
    // below moves both away.
    if (inBrowser_ && value.type == 's')
        web_store_put_bytes(name.c_str(), value.s.data(), value.s.size());
    else if (inBrowser_)
        web_store_put_number(name.c_str(), value.type,
                             value.type == 'i' ? double(value.i) : double(value.f));
    values_.insert_or_assign(std::move(name), std::move(value));
}

bool IndexedDbStore::hasKey(std::string_view key) {
    return find(key) != nullptr;
}

// The stored type must match: a key saved with setFloat gives the default here, without
// conversion.
int IndexedDbStore::getInt(std::string_view key, int defaultValue) {
    const Value* v = find(key);
    return v && v->type == 'i' ? v->i : defaultValue;
}

float IndexedDbStore::getFloat(std::string_view key, float defaultValue) {
    const Value* v = find(key);
    return v && v->type == 'f' ? v->f : defaultValue;
}

std::string IndexedDbStore::getString(std::string_view key, std::string_view defaultValue) {
    const Value* v = find(key);
    return v && v->type == 's' ? v->s : std::string(defaultValue);
}

void IndexedDbStore::setInt(std::string_view key, int value) {
    put(key, Value{'i', value, 0.f, {}});
}

void IndexedDbStore::setFloat(std::string_view key, float value) {
    put(key, Value{'f', 0, value, {}});
}

void IndexedDbStore::setString(std::string_view key, std::string_view value) {
    put(key, Value{'s', 0, 0.f, std::string(value)});
}

bool IndexedDbStore::copyKey(std::string_view from, std::string_view to) {
    const Value* v = find(from);
    if (!v) return false;
    put(to, *v);
    return true;
}

bool IndexedDbStore::sameValue(std::string_view a, std::string_view b) {
    const Value* x = find(a);
    const Value* y = find(b);
    // Types count too: an int 1 and a float 1 differ, and two missing keys are not the same.
    // Fields a type does not use keep their defaults, so whole values can be compared.
    return x && y && *x == *y;
}

void IndexedDbStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // The map's own key ends in a null, which the view need not, and it has to be read before the
    // erase.
    if (inBrowser_) web_store_delete(it->first.c_str());
    values_.erase(it);
}

void IndexedDbStore::deleteAll() {
    if (inBrowser_) web_store_clear();
    values_.clear();
}

}  // namespace platform::web
