// The patient in the chair: the sitting picture with its tears, two falling tear drops and
// the blink, and the voice that sighs now and then. Operations differ only in the member
// names of the tears and the blink and in the voice's table.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace op {

struct PatientLayout {
    engine::Vec2 position{385, 390};
    std::string tearsName = "tears";      // "patientTears" in operations 2 to 4
    std::string blinkName = "eyesClosed";  // "patientBlink" in operations 2 to 4
    static constexpr std::array<engine::Vec2, 2> kDropStarts{{{598, 1100}, {186, 1100}}};
};

class Patient {
public:
    // Creates "patient" with its tears, tearDrops[1], tearDrops[2] and the closed eyes.
    void build(engine::Layer* layer, int charNo, const PatientLayout& layout = {});
    // The scene's members (named as the layout says) get the nodes.
    void publish(engine::Sprite*& patientMember, engine::Sprite*& tearsMember,
                 std::array<engine::Sprite*, 2>& dropsMember, engine::Sprite*& blinkMember) const {
        patientMember = patient;
        tearsMember = tears;
        dropsMember = tearDrops;
        blinkMember = eyesClosed;
    }
    // The tears fade in after 1 s, then the drops start falling, forever.
    void startCrying();
    // Eyes shut for 0.5 s every 2 s, forever.
    void startBlinking();
    // The end of the operation: no more tears and the happy picture.
    void stopCrying();
    void smile(int charNo);

    engine::Sprite* patient = nullptr;
    engine::Sprite* tears = nullptr;
    std::array<engine::Sprite*, 2> tearDrops{};
    engine::Sprite* eyesClosed = nullptr;

private:
    void startDrops();
};

// Plays the patient's idle voice: a uniform draw over the table, an empty entry is silence.
void playPatientVoice(const std::vector<std::string>& sounds);

}  // namespace op
