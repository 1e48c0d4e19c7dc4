// particles_to_json IN OUT: every particle file (*.plist) of IN, read by the plist reader,
// written to OUT under the same name in the JSON form the web build reads. A file the
// reader cannot read, or any fault it tells, fails the conversion.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/particles/particle_config.hpp"
#include "engine/particles/particle_json.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: particles_to_json IN_DIR OUT_DIR\n";
        return 2;
    }
    bool faults = false;
    engine::setLogSink([&](const std::string& line) {
        std::cerr << "particles_to_json: " << line << '\n';
        faults = true;
    });
    fs::create_directories(argv[2]);
    for (const auto& entry : fs::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".plist") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = entry.path().filename().string();
        const auto config = engine::readParticleConfig(text.str(), name);
        if (!config) continue;
        std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << engine::writeParticleJson(*config);
    }
    return faults ? 1 : 0;
}
