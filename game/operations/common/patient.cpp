#include "game/operations/common/patient.hpp"

#include "engine/core/action.hpp"
#include "engine/core/random.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/app/globals.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
std::string charPicture(const char* kind, int charNo) {
    return "Char" + std::to_string(charNo) + kind + ".png";
}
constexpr double kTearsAfter = 1, kTearsFade = 1;
constexpr double kDropGrow = 1, kDropFall = 1.5, kDropFade = 1;
constexpr float kDropScale = 0.8f;
const Vec2 kDropPath{0, -80};
constexpr double kBlinkEvery = 2, kBlinkShut = 0.5;
}  // namespace

void Patient::build(Layer* layer, int charNo, const PatientLayout& layout) {
    patient = Gen.GetSprite(layer, 0, charPicture("Sit", charNo), layout.position);
    patient->setName("patient");
    const Vec2 centre = Gen.GetCenter(patient);
    tears = Gen.GetSprite(patient, 0, charPicture("Tear", charNo), centre, 0, 0);
    tears->setName(layout.tearsName);
    for (std::size_t i = 0; i < tearDrops.size(); ++i) {
        tearDrops[i] = Gen.GetSprite(patient, 0, "CharTearDrop.png", PatientLayout::kDropStarts[i]);
        tearDrops[i]->setScale(0);
        tearDrops[i]->setName("tearDrops[" + std::to_string(i + 1) + "]");
    }
    eyesClosed = Gen.GetSprite(patient, 0, charPicture("SitEB", charNo), centre);
    eyesClosed->setVisible(false);
    eyesClosed->setName(layout.blinkName);
}

void Patient::startCrying() {
    tears->runAction(sequence(delay(kTearsAfter), fadeIn(kTearsFade), call([this] { startDrops(); })));
}

void Patient::startDrops() {
    for (std::size_t i = 0; i < tearDrops.size(); ++i) {
        Sprite* drop = tearDrops[i];
        drop->runAction(repeatForever(sequence(
            scaleTo(kDropGrow, kDropScale), moveBy(kDropFall, kDropPath), fadeOut(kDropFade),
            place(PatientLayout::kDropStarts[i]), call([drop] {
                drop->setScale(0);
                drop->setOpacity(255);
            }))));
    }
}

void Patient::startBlinking() {
    eyesClosed->runAction(
        repeatForever(sequence(delay(kBlinkEvery), show(), delay(kBlinkShut), hide())));
}

void Patient::stopCrying() {
    tears->stopAllActions();
    tears->setVisible(false);
    for (Sprite* drop : tearDrops) {
        drop->stopAllActions();
        drop->setVisible(false);
    }
}

void Patient::smile(int charNo) { patient->setPicture(charPicture("Normal", charNo)); }

void playPatientVoice(const std::vector<std::string>& sounds) {
    if (sounds.empty()) return;
    const int n = engine::random().uniform(1, static_cast<int>(sounds.size()));
    const std::string& file = sounds[static_cast<std::size_t>(n - 1)];
    if (!file.empty()) playSound(file);
}

}  // namespace op
