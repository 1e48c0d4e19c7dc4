// Whether a spoken line is understood: an open English recogniser (PocketSphinx's US
// English model with its general language model, no list of expected answers) listens to
// a line as it comes out of the file, and as it comes out of seven speakers and rooms a
// child may hear it through. A hearing counts when the recogniser writes exactly the
// line's words.
#pragma once

#include "art/sound/synth.hpp"

#include <memory>
#include <string>
#include <vector>

namespace hearing {

using art::sound::Samples;  // mono, 44.1 kHz

// One way a line reaches a child: a small speaker, a room, noise... Fixed seeds, so the
// same line always sounds the same through it.
struct Variant {
    const char* name;
    Samples (*apply)(const Samples&);
    double lead = 0;  // seconds it puts before the line (noise); a tail may follow the line
};
[[nodiscard]] const std::vector<Variant>& speakerAndRoomVariants();

// "Great job!" as the recogniser spells it: "great job".
[[nodiscard]] std::string asHeard(const std::string& words);

// From 44.1 kHz to the recogniser's 16 kHz through a windowed-sinc low-pass.
[[nodiscard]] std::vector<std::int16_t> toRecogniserRate(const Samples& in);

class OpenRecogniser {
public:
    // `modelDir` holds "en-us/en-us", "en-us/en-us.lm.bin" and "en-us/cmudict-en-us.dict".
    explicit OpenRecogniser(const std::string& modelDir);
    ~OpenRecogniser();
    [[nodiscard]] bool ready() const { return decoder_ != nullptr; }
    // What it hears, lower case, words apart by one space ("" for nothing).
    [[nodiscard]] std::string hear(const Samples& line);

private:
    struct Decoder;
    Decoder* decoder_ = nullptr;
};

// One line: what was heard from the file itself and through each variant, in order.
struct LineHearings {
    std::string name, words;
    std::string fromFile;
    std::vector<std::string> throughVariants;
    [[nodiscard]] int heardThroughVariants() const;
    [[nodiscard]] bool heardFromFile() const { return fromFile == asHeard(words); }
};

// Every spoken line of the sound table, read from `soundDir` (a missing or unreadable file
// is heard as nothing, and named in `faults`), in the table's order; `workers` recognisers
// listen side by side.
[[nodiscard]] std::vector<LineHearings> hearAllLines(const std::string& modelDir, const std::string& soundDir,
                                                     std::vector<std::string>* faults = nullptr, int workers = 4);

}  // namespace hearing
