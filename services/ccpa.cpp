/*
 * Handles the two buttons of the consent prompt, which visitHandlers exposes by name. Agreeing
 * sets the consent flag and then loads the next scene. The terms button goes from the application
 * identifier to a document number, from that to a setting name, and from the setting to the link
 * it opens.
 */
#include "services/ccpa.h"

#include "meta/settings.h"

#include <algorithm>
#include <cctype>

ENGINE_REGISTER_COMPONENT(CCPA, "CCPA");

void CCPA::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnAgreeButtonClick", [this] { OnAgreeButtonClick(); });
    v.handler("openTerms", [this] { openTerms(); });
}

void CCPA::OnAgreeButtonClick() {
    Settings::isCCPA_GDPR(true);
    engine::world().loadScene(NextSceneName, engine::LoadMode::Single);
}

int CCPA::TermsDocument(std::string_view applicationIdentifier) {
    std::string id(applicationIdentifier);
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The order here decides when an identifier holds several words: "quillmoor.bryndle" gives 1,
    // not 3.
    static constexpr std::string_view kWords[] = {"bryndle", "tamsel", "quillmoor"};
    for (int i = 0; i < 3; ++i)
        if (id.find(kWords[i]) != std::string::npos) return i + 1;
    return 4;
}

std::string CCPA::TermsSetting(int document) {
    return "termsDocument" + std::to_string(document);
}

void CCPA::openTerms() {
    engine::Engine& e = engine::Engine::current();
    std::string setting = TermsSetting(TermsDocument(e.app().identifier()));
    std::string link = e.app().setting(setting);
    if (link.empty()) {
        engine::log::warn("There is no link in the setting '{}'", setting);
        return;
    }
    e.links().openURL(link);
}
