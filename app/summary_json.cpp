/*
 * Flattens a run's summary, plus the event names and sounds the headless platform recorded, into
 * one line of JSON whose keys keep the order they are assigned in.
 */
#include "app/summary_json.h"

#include <nlohmann/json.hpp>

std::string summaryJson(const RunSummary& s, const platform::headless::HeadlessPlatform& platform) {
    nlohmann::ordered_json j;
    j["level"] = s.level;
    j["result"] = s.result;
    j["frames"] = s.frames;
    j["earnedGem"] = s.earnedGem;
    j["wealth"] = s.wealth;
    j["multiplier"] = s.multiplier;
    j["body"] = s.body;
    if (s.body == "blob") j["blob"] = {{"size", s.blobSize}, {"parts", s.blobParts}};
    j["events"] = platform.analytics.names(platform::headless::RecordedEvent::Service::Engine);
    // Started as an array so that a run without sounds prints [] and not null.
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const auto& played : platform.audio.played) sounds.push_back(played.name);
    j["sounds"] = sounds;
    j["profile"] = {{"level", s.profileLevel}, {"coins", s.coins}, {"keys", s.keys}};
    return j.dump();
}
