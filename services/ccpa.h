#pragma once
// The consent prompt before the first run: agreeing stores the consent and moves on; the
// terms button opens the terms document of this build's publisher.

#include "engine/engine.h"

#include <string>
#include <string_view>

class CCPA : public engine::Component {
public:
    /// The scene loaded after the player agrees.
    std::string NextSceneName;

    void OnAgreeButtonClick();
    void openTerms();

    /// Which of the four terms documents belongs to an application identifier: the first
    /// of "bryndle", "tamsel" and "quillmoor" found in it, in any case, else the fourth.
    static int TermsDocument(std::string_view applicationIdentifier);
    /// The setting that holds a terms document's link: "termsDocument1" to "termsDocument4".
    static std::string TermsSetting(int document);

    void visitFields(engine::FieldVisitor& v) override { v.field("NextSceneName", NextSceneName); }
    void visitHandlers(engine::HandlerVisitor& v) override;
};
