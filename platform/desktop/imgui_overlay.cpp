/*
 * Draws the engine's immediate GUI with Dear ImGui on top of the finished picture. open() creates
 * the ImGui context and its SDL and OpenGL backends; after that handle() feeds in events, and
 * draw() starts an ImGui frame, runs the GUI pass with this object as its target, and renders the
 * result. label() and button() therefore work only inside draw(). They receive rectangles in
 * picture pixels and divide by pixelsPerPoint_ to get ImGui's units.
 */
#include "platform/desktop/imgui_overlay.h"

#include "engine/world.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <string>

namespace platform::desktop {

namespace {

// Glyphs are made at this size and scaled for other sizes.
constexpr float kFontPixels = 50.f;

ImU32 toImGui(const engine::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

std::unique_ptr<ImguiOverlay> ImguiOverlay::open(SDL_Window* window, std::string& error) {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        error = "no OpenGL context for the debug overlay";
        return nullptr;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    std::unique_ptr<ImguiOverlay> overlay(new ImguiOverlay());
    overlay->font_ = io.Fonts->AddFontFromFileTTF(RUNNER_FONT_DIR "/DejaVuSans.ttf", kFontPixels);
    // The built-in font stands in when the file cannot be loaded. A font_ that is set also tells
    // the destructor that there is a context to tear down.
    if (!overlay->font_) overlay->font_ = io.Fonts->AddFontDefault();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        error = "Dear ImGui cannot draw on this OpenGL context";
        ImGui::DestroyContext();
        // The overlay is destroyed on return; clearing font_ stops its destructor from tearing
        // down the context a second time.
        overlay->font_ = nullptr;
        return nullptr;
    }
    return overlay;
}

ImguiOverlay::~ImguiOverlay() {
    if (!font_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImguiOverlay::handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // A press over a button is the overlay's, and so is its release; a press the game took
    // keeps its release, wherever the pointer is by then.
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // ImGui works this flag out in NewFrame(), so it reflects the button windows as they
            // stood in the last drawn frame.
            pressTaken_ = ImGui::GetIO().WantCaptureMouse;
            return pressTaken_;
        case SDL_MOUSEBUTTONUP: {
            bool taken = pressTaken_;
            pressTaken_ = false;
            return taken;
        }
        default:
            return false;
    }
}

void ImguiOverlay::draw(engine::World& world, engine::Vec2 size) {
    size_ = size;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // A picture of another size than the window (one drawn offscreen) is laid out in its own
    // pixels.
    if (std::abs(io.DisplaySize.x * io.DisplayFramebufferScale.x - size.x) > 0.5f ||
        std::abs(io.DisplaySize.y * io.DisplayFramebufferScale.y - size.y) > 0.5f) {
        // Has to happen after the SDL backend has filled in the window's size and before
        // ImGui::NewFrame() uses it. A 400 x 700 window at scale 2 matches an 800 x 1400 picture
        // and is left alone; a 1024 x 1024 picture gets that size at scale 1.
        io.DisplaySize = ImVec2(size.x, size.y);
        io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
    }
    ImGui::NewFrame();
    // The pass lays out in the picture's pixels; ImGui places windows in window points.
    pixelsPerPoint_ = {io.DisplayFramebufferScale.x > 0.f ? io.DisplayFramebufferScale.x : 1.f,
                       io.DisplayFramebufferScale.y > 0.f ? io.DisplayFramebufferScale.y : 1.f};
    // Restarting the count gives the nth button of each pass the same window name, by which ImGui
    // follows a press from one frame to the next.
    buttons_ = 0;
    engine::runGuiPass(world, *this);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImguiOverlay::label(const engine::GuiRect& rect, std::string_view text, int fontSize,
                         const engine::Color& color) {
    // AddText() reads up to a terminating zero, which a string_view need not have.
    std::string line(text);
    // The foreground list is drawn above all ImGui windows, so labels cover buttons where they
    // overlap.
    ImGui::GetForegroundDrawList()->AddText(
        font_, float(fontSize) / pixelsPerPoint_.y,
        ImVec2(rect.x / pixelsPerPoint_.x, rect.y / pixelsPerPoint_.y), toImGui(color),
        line.c_str());
}

bool ImguiOverlay::button(const engine::GuiRect& rect, std::string_view text, int fontSize) {
    // The number keeps two buttons with the same text from sharing one window.
    std::string name = std::string(text) + "##overlay" + std::to_string(buttons_++);
    ImVec2 at(rect.x / pixelsPerPoint_.x, rect.y / pixelsPerPoint_.y);
    ImVec2 extent(rect.width / pixelsPerPoint_.x, rect.height / pixelsPerPoint_.y);
    // Position and size apply to the next Begin(), so they must be set before it. The zero padding
    // below lets the button fill its window.
    ImGui::SetNextWindowPos(at);
    ImGui::SetNextWindowSize(extent);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PushFont(font_);
    // Scales from the size the font was made at: 25 pixels at 2 pixels per point is 25 / 50 / 2 =
    // 0.25, or 12.5 points.
    ImGui::SetWindowFontScale(float(fontSize) / kFontPixels / pixelsPerPoint_.y);
    bool clicked = ImGui::Button(std::string(text).c_str(), extent);
    ImGui::PopFont();
    // ImGui requires End() whatever Begin() returned, and the two style pushes must be popped to
    // keep its stack balanced.
    ImGui::End();
    ImGui::PopStyleVar(2);
    return clicked;
}

}  // namespace platform::desktop
