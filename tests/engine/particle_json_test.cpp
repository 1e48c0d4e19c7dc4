// The JSON form of particle files the web build reads: what the plist reader read comes
// back exactly from its JSON form, and a bad JSON file is told as the plist reader tells it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core_support.hpp"
#include "engine/assets/format_readers.hpp"
#include "engine/particles/particle_json.hpp"
#include "engine/particles/particle_keys.hpp"

using namespace engine;

namespace {

// Flattens a config into a map, so that two can be compared whole with one `==`. The tests name no
// fields here, and a key is compared as soon as `forEachParticleKey` visits it.
std::map<std::string, ParticleValue> keysOf(const ParticleConfig& c) {
    std::map<std::string, ParticleValue> out;
    forEachParticleKey(c, [&](const std::string& key, const ParticleValue& v) { out[key] = v; });
    return out;
}

// The body goes in as it is, without escaping, so callers must pass well-formed elements.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

class ParticleJsonTest : public coretest::CoreTest {};

TEST_F(ParticleJsonTest, WhatThePlistSaidComesBackExactly) {
    const std::vector<std::string> files = {
        plist(""),
        plist("<key>maxParticles</key><integer>37</integer><key>angle</key><real>0.1</real>"
              "<key>speedVariance</key><real>-1e-3</real><key>gravityy</key><real>-987.654321</real>"
              "<key>blendAdditive</key><true/><key>textureFileName</key><string>star \"1\".png</string>"
              "<key>startColorRed</key><real>0.333333</real><key>finishParticleSize</key><real>-1</real>"),
        plist("<key>emitterType</key><integer>1</integer><key>maxRadius</key><real>123.456</real>"
              "<key>rotatePerSecond</key><real>-33.3</real><key>duration</key><real>0.05</real>"),
    };
    for (const std::string& text : files) {
        logged.clear();
        const auto fromPlist = readParticleConfig(text, "fx.plist");
        ASSERT_TRUE(fromPlist) << text;
        // These files leave keys out, which the plist reader tells; their JSON form has them all.
        for (const std::string& line : logged) EXPECT_NE(line.find(": leaves out "), std::string::npos) << line;
        logged.clear();
        setLogSink([this](const std::string& l) { logged.push_back(l); });
        const auto fromJson = readParticleJson(writeParticleJson(*fromPlist), "fx.plist");
        ASSERT_TRUE(fromJson) << text;
        EXPECT_EQ(keysOf(*fromJson), keysOf(*fromPlist)) << text;
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

// Every key of the defaults, with the case's own keys over them: a file that leaves nothing
// out. Anything but an object comes back as it is.
std::string everyKeyAnd(const char* json) {
    nlohmann::json keys = nlohmann::json::parse(json, nullptr, false);
    if (!keys.is_object()) return json;
    nlohmann::json all = nlohmann::json::parse(writeParticleJson(ParticleConfig{}));
    all.update(keys);
    return all.dump();
}

TEST_F(ParticleJsonTest, BadFilesAreToldOnceAndKeepTheDefaults) {
    struct Case {
        const char* json;
        const char* line;  // "" when nothing is wrong
        bool config;
    };
    const Case cases[] = {
        {"[1, 2]", "particle file fx.plist: not a JSON object; no particles", false},
        {"{\"speed\": ", "particle file fx.plist: not a JSON object; no particles", false},
        {"{\"speed\": \"fast\"}", "particle file fx.plist: speed is not a number (defaults kept)", true},
        {"{\"maxParticles\": 99999}", "particle file fx.plist: maxParticles is out of range (defaults kept)", true},
        {"{\"textureFileName\": 3}", "particle file fx.plist: textureFileName is not a string (defaults kept)", true},
        {"{\"unknown\": 1, \"speed\": 5}", "", true},
    };
    const ParticleConfig defaults;
    for (const Case& c : cases) {
        // Each case is another file of the same name: a new listener, who has heard nothing.
        logged.clear();
        setLogSink([this](const std::string& l) { logged.push_back(l); });
        const auto config = readParticleJson(everyKeyAnd(c.json), "fx.plist");
        EXPECT_EQ(config.has_value(), c.config) << c.json;
        EXPECT_EQ(logged, std::string(c.line).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.line})
            << c.json;
        if (config && *c.line) {
            EXPECT_EQ(keysOf(*config), keysOf(defaults)) << c.json;
        }
    }
}

// The JSON form is written with every key; one that lacks some was cut or written by hand,
// and is told as the plist reader tells a file that leaves them out.
TEST_F(ParticleJsonTest, KeysLeftOutAreToldAsThePlistReaderTellsThem) {
    const std::string cut = R"({"maxParticles": 10, "duration": 1, "particleLifespan": 1, "angle": 0,
        "speed": 5, "startParticleSize": 8, "startColorRed": 1, "startColorGreen": 1, "startColorBlue": 1,
        "startColorAlpha": 1, "finishColorRed": 1, "finishColorGreen": 1, "finishColorBlue": 1})";
    const std::string asPlist = plist(
        "<key>maxParticles</key><real>10</real><key>duration</key><real>1</real>"
        "<key>particleLifespan</key><real>1</real><key>angle</key><real>0</real><key>speed</key><real>5</real>"
        "<key>startParticleSize</key><real>8</real><key>startColorRed</key><real>1</real>"
        "<key>startColorGreen</key><real>1</real><key>startColorBlue</key><real>1</real>"
        "<key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real>"
        "<key>finishColorGreen</key><real>1</real><key>finishColorBlue</key><real>1</real>");
    ASSERT_TRUE(readParticleJson(cut, "fx.json"));
    ASSERT_TRUE(readParticleConfig(asPlist, "fx.json"));
    ASSERT_EQ(logged.size(), 1u) << "the same line twice is told once";
    EXPECT_EQ(logged[0], "particle file fx.json: leaves out finishColorAlpha, textureFileName (defaults kept)");
}

TEST_F(ParticleJsonTest, WithoutAReaderTheFileIsToldAndGivesNothing) {
    // An empty set leaves the particle reader unset. The text passed next is a valid file, so the
    // missing reader is the only reason for getting nothing.
    setFormatReaders({});
    EXPECT_FALSE(readParticleText(plist(""), "fx.plist"));
    EXPECT_EQ(logged, std::vector<std::string>{"fx.plist: no reader for this kind of file in this build"});
}

}  // namespace
