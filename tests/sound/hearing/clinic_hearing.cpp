// clinic_hearing [SOUND_DIR]: how well the spoken lines in SOUND_DIR (the generated sounds
// by default) are understood. For each line, what an open English recogniser hears from the
// file and through each of seven speakers and rooms; then the counts. A hearing is a line
// heard as exactly its words. Exit status 1 when a line's file is missing or unreadable.
#include "tests/sound/hearing/hearing.hpp"

#include <iostream>

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : SOUND_ASSET_DIR;
    if (argc > 2 || dir.starts_with("-")) {
        std::cerr << "usage: clinic_hearing [SOUND_DIR]\n";
        return 2;
    }
    if (!hearing::OpenRecogniser(SPEECH_MODEL_DIR).ready()) {
        std::cerr << "clinic_hearing: cannot load the US English model from " << SPEECH_MODEL_DIR << '\n';
        return 2;
    }
    std::vector<std::string> faults;
    const auto lines = hearing::hearAllLines(SPEECH_MODEL_DIR, dir, &faults);
    for (const std::string& f : faults) std::cerr << "clinic_hearing: " << f << '\n';

    const auto& variants = hearing::speakerAndRoomVariants();
    int fromFiles = 0, throughVariants = 0;
    std::vector<int> perVariant(variants.size(), 0);
    for (const auto& h : lines) {
        const std::string want = hearing::asHeard(h.words);
        std::cout << h.name << " \"" << want << "\"\n  file: " << (h.heardFromFile() ? "heard" : "\"" + h.fromFile + "\"")
                  << '\n';
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const bool heard = h.throughVariants[v] == want;
            perVariant[v] += heard;
            std::cout << "  " << variants[v].name << ": " << (heard ? "heard" : "\"" + h.throughVariants[v] + "\"") << '\n';
        }
        fromFiles += h.heardFromFile();
        throughVariants += h.heardThroughVariants();
    }
    std::cout << "\nper variant:";
    for (std::size_t v = 0; v < variants.size(); ++v) std::cout << ' ' << variants[v].name << ' ' << perVariant[v];
    std::cout << "\nheard from the files: " << fromFiles << " of " << lines.size()
              << "\nheard through the seven variants: " << throughVariants << " of " << lines.size() * variants.size()
              << '\n';
    return faults.empty() ? 0 : 1;
}
