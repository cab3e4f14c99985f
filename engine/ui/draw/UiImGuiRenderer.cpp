/*
 * Runs a Dear ImGui context of its own beside whatever context the caller has current. Init,
 * Render and Shutdown each make that context current, do their work and then restore the earlier
 * one, so other ImGui users in the process are not disturbed. Render does nothing until Init has
 * succeeded, and Init begins with a Shutdown, so it can be called again.
 */
#include "engine/ui/draw/UiImGuiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/World.h"
#include "engine/ui/draw/CanvasRenderer.h"

namespace engine {

UiImGuiRenderer::~UiImGuiRenderer() { Shutdown(); }

bool UiImGuiRenderer::Init(const std::string& assetRoot, std::string& error, const char* glslVersion) {
    Shutdown();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ours goes to files
    io.LogFilename = nullptr;
    fonts_ = UiFonts();
    fonts_.assetRoot = assetRoot;
    bool ok = fonts_.Load(*io.Fonts, error);
    if (ok && !ImGui_ImplOpenGL3_Init(glslVersion)) {
        error = "the OpenGL 3 backend of Dear ImGui did not start";
        ok = false;
    }
    backend_ = ok;
    sprites_ = std::make_unique<SpriteTextures>(assetRoot);
    ImGui::SetCurrentContext(previous ? previous : context_);
    // A font failure leaves backend_ false, so this Shutdown skips the backend that never started.
    if (!ok) Shutdown();
    return ok;
}

void UiImGuiRenderer::Render(World& world, Vector2 displaySize, float time) {
    if (!context_ || !backend_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
    // ImGui needs a positive step; the canvas takes its time from the time argument instead.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    SpriteTextures* sprites = sprites_.get();
    CanvasRenderer canvas(
        fonts_,
        [sprites](const std::string& id) {
            return SpriteTexture{reinterpret_cast<void*>(static_cast<intptr_t>(sprites->Get(id))), sprites->Size(id)};
        },
        io.Fonts->TexID);
    canvas.Draw(world, *ImGui::GetBackgroundDrawList(), time);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous && previous != context_ ? previous : context_);
}

void UiImGuiRenderer::Shutdown() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    sprites_.reset();
    // The backend finds its data through the current context, so it must go before DestroyContext.
    if (backend_) ImGui_ImplOpenGL3_Shutdown();
    backend_ = false;
    ImGuiContext* mine = context_;
    context_ = nullptr;
    ImGui::DestroyContext(mine);
    // If ours was the current one, previous now points at a destroyed context and must not be
    // restored.
    ImGui::SetCurrentContext(previous == mine ? nullptr : previous);
}

}  // namespace engine
