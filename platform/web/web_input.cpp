/*
 * Browser events are gathered between frames and handed to the engine once a frame by poll(). The
 * callbacks receive the WebInput as their user pointer; touches and mouse go through toPixels into
 * pointers_, keys through keyName and keyOf into keys_ and pressed_. keys_ holds what is down now,
 * pressed_ what went down since the last poll. setSizes must have given the current sizes for
 * positions to come out right.
 */
#include "platform/web/web_input.h"

#include "platform/web/key_names.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>

namespace platform::web {

using engine::Key;
using engine::Vec2;

namespace {

// The four-iterator form also compares lengths, so "Up" does not match the start of "UpArrow".
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

Vec2 at(long x, long y) {
    return {float(x), float(y)};
}

// Answering true keeps the browser from acting on the event too (scrolling, zooming, the
// mouse events it would make up from a touch).
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* input = static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; passing those on would repeat a press
        // or lift a finger that is still down.
        if (!t.isChanged) continue;
        int id = int(t.identifier);
        Vec2 p = at(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input->fingerDown(id, p);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) input->fingerMoved(id, p);
        else input->fingerUp(id, p);
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* input = static_cast<WebInput*>(self);
    Vec2 p = at(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        input->mouseMoved(p);
        return EM_FALSE;
    }
    // Only the main button plays. Leaving the canvas reports button 0, so it passes this test and
    // ends as a release below.
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input->mouseDown(p);
    else input->mouseUp(p);
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    // Combinations with Ctrl, Alt or Meta stay with the browser, so its shortcuts go on working.
    if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
    return static_cast<WebInput*>(self)->key(e->key, e->code, type == EMSCRIPTEN_EVENT_KEYDOWN,
                                             e->repeat);
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->releaseAll();
    return EM_FALSE;
}

}  // namespace

// The browser keeps this pointer until the destructor runs, so the object must stay at one
// address. The selector is used again there and must live as long.
WebInput::WebInput(const char* canvasSelector) : canvas_(canvasSelector) {
    emscripten_set_touchstart_callback(canvas_, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas_, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas_, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas_, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(canvas_, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas_, this, EM_TRUE, onMouse);
    // A drag that leaves the picture lets go there.
    emscripten_set_mouseleave_callback(canvas_, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
}

WebInput::~WebInput() {
    // A null callback takes the listener off; left in place, it would call into a destroyed
    // object. The functions are named in their on_thread form because the short names are macros
    // and have no address to loop over.
    for (auto* set : {emscripten_set_touchstart_callback_on_thread,
                      emscripten_set_touchmove_callback_on_thread,
                      emscripten_set_touchend_callback_on_thread,
                      emscripten_set_touchcancel_callback_on_thread})
        set(canvas_, nullptr, EM_TRUE, nullptr, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
    for (auto* set : {emscripten_set_mousedown_callback_on_thread,
                      emscripten_set_mousemove_callback_on_thread,
                      emscripten_set_mouseup_callback_on_thread,
                      emscripten_set_mouseleave_callback_on_thread})
        set(canvas_, nullptr, EM_TRUE, nullptr, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::setSizes(Vec2 css, Vec2 drawable, float dpi, engine::Vec4 safeArea) {
    // At least one pixel a side keeps the division in toPixels from meeting a zero while the
    // canvas has no size.
    css_ = glm::max(css, Vec2(1.f));
    drawable_ = glm::max(drawable, Vec2(1.f));
    dpi_ = dpi;
    safeArea_ = safeArea;
}

// Scales to drawable pixels and turns y to count from the bottom. With a canvas of 400 by 800
// drawn at 800 by 1600, (100, 200) becomes (200, 1200).
Vec2 WebInput::toPixels(Vec2 css) const {
    Vec2 scale = drawable_ / css_;
    return {css.x * scale.x, drawable_.y - css.y * scale.y};
}

void WebInput::fingerDown(int id, Vec2 css) {
    pointers_.fingerDown(id, toPixels(css));
}

void WebInput::fingerMoved(int id, Vec2 css) {
    pointers_.fingerMoved(id, toPixels(css));
}

void WebInput::fingerUp(int id, Vec2 css) {
    pointers_.fingerUp(id, toPixels(css));
}

void WebInput::mouseDown(Vec2 css) {
    pointers_.mouseDown(toPixels(css));
}

void WebInput::mouseMoved(Vec2 css) {
    pointers_.mouseMoved(toPixels(css));
}

void WebInput::mouseUp(Vec2 css) {
    pointers_.mouseUp(toPixels(css));
}

// The place of a name in bindings_.names is its BoundKey, so the two orders must agree. When no
// name matches, out is left unset and must not be read.
bool WebInput::keyOf(const std::string& name, Key& out) const {
    // The player's choices come first: a key chosen for the jump is the jump, whatever else
    // it stood for.
    for (size_t b = 0; b < bindings_.names.size(); ++b)
        if (sameName(bindings_.names[b], name)) {
            out = engine::KeyBindings::keyOf(engine::BoundKey(b));
            return true;
        }
    if (name == "Up") out = Key::Up;
    else if (name == "Down") out = Key::Down;
    else if (name == "Escape") out = Key::Escape;
    else if (name == "Return" || name == "Keypad Enter") out = Key::Enter;
    else return false;
    return true;
}

// The result tells the browser whether the game took the key; false leaves it to the page.
bool WebInput::key(std::string_view key, std::string_view code, bool down, bool repeat) {
    std::string name = keyName(key, code);
    if (name.empty()) return false;
    Key k;
    bool game = keyOf(name, k);
    // Repeats, and presses while keysHeld_ is set, change nothing but are still claimed when the
    // key is the game's. Releases go on, so a key already down can come up.
    if (repeat || (down && keysHeld_)) return game;
    // The first named key since the last poll is kept, even one the game has no use for, and later
    // ones do not replace it.
    if (down && nameDown_.empty()) nameDown_ = name;
    if (!game) return false;
    if (down && !keys_[size_t(k)]) pressed_[size_t(k)] = true;
    keys_[size_t(k)] = down;
    return true;
}

// A window without focus gets no key-up events, so held keys are dropped here. pressed_ is kept,
// and a press made just before still reaches the next poll.
void WebInput::releaseAll() {
    pointers_.releaseAll();
    keys_ = {};
}

void WebInput::poll(engine::InputState& state) {
    if (state.keyBindings != bindings_) {
        bindings_ = state.keyBindings;
        // A key held across the change would come up as another key and stay down.
        keys_ = {};
    }
    state.keyNameDown = std::move(nameDown_);
    // A moved-from string has no promised content, and key() relies on an empty one to record the
    // next name.
    nameDown_.clear();
    state.screenSize = drawable_;
    state.dpi = dpi_;
    state.safeArea = safeArea_;
    pointers_.writeTo(state);

    for (size_t k = 0; k < size_t(Key::Count); ++k) {
        // A key pressed and released between two polls is already up in keys_; pressed_ makes it
        // count as down and held for this one frame.
        state.keyHeld[k] = keys_[k] || pressed_[k];
        state.keyDown[k] = pressed_[k];
    }
    // Cleared after copying, so each press is reported as down in one poll only.
    pressed_ = {};
}

}  // namespace platform::web
